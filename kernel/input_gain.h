// From the host's samples to the chain's input: the 16-bit scale and the negated input gain.
#pragma once

#include <stdint.h>

#include "kernel/lanes.h"

namespace quarvel {

// Three spellings of one product. They differ in the sign of a zero, for gains below 2^-111, and
// under directed rounding. For float samples the scale is left out.
enum class InputForm {
  ScaledGain,      // ((0 - gain) * scale) * sample
  NegatedGain,     // (0 - gain) * (sample * scale)
  NegatedProduct,  // 0 - (sample * scale) * gain
};

struct InputForms {
  InputForm quarvel_m, quarvel_s_mono, quarvel_s_stereo;
};

inline constexpr InputForms kInputForms =
    kTargetSet == TargetSet::current
        ? InputForms{InputForm::ScaledGain, InputForm::NegatedGain, InputForm::NegatedProduct}
        : InputForms{InputForm::NegatedGain, InputForm::NegatedGain, InputForm::NegatedGain};

template <class Sample, int C>
class InputGain {
 public:
  InputGain(InputForm form, float gain)
      : form_(form), gain_(form == InputForm::NegatedProduct ? gain : Negated(gain)) {}

  Singles<C> operator()(Singles<C> sample) const {
    if (form_ == InputForm::ScaledGain) return Scaled(gain_) * sample;
    if (form_ == InputForm::NegatedGain) return gain_ * Scaled(sample);
    return Single{0.0F} - Scaled(sample) * gain_;
  }

 private:
  static Singles<C> Scaled(Singles<C> x) {
    return __is_same(Sample, int16_t) ? x * Single{0x1p-15F} : x;
  }

  InputForm form_;
  Singles<C> gain_;
};

}  // namespace quarvel
