// session_host DLL IN OUT: runs the sessions in the file IN through a DLL and writes them to OUT.
#include "tests/session.h"

extern "C" {
void* __stdcall LoadLibraryA(const char* path);
void* __stdcall GetProcAddress(void* library, const char* name);
void* __stdcall VirtualAlloc(void* address, size_t size, uint32_t type, uint32_t protection);
void* fopen(const char* path, const char* mode);
size_t fread(void* to, size_t size, size_t count, void* file);
size_t fwrite(const void* from, size_t size, size_t count, void* file);
int fclose(void* file);
int puts(const char* text);
}

namespace {

Session session;

void* PageAfterAUsableOne() {
  constexpr uint32_t kPage = 4096, kCommit = 0x1000, kReserve = 0x2000, kReadWrite = 4;
  void* pages = VirtualAlloc(nullptr, size_t{2} * kPage, kReserve, kReadWrite);
  return static_cast<char*>(VirtualAlloc(pages, kPage, kCommit, kReadWrite)) + kPage;
}

void* FirstHandler() {
  void* record = nullptr;
  asm volatile("movl %%fs:0, %0" : "=r"(record) : : "memory");
  return record;
}

// Out of line, because only a call is covered by __try.
[[gnu::noinline]] void Call(QuarvelProcessor process, void* forbidden_page) {
  SampleBuffer in, out;
  const void* handler = FirstHandler();
  session.Call(process, {&in, &out, &session.params, &session.state, session.work, &session.samples,
                         forbidden_page});
  if (FirstHandler() != handler) session.out_count = -1;  // The call left a record on the chain.
}

struct ExceptionPointers {
  const void* record;
  const struct {
    uint32_t flags, debug_registers[6];
    uint16_t x87_control;
  }* context;
};

int Filter(const void* exception) {
  session.x87_control_at_fault =
      static_cast<const ExceptionPointers*>(exception)->context->x87_control;
  session.mxcsr_at_fault = platform::ReadMxcsr();
  return session.fault != Fault::None ? 1 : 0;
}

int Fail(const char* message) {
  puts(message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: session_host DLL IN OUT");
  const uint32_t mxcsr = platform::ReadMxcsr();
  const uint16_t x87_control = ReadX87Control();
  void* library = LoadLibraryA(argv[1]);
  if (library == nullptr) return Fail("the DLL does not load");
  if (platform::ReadMxcsr() != mxcsr || ReadX87Control() != x87_control) {
    return Fail("loading changed the floating-point modes");
  }

  void* in = fopen(argv[2], "rb");
  if (in == nullptr) return Fail("cannot read IN");
  void* out = fopen(argv[3], "wb");
  if (out == nullptr) return fclose(in), Fail("cannot write OUT");
  void* forbidden_page = PageAfterAUsableOne();
  while (fread(&session, sizeof session, 1, in) == 1) {
    void* process = GetProcAddress(library, session.entry == Entry::M ? "QuarvelM" : "QuarvelS");
    __try {
      Call(reinterpret_cast<QuarvelProcessor>(process), forbidden_page);
    } __except (Filter(__exception_info())) {
      asm volatile("emms");  // The x87 registers may still hold the interrupted call's values.
    }
    session.Finish();
    fwrite(&session, sizeof session, 1, out);
  }
  fclose(in);
  return fclose(out);
}
