// The floating-point modes on a real processor.
#include "kernel/denormal_modes.h"  // As quarvel_pentium4 has it, with a flag of this unit's own.

#include <gmock/gmock.h>

#include "tests/host.h"

namespace {

FOR_EVERY_BUILD(Modes);

TEST_P(Modes, FollowTheBuildsPolicy) {
  for (const Session& session : ModeSessions()) {
    ExpectPolicy(build, Call(library, session), /*faults_unwind=*/false);
  }
}

// A trap would end the test program.
TEST_P(Modes, SilenceTrapsNeitherDivideByZeroNorInvalidNorOverflow) {
  for (const int channels : {1, 2}) {
    Session session = PassThrough(channels);
    session.mxcsr &= ~0x680;
    session.x87_control &= ~0xD;
    asm volatile("fnclex");
    session.params.limit_high = 0.5F;
    // In stereo, one channel overshoots while the other is silent.
    EXPECT_THAT(Play(library, session, {0, 1}), testing::ElementsAre(testing::Lt(1e-20F), 0.5F));
    session.params.shaper_taps = 0;
    EXPECT_THAT(Play(library, session, {1, 1}), testing::Each(0));
  }
}

// The clip tames the infinity, but a spare lane that multiplied it by zero would be invalid.
TEST_P(Modes, AnInfiniteGainRaisesNothingInASpareLane) {
  Session session = PassThrough(2);
  session.mxcsr &= ~0x80;
  session.params.input_gain = -INFINITY;
  EXPECT_THAT(Play(library, session, {1, -1}), testing::ElementsAre(1000, -1000));
}

TEST(Probe, ReadsBitSixOfTheMaskAtByte28) {
  for (const auto [mask, supported] :
       {std::pair{0U, false}, {0xFFBFU, false}, {0xFFFFU, true}, {0x2FFFFU, true}, {0x40U, true}}) {
    std::array<uint32_t, 128> image;
    image.fill(supported ? 0 : ~0U);
    image[7] = mask;
    EXPECT_EQ(quarvel::ReportsDenormalsAreZero(std::bit_cast<platform::FxsaveImage>(image)),
              supported);
  }
}

TEST(Probe, DecidesWhetherTheGuardSetsDenormalsAreZero) {
  EXPECT_TRUE(quarvel::denormals_are_zero_supported) << "every 64-bit processor has it";
  for (const bool supported : {false, true}) {
    quarvel::denormals_are_zero_supported = supported;
    platform::WriteMxcsr(kDefaultMxcsr);
    const quarvel::DenormalModeGuard guard;
    EXPECT_EQ(platform::ReadMxcsr(), supported ? 0x9FC0U : 0x9F80U);
  }
}

}  // namespace
