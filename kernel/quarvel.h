/* Quarvel: a distortion effect for audio hosts. This is all that a C or C++ host includes.
 *
 * The host owns every byte that a call touches. It fills a KernelParams, prepares a KernelState and
 * a WorkBuffer for each instance, and calls QuarvelM or QuarvelS once per block. A call never
 * allocates, blocks or reports an error, and it validates nothing: the ranges given below are the
 * host's to keep. Memory need only be aligned to its element type. Words named `reserved` may hold
 * anything; they are neither read nor written.
 */
#ifndef QUARVEL_KERNEL_QUARVEL_H
#define QUARVEL_KERNEL_QUARVEL_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#define QUARVEL_CALL __cdecl
#else
#define QUARVEL_CALL
#endif

#ifndef QUARVEL_BUILDING
#define QUARVEL_API
#elif defined(_WIN32)
#define QUARVEL_API __declspec(dllexport)
#else
#define QUARVEL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Samples ------------------------------------------------------------------------------- */

typedef enum SampleFormat {
  Float32 = 1,
  /* A sample s is read as s / 32768. A result v is written as v * 32767 + 0.5, truncated toward
   * zero and saturated, so the rounding is asymmetric: 1.0 gives 32767 and -1.0 gives -32766.
   * A NaN gives -32768. */
  Int16 = 3
} SampleFormat;

/* Where one channel's samples lie. */
typedef struct ChannelBuffer {
  void* data;     /* The block's first sample. Input samples are only read. */
  int32_t stride; /* From one sample to the next, in samples: -32768..32767. */
  int32_t format; /* A SampleFormat. That of input channel 0 rules the whole call, output too. */
  uint32_t reserved[2];
} ChannelBuffer;

/* One block: left, then right. A mono call reads channel 0 alone, and the other need not exist.
 * Each frame is read before it is written, so input and output may describe the same samples. */
typedef struct SampleBuffer {
  ChannelBuffer channel[2];
} SampleBuffer;

/* ---- Settings ------------------------------------------------------------------------------ */

/* y[n] = b0*x[n] + b1*x[n-1] + b2*x[n-2] - a1*y[n-1] - a2*y[n-2]. Mind the stored order. */
typedef struct BiquadCoeffs {
  float b2, b0, b1, a2, a1;
} BiquadCoeffs;

/* The settings of an instance, in signal order. Gains are linear and full scale is 1.0. Instances
 * may share one block. It may change between calls, but never during a call that reads it. */
typedef struct KernelParams {
  /* The ring length L, minus one. L is a power of two, and for C channels at least C and at least
   * 6 * C * shaper_taps. 255 suits every tap count. */
  int32_t ring_mask;

  float input_gain; /* Applied negated, as is output_gain. */

  int32_t pre_filter_count; /* Sections run: 0..2. */
  BiquadCoeffs pre_filter[2];
  uint32_t reserved0;

  /* The gain ahead of the clip is drive * 2^drive_shift_a * 2^drive_shift_b. Mono negates drive
   * and stereo does not. Only the low five bits of a shift count, and 31 gives the negative factor
   * -2^31. Where the bounds cross, clip_low wins. */
  float drive;
  int32_t drive_shift_a;
  int32_t drive_shift_b;
  float clip_high;
  uint32_t reserved1;
  float clip_low;
  uint32_t reserved2;

  /* Powers 1 to 6 of the clipped value each pass through a FIR filter, and the six are summed.
   * shaper_fir[m - 1][k + 1] multiplies power m as it was k frames ago; element 0 of each table is
   * reserved. With no taps the shaper is silent. */
  int32_t shaper_taps; /* 0..20. */
  float shaper_fir[6][21];

  /* Each limiter aims at the gain that scales an overshoot onto its threshold, or else at 1:
   * gain = gain * smoothing + target * (1 - smoothing), once per frame. */
  float limit_high; /* Above zero. */
  float limit_high_smoothing;
  float limit_low; /* Below zero. */
  float limit_low_smoothing;

  int32_t post_filter_count; /* Sections run: 0..6. */
  BiquadCoeffs post_filter[6];
  uint32_t reserved3;

  /* Above zero, the output filter gets the signal as it left the input gain this many frames ago,
   * in place of the processed one; every stage still runs. The delay wraps at L / C frames. */
  int32_t dry_delay;

  BiquadCoeffs output_filter[2]; /* Both always run: b0 = 1 and zeros make one pass through. */
  uint32_t reserved4;
  float output_gain;
} KernelParams;

/* ---- State --------------------------------------------------------------------------------- */

/* One section's last two inputs and outputs on one channel. */
typedef struct BiquadHistory {
  float x1, x2, y1, y2;
  float reserved;
} BiquadHistory;

/* The state of an instance with C channels.
 *
 *   ring_pos       The position in both rings. Even in stereo, and the kernel keeps it so.
 *   peak           The largest output magnitude, before 16-bit saturation. The host reads and
 *                  resets it between calls. A NaN result stores a NaN; the next result replaces it.
 *   limit_*_gain   The smoothed limiter gains. From 0 the output fades in; from 1.0 it does not.
 *   *_history      [section][channel]. Sections beyond the counts keep what they hold.
 */
#define QUARVEL_STATE_FIELDS(C)            \
  int32_t ring_pos;                        \
  float peak[C];                           \
  BiquadHistory pre_filter_history[2][C];  \
  float reserved[2 * (C)];                 \
  float limit_low_gain[C];                 \
  float limit_high_gain[C];                \
  BiquadHistory post_filter_history[6][C]; \
  BiquadHistory output_filter_history[2][C]

typedef struct KernelStateMono {
  QUARVEL_STATE_FIELDS(1);
} KernelStateMono;

typedef struct KernelStateStereo {
  QUARVEL_STATE_FIELDS(2);
} KernelStateStereo;

#undef QUARVEL_STATE_FIELDS

/* The host prepares the state before the first block, and again if it changes between mono and
 * stereo. All zeros is a valid start. The kernel never resets it: a NaN that reaches a gain or a
 * history stays there until the host does. A mono instance needs only the 224 bytes of `mono`. */
typedef union KernelState {
  KernelStateStereo stereo;
  KernelStateMono mono;
} KernelState;

/* Points at the 2 * L floats of an instance's delay lines: the shaper ring, then the dry ring.
 * Zeroed, they start in silence. */
typedef float* WorkBuffer;

/* ---- Block processors ---------------------------------------------------------------------- */

/* Processes one block, on the calling thread and under its rounding mode and exception masks.
 *
 *   in_buffer    The input. With a format that is not a SampleFormat nothing is processed.
 *   channels     See each processor.
 *   count        Frames in the block. Unless it is positive nothing is processed.
 *   out_buffer   The output. Its format is ignored.
 *   reserved     Ignored.
 *   out_count    Receives count on every call, even when nothing is processed.
 *   params       Valid on every call, even when nothing is processed.
 *   state        In the layout that channels selects.
 *   work         The address of the WorkBuffer pointer. Valid on every call, like params.
 *
 * One state and work buffer serve one call at a time; separate instances may run on separate
 * threads. Nothing is caught: a fault passes through to the host. Some builds turn on flush-to-zero
 * or denormals-are-zero for the call and put them back, also when a fault unwinds through it. The
 * current quarvel_multicore turns on both and LEAVES THEM ON for the calling thread.
 */
typedef void(QUARVEL_CALL* QuarvelProcessor)(const SampleBuffer* in_buffer, int32_t channels,
                                             int32_t count, SampleBuffer* out_buffer,
                                             uint32_t reserved, int32_t* out_count,
                                             const KernelParams* params, KernelState* state,
                                             const WorkBuffer* work);

/* Mono. Unless channels is 1, nothing is processed and the descriptors are not read. */
QUARVEL_API void QUARVEL_CALL QuarvelM(const SampleBuffer* in_buffer, int32_t channels,
                                       int32_t count, SampleBuffer* out_buffer, uint32_t reserved,
                                       int32_t* out_count, const KernelParams* params,
                                       KernelState* state, const WorkBuffer* work);

/* Mono when channels is 1, and stereo for any other value, zero and negative ones included. The
 * descriptors must be valid on every call. */
QUARVEL_API void QUARVEL_CALL QuarvelS(const SampleBuffer* in_buffer, int32_t channels,
                                       int32_t count, SampleBuffer* out_buffer, uint32_t reserved,
                                       int32_t* out_count, const KernelParams* params,
                                       KernelState* state, const WorkBuffer* work);

#ifdef __cplusplus
}
#endif

/* ---- Byte layouts, checked by the host's compiler as well as ours -------------------------- */

#ifdef __cplusplus
#define QUARVEL_ASSERT(condition) static_assert(condition, #condition)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define QUARVEL_ASSERT(condition) _Static_assert(condition, #condition)
#else
#define QUARVEL_ASSERT(condition) extern char quarvel_layout_check[(condition) ? 1 : -1]
#endif
#define QUARVEL_AT(type, field, offset) QUARVEL_ASSERT(offsetof(type, field) == (offset))
#define QUARVEL_STATE_AT(field, mono, stereo) \
  QUARVEL_AT(KernelStateMono, field, mono);   \
  QUARVEL_AT(KernelStateStereo, field, stereo)

#if UINTPTR_MAX == UINT32_MAX
QUARVEL_AT(ChannelBuffer, data, 0);
QUARVEL_AT(ChannelBuffer, stride, 4);
QUARVEL_AT(ChannelBuffer, format, 8);
QUARVEL_AT(ChannelBuffer, reserved, 12);
QUARVEL_ASSERT(sizeof(ChannelBuffer) == 20);
QUARVEL_ASSERT(sizeof(SampleBuffer) == 40);
#endif

QUARVEL_AT(BiquadCoeffs, b2, 0);
QUARVEL_AT(BiquadCoeffs, b0, 4);
QUARVEL_AT(BiquadCoeffs, b1, 8);
QUARVEL_AT(BiquadCoeffs, a2, 12);
QUARVEL_AT(BiquadCoeffs, a1, 16);
QUARVEL_ASSERT(sizeof(BiquadCoeffs) == 20);

QUARVEL_AT(KernelParams, ring_mask, 0);
QUARVEL_AT(KernelParams, input_gain, 4);
QUARVEL_AT(KernelParams, pre_filter_count, 8);
QUARVEL_AT(KernelParams, pre_filter, 12);
QUARVEL_AT(KernelParams, reserved0, 52);
QUARVEL_AT(KernelParams, drive, 56);
QUARVEL_AT(KernelParams, drive_shift_a, 60);
QUARVEL_AT(KernelParams, drive_shift_b, 64);
QUARVEL_AT(KernelParams, clip_high, 68);
QUARVEL_AT(KernelParams, reserved1, 72);
QUARVEL_AT(KernelParams, clip_low, 76);
QUARVEL_AT(KernelParams, reserved2, 80);
QUARVEL_AT(KernelParams, shaper_taps, 84);
QUARVEL_AT(KernelParams, shaper_fir, 88);
QUARVEL_AT(KernelParams, shaper_fir[1], 172);
QUARVEL_AT(KernelParams, limit_high, 592);
QUARVEL_AT(KernelParams, limit_high_smoothing, 596);
QUARVEL_AT(KernelParams, limit_low, 600);
QUARVEL_AT(KernelParams, limit_low_smoothing, 604);
QUARVEL_AT(KernelParams, post_filter_count, 608);
QUARVEL_AT(KernelParams, post_filter, 612);
QUARVEL_AT(KernelParams, reserved3, 732);
QUARVEL_AT(KernelParams, dry_delay, 736);
QUARVEL_AT(KernelParams, output_filter, 740);
QUARVEL_AT(KernelParams, reserved4, 780);
QUARVEL_AT(KernelParams, output_gain, 784);
QUARVEL_ASSERT(sizeof(KernelParams) == 788);

QUARVEL_AT(BiquadHistory, x1, 0);
QUARVEL_AT(BiquadHistory, x2, 4);
QUARVEL_AT(BiquadHistory, y1, 8);
QUARVEL_AT(BiquadHistory, y2, 12);
QUARVEL_AT(BiquadHistory, reserved, 16);
QUARVEL_ASSERT(sizeof(BiquadHistory) == 20);

QUARVEL_STATE_AT(ring_pos, 0, 0);
QUARVEL_STATE_AT(peak, 4, 4);
QUARVEL_STATE_AT(pre_filter_history, 8, 12);
QUARVEL_STATE_AT(reserved, 48, 92);
QUARVEL_STATE_AT(limit_low_gain, 56, 108);
QUARVEL_STATE_AT(limit_high_gain, 60, 116);
QUARVEL_STATE_AT(post_filter_history, 64, 124);
QUARVEL_STATE_AT(post_filter_history[1], 84, 164);
QUARVEL_STATE_AT(output_filter_history, 184, 364);
QUARVEL_ASSERT(sizeof(KernelStateMono) == 224);
QUARVEL_ASSERT(sizeof(KernelStateStereo) == 444);

#undef QUARVEL_STATE_AT
#undef QUARVEL_AT
#undef QUARVEL_ASSERT

#endif
