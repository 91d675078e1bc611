/*
 * Stores count through out_count whatever the channel count, then processes the block only if
 * there is exactly one channel.
 */
#include "kernel/block_loop.h"
#include "kernel/denormal_modes.h"
#include "kernel/quarvel.h"

using namespace quarvel;

void QuarvelM(const SampleBuffer* in_buffer, int32_t channels, int32_t count,
              SampleBuffer* out_buffer, uint32_t /*reserved*/, int32_t* out_count,
              const KernelParams* params, KernelState* state, const WorkBuffer* work) {
  // Declared first, so it is destroyed last, after the processing.
  DenormalModeGuard guard;
  const Block block(in_buffer, count, out_buffer, params, state, work);
  *out_count = count;
  if (channels == 1) ProcessMonoBlock(block, kInputForms.quarvel_m);
}
