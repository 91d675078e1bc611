// The cost of a frame in a native build, against the plain scalar rendering of tests/reference.h.
// The two take turns on the same stream, so that a change in the machine's speed hits both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "tests/native_library.h"
#include "tests/reference.h"

namespace {

constexpr int kBlockFrames = 256;
constexpr int kStreamFrames = 256 * kBlockFrames;  // Too long for a branch predictor to learn.

template <bool kPaired>
using Scalar = reference::Effect<reference::Variant{
    .legacy = false, .offsets = true, .unit = reference::Unit::Sse2, .paired = kPaired}>;

struct Load {
  int channels = 2;
  int pre = 2, taps = 20, post = 6;
  int ring = 1024;
  SampleFormat format = Float32;
  bool silence = false;  // After a burst of signal.
  const char* build = "current/quarvel_athlon";
  QuarvelProcessor scalar = Scalar<true>::S;
};

KernelParams Settings(const Load& load) {
  constexpr BiquadCoeffs kLowPass = {.b2 = 0.2F, .b0 = 0.4F, .b1 = 0.3F, .a2 = 0.1F, .a1 = -0.2F};
  KernelParams p = {};
  p.ring_mask = load.ring - 1;
  p.input_gain = p.output_gain = 1;
  p.pre_filter_count = load.pre;
  p.post_filter_count = load.post;
  std::ranges::fill(p.pre_filter, kLowPass);
  std::ranges::fill(p.post_filter, kLowPass);
  std::ranges::fill(p.output_filter, kLowPass);
  p.drive = 2;
  p.clip_high = 1;
  p.clip_low = -1;
  p.shaper_taps = load.taps;
  for (int m = 0; m < 6; ++m) {
    for (int k = 1; k <= load.taps; ++k) {
      p.shaper_fir[m][k] = (m % 2 == 0 ? 0.5F : 0.1F) / static_cast<float>((m + 1) * k * k);
    }
  }
  p.limit_high = 0.6F;
  p.limit_low = -0.6F;
  p.limit_high_smoothing = p.limit_low_smoothing = 0.9F;
  return p;
}

// A tone with noise on it, whose crests reach the clip and both limiters.
template <class Sample>
std::vector<Sample> NoisyTone(int channels, double full_scale) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> noise(-0.2, 0.2);
  std::vector<Sample> samples;
  for (int n = 0; n < kStreamFrames; ++n) {
    for (int c = 0; c < channels; ++c) {
      const double value = 0.6 * std::sin(n * (0.06 + 0.02 * c)) + noise(random);
      samples.push_back(static_cast<Sample>(full_scale * value));
    }
  }
  return samples;
}

template <class Sample>
class Instance {
 public:
  Instance(QuarvelProcessor process, const Load& load)
      : process_(process), load_(load), params_(Settings(load)), rings_(size_t{2} * load.ring) {}

  // Returns the seconds that it took.
  double Process(std::vector<Sample>& input) {
    output_.resize(input.size());
    const WorkBuffer work = rings_.data();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kStreamFrames; frame += kBlockFrames) {
      SampleBuffer in = Describe(input, frame), out = Describe(output_, frame);
      int32_t produced = 0;
      process_(&in, load_.channels, kBlockFrames, &out, 0, &produced, &params_, &state_, &work);
      benchmark::DoNotOptimize(output_.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  SampleBuffer Describe(std::vector<Sample>& samples, int frame) const {
    SampleBuffer buffer = {};
    for (int c = 0; c < load_.channels; ++c) {
      buffer.channel[c] = {&samples[frame * load_.channels + c], load_.channels, load_.format, {}};
    }
    return buffer;
  }

  QuarvelProcessor process_;
  Load load_;
  KernelParams params_;
  KernelState state_ = {};
  std::vector<float> rings_;
  std::vector<Sample> output_;
};

template <class Sample>
void Compare(benchmark::State& state, const Load& load, double full_scale) {
  Instance<Sample> library(NativeProcessor(load.build, "QuarvelS"), load),
      scalar(load.scalar, load);
  std::vector<Sample> input = NoisyTone<Sample>(load.channels, full_scale);
  library.Process(input);
  scalar.Process(input);
  if (load.silence) std::ranges::fill(input, Sample{0});

  double library_seconds = 0, scalar_seconds = 0;
  for ([[maybe_unused]] auto iteration : state) {
    library_seconds += library.Process(input);
    scalar_seconds += scalar.Process(input);
  }
  const double frames = static_cast<double>(state.iterations()) * kStreamFrames;
  state.counters["ns_per_frame"] = 1e9 * library_seconds / frames;
  state.counters["scalar_ns"] = 1e9 * scalar_seconds / frames;
  state.counters["speedup"] = scalar_seconds / library_seconds;
}

void Frame(benchmark::State& state, const Load& load) {
  if (load.format == Int16) {
    Compare<int16_t>(state, load, 32767);
  } else {
    Compare<float>(state, load, 1);
  }
}

BENCHMARK_CAPTURE(Frame, stereo_full, Load{});
BENCHMARK_CAPTURE(Frame, stereo_light, Load{.pre = 1, .taps = 4, .post = 2});
BENCHMARK_CAPTURE(Frame, mono_full, Load{.channels = 1});
BENCHMARK_CAPTURE(Frame, mono_light, Load{.channels = 1, .pre = 1, .taps = 4, .post = 2});
BENCHMARK_CAPTURE(Frame, stereo_16_bit, Load{.format = Int16});
BENCHMARK_CAPTURE(Frame, mono_16_bit, Load{.channels = 1, .format = Int16});
BENCHMARK_CAPTURE(Frame, stereo_19_taps, Load{.taps = 19});
BENCHMARK_CAPTURE(Frame, mono_19_taps, Load{.channels = 1, .taps = 19});
BENCHMARK_CAPTURE(Frame, stereo_smallest_ring, Load{.ring = 256});
BENCHMARK_CAPTURE(Frame, mono_smallest_ring, Load{.channels = 1, .ring = 128});
BENCHMARK_CAPTURE(Frame, stereo_generic,
                  Load{.build = "current/quarvel_generic", .scalar = Scalar<false>::S});
BENCHMARK_CAPTURE(Frame, mono_generic,
                  Load{.channels = 1,
                       .build = "current/quarvel_generic",
                       .scalar = Scalar<false>::S});
BENCHMARK_CAPTURE(Frame, stereo_silence, Load{.silence = true});
BENCHMARK_CAPTURE(Frame, mono_silence, Load{.channels = 1, .silence = true});
// The sibling of quarvel_multicore that puts the modes back, so that no other row inherits them.
BENCHMARK_CAPTURE(Frame, stereo_flushing, Load{.build = "legacy/quarvel_multicore"});
BENCHMARK_CAPTURE(Frame, stereo_flushing_silence,
                  Load{.silence = true, .build = "legacy/quarvel_multicore"});

}  // namespace

BENCHMARK_MAIN();
