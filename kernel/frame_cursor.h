// Walks through the samples that a SampleBuffer describes, a frame at a time.
#pragma once

#include "kernel/lanes.h"
#include "kernel/quarvel.h"

namespace quarvel {

template <class Road, class Sample>
class FrameCursor {
  static constexpr int C = Road::kChannels;
  static constexpr bool kFloat = __is_same(Sample, float);

 public:
  explicit FrameCursor(const ChannelBuffer* channels) {
    for (int c = 0; c < C; ++c) {
      const int32_t stride = channels[c].stride;
      at_[c] = static_cast<Sample*>(channels[c].data);
      stride_[c] = kFloat && Road::kWideFloatStride ? stride : static_cast<int16_t>(stride);
    }
  }

  Singles<C> Read() const {
    return Singles<C>::From([&](int c) { return *at_[c]; });
  }

  // Left, then right.
  void Write(Doubles<C> v) const {
    const auto samples = Encode(v);
    for (int c = 0; c < C; ++c) *at_[c] = static_cast<Sample>(samples[c]);
  }

  void Advance() {
    for (int c = 0; c < C; ++c) at_[c] += stride_[c];
  }

 private:
  static auto Encode(Doubles<C> v) {
    if constexpr (kFloat) {
      return To<float>(v);
    } else {
      // The lower bound comes first, and so catches a NaN. The cast in Write truncates toward zero.
      return Min(Max(v * Double{32767.0} + Double{0.5}, Double{-32768.0}), Double{32767.0});
    }
  }

  Sample* at_[C];
  int32_t stride_[C];
};

}  // namespace quarvel
