// The effect chain, from the input gain to the output filter.
//
// Settings cannot change during a call, so each stage takes its own out of KernelParams once, when
// it is constructed. All that outlives a frame is in the host's state and rings.
#pragma once

#include "kernel/anti_denormal_offset.h"
#include "kernel/biquad.h"
#include "kernel/drive_clip.h"
#include "kernel/dry_delay.h"
#include "kernel/level_limiter.h"
#include "kernel/power_shaper.h"
#include "kernel/ring.h"
#include "kernel/road.h"

namespace quarvel {

template <class Road>
class Chain {
  static constexpr int C = Road::kChannels;

 public:
  [[gnu::always_inline]] Chain(const KernelParams& params, float* shaper_ring, float* dry_ring)
      : pre_filter_(params.pre_filter, params.pre_filter_count),
        drive_clip_(params),
        power_shaper_(params),
        level_limiter_(params),
        post_filter_(params.post_filter, params.post_filter_count),
        dry_delay_(params),
        shaper_ring_(shaper_ring),
        dry_ring_(dry_ring),
        ring_mask_(params.ring_mask) {}

  [[gnu::always_inline]] Doubles<C> operator()(Singles<C> input, Road::State& state) const {
    const auto shaper_line = Ring<C>(shaper_ring_, ring_mask_, state.ring_pos) - 1;
    const auto dry_line = Ring<C>(dry_ring_, ring_mask_, shaper_line.position());
    state.ring_pos = static_cast<int32_t>(shaper_line.position());

    const auto x = To<typename Road::ChainInput>(input);
    Store(dry_line[0], x);

    auto y = pre_filter_(WithOffset(To<Double>(x)), state.pre_filter_history);
    y = drive_clip_(y);
    y = power_shaper_(y, shaper_line);
    y = level_limiter_(y, state);
    y = post_filter_(y, state.post_filter_history);
    return dry_delay_(y, dry_line);
  }

 private:
  PreFilter<Road> pre_filter_;
  DriveClip<Road> drive_clip_;
  PowerShaper<Road> power_shaper_;
  LevelLimiter<Road> level_limiter_;
  PostFilter<Road> post_filter_;
  DryDelay<Road> dry_delay_;
  float* shaper_ring_;
  float* dry_ring_;
  uint32_t ring_mask_;
};

using ProcessSampleM = Chain<Mono>;
using ProcessSampleS = Chain<Stereo>;

}  // namespace quarvel
