// The level limiter: one smoothed gain for positive excursions, then one for negative ones.
#pragma once

#include "kernel/lanes.h"
#include "kernel/quarvel.h"

namespace quarvel {

enum class Excursion { Positive, Negative };

template <int C, Excursion kSide>
class OneSidedLimiter {
 public:
  OneSidedLimiter(float threshold, float smoothing)
      : threshold_(threshold), keep_(smoothing), take_(Single{1.0F} - smoothing) {}

  [[gnu::always_inline]] Doubles<C> operator()(Doubles<C> a, float (&stored_gain)[C]) const {
    const auto target = Singles<C>::From([&](int c) { return Target(a[c]); });
    const auto gain = Load<C>(stored_gain) * keep_ + target * take_;
    Store(stored_gain, gain);
    return a * To<Double>(gain);
  }

 private:
  // Divides only when it must: silence may not raise divide-by-zero. A NaN takes the division.
  Single Target(Double a) const {
    const bool within = kSide == Excursion::Positive ? threshold_ > a : a > threshold_;
    return within ? Single{1.0F} : static_cast<Single>(threshold_ / a);
  }

  Double threshold_;
  Singles<C> keep_, take_;
};

template <class Road>
class LevelLimiter {
  static constexpr int C = Road::kChannels;

 public:
  explicit LevelLimiter(const KernelParams& params)
      : high_(params.limit_high, params.limit_high_smoothing),
        low_(params.limit_low, params.limit_low_smoothing) {}

  [[gnu::always_inline]] Doubles<C> operator()(Doubles<C> a, Road::State& state) const {
    return low_(high_(a, state.limit_high_gain), state.limit_low_gain);
  }

 private:
  OneSidedLimiter<C, Excursion::Positive> high_;
  OneSidedLimiter<C, Excursion::Negative> low_;
};

}  // namespace quarvel
