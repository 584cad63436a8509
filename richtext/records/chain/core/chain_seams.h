// What the chain layer keeps for the whole process that tests read or
// set. The node arena: how many 2 MB regions are mapped beside the heap,
// and of those the wholly free ones kept for the next chains and the
// wholly free ones whose pages the kernel may take back (all 0 where the
// blocks come from the heap). The record writer: how many records it was
// asked to append while a test watches, and the one that fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vorta {

struct ArenaRegionCounts {
  std::size_t mapped = 0;
  std::size_t wholeFree = 0;
  std::size_t lazyFree = 0;
};

// The lock over the arena's spare blocks, its regions and these counts.
inline std::mutex ArenaLock;
inline ArenaRegionCounts ArenaRegions;

// While failAt is set, every AppendRecord call counts, and the one whose
// count reaches failAt fails with lib::kNoMemory, appending nothing. Left
// at 0 the writer only reads it.
struct RecordWriteCounts {
  std::uint64_t count = 0;
  std::uint64_t failAt = 0;
};
inline RecordWriteCounts RecordWrites;

}  // namespace vorta
