// One block through the effect, on either road.
#pragma once

#include "kernel/input_gain.h"
#include "kernel/quarvel.h"

namespace quarvel {

// The arguments of a call, with the work buffer split into its two rings.
struct Block {
  Block(const SampleBuffer* in_buffer, int32_t count, const SampleBuffer* out_buffer,
        const KernelParams* params, KernelState* state, const WorkBuffer* work)
      : in_buffer(in_buffer),
        count(count),
        out_buffer(out_buffer),
        params(params),
        state(state),
        shaper_ring(*work),
        dry_ring(shaper_ring + params->ring_mask + 1) {}

  const SampleBuffer* in_buffer;
  int32_t count;
  const SampleBuffer* out_buffer;
  const KernelParams* params;
  KernelState* state;
  float* shaper_ring;
  float* dry_ring;
};

// Each does nothing if the format is unknown or the count is not positive.
void ProcessMonoBlock(const Block& block, InputForm form);
void ProcessStereoBlock(const Block& block, InputForm form);

}  // namespace quarvel
