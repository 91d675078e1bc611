/* A minimal host: loads a Quarvel DLL, runs a stereo tone through it, and prints the peaks. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "kernel/quarvel.h"

enum { kRingLength = 256, kFrames = 256, kBlocks = 4 };

static void PlayTone(QuarvelProcessor process) {
  /* A soft clipper, 1.5 u - 0.5 u^3, driven four times over. */
  const KernelParams params = {
      .ring_mask = kRingLength - 1,
      .input_gain = 1.0F,
      .drive = 4.0F,
      .clip_high = 1.0F,
      .clip_low = -1.0F,
      .shaper_taps = 1,
      .shaper_fir = {[0][1] = 1.5F, [2][1] = -0.5F},
      .limit_high = 2.0F,
      .limit_low = -2.0F,
      .output_filter = {{.b0 = 1.0F}, {.b0 = 1.0F}},
      .output_gain = 0.5F,
  };
  KernelState state = {0};
  float rings[2 * kRingLength] = {0};
  WorkBuffer work = rings;

  /* Interleaved samples, processed in place. */
  static float samples[kFrames][2];
  SampleBuffer buffer = {{{.data = &samples[0][0], .stride = 2, .format = Float32},
                          {.data = &samples[0][1], .stride = 2, .format = Float32}}};

  for (int block = 0; block < kBlocks; ++block) {
    for (int n = 0; n < kFrames; ++n) {
      const float triangle = (float)abs(n % 64 - 32) / 16 - 1;
      samples[n][0] = triangle / 2;  /* Driven into the clip. */
      samples[n][1] = triangle / 16; /* Only bent. */
    }

    int32_t produced = 0;
    process(&buffer, 2, kFrames, &buffer, 0, &produced, &params, &state, &work);

    float* peak = state.stereo.peak;
    printf("block %d: %d frames, peaks %.4f %.4f\n", block, produced, peak[0], peak[1]);
    peak[0] = peak[1] = 0.0F;
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: tone_host PATH_TO_DLL\n");
    return 2;
  }
  HMODULE library = LoadLibraryA(argv[1]);
  if (library == NULL) {
    fprintf(stderr, "cannot load %s (Windows error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  QuarvelProcessor process = (QuarvelProcessor)(void (*)(void))GetProcAddress(library, "QuarvelS");
  if (process == NULL) {
    fprintf(stderr, "%s does not export QuarvelS\n", argv[1]);
    return 1;
  }
  PlayTone(process);
  FreeLibrary(library);
  return 0;
}
