// Test fixtures over the cleaner's process objects (htmlparse/runtime/cleaner_state.h):
// the spill directory, the allocation that fails, whether the tables are
// built, and the bad option values the option reader met.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlparse/runtime/cleaner_state.h"

namespace vorta {

// The directory of spill files; empty: the platform's temporary directory.
inline void SetCleanerTempDirectory(std::string_view directory) { gTempDirectory.assign(directory); }

// The allocation `n` calls from now fails (0: none), and the count of
// allocations made so far.
inline void CleanerFailAllocationAfter(std::uint64_t n) {
  gAllocations.failAt = n == 0 ? 0 : gAllocations.count + n;
}
inline std::uint64_t CleanerAllocationCount() { return gAllocations.count; }

inline bool CleanerTablesBuilt() { return gTableLife.built; }

inline std::uint32_t BadOptionCount() { return gBadOptionValues; }

}  // namespace vorta
