// The types in which this build carries its single- and its double-precision steps.
#pragma once

#include "kernel/build_settings.h"

namespace quarvel {

// An x87 value is held in all 80 bits, so that a spill to the stack never rounds it. Its operations
// round as the calling thread's precision control says.
using X87 = long double;
static_assert(kArithmetic == Arithmetic::Sse2 || __LDBL_MANT_DIG__ == 64);

// MonoResult is what the mono chain rounds to on its way to the output filter.
template <Arithmetic>
struct Precision;

template <>
struct Precision<Arithmetic::Sse2> {
  using Single = float;
  using Double = double;
  using MonoResult = float;
};

template <>
struct Precision<Arithmetic::SseAndX87> {
  using Single = float;
  using Double = X87;
  using MonoResult = float;
};

template <>
struct Precision<Arithmetic::X87> {
  using Single = X87;
  using Double = X87;
  using MonoResult = double;
};

// Converting to one of these rounds only in some builds. Converting to float or double always does.
using Single = Precision<kArithmetic>::Single;
using Double = Precision<kArithmetic>::Double;

// Not -x: the two differ in the sign that they give a zero.
template <class T = Single>
T Negated(float x) {
  return T{0.0F} - x;
}

}  // namespace quarvel
