// DenormalModeGuard: carries out this build's DenormalModePolicy for the length of one call. No
// policy touches the rounding mode or the exception masks. Under Untouched nothing is left of it.
#pragma once

#include "kernel/build_settings.h"
#include "kernel/denormal_probe.h"
#include "platform/mxcsr.h"
#include "platform/unwind_record.h"

namespace quarvel {
namespace {  // A guard reads the probe's flag of its own unit.

class DenormalModeGuard {
  using enum DenormalModePolicy;
  static constexpr auto kPolicy = kDenormalModePolicy;
  static constexpr bool kRestores = kPolicy != Untouched && kPolicy != FlushAndDazLeftOn;
  static constexpr uint32_t kFtz = platform::kFlushToZero;
  static constexpr uint32_t kDaz = platform::kDenormalsAreZero;

 public:
  DenormalModeGuard() {
    if constexpr (kPolicy == ScopedFlushToZero) {
      platform::WriteMxcsr(saved_ | kFtz);
    } else if constexpr (kPolicy == ScopedFlushToZeroProbedDaz) {
      platform::WriteMxcsr(saved_ | kFtz | (denormals_are_zero_supported ? kDaz : 0));
    } else if constexpr (kPolicy == FlushAndDazLeftOn || kPolicy == ScopedFlushAndDazBits) {
      CopyBit(kFtz, kFtz);
      CopyBit(kDaz, kDaz);
    }
  }
  ~DenormalModeGuard() { Close(); }
  DenormalModeGuard(const DenormalModeGuard&) = delete;
  DenormalModeGuard& operator=(const DenormalModeGuard&) = delete;

 private:
  void Close() const {
    if constexpr (kPolicy == ScopedFlushAndDazBits) {
      CopyBit(kFtz, saved_);
      CopyBit(kDaz, saved_);
    } else if constexpr (kRestores) {
      platform::WriteMxcsr(saved_);  // This also clears the status flags that the call raised.
    }
  }

  static void CloseOnUnwind(void* guard) { static_cast<DenormalModeGuard*>(guard)->Close(); }

  static void CopyBit(uint32_t bit, uint32_t from) {
    platform::WriteMxcsr((platform::ReadMxcsr() & ~bit) | (from & bit));
  }

  uint32_t saved_ = kRestores ? platform::ReadMxcsr() : 0;
  platform::UnwindRecord<kRestores> unwind_record_{CloseOnUnwind, this};
};

}  // namespace
}  // namespace quarvel
