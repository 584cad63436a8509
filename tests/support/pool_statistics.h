// Test support: the figures of a session's memory pool, for leak checks.
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

// Stores, through each pointer that is not null, the number of blocks on the
// pool list, their total size, the number of blocks in use and their total
// size.
void KeldoPoolStatistics(KeldoSession* session, std::uint32_t* blocks, std::uint32_t* bytes,
                         std::uint32_t* blocksInUse, std::uint32_t* bytesInUse);

}  // namespace vorta
