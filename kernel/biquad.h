// The biquad section, and the three filters that are cascades of it.
#pragma once

#include "kernel/lanes.h"
#include "kernel/road.h"

namespace quarvel {

template <class Road>
class BiquadSection {
  static constexpr int C = Road::kChannels;

 public:
  // The next section computes with `exact`. The histories on both sides of it keep `rounded`.
  struct Signal {
    Doubles<C> exact;
    Floats<C> rounded;
  };

  BiquadSection() = default;
  explicit BiquadSection(const BiquadCoeffs& k)
      : b0(k.b0), b1(k.b1), b2(k.b2), a1(k.a1), a2(k.a2) {}

  [[gnu::always_inline]] Signal operator()(Signal in, BiquadHistory (&history)[C]) const {
    const auto recall = [&](float BiquadHistory::* field) {
      return To<Double>(Floats<C>::From([&](int c) { return history[c].*field; }));
    };
    const auto s = in.exact;
    const auto x1 = recall(&BiquadHistory::x1), x2 = recall(&BiquadHistory::x2);
    const auto y1 = recall(&BiquadHistory::y1), y2 = recall(&BiquadHistory::y2);

    const auto y = Road::kBiquadOrder == BiquadOrder::OldestFirst
                       ? x2 * b2 + s * b0 + x1 * b1 - y1 * a1 - y2 * a2
                       : s * b0 + x1 * b1 + x2 * b2 - y1 * a1 - y2 * a2;

    const Signal out{y, To<float>(y)};
    for (int c = 0; c < C; ++c) {
      history[c].x2 = history[c].x1;
      history[c].x1 = in.rounded[c];
      history[c].y2 = history[c].y1;
      history[c].y1 = out.rounded[c];
    }
    return out;
  }

 private:
  Doubles<C> b0, b1, b2, a1, a2;
};

template <class Road, int kMaxSections>
class BiquadCascade {
  static constexpr int C = Road::kChannels;
  using Section = BiquadSection<Road>;

 public:
  BiquadCascade(const BiquadCoeffs (&coeffs)[kMaxSections], uint32_t count) : count_(count) {
    for (uint32_t k = 0; k < count; ++k) sections_[k] = Section(coeffs[k]);
  }

  [[gnu::always_inline]] Doubles<C> operator()(Doubles<C> x,
                                               BiquadHistory (&history)[kMaxSections][C]) const {
    if (count_ == 0) return x;
    typename Section::Signal signal{x, To<float>(x)};
    for (uint32_t k = 0; k < count_; ++k) signal = sections_[k](signal, history[k]);
    return signal.exact;
  }

 private:
  uint32_t count_;
  Section sections_[kMaxSections];
};

template <class Road>
using PreFilter = BiquadCascade<Road, 2>;
template <class Road>
using PostFilter = BiquadCascade<Road, 6>;
template <class Road>
using OutputFilter = BiquadCascade<Road, 2>;

using OutputFilterM = OutputFilter<Mono>;
using OutputFilterS = OutputFilter<Stereo>;

}  // namespace quarvel
