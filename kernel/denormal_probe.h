// The load-time test for denormals-are-zero. Each unit that includes this gets a flag and a probe
// of its own, hence the unnamed namespace. In the builds that do not probe, none of it is left.
#pragma once

#include "kernel/build_settings.h"
#include "platform/mxcsr.h"

namespace quarvel {
namespace {

// Written during loading, and only read afterwards.
bool denormals_are_zero_supported;

constexpr bool ReportsDenormalsAreZero(const platform::FxsaveImage& image) {
  return (image.mxcsr_mask & platform::kDenormalsAreZero) != 0;
}

inline void ProbeDenormalsAreZero() {
  denormals_are_zero_supported = false;
  // Zeroed, because the oldest processors store no mask.
  unsigned char area[sizeof(platform::FxsaveImage) + 16] = {};
  auto& image = *reinterpret_cast<platform::FxsaveImage*>(__builtin_align_up(&area[0], 16));
  platform::Fxsave(image);
  denormals_are_zero_supported = ReportsDenormalsAreZero(image);
}

const struct ProbeAtLoad {
  ProbeAtLoad() {
    if (kDenormalModePolicy == DenormalModePolicy::ScopedFlushToZeroProbedDaz) {
      ProbeDenormalsAreZero();
    }
  }
} probe_at_load;

}  // namespace
}  // namespace quarvel
