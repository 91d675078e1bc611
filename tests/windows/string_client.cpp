// Uses the string through an import library. It prints what the 32-bit ABI and the DLL's own
// arithmetic helpers could get wrong, for tests/dll_test.cpp to judge.
#include "fixed_string/fixed_string.h"

extern "C" int puts(const char* text);

static_assert(sizeof(ZKFixedStringBase) == 12 && sizeof(ZKFixedString<4>) == 20);

int main() {
  ZKFixedString<4> a;
  a << "abcdef";
  ZKFixedString<4> b(a);
  b.to_upper();
  a = b;

  ZKFixedString<200> line;
  const unsigned int* volatile exported_npos = &ZKFixedStringBase::npos;
  line << a << ' ' << *exported_npos << ' ' << a.find("CD") << ' ';
  line << -2147483647L - 1 << ' ' << 18446744073709551615ULL << ' ' << -2.5F << ' ' << 0.1 << ' ';
  line.append_uint(0xFEDCBA9876543210, 16);
  line << ' ';
  line.append_uint(0xFFFFFFFFFFFFFFFF, -3);
  line << ' ';
  const unsigned char bytes[] = {0x78, 0x56, 0xCD, 0xAB};
  line.append_hex_binary(bytes, 4);

  // Another compiler's true may be any byte but zero.
  using AppendBool = ZKFixedStringBase& (ZKFixedStringBase::*)(bool);
  using AppendByte = ZKFixedStringBase& (ZKFixedStringBase::*)(unsigned char);
  const volatile auto append_byte =
      __builtin_bit_cast(AppendByte, static_cast<AppendBool>(&ZKFixedStringBase::operator<<));
  ((line << ' ').*append_byte)(2);

  puts(line.c_str());
  return 0;
}
