/*
 * Keeps sets of note ids as a sorted array inside a memory handle. TableCount vets a handle before
 * its ids are read, LowerBound finds a position by binary search, and insertion and the scan build
 * on both. The search depends on ascending order without duplicates, so each way of writing ids
 * checks or preserves it.
 */
#include "platform/view/id_table.h"

#include <algorithm>

#include "platform/store/base/bytes.h"

namespace vorta {

namespace {

constexpr std::uint32_t kHeader = 4;

// The count of a table handle, or false when the handle holds none.
bool TableCount(MemHandle table, std::uint32_t* count) {
  if (!MemValid(table) || MemSize(table) < kHeader) return false;
  MemLockGuard lock(table);
  const auto* p = lock.as<const std::uint8_t>();
  if (p == nullptr) return false;
  *count = store::GetU32(p);
  // The block may be larger than its ids need, as insertion leaves room to grow. The sum is
  // 64-bit, so a huge count cannot wrap and pass.
  return kHeader + 4ull * *count <= MemSize(table);
}

// The index of the first id not below `id` (binary search).
std::uint32_t LowerBound(const std::uint8_t* p, std::uint32_t count, NoteId id) {
  // Ids before lo are below id, those from hi on are not. In 10, 20, 30 the id 25 gives 2, and an
  // id above 30 gives count.
  std::uint32_t lo = 0;
  std::uint32_t hi = count;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (store::GetU32(p + kHeader + 4 * mid) < id) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

Status IdTableCreate(std::uint32_t, MemHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  if (Status s = MemAlloc(kMemTypeDefault, kHeader, out); s != 0) return s;
  MemLockGuard lock(*out);
  store::PutU32(lock.as<std::uint8_t>(), 0);
  return 0;
}

Status IdTableFromAscending(std::span<const NoteId> ids, MemHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  for (std::size_t i = 1; i < ids.size(); ++i)
    if (ids[i] <= ids[i - 1]) return st::kBadArgument;
  const std::uint64_t size = kHeader + 4ull * ids.size();
  if (size > 0xFFFFFFF0ull) return st::kTooLarge;
  if (Status s = MemAlloc(kMemTypeDefault, static_cast<std::uint32_t>(size), out); s != 0) return s;
  MemLockGuard lock(*out);
  auto* p = lock.as<std::uint8_t>();
  store::PutU32(p, static_cast<std::uint32_t>(ids.size()));
  for (std::size_t i = 0; i < ids.size(); ++i) store::PutU32(p + kHeader + 4 * i, ids[i]);
  return 0;
}

Status IdTableInsert(MemHandle table, NoteId id, bool* added) {
  if (added != nullptr) *added = false;
  std::uint32_t count = 0;
  if (!TableCount(table, &count)) return st::kBadHandle;
  // Kept as an index, so that it still holds after MemRealloc, which runs with this first lock
  // released.
  std::uint32_t at = 0;
  {
    MemLockGuard lock(table);
    const auto* p = lock.as<const std::uint8_t>();
    at = LowerBound(p, count, id);
    if (at < count && store::GetU32(p + kHeader + 4 * at) == id) return 0;
  }
  const std::uint64_t size = kHeader + 4ull * (count + 1);
  if (size > 0xFFFFFFF0ull) return st::kTooLarge;
  if (MemSize(table) < size) {
    if (Status s = MemRealloc(table, static_cast<std::uint32_t>(std::max<std::uint64_t>(size, 2ull * MemSize(table))));
        s != 0)
      return s;
  }
  MemLockGuard lock(table);
  auto* p = lock.as<std::uint8_t>();
  // Copies from the end because the ranges overlap. Inserting 20 into 10, 30 moves 30 from offset
  // 8 to 12 and frees offset 8.
  std::copy_backward(p + kHeader + 4 * at, p + kHeader + 4 * count, p + kHeader + 4 * (count + 1));
  store::PutU32(p + kHeader + 4 * at, id);
  store::PutU32(p, count + 1);
  if (added != nullptr) *added = true;
  return 0;
}

std::uint32_t IdTableCount(MemHandle table) {
  std::uint32_t count = 0;
  return TableCount(table, &count) ? count : 0;
}

bool IdTableScan(MemHandle table, bool first, NoteId* id) {
  std::uint32_t count = 0;
  if (id == nullptr || !TableCount(table, &count) || count == 0) return false;
  MemLockGuard lock(table);
  const auto* p = lock.as<const std::uint8_t>();
  // *id + 1 would wrap to 0 and start the walk again. The walk goes on by value, not position, so
  // *id need not be in the table.
  if (!first && *id == 0xFFFFFFFFu) return false;
  const std::uint32_t at = first ? 0 : LowerBound(p, count, *id + 1);
  if (at >= count) return false;
  *id = store::GetU32(p + kHeader + 4 * at);
  return true;
}

}  // namespace vorta
