// The two block processors: what they accept, and how samples get in and out.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/host.h"

namespace {

using testing::ElementsAre;

// Each test below runs once for every entry of AllBuilds; the fixture supplies build and library.
FOR_EVERY_BUILD(Block);

TEST_P(Block, ACallThatProcessesNothingStillReportsItsCount) {
  using enum Entry;
  const struct {
    Entry entry;
    int channels, count, format;
  } cases[] = {{M, 0, 4, Float32},  {M, 2, 4, Int16},   {M, -1, 4, Float32},
               {M, 1, 4, 2},        {M, 1, 0, Float32}, {M, 1, -5, Int16},
               {S, 1, 4, 0},        {S, 2, 4, 2},       {S, 2, 4, 0x10001},
               {S, 1, -5, Float32}, {S, 2, 0, Int16},   {S, 2, INT32_MIN + 1, Float32}};
  for (const auto [entry, channels, count, format] : cases) {
    Session before = PassThrough(channels, entry);
    before.count = count;
    before.format = format;
    // A non-zero sample, since a block of zeros processed by mistake might leave the memory as it
    // was.
    before.samples.floats[0] = 1;
    const Session after = Call(library, before);
    EXPECT_EQ(after.out_count, count);
    EXPECT_TRUE(SameMemory(before, after)) << channels << " " << count << " " << format;
  }
}

TEST_P(Block, MonoLeavesItsOtherArgumentsAloneUnlessItHasOneChannel) {
  const KernelParams params = {};
  float rings[2];
  const WorkBuffer work = rings;
  int32_t out_count = 0;
  // The buffers and the state are null, so any access through them would fault. Only out_count may
  // be written.
  library.m(nullptr, 2, 7, nullptr, 0, &out_count, &params, nullptr, &work);
  // This calls the processor directly, and some builds leave the MXCSR bits that they turn on.
  // Without the reset, flush-to-zero could leak into later tests.
  platform::WriteMxcsr(kDefaultMxcsr);
  EXPECT_EQ(out_count, 7);
}

TEST_P(Block, AnyChannelCountButOneIsStereo) {
  for (const int channels : {0, 8, -1}) {
    Session session = PassThrough(channels);
    EXPECT_THAT(Play(library, session, {1, 2, 3, 4}), ElementsAre(1, 2, 3, 4));
    // Four interleaved values are two frames, and the count is in frames.
    EXPECT_EQ(session.out_count, 2);
  }
}

TEST_P(Block, SixteenBitOutputRoundsAsymmetricallyAndSaturates) {
  const struct {
    float v;
    int16_t written;
  } cases[] = {{1, 32767},       {-1, -32766},    {0.5F, 16384},     {-0.5F, -16383},
               {-0.75F, -24574}, {0x1p-15F, 1},   {-0x1p-15F, 0},    {2, 32767},
               {1e6F, 32767},    {-1e6F, -32768}, {INFINITY, 32767}, {-INFINITY, -32768},
               {NAN, -32768}};
  for (const auto [v, written] : cases) {
    for (Session session : {PassThrough(1, Entry::M), PassThrough(1), PassThrough(2)}) {
      session.format = Int16;
      session.count = 1;
      session.params.output_gain = v;  // Negated, on an input of exactly -1.
      // The last channel: the only one in mono, the right one in stereo.
      const int c = session.channels - 1;
      session.samples.shorts[session.in[c].first] = -32768;
      EXPECT_EQ(Call(library, session).samples.shorts[session.out[c].first], written) << v;
    }
  }
}

TEST_P(Block, PeaksOnlyRiseExceptAfterANaN) {
  Session session = PassThrough(2);
  // A reference into the session, so it shows the state after each Play.
  const auto& peak = session.state.stereo.peak;
  Play(library, session, {0.5F, -0.75F, -0.25F, 0.125F});
  EXPECT_THAT(peak, ElementsAre(0.5F, 0.75F));
  session.params.output_gain = NAN;
  Play(library, session, {1, 1});
  EXPECT_THAT(peak, testing::Each(testing::IsNan()));
  // A NaN peak gives way to the next magnitude, even one below the peaks from before it: 0.125
  // after 0.5, and 0.25 after 0.75.
  session.params.output_gain = 1;
  Play(library, session, {0.125F, -0.25F});
  EXPECT_THAT(peak, ElementsAre(0.125F, 0.25F));
}

TEST_P(Block, EachFrameIsWrittenLeftThenRightBeforeTheNextIsRead) {
  Session session = PassThrough(2);
  session.params.output_gain = -2;
  session.count = 3;
  session.samples.floats[0] = 1;
  session.in[0] = session.in[1] = {0, 1};
  session.out[0] = {1, 1};
  // The output starts one float after the input, so each frame reads what the last one wrote,
  // doubled: 1, 2, 4, 8.
  EXPECT_EQ(Call(library, session).samples.floats[3], 8);

  session.in[1] = {10, 1};
  session.samples.floats[12] = 7;
  // With a stride of 0 all writes hit float 20. The right channel of frame 2 comes last and leaves
  // 7 * 2 = 14.
  session.out[0] = session.out[1] = {20, 0};
  EXPECT_EQ(Call(library, session).samples.floats[20], 14);
}

TEST_P(Block, OnlyMonoFloatStridesCountBeyondSixteenBits) {
  for (const auto [channels, format] : {std::pair{1, Int16}, {2, Int16}, {2, Float32}}) {
    Session plain = PassThrough(channels);
    plain.format = format;
    plain.count = 4;
    std::fill_n(plain.samples.floats, 512, 0.3F);
    Session wide = plain;
    // The low 16 bits are 1, so these strides must step by one.
    for (int c = 0; c < 2; ++c) wide.in[c].stride = wide.out[c].stride = 0x30001;
    EXPECT_TRUE(SameMemory(Call(library, plain), Call(library, wide)));
  }

  for (const QuarvelProcessor process : {library.m, library.s}) {
    Session session = PassThrough(1);
    session.count = 2;
    // Frame 1 lies at index 0x10001, the last of the 0x10002 floats. A stride cut to 16 bits would
    // read index 1, which holds 0.
    session.in[0] = {0, 0x10001};
    std::vector<float> samples(0x10002);
    samples.back() = 5;
    SampleBuffer in{}, out{};
    session.Call(process, {&in, &out, &session.params, &session.state, session.work, samples.data(),
                           nullptr});
    session.Finish();
    EXPECT_EQ(samples[session.out[0].first + 1], 5);
  }
}

// The dry ring shows the chain's input bit for bit.
TEST_P(Block, TheInputFormsDifferOnlyAtTheEdges) {
  for (const int channels : {1, 2}) {
    Session session = PassThrough(channels);
    session.params.input_gain = 1;
    Play(library, session, std::vector<float>(channels, 0));
    // The first frame moves the ring from 0 to its top end, so the last float of the dry ring, 64
    // + 63, holds the newest input. Here it is a zero whose sign shows how the gain was negated.
    EXPECT_EQ(std::signbit(session.work[127]), channels == 1 || build.variant.legacy);
  }
  for (const Entry entry : {Entry::M, Entry::S}) {
    Session session = PassThrough(1, entry);
    session.format = Int16;
    session.count = 1;
    session.samples.shorts[0] = -32768;
    // The sample is -1, so the negated product is the gain itself. Scaling the gain by 2^-15 in
    // single precision first would put its last bit at 2^-150, below the smallest subnormal,
    // 2^-149, and lose it.
    session.params.input_gain = 0x1.000002p-112F;
    const bool kept_every_bit = Call(library, session).work[127] == session.params.input_gain;
    EXPECT_EQ(kept_every_bit, entry == Entry::S || build.variant.legacy);
  }
}

}  // namespace
