// The conversion "%.*f", without a C library.
#pragma once

namespace platform {

struct FixedNotation {
  static constexpr int kMaxLength = 31;
  char text[kMaxLength + 1];  // Ends with a NUL.
};

// The first 31 characters of `value` with `precision` digits after the point, or with 6 if that is
// negative. The digits are exact and ties go to even, whatever the locale and floating-point modes.
FixedNotation ToFixedNotation(double value, int precision);

}  // namespace platform
