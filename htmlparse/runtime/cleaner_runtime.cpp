/*
 * Gives the cleaner its allocator, its failure flag and its C string helpers, resting on two
 * process-wide objects defined here. The allocating functions count each attempt in gAllocations;
 * when no block comes back they log the fact, set the flag in gParseState and return null. Callers
 * therefore test for null and may ask CleanerFailed later. The duplicating helpers use the same
 * allocator, so their results are freed with CleanerFree.
 */
#include "htmlparse/runtime/cleaner_runtime.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "foundation/base/status.h"
#include "htmlparse/runtime/char_class.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "platform/core/log.h"

namespace vorta {

CleanerParseState gParseState;
CleanerAllocations gAllocations;

namespace {

// The test is for equality, so one attempt fails and later ones go through: with failAt 3 the
// third returns null and the fourth is served.
bool AllocationRefused() {
  ++gAllocations.count;
  return gAllocations.failAt != 0 && gAllocations.count == gAllocations.failAt;
}

}  // namespace

void CleanerFatalError(const char* message) {
  LogMessage(lib::kInvalid, "Fatal error: %s", message);
  gParseState.failed = true;
}

void* CleanerAlloc(std::size_t size) {
  // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
  // for one byte.
  void* block = AllocationRefused() ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) CleanerFatalError("Out of memory!");
  return block;
}

void* CleanerRealloc(void* block, std::size_t size) {
  if (block == nullptr) return CleanerAlloc(size);
  // On failure the old block is neither freed nor moved; the caller still owns it and must keep
  // its old pointer.
  void* grown = AllocationRefused() ? nullptr : std::realloc(block, size == 0 ? 1 : size);
  if (grown == nullptr) CleanerFatalError("Out of memory!");
  return grown;
}

void CleanerFree(void* block) {
  if (block != nullptr) std::free(block);
}

bool CleanerFailed() { return gParseState.failed; }
void ClearCleanerFailure() { gParseState.failed = false; }

CleanerTotals& CleanerRunTotals() { return gParseState.totals; }

char* CleanerStrDup(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(CleanerAlloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

char* CleanerStrnDup(const char* text, long n) {
  if (text == nullptr || n < 0) return nullptr;
  // strnlen reads at most n bytes, so text needs no terminator within them.
  const std::size_t len = strnlen(text, static_cast<std::size_t>(n));
  char* copy = static_cast<char*>(CleanerAlloc(len + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, len);
  copy[len] = '\0';
  return copy;
}

// A negative n copies the whole string with its terminator. Otherwise exactly n bytes are copied,
// past a zero byte too, and no terminator is added.
void CleanerStrnCpy(char* to, const char* from, long n) {
  if (n < 0) {
    std::strcpy(to, from);
    return;
  }
  std::memcpy(to, from, static_cast<std::size_t>(n));
}

void CleanerStrCpy(char* to, const char* from) { std::strcpy(to, from); }
void CleanerStrCat(char* to, const char* from) { std::strcat(to, from); }
std::size_t CleanerStrLen(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

// Bytes compare as signed, so those from 0x80 up sort before ASCII: 0xE9 is -23 and comes before
// 'a', 97.
int CleanerStrCmp(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const signed char*>(a);
  const auto* y = reinterpret_cast<const signed char*>(b);
  while (*x != 0 && *x == *y) ++x, ++y;
  return *x < *y ? -1 : *x > *y ? 1 : 0;
}

int CleanerStrnCmp(const char* a, const char* b, long n) {
  const auto* x = reinterpret_cast<const signed char*>(a);
  const auto* y = reinterpret_cast<const signed char*>(b);
  for (; n > 0; --n, ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
    if (*x == 0) return 0;
  }
  return 0;
}

int CleanerStrCaseCmp(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const signed char*>(a);
  const auto* y = reinterpret_cast<const signed char*>(b);
  for (; *x != 0 || *y != 0; ++x, ++y) {
    const auto cx = static_cast<std::uint32_t>(static_cast<unsigned char>(*x));
    const auto cy = static_cast<std::uint32_t>(static_cast<unsigned char>(*y));
    // The case-blind test only finds the difference; the result uses the characters as written, so
    // "a" against "B" gives 97 - 66 = 31.
    if (ToLower(cx) != ToLower(cy)) return *x - *y;
  }
  return 0;
}

int CleanerStrnCaseCmp(const char* a, const char* b, long n) {
  for (; n > 0; --n, ++a, ++b) {
    const int x = std::tolower(static_cast<unsigned char>(*a));
    const int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

int CleanerStrCaseContains(const char* text, const char* part) {
  const std::size_t n = std::strlen(part);
  const std::size_t length = std::strlen(text);
  if (n > length) return 0;
  // An empty part matches at once, even in an empty text, because comparing zero characters gives
  // 0.
  for (std::size_t at = 0; at + n <= length; ++at)
    if (CleanerStrnCaseCmp(text + at, part, static_cast<long>(n)) == 0) return 1;
  return 0;
}

void ClearMemory(void* block, std::size_t n) { std::memset(block, 0, n); }

}  // namespace vorta
