// MXCSR, the calling thread's SSE control and status register.
#pragma once

#include <stdint.h>

namespace platform {

inline constexpr uint32_t kFlushToZero = 0x8000;
inline constexpr uint32_t kDenormalsAreZero = 0x40;

inline uint32_t ReadMxcsr() {
  uint32_t value = 0;
  asm volatile("stmxcsr %0" : "=m"(value) : : "memory");
  return value;
}

// No access to memory moves across it.
inline void WriteMxcsr(uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value) : "memory"); }

// What FXSAVE stores. It needs an address that is a multiple of 16.
struct FxsaveImage {
  uint32_t control_and_status[7];
  uint32_t mxcsr_mask;  // The bits that the processor accepts, or 0 if it does not say.
  uint32_t registers[120];
};
static_assert(sizeof(FxsaveImage) == 512 && __builtin_offsetof(FxsaveImage, mxcsr_mask) == 28);

inline void Fxsave(FxsaveImage& image) { asm volatile("fxsave %0" : "+m"(image)); }

}  // namespace platform
