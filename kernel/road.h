// The two roads through the effect. Everything in which the stages tell them apart is here.
#pragma once

#include "kernel/precision.h"
#include "kernel/quarvel.h"

namespace quarvel {

// The order of a biquad's three input terms. The last bits of the output depend on it.
enum class BiquadOrder { OldestFirst, NewestFirst };

struct Mono {
  static constexpr int kChannels = 1;  // Also the floats in a slot of either ring.
  static constexpr bool kNegatesDrive = true;
  static constexpr auto kBiquadOrder = BiquadOrder::OldestFirst;
  static constexpr bool kWideFloatStride = true;  // All other strides count by their low 16 bits.
  using State = KernelStateMono;
  using ChainInput = float;  // What a frame is rounded to on its way into the chain,
  using ChainResult = Precision<kArithmetic>::MonoResult;  // and on its way out.
  using OutputGain = Single;  // What it is negated in. Flush-to-zero shows the difference.
};

struct Stereo {
  static constexpr int kChannels = 2;
  static constexpr bool kNegatesDrive = false;
  static constexpr auto kBiquadOrder = BiquadOrder::NewestFirst;
  static constexpr bool kWideFloatStride = false;
  using State = KernelStateStereo;
  using ChainInput = Single;  // So the x87 builds do not round it.
  using ChainResult = double;
  using OutputGain = Double;
};

}  // namespace quarvel
