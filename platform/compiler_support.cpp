// What the compiler's own output refers to on 32-bit Windows, and a runtime would supply.
#include <stddef.h>
#include <stdint.h>

namespace {

struct Division {
  uint64_t quotient, remainder;
};

// Long division, a bit at a time. After n steps the remainder has at most n bits, so it fits.
Division Divide(uint64_t dividend, uint64_t divisor) {
  Division result{};
  for (int bit = 63; bit >= 0; --bit) {
    result.remainder = result.remainder << 1 | (dividend >> bit & 1);
    result.quotient <<= 1;
    if (result.remainder >= divisor) {
      result.remainder -= divisor;
      result.quotient |= 1;
    }
  }
  return result;
}

}  // namespace

extern "C" {

// Named by every unit that uses floating point.
int _fltused = 0;

uint64_t __stdcall Quotient(uint64_t dividend, uint64_t divisor) asm("__aulldiv");
uint64_t __stdcall Quotient(uint64_t dividend, uint64_t divisor) {
  return Divide(dividend, divisor).quotient;
}

uint64_t __stdcall Remainder(uint64_t dividend, uint64_t divisor) asm("__aullrem");
uint64_t __stdcall Remainder(uint64_t dividend, uint64_t divisor) {
  return Divide(dividend, divisor).remainder;
}

void* memset(void* to, int byte, size_t size) {
  for (size_t i = 0; i < size; ++i) static_cast<char*>(to)[i] = static_cast<char>(byte);
  return to;
}

void* memcpy(void* to, const void* from, size_t size) {
  for (size_t i = 0; i < size; ++i) static_cast<char*>(to)[i] = static_cast<const char*>(from)[i];
  return to;
}

}  // extern "C"
