// Entries from the platform. The library's own allocators answer a failure
// as a status, but the standard containers and strings throw, and no
// exception may go into the platform's frames. An entry (an exported
// function, a procedure handed to the runtime) runs its work under
// AnswerNoMemory: a failed allocation anywhere below it ends the work
// there, and the entry answers for lack of memory.
//
// A procedure the store calls back while the library works, a hook that
// answers nothing, runs under HoldNoMemory instead: the failure is held for
// this thread until the entry the work came through takes it and answers
// as though it had gone through.
#pragma once

#include <new>
#include <utility>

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
