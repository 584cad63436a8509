/*
 * Walks a session's pool list once and writes the sums to those outputs that are not null.
 */
#include "tests/support/pool_statistics.h"

#include "foundation/base/memory.h"
#include "foundation/base/session.h"

namespace vorta {

void KeldoPoolStatistics(KeldoSession* session, std::uint32_t* blocks, std::uint32_t* bytes,
                         std::uint32_t* blocksInUse, std::uint32_t* bytesInUse) {
  std::uint32_t n = 0, total = 0, used = 0, usedBytes = 0;
  // Without a session or its state, zeros are still written out.
  if (session != nullptr && session->state != nullptr) {
    for (const KeldoBlock* b = session->state->pool.list; b != nullptr; b = b->next) {
      ++n;
      total += b->size;
      // Blocks of 64 and 32, only the first in use, give 2, 96, 1 and 64.
      if (b->InUse()) {
        ++used;
        usedBytes += b->size;
      }
    }
  }
  if (blocks != nullptr) *blocks = n;
  if (bytes != nullptr) *bytes = total;
  if (blocksInUse != nullptr) *blocksInUse = used;
  if (bytesInUse != nullptr) *bytesInUse = usedBytes;
}

}  // namespace vorta
