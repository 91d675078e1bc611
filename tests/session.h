// A host in one plain structure: a call's arguments, all the memory that it touches, and what came
// of it. The layout is the same natively and on 32-bit Windows, so a file can carry it between
// them.
#pragma once

#include "kernel/quarvel.h"
#include "platform/mxcsr.h"

inline constexpr uint32_t kDefaultMxcsr = 0x1F80;
inline constexpr uint16_t kX87Bits24 = 0x07F, kX87Bits53 = 0x27F, kX87Bits64 = 0x37F;

inline uint16_t ReadX87Control() {
  uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

inline void WriteX87Control(uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

enum class Entry { M, S };

// Which buffer runs into a forbidden page after a few frames.
enum class Fault { None, Input, Output };

struct Session {
  static constexpr int kSamples = 1024;
  static constexpr int kMaxRing = 512;
  static constexpr int kFramesBeforeFault = 3;

  struct Track {
    int32_t first, stride;  // In `samples`.
  };

  // Where the memory lies during the call.
  struct Places {
    SampleBuffer* in;
    SampleBuffer* out;
    const KernelParams* params;
    KernelState* state;
    float* work;
    void* samples;
    void* forbidden_page;
  };

  Entry entry = Entry::S;
  int32_t channels = 1;
  int32_t count = 0;
  int32_t format = Float32;
  Track in[2] = {{0, 1}, {256, 1}};
  Track out[2] = {{512, 1}, {768, 1}};
  Fault fault = Fault::None;
  uint32_t mxcsr = kDefaultMxcsr;
  uint32_t x87_control = kX87Bits53;

  KernelParams params = {};
  KernelState state = {};
  float work[2 * kMaxRing] = {};
  union {
    float floats[kSamples];
    int16_t shorts[2 * kSamples];
  } samples = {};

  int32_t out_count = -999;
  uint32_t mxcsr_at_fault = 0;
  uint32_t x87_control_at_fault = 0;
  uint32_t mxcsr_after = 0;
  uint32_t x87_control_after = 0;

  int Lanes() const { return channels == 1 ? 1 : 2; }
  ptrdiff_t SampleSize() const { return format == Int16 ? 2 : 4; }

  // Calls under this session's modes. Finish() must follow, whether or not the call returns.
  void Call(QuarvelProcessor process, const Places& at) {
    for (int c = 0; c < Lanes(); ++c) {
      // Only the format of the first input counts, so all the others are wrong.
      at.in->channel[c] = Describe(in[c], at.samples, c == 0 ? format : 4 - format);
      at.out->channel[c] = Describe(out[c], at.samples, 4 - format);
    }
    if (fault != Fault::None) {
      ChannelBuffer& doomed = (fault == Fault::Input ? at.in : at.out)->channel[0];
      doomed.data = static_cast<char*>(at.forbidden_page) - kFramesBeforeFault * SampleSize();
    }
    WriteX87Control(x87_control);
    platform::WriteMxcsr(mxcsr);
    process(at.in, channels, count, at.out, 0xBAD, &out_count, at.params, at.state, &at.work);
  }

  void Finish() {
    mxcsr_after = platform::ReadMxcsr();
    x87_control_after = ReadX87Control();
    platform::WriteMxcsr(kDefaultMxcsr);
    WriteX87Control(kX87Bits64);
  }

 private:
  ChannelBuffer Describe(Track track, void* base, int32_t code) const {
    return {static_cast<char*>(base) + track.first * SampleSize(), track.stride, code, {~0U, ~0U}};
  }
};
static_assert(sizeof(Session) == 9504);
