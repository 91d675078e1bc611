// The formatter against the C library's.
#include "platform/fixed_notation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/mxcsr.h"

namespace {

// The buffer cuts the C library's text to 31 characters, so a longer number has to match in its
// first 31 and the formatter has to stop there as well.
testing::AssertionResult MatchesSnprintf(double value, int precision) {
  char expected[32];
  // Past 1074 digits there are only zeros, and the C library would work through them all.
  std::snprintf(expected, sizeof expected, "%.*f", std::min(precision, 1100), value);

  platform::WriteMxcsr(0xDFC0);  // Rounding upward and flushing, which must make no difference.
  const std::string actual = platform::ToFixedNotation(value, precision).text;
  // Back to the default modes before any comparison or message is made.
  platform::WriteMxcsr(0x1F80);

  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << actual << " for " << expected << ", precision " << precision;
}

TEST(FixedNotation, ExtremesTiesAndCarries) {
  for (const double value : {0.0,
                             0.5,
                             1.5,
                             2.5,
                             0.125,
                             0.375,
                             9.5,
                             0.95,
                             999.9999999,
                             1e22,
                             1e23,
                             1e29,
                             1e30,
                             1e31,
                             0x1p53,
                             1 - 0x1p-53,
                             1e-29,
                             1e-28,
                             0x1p-30,
                             DBL_MAX,
                             DBL_MIN,
                             DBL_TRUE_MIN,
                             double{INFINITY},
                             double{NAN}}) {
    // A double has at most 1074 digits after the point, reached by the smallest denormal, so 1073
    // still rounds and 1075 adds a zero. The negative precisions count as none given, which means
    // six digits.
    std::vector<int> precisions = {INT_MIN, 308, 1073, 1074, 1075, INT_MAX};
    for (int precision = -1; precision < 64; ++precision) precisions.push_back(precision);
    for (const int precision : precisions) {
      EXPECT_TRUE(MatchesSnprintf(value, precision));
      EXPECT_TRUE(MatchesSnprintf(-value, precision));
    }
  }
}

TEST(FixedNotation, RandomValues) {
  std::mt19937_64 random(1);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  for (int i = 0; i < 20000; ++i) {
    // Raw bits reach every kind of double, NaN, infinity and denormals included, but most are huge
    // or tiny and show few digits of interest.
    const double any_bits = std::bit_cast<double>(random());
    ASSERT_TRUE(MatchesSnprintf(any_bits, below(1100)));

    // A 53-bit integer scaled by 2^-150 to 2^49, so that digits often fall near the point and
    // within the 31 characters.
    const double visible = std::ldexp(static_cast<double>(random() >> 11), below(200) - 150);
    ASSERT_TRUE(MatchesSnprintf(visible, below(45)));

    const int digits = below(28);
    // An odd number over 2^(digits + 1) has exactly one decimal digit too many, and it is a 5, so
    // rounding meets an exact tie. With one digit, 3/4 is 0.75, halfway between 0.7 and 0.8, and
    // the even 0.8 is right.
    const double tie = std::ldexp(2 * below(100000) + 1, -digits - 1);
    ASSERT_TRUE(MatchesSnprintf(tie, digits));
  }
}

}  // namespace
