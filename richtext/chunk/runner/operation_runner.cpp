#include "richtext/chunk/runner/operation_runner.h"

#include <cstddef>

namespace vorta {

namespace {

OperationRunnerFn gRunner = nullptr;

// Internal codes that rewrite the item.
constexpr std::uint16_t kModifyingInternal[] = {4,  6,  8,  10, 17, 21, 23, 25, 30, 32, 34, 40,
                                                42, 44, 48, 49, 54, 55, 68, 69, 71, 72, 88, 89};
// Member ids of 2351-2449 and 2801-2836 that only read.
constexpr std::uint16_t kReadingMembers[] = {2365, 2367, 2368, 2369, 2370, 2371, 2398, 2400, 2401, 2402,
                                             2403, 2407, 2408, 2414, 2418, 2419, 2420, 2421, 2427, 2431,
                                             2432, 2435, 2436, 2444, 2804, 2818, 2823, 2825, 2826, 2832};

template <std::size_t N>
constexpr bool Holds(const std::uint16_t (&codes)[N], std::uint16_t code) {
  for (std::uint16_t c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

void InstallOperationRunner(OperationRunnerFn runner) { gRunner = runner; }

Status RunChunkOperation(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode, std::uint32_t arg1,
                         std::uint32_t arg2, std::uint32_t arg3, std::uint32_t arg4, const char* text1,
                         const char* text2, ElementSpecClause* extraClauses, void* extra) {
  if (gRunner == nullptr) return lib::kNotBuilt;
  return gRunner(chunk, noteHandle, opCode, arg1, arg2, arg3, arg4, text1, text2, extraClauses, extra);
}

bool OperationModifies(std::uint16_t opCode, std::uint32_t arg1) {
  if ((opCode >= 2351 && opCode <= 2449) || (opCode >= 2801 && opCode <= 2836)) {
    // The matching members called for their keyword twins only read.
    if ((opCode == 2386 && arg1 == 2804) || (opCode == 2819 && arg1 == 2818)) return false;
    return !Holds(kReadingMembers, opCode);
  }
  if ((opCode >= 2301 && opCode <= 2348) || (opCode >= 2601 && opCode <= 2659)) return false;
  return Holds(kModifyingInternal, opCode);
}

}  // namespace vorta
