// Entries from the platform. The library's own allocators answer a failure
// as a status, but the standard containers and strings throw, and no
// exception may go into the platform's frames. An entry (an exported
// function, a procedure handed to the runtime) runs its work under
// AnswerNoMemory: a failed allocation anywhere below it ends the work
// there, and the entry answers for lack of memory.
//
// A procedure the platform calls back while the library works (the store's
// items hook, a scan's visitor, a writer of streamed bytes) runs under
// HoldNoMemory instead: the failure is held for this thread until the entry
// the work came through takes it and answers as though it had gone through.
// One that answers is handed over as PlatformCallback<&Procedure>, which
// answers the platform the no-memory status (a writer: no bytes taken): its
// work ends as on any failure of the procedure.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "foundation/base/status.h"

namespace vorta {

// This thread's held failure: set by HoldNoMemory, taken by AnswerNoMemory.
inline bool& HeldNoMemory() {
  thread_local bool held = false;
  return held;
}

// Runs `body`; a failed allocation below it is held for the entry.
template <typename Body>
void HoldNoMemory(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    HeldNoMemory() = true;
  }
}

template <auto Procedure>
struct CallbackGuard;

template <typename Answer, typename... Args, Answer (*Procedure)(Args...)>
struct CallbackGuard<Procedure> {
  static Answer Call(Args... args) noexcept {
    Answer answer{};
    if constexpr (std::is_same_v<Answer, Status>) answer = lib::kNoMemory;
    HoldNoMemory([&] { answer = Procedure(args...); });
    return answer;
  }
};

template <auto Procedure>
inline constexpr auto PlatformCallback = &CallbackGuard<Procedure>::Call;

// The answer of an entry's `body`, or of `onNoMemory` when an allocation
// below it failed, whether the failure went through or a hook held it. A
// failure held for an outer entry (the runtime calling in again during a
// call of ours) stays for that entry.
template <typename Body, typename OnNoMemory>
auto AnswerNoMemory(Body&& body, OnNoMemory&& onNoMemory) {
  const bool outer = std::exchange(HeldNoMemory(), false);
  decltype(body()) answer{};
  bool failed = false;
  try {
    answer = std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  failed = std::exchange(HeldNoMemory(), outer) || failed;
  return failed ? std::forward<OnNoMemory>(onNoMemory)() : answer;
}

}  // namespace vorta
