// The stages of the chain, by values worked out by hand.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/host.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;
using Floats = std::vector<float>;
using P = KernelParams;

FOR_EVERY_BUILD(Chain);

// Equal but for what the anti-denormal offsets leave.
auto Is(const Floats& expected) { return Pointwise(FloatNear(1e-20F), expected); }

// The first index of shaper_fir is the power less one, the second the tap, with 1 for the newest
// frame. Clearing [0][1] removes the linear term, so the chosen power comes out alone.
void OnlyPower(P& p, int power) {
  p.shaper_fir[0][1] = 0;
  p.shaper_fir[power - 1][1] = 1;
}

// Each case changes the parameters of a pass-through session and gives one channel's input and
// output. Shift counts wrap at 32, so 33 and 34 act as 1 and 2 and multiply by 2 * 4 = 8. In the
// fade-in both limiter gains climb from 0 halfway to 1 in each frame and both apply: 0.5 * 0.5 *
// 0.5 = 0.125, then 0.5 * 0.75 * 0.75 = 0.28125. Where a dry delay comes with a clip_high of 0,
// the clipped chain cannot be the source of the output.
const struct {
  const char* name;
  void (*set)(P&);
  Floats input, output;
} kCases[] = {
    {"passes through", [](P&) {}, {0.5F, -0.25F}, {0.5F, -0.25F}},
    {"input gain is negated", [](P& p) { p.input_gain = 2; }, {0.25F}, {-0.5F}},
    {"output gain is negated", [](P& p) { p.output_gain = 4; }, {0.25F}, {-1}},
    {"pre-filter recurrence",
     [](P& p) {
       p.pre_filter_count = 1;
       // The feedback terms are subtracted: 2 - 0.5 * 1 = 1.5, then 4 - 0.5 * 1.5 - 0.25 * 1 = 3,
       // then -0.5 * 3 - 0.25 * 1.5 = -1.875.
       p.pre_filter[0] = {.b2 = 4, .b0 = 1, .b1 = 2, .a2 = 0.25F, .a1 = 0.5F};
     },
     {1, 0, 0, 0},
     {1, 1.5F, 3, -1.875F}},
    {"pre-filter, clip, post-filter in that order",
     [](P& p) {
       p.pre_filter_count = 2;
       // Two sections make 4, and six of 3 make 729. So 0.125 becomes 0.5 and then 364.5, while
       // 0.5 becomes 2, is clipped to 1 and gives 729.
       p.pre_filter[0].b0 = p.pre_filter[1].b0 = 2;
       p.clip_high = 1;
       p.post_filter_count = 6;
       for (auto& section : p.post_filter) section.b0 = 3;
     },
     {0.125F, 0.5F},
     {364.5F, 729}},
    {"both output sections",
     [](P& p) { p.output_filter[0].b1 = p.output_filter[1].b1 = 1; },
     {1, 0, 0, 0},
     {1, 2, 1, 0}},
    {"shifts count by five bits",
     [](P& p) { p.drive_shift_a = 33, p.drive_shift_b = 34; },
     {1},
     {8}},
    {"shift of 31", [](P& p) { p.drive_shift_a = 31; }, {0x1p-40F}, {-0x1p-9F}},
    {"shifts of 30 and 1",
     [](P& p) { p.drive_shift_a = 30, p.drive_shift_b = 1; },
     {0x1p-40F},
     {0x1p-9F}},
    {"clip",
     [](P& p) { p.clip_high = 0.5F, p.clip_low = -0.25F; },
     {INFINITY, 0.4F, -1},
     {0.5F, 0.4F, -0.25F}},
    {"crossed bounds",
     [](P& p) { p.clip_high = -0.5F, p.clip_low = 0.25F; },
     {1, -1},
     {0.25F, 0.25F}},
    {"NaN bounds", [](P& p) { p.clip_high = p.clip_low = NAN; }, {3, -3}, {3, -3}},
    {"square", [](P& p) { OnlyPower(p, 2); }, {0.5F, -0.5F}, {0.25F, 0.25F}},
    {"fifth power", [](P& p) { OnlyPower(p, 5); }, {2, -3}, {32, -243}},
    {"sixth power, delayed",
     [](P& p) { p.shaper_taps = 5, p.shaper_fir[0][1] = 0, p.shaper_fir[5][5] = 1; },
     {2, -3, 0, 0, 0, 0},
     {0, 0, 0, 0, 64, 729}},
    {"taps",
     [](P& p) { p.shaper_taps = 3, p.shaper_fir[0][2] = 2, p.shaper_fir[0][3] = 3; },
     {1, 0, 0, 0},
     {1, 2, 3, 0}},
    {"no taps on the smallest ring", [](P& p) { p.shaper_taps = 0, p.ring_mask = 1; }, {0.7F}, {0}},
    {"overshoot lands on the threshold",
     [](P& p) { p.limit_high = 0.25F, p.limit_low = -0.5F; },
     {0.5F, 0.25F, 0.125F, -2},
     {0.25F, 0.25F, 0.125F, -0.5F}},
    {"fade-in",
     [](P& p) { p.limit_high_smoothing = p.limit_low_smoothing = 0.5F; },
     {0.5F, 0.5F, 0.5F, 0.5F},
     {0.125F, 0.28125F, 0.3828125F, 0.439453125F}},
    {"smoothed overshoot",
     [](P& p) { p.limit_low = -0.5F, p.limit_low_smoothing = 0.5F; },
     {-1, -1},
     {-0.25F, -0.375F}},
    {"dry delay", [](P& p) { p.dry_delay = 3, p.clip_high = 0; }, {1, 2, 3, 4, 5}, {0, 0, 0, 1, 2}},
    {"dry delay of a whole ring", [](P& p) { p.dry_delay = 64, p.clip_high = 0; }, {1, 2}, {1, 2}},
    {"dry delay wraps", [](P& p) { p.dry_delay = 0x7FFFFF81; }, {1, 2}, {0, 1}},
    {"negative dry delay", [](P& p) { p.dry_delay = -3, p.clip_high = 1; }, {2}, {1}},
};

TEST_P(Chain, GivesTheWorkedValuesOnEveryRoad) {
  for (const auto& [name, set, input, output] : kCases) {
    // New sessions for each case, because set and Play both change them.
    for (Session session : {PassThrough(1, Entry::M), PassThrough(1), PassThrough(2)}) {
      set(session.params);
      const auto on_each_channel = [&](const Floats& values) {
        Floats frames;
        // One copy for each channel makes interleaved frames.
        for (const float value : values) frames.insert(frames.end(), session.channels, value);
        return frames;
      };
      EXPECT_THAT(Play(library, session, on_each_channel(input)), Is(on_each_channel(output)))
          << name << ", " << session.channels << " channels";
    }
  }
}

TEST_P(Chain, MonoNegatesDriveAndStereoDoesNot) {
  Session mono = PassThrough(1), stereo = PassThrough(2);
  mono.params.drive = stereo.params.drive = 2;
  EXPECT_THAT(Play(library, mono, {0.5F}), ElementsAre(-1));
  EXPECT_THAT(Play(library, stereo, {0.5F, -0.25F}), ElementsAre(1, -0.5F));
}

TEST_P(Chain, LaysThePowersAndTheInputOutInTheRings) {
  Session mono = PassThrough(1);
  mono.params.ring_mask = 15;
  mono.params.shaper_taps = 2;
  Play(library, mono, {2});
  EXPECT_EQ(mono.state.mono.ring_pos, 15);
  // From position 15 the powers lie shaper_taps = 2 slots apart and wrap: 2 at 15, its square at
  // 17 & 15 = 1, its cube at 3, up to the sixth power at 9.
  EXPECT_EQ(Floats(mono.work, mono.work + 16),
            (Floats{0, 4, 0, 8, 0, 16, 0, 32, 0, 64, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(mono.work[16 + 15], 2);

  Session stereo = PassThrough(2);
  stereo.params.ring_mask = 15;
  stereo.state.stereo.ring_pos = -4;
  Play(library, stereo, {2, -1});
  // A slot is two floats here, so the position goes from -4 to -6, which the mask makes 10. With
  // one tap the powers fill successive slots from there.
  EXPECT_EQ(stereo.state.stereo.ring_pos, 10);
  EXPECT_EQ(Floats(stereo.work, stereo.work + 16),
            (Floats{16, 1, 32, -1, 64, 1, 0, 0, 0, 0, 2, -1, 4, 1, 8, -1}));
  EXPECT_EQ(Floats(stereo.work + 26, stereo.work + 28), (Floats{2, -1}));
}

TEST_P(Chain, EachChannelKeepsItsOwnGainsAndHistories) {
  Session session = PassThrough(2);
  session.params.limit_low = -0.5F;
  session.params.limit_low_smoothing = 0.5F;
  // On the left the limiter's target is 0.5 / 1, so its gain goes 0, 0.25, 0.375. On the right
  // nothing overshoots and it heads for 1: 0.5, 0.75.
  EXPECT_THAT(Play(library, session, {-1, 1, -1, 1}), ElementsAre(-0.25F, 0.5F, -0.375F, 0.75F));
  const KernelStateStereo& state = session.state.stereo;
  EXPECT_THAT(state.limit_low_gain, ElementsAre(0.375F, 0.75F));
  EXPECT_THAT(state.limit_high_gain, ElementsAre(1, 1));
  EXPECT_THAT(state.output_filter_history[1][1], testing::FieldsAre(0.75F, 0.5F, 0.75F, 0.5F, 0));
}

TEST_P(Chain, ANaNStaysInItsOwnChannel) {
  Session session = PassThrough(2);
  // The left channel's second input is an ordinary 0.5, but the gain carried over is already NaN.
  EXPECT_THAT(Play(library, session, {NAN, 0.5F, 0.5F, 0.25F}),
              ElementsAre(testing::IsNan(), 0.5F, testing::IsNan(), 0.25F));
  EXPECT_THAT(session.state.stereo.limit_high_gain, ElementsAre(testing::IsNan(), 1));
}

// 2^70 + 1 - 2^70 is 0 or 1, depending on which two terms meet first.
TEST_P(Chain, EachRoadSumsABiquadInItsOwnOrder) {
  const auto result = [&](int channels) {
    Session session = PassThrough(channels);
    session.params.output_filter[0] = {.b2 = 1, .b0 = 0x1p70F, .b1 = -0x1p70F, .a2 = 0, .a1 = 0};
    // Only in the third frame are both older inputs 1. Oldest first, 1 - 2^70 rounds to -2^70 and
    // the sum ends at 0; newest first, the large terms cancel before the 1 is added.
    return Play(library, session, Floats(size_t{3} * channels, 1)).back();
  };
  EXPECT_EQ(result(1), 0);
  EXPECT_EQ(result(2), 1);
}

// The drive makes 1 + 2^-11 + 2^-24 of the input. The second tap takes off all but the last term.
TEST_P(Chain, OnlyTheX87BuildsTapTheUnroundedValue) {
  Session session = PassThrough(1);
  session.params.drive = -(1 + 0x1p-12F);
  session.params.shaper_taps = 2;
  session.params.shaper_fir[0][2] = -1;
  // The position moves from 0 to 63, so float 0 is one frame back, where the second tap reads.
  session.work[0] = 1 + 0x1p-11F;
  const bool x87 = build.variant.unit == reference::Unit::X87;
  // 2^-24 is half a unit in the last place of a float just above 1, and the tie goes to even, so
  // rounding to single drops it.
  EXPECT_THAT(Play(library, session, {1 + 0x1p-12F}), ElementsAre(x87 ? 0x1p-24F : 0));
}

// The post-filter makes the same value, and the output filter takes off the same part.
TEST_P(Chain, MonoRoundsItsResultToSingleExceptOnTheX87) {
  for (const int channels : {1, 2}) {
    Session session = PassThrough(channels);
    session.params.post_filter_count = 1;
    session.params.post_filter[0].b0 = 1 + 0x1p-12F;
    session.params.output_filter[0].b1 = -1;
    (channels == 1 ? session.state.mono.output_filter_history[0][0]
                   : session.state.stereo.output_filter_history[0][0])
        .x1 = 1 + 0x1p-11F;
    // Stereo hands its result on as a double, which holds the 2^-24. Builds that mix SSE and x87
    // round mono as the SSE2 ones do.
    const bool rounds = channels == 1 && build.variant.unit != reference::Unit::X87;
    EXPECT_EQ(Play(library, session, Floats(channels, 1 + 0x1p-12F))[0], rounds ? 0 : 0x1p-24F);
  }
}

// The post-filter makes 1 + 2^-60, and the output filter takes off the 1.
TEST_P(Chain, NoResultHasMoreThanDoublePrecision) {
  for (const int channels : {1, 2}) {
    Session session = PassThrough(channels);
    // At this precision an x87 register holds 1 + 2^-60 exactly, so only a rounding to double can
    // lose the small term.
    session.x87_control = kX87Bits64;
    session.params.post_filter_count = 1;
    session.params.post_filter[0] = {.b2 = 0, .b0 = 1, .b1 = 0x1p-60F, .a2 = 0, .a1 = 0};
    session.params.output_filter[0].b1 = -1;
    EXPECT_EQ(Play(library, session, Floats(size_t{2} * channels, 1)).back(), 0);
  }
}

TEST_P(Chain, FlushToZeroSparesADelayedSubnormalAndTheStereoOutputGain) {
  const bool read_as_zero = (build.modes & platform::kDenormalsAreZero) != 0;

  Session mono = PassThrough(1);
  mono.mxcsr |= platform::kFlushToZero;
  mono.params.dry_delay = 1;
  // One frame back in the dry ring. Flush-to-zero acts on results, not on operands, so the value
  // survives until the output filter multiplies it by 2^100, unless the build also reads
  // subnormals as zero.
  mono.work[64] = 0x1p-130F;
  mono.params.output_filter[0].b0 = 0x1p100F;
  EXPECT_THAT(Play(library, mono, {1}), ElementsAre(read_as_zero ? 0 : 0x1p-30F));

  Session stereo = PassThrough(2);
  stereo.mxcsr |= platform::kFlushToZero;
  // Negated in single precision this gain could be flushed. In double it is a normal number, and
  // so is the product, 2^-130 * 512 = 2^-121.
  stereo.params.output_gain = -0x1p-130F;
  EXPECT_THAT(Play(library, stereo, {512, 512}), testing::Each(read_as_zero ? 0 : 0x1p-121F));
}

TEST_P(Chain, SilenceLeavesTheOffsetsOrNothing) {
  for (const int channels : {1, 2}) {
    Session session = PassThrough(channels);
    session.params.shaper_fir[1][1] = 1;
    // What the offsets leave of silence is far below the 1e-20 that Is tolerates, so the worked
    // cases hold with and without them.
    EXPECT_THAT(Play(library, session, Floats(channels, 0)),
                testing::Each(build.variant.offsets ? 2.0000000063421537e-30F : 0));
  }
}

TEST_P(Chain, TheShaperSumsInTheBuildsOrderAndPrecision) {
  const auto sum = [&](int channels, const Floats& products, uint16_t precision) {
    Session session = PassThrough(channels);
    session.x87_control = precision;
    session.params.shaper_taps = static_cast<int>(products.size());
    std::ranges::copy(products, &session.params.shaper_fir[0][1]);
    // As many frames as taps, so that in the last one every tap reads a 1 and the products are the
    // coefficients themselves.
    return Play(library, session, Floats(products.size() * channels, 1)).back();
  };
  const bool on_x87 = build.variant.unit != reference::Unit::Sse2;
  for (const int channels : {1, 2}) {
    // In tap order the first 1 is lost in 2^70 and only the last survives. In pairs the large
    // terms cancel each other and both ones remain.
    EXPECT_EQ(sum(channels, {0x1p70F, 1, -0x1p70F, 1}, kX87Bits64), build.variant.paired ? 2 : 1);
    // 2^60 + 1 needs 61 bits: it fits the 64 of the x87 but not the 53 of a double. Paired builds
    // give 0 too, so the odd third product joins after the first two have met.
    EXPECT_EQ(sum(channels, {0x1p60F, 1, -0x1p60F}, kX87Bits64), on_x87 ? 1 : 0);
    EXPECT_EQ(sum(channels, {0x1p60F, 1, -0x1p60F}, kX87Bits53), 0);
  }
}

}  // namespace
