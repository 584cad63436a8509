// What the node arena keeps for the whole process that tests read: how
// many 2 MB regions are mapped beside the heap, and of those the wholly
// free ones kept for the next chains and the wholly free ones whose pages
// the kernel may take back. All 0 where the blocks come from the heap.
#pragma once

#include <cstddef>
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

}  // namespace vorta
