// Calls back when a fault unwinds through the frame that holds the record. On 32-bit Windows a
// destructor alone does not run then.
#pragma once

#include <stdint.h>

namespace platform {

using UnwindCallback = void (*)(void* context);

// Unless enabled, nothing. Off Windows a fault is a signal, and there is no unwinding to watch for.
template <bool kEnabled>
struct UnwindRecord {
  UnwindRecord(UnwindCallback /*on_unwind*/, void* /*context*/) {}
};

#ifdef _WIN32

// A link in the thread's chain of structured-exception handlers, whose head is at fs:[0]. It must
// live on the stack, and the DLL must be linked so that Windows accepts its handler.
template <>
class UnwindRecord<true> {
 public:
  UnwindRecord(UnwindCallback on_unwind, void* context) : on_unwind_(on_unwind), context_(context) {
    asm volatile("movl %%fs:0, %0" : "=r"(next_));
    SetHead(this);
  }
  ~UnwindRecord() { SetHead(next_); }
  UnwindRecord(const UnwindRecord&) = delete;
  UnwindRecord& operator=(const UnwindRecord&) = delete;

 private:
  struct Exception {
    uint32_t code;
    uint32_t flags;
  };
  static constexpr uint32_t kUnwinding = 0x2 | 0x4;  // To a handler, or out of the thread.
  static constexpr int kContinueSearch = 1;

  // Called once while Windows looks for a taker, and again when it unwinds to the one it found.
  static int Handle(const Exception* exception, UnwindRecord* record, void*, void*) {
    if (exception->flags & kUnwinding) record->on_unwind_(record->context_);
    return kContinueSearch;
  }

  static void SetHead(UnwindRecord* record) {
    asm volatile("movl %0, %%fs:0" : : "r"(record) : "memory");
  }

  // Windows reads the first two.
  UnwindRecord* next_ = nullptr;
  [[maybe_unused]] decltype(&Handle) handler_ = Handle;
  UnwindCallback on_unwind_;
  void* context_;
};

#endif

}  // namespace platform
