#include "platform/fixed_notation.h"

#include <stdint.h>

namespace platform {
namespace {

// A decimal number with room for every digit of every double.
class Decimal {
 public:
  static constexpr int kIntegerDigits = 309;    // Of the largest double.
  static constexpr int kFractionDigits = 1074;  // Of the smallest, 2^-1074.

  // mantissa * 2^exponent
  Decimal(uint64_t mantissa, int exponent) {
    ShiftLeft(0, static_cast<uint32_t>(mantissa >> kMaxShift));
    ShiftLeft(kMaxShift, static_cast<uint32_t>(mantissa) & ((1U << kMaxShift) - 1));
    for (int left = exponent; left > 0; left -= kMaxShift) ShiftLeft(Step(left), 0);
    for (int left = -exponent; left > 0; left -= kMaxShift) ShiftRight(Step(left));
  }

  // Keeps `precision` digits after the point; a tie goes to the even neighbour.
  void Round(int precision) {
    if (precision >= end_ - kIntegerDigits) return;
    const int cut = kIntegerDigits + precision;
    bool rest = false;
    for (int i = cut + 1; i < end_; ++i) rest |= digits_[i] != 0;
    const bool up = digits_[cut] > 5 || (digits_[cut] == 5 && (rest || digits_[cut - 1] % 2 == 1));
    end_ = cut;
    ShiftLeft(0, up ? 1 : 0);
  }

  // Places count from the point: -1 holds the units and 0 the tenths.
  int FirstPlace() const {
    int i = begin_;
    while (i < kIntegerDigits - 1 && digits_[i] == 0) ++i;
    return i - kIntegerDigits;
  }
  int operator[](int place) const { return digits_[kIntegerDigits + place]; }

 private:
  static constexpr int kMaxShift = 28;  // 10 * 2^28 still fits in 32 bits.
  static int Step(int bits) { return bits < kMaxShift ? bits : kMaxShift; }

  // Multiplies by 2^bits, and adds `carry` in the last place.
  void ShiftLeft(int bits, uint32_t carry) {
    for (int i = end_ - 1; i >= begin_ || carry != 0; --i) {
      carry += uint32_t{digits_[i]} << bits;
      digits_[i] = carry % 10;
      carry /= 10;
      if (i < begin_) begin_ = i;
    }
  }

  // Divides by 2^bits, which takes at most that many further digits.
  void ShiftRight(int bits) {
    uint32_t remainder = 0;
    for (int i = begin_; i < end_ || remainder != 0; ++i) {
      remainder = remainder * 10 + digits_[i];
      digits_[i] = remainder >> bits;
      remainder &= (1U << bits) - 1;
      if (i >= end_) end_ = i + 1;
    }
  }

  uint8_t digits_[kIntegerDigits + kFractionDigits] = {};
  int begin_ = kIntegerDigits - 1;  // The digits in use.
  int end_ = kIntegerDigits;
};

}  // namespace

FixedNotation ToFixedNotation(double value, int precision) {
  const auto bits = __builtin_bit_cast(uint64_t, value);
  const auto biased_exponent = static_cast<int>(bits >> 52 & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (precision < 0) precision = 6;

  FixedNotation result{};
  int length = 0;
  const auto full = [&] { return length == FixedNotation::kMaxLength; };
  const auto put = [&](int character) {
    if (!full()) result.text[length++] = static_cast<char>(character);
  };

  if (bits >> 63) put('-');
  if (biased_exponent == 0x7FF) {
    for (const char* word = fraction == 0 ? "inf" : "nan"; *word != '\0'; ++word) put(*word);
    return result;
  }

  const bool subnormal = biased_exponent == 0;
  Decimal decimal(subnormal ? fraction : fraction | uint64_t{1} << 52,
                  subnormal ? -1074 : biased_exponent - 1075);
  decimal.Round(precision);
  for (int place = decimal.FirstPlace(); place < precision && !full(); ++place) {
    if (place == 0) put('.');
    put('0' + decimal[place]);
  }
  return result;
}

}  // namespace platform
