// The dry delay: chooses between the processed frame and the chain's own input of some frames ago.
#pragma once

#include "kernel/lanes.h"
#include "kernel/quarvel.h"
#include "kernel/ring.h"

namespace quarvel {

template <class Road>
class DryDelay {
  static constexpr int C = Road::kChannels;

 public:
  explicit DryDelay(const KernelParams& params) : frames_(params.dry_delay) {}

  // Only the processed frame is rounded: rounding a stored subnormal again could flush it.
  Doubles<C> operator()(Doubles<C> processed, const Ring<C>& dry_line) const {
    if (frames_ > 0) return To<Double>(Load<C>(dry_line[frames_]));
    return To<Double>(To<typename Road::ChainResult>(processed));
  }

 private:
  int32_t frames_;
};

}  // namespace quarvel
