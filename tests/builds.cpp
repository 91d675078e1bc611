/*
 * Lists the ten builds as the tests expect them to be. Row takes the variant as a template
 * argument, so an entry's reference processors are instantiated for the very variant that the
 * tests read from it. Native gets the processors to be tested by the path made of set and target.
 */
#include "tests/builds.h"

#include "tests/native_library.h"

namespace {

template <reference::Variant V>
Build Row(const char* target, uint32_t modes, Restores restores) {
  return {target, modes, restores, V, {reference::Effect<V>::M, reference::Effect<V>::S}};
}

}  // namespace

// The list is made on the first call, so it is complete even for a caller that runs during static
// initialisation.
const std::vector<Build>& AllBuilds() {
  using enum reference::Unit;
  using enum Restores;
  constexpr bool kCurrent = false, kLegacy = true;
  constexpr bool kNoOffsets = false, kOffsets = true;
  constexpr bool kTapOrder = false, kPaired = true;
  static const std::vector<Build> builds = {
      Row<{kCurrent, kOffsets, Sse2, kTapOrder}>("generic", 0, Nothing),
      Row<{kCurrent, kOffsets, Sse2, kPaired}>("athlon", 0, Nothing),
      Row<{kCurrent, kOffsets, Sse2, kPaired}>("athlon4", 0x8000, Register),
      Row<{kCurrent, kOffsets, Sse2, kPaired}>("pentium4", 0x8040, Register),
      Row<{kCurrent, kNoOffsets, Sse2, kPaired}>("multicore", 0x8040, Nothing),
      Row<{kLegacy, kOffsets, X87, kTapOrder}>("generic", 0, Nothing),
      Row<{kLegacy, kOffsets, X87, kTapOrder}>("athlon", 0, Nothing),
      Row<{kLegacy, kOffsets, SseAndX87, kTapOrder}>("athlon4", 0x8000, Register),
      Row<{kLegacy, kOffsets, Sse2, kTapOrder}>("pentium4", 0x8040, Register),
      Row<{kLegacy, kNoOffsets, Sse2, kPaired}>("multicore", 0x8040, ModeBits),
  };
  return builds;
}

Processors Build::Native() const {
  return {NativeProcessor(Path(), "QuarvelM"), NativeProcessor(Path(), "QuarvelS")};
}
