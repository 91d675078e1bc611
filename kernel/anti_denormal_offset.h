// An inaudible offset that keeps decaying signals out of the subnormal range, where arithmetic is
// slow. The builds without it rely on the processor's flushing modes.
#pragma once

#include "kernel/lanes.h"

namespace quarvel {

inline constexpr Double kAntiDenormalOffset = 1e-30F;

template <int C>
Doubles<C> WithOffset(Doubles<C> x) {
  return anti_denormal_offsets ? x + kAntiDenormalOffset : x;
}

}  // namespace quarvel
