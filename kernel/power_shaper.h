// The power shaper: the clipped value and its powers 2 to 6, each through a FIR filter, summed.
// The six delay lines lie one after another in the shaper ring.
#pragma once

#include "kernel/anti_denormal_offset.h"
#include "kernel/lanes.h"
#include "kernel/quarvel.h"
#include "kernel/ring.h"

namespace quarvel {

template <class Road>
class PowerShaper {
  static constexpr int C = Road::kChannels;
  static constexpr int kBranches = 6;
  static constexpr int kMaxTaps = 20;

 public:
  explicit PowerShaper(const KernelParams& params)
      : tables_(params.shaper_fir), taps_(params.shaper_taps) {}

  [[gnu::always_inline]] Doubles<C> operator()(Doubles<C> u, const Ring<C>& ring) const {
    Doubles<C> sum = Double{0.0};
    Doubles<C> power = u;
#pragma unroll
    for (int m = 0; m < kBranches; ++m) {
      if (m > 0) power = WithOffset(power * u);
      const Singles<C> newest = To<Single>(power);
      const Ring<C> line = ring + m * taps_;
      Store(line[0], newest);
      if (taps_ > 0) sum = AddBranch(sum, newest, line, &tables_[m][1]);
    }
    return sum;
  }

 private:
  // Summed in this order: the last bits of the output depend on it.
  [[gnu::always_inline]] Doubles<C> AddBranch(Doubles<C> sum, Singles<C> newest,
                                              const Ring<C>& line, const float* fir) const {
    float spare[C * kMaxTaps];
    const float* past = line.Unwrapped(taps_, spare);

    // Tap 0 takes `newest`, not the ring's copy: in the x87 builds only the copy is rounded.
    sum = sum + To<Double>(newest * fir[0]);
    size_t k = 1;
    if (kShaperSums == ShaperSums::Paired && taps_ >= 2) {
      // The even taps go on with the sum so far, and beside them the odd taps start from zero.
      auto sums = Join(sum, Double{0.0} + Products<1>(past, fir, 1));
#pragma unroll
      for (k = 2; k < kMaxTaps; k += 2) {
        if (k + 2 > taps_) break;
        sums = sums + Products<2>(past, fir, k);
      }
      sum = AddHalves(sums);
    }
#pragma nounroll
    for (; k < taps_; ++k) sum = sum + Products<1>(past, fir, k);
    return sum;
  }

  // The products of kTaps taps from tap k on, for all channels: single precision, then widened.
  template <int kTaps>
  static Doubles<C * kTaps> Products(const float* past, const float* fir, size_t k) {
    const auto coeffs = Singles<C * kTaps>::From([&](int i) { return fir[k + i / C]; });
    return To<Double>(Load<C * kTaps>(&past[C * k]) * coeffs);
  }

  const float (&tables_)[kBranches][1 + kMaxTaps];
  uint32_t taps_;
};

}  // namespace quarvel
