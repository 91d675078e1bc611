// The drive gain and the hard clip.
#pragma once

#include "kernel/lanes.h"
#include "kernel/quarvel.h"

namespace quarvel {

template <class Road>
class DriveClip {
  static constexpr int C = Road::kChannels;

 public:
  explicit DriveClip(const KernelParams& params)
      : gain_(Drive(params.drive) * Factor(params.drive_shift_a) * Factor(params.drive_shift_b)),
        high_(params.clip_high),
        low_(params.clip_low) {}

  // The lower bound comes last and wins if the two cross. A NaN passes; a NaN bound bounds nothing.
  Doubles<C> operator()(Doubles<C> y) const { return Max(low_, Min(high_, gain_ * y)); }

 private:
  static Double Drive(float drive) { return Road::kNegatesDrive ? Negated(drive) : drive; }

  // A shift of 31 lands on the sign bit and gives -2^31. Stored settings may rely on that.
  static Double Factor(int32_t shift) { return static_cast<int32_t>(1U << (shift & 31)); }

  Doubles<C> gain_, high_, low_;
};

}  // namespace quarvel
