// The entry point of a DLL: runs the static initialisers at load. Nothing runs at unloading.
#include <stdint.h>

using Initialiser = void (*)();

// The compiler lists each unit's initialiser in .CRT$XCU. The linker sorts sections by name and
// keeps the units in link order, so these two enclose the list.
[[gnu::section(".CRT$XCA"), gnu::used]] static const Initialiser kBeforeFirst = nullptr;
[[gnu::section(".CRT$XCZ"), gnu::used]] static const Initialiser kAfterLast = nullptr;

extern "C" int __stdcall DllEntry(void* /*module*/, uint32_t reason, void* /*reserved*/) {
  constexpr uint32_t kProcessAttach = 1;
  if (reason != kProcessAttach) return 1;

  const Initialiser* entry = &kBeforeFirst;
  asm("" : "+r"(entry));  // Or the compiler would hold the pointer to the one object that it names.
  for (; entry != &kAfterLast; ++entry) {
    if (*entry != nullptr) (*entry)();  // The linker may pad the list with zeros.
  }
  return 1;
}
