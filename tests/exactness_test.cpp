// Properties over seeded random settings, states, strides, signals and floating-point modes.
#include <cstring>

#include "tests/host.h"

namespace {

FOR_EVERY_BUILD(Exactness);

TEST_P(Exactness, EqualsTheScalarRenderingAndRaisesNoFlagOfItsOwn) {
  for (unsigned seed = 0; seed < 4000; ++seed) {
    Session session = RandomSession(seed);
    const Session actual = Call(library, session);
    // The reference runs with the build's own modes already on, so both sides treat denormals
    // alike.
    session.mxcsr |= build.modes;
    const Session expected = Call(build.reference, session);
    ASSERT_TRUE(SameMemory(actual, expected)) << "seed " << seed;

    // The five exception flags in bits 0 to 4. Precision, bit 5, is left out, so the two may
    // differ in it.
    constexpr uint32_t kFlagsButPrecision = 0x1F;
    ASSERT_EQ(actual.mxcsr_after & ~expected.mxcsr_after & kFlagsButPrecision, 0U)
        << "seed " << seed;
  }
}

// Processes the stream in blocks of 1, 2, 3 and so on, the last one cut to fit: 80 frames take
// twelve blocks, which make 78, and then one of 2. State and work area travel from block to block
// inside the session.
TEST_P(Exactness, DoesNotDependOnHowAStreamIsCutIntoBlocks) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    const Session whole = RandomSession(seed);
    Session cut = whole;
    for (int done = 0, size = 1; done < whole.count; done += size++) {
      cut.count = std::min(size, whole.count - done);
      cut = Call(library, cut);
      for (auto* track : {&cut.in[0], &cut.in[1], &cut.out[0], &cut.out[1]}) {
        // Moves each track past the frames just done. The stride may be negative or zero, so the
        // start can move back or stay.
        track->first += cut.count * track->stride;
      }
    }
    ASSERT_TRUE(SameMemory(cut, Call(library, whole))) << "seed " << seed;
  }
}

TEST_P(Exactness, InPlaceEqualsSeparateBuffers) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    Session separate = RandomSession(seed);
    const ptrdiff_t half = 512 * separate.SampleSize();
    const auto bytes = [](Session& s) { return reinterpret_cast<char*>(&s.samples); };
    // Samples 0 to 511 are repeated from 512 on. One session reads the first copy and writes over
    // the second, the other reads and writes the second, so both see equal input and must leave
    // equal memory.
    std::memcpy(bytes(separate) + half, bytes(separate), half);
    Session in_place = separate;
    for (int c = 0; c < 2; ++c) {
      separate.in[c] = {c, 2};
      separate.out[c] = in_place.in[c] = in_place.out[c] = {512 + c, 2};
    }
    ASSERT_TRUE(SameMemory(Call(library, separate), Call(library, in_place))) << "seed " << seed;
  }
}

TEST_P(Exactness, TheChannelsNeverMix) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    const Session session = RandomSession(seed);
    if (session.channels != 2) continue;
    const int changed = seed % 2 == 0 ? 0 : 1;
    Session other = session;
    // Feeds one channel the other's input. The channel left alone must not notice.
    other.in[changed] = session.in[1 - changed];
    const Session a = Call(library, session), b = Call(library, other);

    const ptrdiff_t quarter = 256 * session.SampleSize();
    const auto kept = [&](const Session& s) {
      // Picks the output quarter of the unchanged channel: with channel 0 changed, samples 768 to
      // 1023, otherwise 512 to 767.
      return std::string_view(reinterpret_cast<const char*>(&s.samples) + (3 - changed) * quarter,
                              quarter);
    };
    ASSERT_EQ(kept(a), kept(b)) << "seed " << seed;
  }
}

TEST_P(Exactness, ReservedWordsNeitherMatterNorChange) {
  for (unsigned seed = 0; seed < 100; seed += 4) {  // Tame seeds: every NaN is a planted one.
    const Session planted = RandomSession(seed);
    const auto replace_planted = [](Session s, uint32_t with) {
      for (auto [at, size] :
           {std::pair<void*, size_t>{&s.params, sizeof s.params}, {&s.state, sizeof s.state}}) {
        for (char* word = static_cast<char*>(at); size > 0; word += 4, size -= 4) {
          // The match is on bits, because a NaN compared as a float equals nothing, itself
          // included.
          if (std::memcmp(word, &kPoison, 4) == 0) std::memcpy(word, &with, 4);
        }
      }
      return s;
    };
    // Swapping the planted words after the call must give the same memory as swapping them before
    // it. A processor that read one would compute something else, and one that wrote one would
    // leave a difference.
    ASSERT_TRUE(SameMemory(replace_planted(Call(library, planted), 12345),
                           Call(library, replace_planted(planted, 12345))))
        << "seed " << seed;
  }
}

}  // namespace
