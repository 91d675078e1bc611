// What sets this build apart from the other nine: its row of the table in cmake/builds.cmake.
#pragma once

namespace quarvel {

// What a call does with flush-to-zero (FTZ) and denormals-are-zero (DAZ).
enum class DenormalModePolicy {
  Untouched,
  ScopedFlushToZero,           // FTZ on; the whole register is restored.
  ScopedFlushToZeroProbedDaz,  // The same, with DAZ on where the processor has it.
  FlushAndDazLeftOn,           // Both on, for good.
  ScopedFlushAndDazBits,       // Both on; only those two bits are restored.
};

// Where the single- and the double-precision steps run.
enum class Arithmetic { Sse2, SseAndX87, X87 };

// The order in which the power shaper adds its tap products.
enum class ShaperSums { Paired, InTapOrder };

enum class TargetSet { current, legacy };

inline constexpr auto kTargetSet = TargetSet::QUARVEL_SET;
inline constexpr auto kDenormalModePolicy = DenormalModePolicy::QUARVEL_POLICY;
inline constexpr bool anti_denormal_offsets = QUARVEL_OFFSETS;
inline constexpr auto kArithmetic = Arithmetic::QUARVEL_ARITHMETIC;
inline constexpr auto kShaperSums = ShaperSums::QUARVEL_SHAPER_SUMS;

}  // namespace quarvel
