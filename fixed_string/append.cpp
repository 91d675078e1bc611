// Appending and formatting.
#include <stdint.h>

#include "fixed_string/fixed_string.h"
#include "platform/fixed_notation.h"

namespace {

bool LiesWithin(const char* byte, const char* first, unsigned int count) {
  return reinterpret_cast<uintptr_t>(byte) - reinterpret_cast<uintptr_t>(first) < count;
}

// Outside the bases 2 to 36 only the low byte counts, read as signed.
char Digit(unsigned long long value) {
  const auto low = static_cast<signed char>(value);
  return static_cast<char>(low < 10 ? '0' + low : 'A' + low - 10);
}

// Only the Windows ABI emits an exported member that is defined in its class and never used.
[[gnu::used]] constexpr auto kEmitted = &ZKFixedStringBase::append_hex_binary;

}  // namespace

void ZKFixedStringBase::append(char character, unsigned int count) {
  for (; count > 0 && size() < m_capacity; --count) *m_end++ = character;
  *m_end = '\0';
}

void ZKFixedStringBase::append(const char* text) {
  if (text == nullptr) return;
  if (LiesWithin(text, m_begin, size())) {
    // The copy lands on the end of its own source, so find that end first and copy from the back.
    unsigned int count = 0;
    while (count < m_capacity - size() && text[count] != '\0') ++count;
    for (unsigned int i = count; i > 0; --i) m_end[i - 1] = text[i - 1];
    m_end += count;
  } else {
    while (*text != '\0' && size() < m_capacity) *m_end++ = *text++;
  }
  *m_end = '\0';
}

void ZKFixedStringBase::append(const char* first, const char* last) {
  append(first, first < last ? static_cast<unsigned int>(last - first) : 0);
}

void ZKFixedStringBase::append(const char* bytes, unsigned int count) {
  for (; count > 0 && size() < m_capacity; --count) *m_end++ = *bytes++;
  *m_end = '\0';
}

void ZKFixedStringBase::append_double_with_precision(double value, int precision) {
  append(platform::ToFixedNotation(value, precision).text);
}

void ZKFixedStringBase::append_uint(unsigned long long value, int base) {
  *m_end = '\0';
  if (base == 0 || base == 1) return;
  const auto divisor = static_cast<unsigned long long>(base);
  char* const first_digit = m_end;
  do {
    *this << Digit(value % divisor);
    value /= divisor;
  } while (value != 0);
  reverse(first_digit, m_end);
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(char character) {
  append(character, 1);
  return *this;
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(const char* const text) {
  append(text);
  return *this;
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(const ZKFixedStringBase& other) {
  return *this << other.c_str();
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(bool value) {
  return *this << (value ? "true" : "false");
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(short value) {
  return *this << static_cast<long long>(value);
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(int value) {
  return *this << static_cast<long long>(value);
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(long value) {
  return *this << static_cast<long long>(value);
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(long long value) {
  const auto bits = static_cast<unsigned long long>(value);
  return value < 0 ? *this << '-' << 0 - bits : *this << bits;
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(unsigned int value) {
  return *this << static_cast<unsigned long long>(value);
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(unsigned long value) {
  return *this << static_cast<unsigned long long>(value);
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(unsigned long long value) {
  append_uint(value, 10);
  return *this;
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(float value) {
  append_double_with_precision(value, 5);
  return *this;
}

ZKFixedStringBase& ZKFixedStringBase::operator<<(double value) {
  append_double_with_precision(value, 10);
  return *this;
}
