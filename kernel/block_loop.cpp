// The unit of the chains and output filters, which are inlined into one loop per road and format.
#include "kernel/block_loop.h"

#include "kernel/chain.h"
#include "kernel/denormal_probe.h"  // Every unit of the kernel runs its own.
#include "kernel/frame_cursor.h"

namespace quarvel {
namespace {

// A NaN on either side gives the new magnitude: a NaN is shown, and then replaced.
template <int C>
void MeterPeak(Doubles<C> v, float (&peak)[C]) {
  Store(peak, Max(To<Double>(Load<C>(peak)), Abs(v)));
}

template <class Sample, class Road, class ProcessSample, class Filter>
[[gnu::noinline]] void ProcessFrames(const Block& block, InputForm form,
                                     typename Road::State& state) {
  constexpr int C = Road::kChannels;
  const KernelParams& params = *block.params;
  FrameCursor<Road, Sample> in(block.in_buffer->channel);
  FrameCursor<Road, Sample> out(block.out_buffer->channel);

  const InputGain<Sample, C> input_gain(form, params.input_gain);
  const ProcessSample chain(params, block.shaper_ring, block.dry_ring);
  const Filter output_filter(params.output_filter, 2);
  const Doubles<C> output_gain = Double{Negated<typename Road::OutputGain>(params.output_gain)};

  for (int32_t left = block.count; left > 0; --left, in.Advance(), out.Advance()) {
    const auto x = input_gain(in.Read());
    const auto r = chain(x, state);
    const auto y = output_filter(r, state.output_filter_history);
    const auto v = output_gain * To<Double>(To<double>(y));  // On the x87 unit, that rounds.
    MeterPeak(v, state.peak);
    out.Write(v);
  }
}

template <class Road, class... Stages>
void ProcessBlock(const Block& block, InputForm form) {
  const int32_t format = block.in_buffer->channel[0].format;
  if (block.count <= 0) return;
  auto* state = reinterpret_cast<Road::State*>(block.state);
  if (format == Float32) ProcessFrames<float, Road, Stages...>(block, form, *state);
  if (format == Int16) ProcessFrames<int16_t, Road, Stages...>(block, form, *state);
}

}  // namespace

void ProcessMonoBlock(const Block& block, InputForm form) {
  ProcessBlock<Mono, ProcessSampleM, OutputFilterM>(block, form);
}

void ProcessStereoBlock(const Block& block, InputForm form) {
  ProcessBlock<Stereo, ProcessSampleS, OutputFilterS>(block, form);
}

}  // namespace quarvel
