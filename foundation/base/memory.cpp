/*
 * Serves memory requests from a per-session list of blocks held in descending size, reusing a free
 * block where one fits and creating one where none does. An index beside the list finds the head
 * of a size class, its free blocks and the block behind a data address, so both have to change
 * together. HandOut labels a block with its holder; release wipes the label and leaves the block
 * listed. That label alone tells a used block from a free one.
 */
#include "foundation/base/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/pool_index.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace vorta {

namespace {

std::uint64_t RoundUp(std::uint64_t v, std::uint64_t step) { return (v + step - 1) / step * step; }

// A static zero area behind the shared one-byte block.
alignas(8) std::uint8_t sharedZeroArea[4] = {0, 0, 0, 0};

const char* ProductName(const KeldoSession* s) { return s->productName; }

KeldoPool& PoolOf(KeldoSession* s) { return s->state->pool; }

// Makes the index on first use, which may throw std::bad_alloc; NullWithoutMemory turns that into
// a null result for the allocating calls.
KeldoPoolIndex& IndexOf(KeldoPool& pool) {
  if (pool.index == nullptr) pool.index = new KeldoPoolIndex;
  return *pool.index;
}

// ---- the pool list ----

void LinkBefore(KeldoPool& pool, KeldoPoolIndex& ix, KeldoBlock* b, KeldoBlock* at) {
  if (at == nullptr) {
    b->prev = ix.tail;
    b->next = nullptr;
    if (ix.tail != nullptr) ix.tail->next = b;
    else pool.list = b;
    ix.tail = b;
    return;
  }
  b->next = at;
  b->prev = at->prev;
  if (at->prev != nullptr) at->prev->next = b;
  else pool.list = b;
  at->prev = b;
}

// In front of the first block whose size is not greater, so the newest of
// equal blocks comes first.
void LinkBlock(KeldoPool& pool, KeldoBlock* b) {
  KeldoPoolIndex& ix = IndexOf(pool);
  b->serial = ++ix.serial;
  KeldoBlock* at = nullptr;
  const int c = b->sizeClass;
  if (c >= 0) {
    // The head of b's own class, or of the nearest smaller class that has blocks, is the spot that
    // keeps the order. If none is found, b is the smallest and goes to the tail.
    for (int i = c; i >= 0 && at == nullptr; --i) at = ix.firstOfClass[i];
    ix.firstOfClass[c] = b;
  } else {
    at = pool.list;
    while (at != nullptr && at->size > b->size) at = at->next;
  }
  LinkBefore(pool, ix, b, at);
}

void UnlinkBlock(KeldoPool& pool, KeldoBlock* b) {
  KeldoPoolIndex& ix = IndexOf(pool);
  const int c = b->sizeClass;
  // Equal blocks stand side by side, so when the head of a class leaves, its next neighbour takes
  // over if the size matches; otherwise the class is empty. Needs b's links, which are cleared
  // below.
  if (c >= 0 && ix.firstOfClass[c] == b) {
    ix.firstOfClass[c] = (b->next != nullptr && b->next->size == b->size) ? b->next : nullptr;
  }
  if (b->prev != nullptr) b->prev->next = b->next;
  else pool.list = b->next;
  if (b->next != nullptr) b->next->prev = b->prev;
  else ix.tail = b->prev;
  b->next = b->prev = nullptr;
}

void IndexData(KeldoPoolIndex& ix, KeldoBlock* b) { ix.byData.Insert(b->data, b); }

// The address is the key, so this has to run before data is cleared. An entry that belongs to
// another block is left alone.
void UnindexData(KeldoPoolIndex& ix, KeldoBlock* b) {
  if (b->data != nullptr && ix.byData.Find(b->data) == b) ix.byData.Erase(b->data);
}

MemFamily FamilyOf(BlockKind kind) {
  return kind == BlockKind::PlatformOld ? MemFamily::Classic : MemFamily::Current;
}

// Gives a block's memory back by its kind; the record is left to the caller.
void ReturnMemory(KeldoBlock* b) {
  switch (b->kind) {
    case BlockKind::PlatformOld:
    case BlockKind::PlatformCurrent:
      // Data that is not null means the handle is locked, and it has to be unlocked before it is
      // freed.
      if (b->handle != 0) {
        if (b->data != nullptr) MemUnlock(b->handle);
        MemFree(b->handle);
      }
      break;
    case BlockKind::Heap:
      std::free(b->data);
      break;
    default:
      break;
  }
  b->data = nullptr;
  b->handle = 0;
}

// Takes a free block off the list and frees it.
void DestroyBlock(KeldoPool& pool, KeldoBlock* b) {
  // The block must be free. The order matters: the address index needs data and the unlinking
  // needs the neighbours, so the memory is returned and the record deleted only after both.
  KeldoPoolIndex& ix = IndexOf(pool);
  if (b->sizeClass >= 0) ix.free[b->sizeClass].Destroyed(b);
  UnindexData(ix, b);
  UnlinkBlock(pool, b);
  ReturnMemory(b);
  delete b;
}

void ReportAllocationError(std::uint32_t line, const char* source) {
  LogMessage(lib::kNoMemory, "Vorta: Memory allocation error at %d in %s", static_cast<int>(line),
             source);
  LogMessage("Vorta: Memory allocation error");
}

// A new block of `size` bytes on the pool list (platform memory cleared
// unless `zero` is kFilledWhole); its memory is obtained but
// not locked. Null (nothing left on the list) when no memory could be had.
KeldoBlock* CreateBlock(KeldoSession* s, std::uint32_t size, std::uint32_t zero) {
  KeldoPool& pool = PoolOf(s);
  KeldoPoolIndex& ix = IndexOf(pool);
  const std::uint32_t even = size + (size & 1u);
  const int sizeClass = PoolClassIndex(even);
  // Room in the index before anything is made: the linking below cannot fail.
  if (sizeClass >= 0) ix.free[sizeClass].Reserve();
  ix.byData.Reserve();
  auto* b = new (std::nothrow) KeldoBlock;
  if (b == nullptr) return nullptr;
  b->session = s;
  b->size = even;
  b->platformSized = b->size <= kPlatformBlockMax ? 1 : 0;
  b->sizeClass = static_cast<std::int8_t>(sizeClass);
  if (b->platformSized != 0) {
    b->kind = pool.oldMemoryModel != 0 ? BlockKind::PlatformOld : BlockKind::PlatformCurrent;
    const Status st = zero == kFilledWhole ? MemAllocUncleared(FamilyOf(b->kind), kMemTypeDefault, b->size, &b->handle)
                                           : MemAlloc(FamilyOf(b->kind), kMemTypeDefault, b->size, &b->handle);
    if (st != 0) {
      LogMessage(st,
                 b->kind == BlockKind::PlatformOld ? "%s: Unable to allocate %lu bytes of memory."
                                                   : "%s: Unable to allocate %lu bytes of memory",
                 ProductName(s), static_cast<unsigned long>(b->size));
      LogMessage("Vorta: Memory allocation error");
      b->handle = 0;
      b->size = 0;
    }
  } else {
    b->kind = BlockKind::Heap;
    // malloc does not clear. Where the caller passed 1 for zero, HandOut clears the block.
    b->data = std::malloc(b->size);
    if (b->data == nullptr) {
      LogMessage(lib::kNoMemory, "%s: Unable to successfully allocate %lu bytes of memory",
                 ProductName(s), static_cast<unsigned long>(size));
      LogMessage("Vorta: Memory allocation error");
      b->size = 0;
    }
  }
  // A size of 0 is the mark of failure set above. The record goes before the list or the indexes
  // know of it, so there is nothing to undo there.
  if (b->size == 0) {
    delete b;
    return nullptr;
  }
  LinkBlock(pool, b);
  if (b->sizeClass >= 0) ix.free[b->sizeClass].Created(b);
  // By now only a heap block has an address. A platform block gets its own when HandOut locks it,
  // and is indexed under it there.
  IndexData(ix, b);
  return b;
}

KeldoBlock* HandOut(KeldoSession* s, KeldoBlock* b, std::uint32_t line, const char* source,
                    std::uint32_t zero, bool isNew) {
  KeldoPoolIndex& ix = IndexOf(PoolOf(s));
  if (b->data == nullptr && b->handle != 0) ix.byData.Reserve();  // before the block changes
  if (b->sizeClass >= 0) ix.free[b->sizeClass].SetInUse(b);
  b->session = s;
  b->line = static_cast<std::uint16_t>(line);
  // This is what marks the block as used. OwnerTag writes a tag even for an empty source name, so
  // the mark cannot be missing.
  OwnerTag(source, b->owner);
  ++b->useCount;
  if (b->data == nullptr && b->handle != 0) {
    b->data = MemLock(b->handle);
    IndexData(ix, b);
  }
  // Clears the whole capacity, which may be more than was asked for. Values other than 1 leave the
  // content as it is.
  if (zero == 1 && b->data != nullptr) std::memset(b->data, 0, b->size);
  if (isNew && b->data == nullptr) return nullptr;
  return b;
}

void ReleaseBlock(KeldoSession* s, KeldoBlock* b) {
  KeldoPool& pool = PoolOf(s);
  KeldoPoolIndex& ix = IndexOf(pool);
  // Read before the tag is wiped. A block that was free already does not enter its free set a
  // second time.
  const bool wasInUse = b->InUse();
  b->session = s;
  b->line = 0;
  b->owner[0] = '\0';
  if (pool.keepLocked == 0 &&
      (b->kind == BlockKind::PlatformOld || b->kind == BlockKind::PlatformCurrent) &&
      b->handle != 0 && b->data != nullptr) {
    // The next lock may yield another address, so the entry under the old one goes first.
    UnindexData(ix, b);
    MemUnlock(b->handle);
    b->data = nullptr;
  }
  if (wasInUse && b->sizeClass >= 0) ix.free[b->sizeClass].SetFree(b);
}

// Each 1-byte request of a session gets this one record, whose static data is common to all
// sessions, so holders may read it but must not write to it. It is kept off the pool list, and
// KeldoDeallocateAll deletes it separately.
KeldoBlock* SharedBlock(KeldoSession* s) {
  KeldoPool& pool = PoolOf(s);
  if (pool.shared == nullptr) {
    auto* b = new (std::nothrow) KeldoBlock;
    if (b == nullptr) return nullptr;
    b->kind = BlockKind::SharedByte;
    b->size = 1;
    b->platformSized = 1;
    b->session = s;
    b->data = sharedZeroArea;
    std::memcpy(b->owner, "*CONSTANT", 10);
    pool.shared = b;
  }
  ++pool.shared->useCount;
  return pool.shared;
}

// A new block of `size` handed out; on failure nothing of it stays.
KeldoBlock* HandOutNew(KeldoSession* s, std::uint32_t size, std::uint32_t line, const char* source,
                       std::uint32_t zero) {
  KeldoBlock* b = CreateBlock(s, size, zero);
  KeldoBlock* out = b == nullptr ? nullptr : HandOut(s, b, line, source, zero, true);
  if (out == nullptr) {
    if (b != nullptr) {
      // HandOut has already marked the block as used. Release puts it back into its free set,
      // where DestroyBlock expects it.
      ReleaseBlock(s, b);
      DestroyBlock(PoolOf(s), b);
    }
    ReportAllocationError(line, source);
  }
  return out;
}

bool Usable(const KeldoSession* s) { return s != nullptr && s->state != nullptr; }

}  // namespace

// The steps widen as sizes grow: 33 gives 128, 300 gives 512, 5,000 gives 6,144 and 20,000 gives
// 32,768. Requests above 65,406 also get 65,406, so AllocateSmallBlock turns those away before it
// asks.
std::uint32_t SmallBlockClass(std::uint32_t size) {
  if (size <= 1) return size;
  if (size <= 32) return 32;
  if (size <= 256) return static_cast<std::uint32_t>(RoundUp(size, 128));
  if (size <= 4096) return static_cast<std::uint32_t>(RoundUp(size, 512));
  if (size <= 16384) return static_cast<std::uint32_t>(RoundUp(size, 2048));
  if (size <= 49152) return static_cast<std::uint32_t>(RoundUp(size, 16384));
  return kPlatformBlockMax;
}

std::uint32_t LargeBlockSize(std::uint32_t size) {
  if (size >= kBlockRequestLimit) return 0;
  // 70,000 becomes 81,920, five steps of 16,384. In the last 16,384 bytes below the limit the
  // finer step of 2,048 is used.
  std::uint64_t rounded = size >= kBlockRequestLimit - 16384 ? RoundUp(size, 2048)
                                                             : RoundUp(size, 16384);
  // Near the limit the rounding may pass it; the limit itself still holds the
  // request, so never hand out less than was asked for.
  if (rounded > kBlockRequestLimit) rounded = kBlockRequestLimit;
  // The limit is odd, so a size cut to it gains one byte and ends at 0xFFFFFFC0, still within 32
  // bits.
  rounded += rounded & 1u;
  return static_cast<std::uint32_t>(rounded);
}

// Takes the last nine characters of the name without an extension of three letters or one:
// "foundation/memory.cpp" gives "on/memory". If fewer than nine are left, the start of the full
// name is used, so "memory.cpp" gives "memory.cp".
void OwnerTag(const char* source, char out[10]) {
  if (source == nullptr || source[0] == '\0') {
    std::memcpy(out, "<unknown>", 10);
    return;
  }
  const std::size_t len = std::strlen(source);
  std::size_t counted = len;
  if (len > 9) {
    if (source[len - 4] == '.') counted -= 4;
    else if (source[len - 2] == '.') counted -= 2;
  }
  if (counted >= 9) {
    std::memcpy(out, source + counted - 9, 9);
  } else {
    const std::size_t n = len < 9 ? len : 9;
    std::memcpy(out, source, n);
    out[n] = '\0';
    return;
  }
  out[9] = '\0';
}

namespace {

KeldoBlock* AllocateSmallBlock(KeldoSession* session, std::uint32_t line, const char* source, std::uint32_t size,
                               std::uint32_t zero) {
  if (size == 1) return SharedBlock(session);
  if (size > kPlatformBlockMax) {
    // A smaller block than asked for would be overrun by its holder.
    ReportAllocationError(line, source);
    return nullptr;
  }
  const std::uint32_t cls = SmallBlockClass(size);
  const int c = PoolClassIndex(cls);
  KeldoPool& pool = PoolOf(session);
  KeldoPoolIndex& ix = IndexOf(pool);

  if (ix.free[c].count() > 0) return HandOut(session, ix.free[c].Newest(), line, source, zero, false);

  // No free block of the class. Larger free blocks are taken only for
  // classes above 512: up to twice the class, or four and eight times once
  // more than 200 and 1,000 free blocks were examined on the way down the
  // list. The smallest fitting size wins, and of that size the oldest block.
  std::uint32_t examined = 0;  // free blocks of the class and above, largest first
  std::uint32_t above[kPoolClassCount] = {};
  for (int i = kPoolClassCount - 1; i >= c; --i) {
    examined += ix.free[i].count();
    above[i] = examined;
  }
  if (cls > 512) {
    for (int i = c + 1; i < kPoolClassCount; ++i) {
      if (ix.free[i].count() == 0) continue;
      const std::uint32_t s = kPoolClasses[i];
      // For a class of 1,024 a free block of 2,048 always fits, one of 4,096 only with more than
      // 200 free blocks counted from its class up, and one of 8,192 only with more than 1,000.
      const bool fits = s / 2 <= cls || (above[i] > 200 && s / 4 <= cls) ||
                        (above[i] > 1000 && s / 8 <= cls);
      if (fits) return HandOut(session, ix.free[i].Oldest(), line, source, zero, false);
      // Classes ascend, so once an eighth is too large, the tests fail for the classes that follow
      // as well.
      if (s / 8 > cls) break;
    }
  }
  // With more than 100 free blocks counted and none taken, the pool's free blocks are all
  // destroyed before a new one is made. The index itself stays, so ix remains valid.
  if (examined > 100 && cls >= 128) KeldoFreeUpExcess(session, 1, 0);

  return HandOutNew(session, cls, line, source, zero);
}

KeldoBlock* AllocateBlock(KeldoSession* session, std::uint32_t line, const char* source, std::uint32_t size,
                          std::uint32_t zero) {
  if (size <= kPlatformBlockMax) return AllocateSmallBlock(session, line, source, size, zero);
  const std::uint32_t want = LargeBlockSize(size);
  if (want == 0) {
    ReportAllocationError(line, source);
    return nullptr;
  }
  KeldoPool& pool = PoolOf(session);
  KeldoBlock* candidate = nullptr;
  // The list descends, so the walk can stop at the first block too small. An exact fit is taken at
  // once. Otherwise the last candidate wins, which is the smallest: for 81,920 wanted, a free
  // block of 163,840 qualifies and one of 180,224 does not.
  for (KeldoBlock* b = pool.list; b != nullptr && b->size >= want; b = b->next) {
    if (b->InUse()) continue;
    if (b->size == want) return HandOut(session, b, line, source, zero, false);
    if (b->size / 2 <= want) candidate = b;
  }
  if (candidate != nullptr) return HandOut(session, candidate, line, source, zero, false);

  return HandOutNew(session, want, line, source, zero);
}

// The pool's own records live on the heap: their failure is the request's,
// answered as null like any other, with the pool as it was.
template <typename Allocate>
KeldoBlock* NullWithoutMemory(std::uint32_t line, const char* source, Allocate&& allocate) {
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    ReportAllocationError(line, source);
    return nullptr;
  }
}

}  // namespace

KeldoBlock* KeldoAllocateSmallBlock(KeldoSession* session, std::uint32_t line, const char* source,
                                    std::uint32_t size, std::uint32_t zero) {
  if (!Usable(session) || source == nullptr || size == 0) return nullptr;
  return NullWithoutMemory(line, source, [&] { return AllocateSmallBlock(session, line, source, size, zero); });
}

KeldoBlock* KeldoAllocateBlock(KeldoSession* session, std::uint32_t line, const char* source,
                               std::uint32_t size, std::uint32_t zero) {
  if (!Usable(session) || source == nullptr || size == 0) return nullptr;
  return NullWithoutMemory(line, source, [&] { return AllocateBlock(session, line, source, size, zero); });
}

void* KeldoAllocate(KeldoSession* session, std::uint32_t line, const char* source,
                    std::uint32_t size, std::uint32_t zero) {
  KeldoBlock* b = KeldoAllocateBlock(session, line, source, size, zero);
  return b == nullptr ? nullptr : b->data;
}

void KeldoReleaseBlock(KeldoSession* session, KeldoBlock* block) {
  if (!Usable(session) || block == nullptr) return;
  if (block->kind == BlockKind::SharedByte) return;
  ReleaseBlock(session, block);
}

void KeldoFree(KeldoSession* session, std::uint32_t line, const char* source, void* pointer) {
  if (!Usable(session) || pointer == nullptr || pointer == sharedZeroArea) return;
  KeldoPool& pool = PoolOf(session);
  KeldoPoolIndex& ix = IndexOf(pool);
  // Only the exact start address of a block's data is found; a pointer into the middle is treated
  // as foreign and nothing is freed.
  if (KeldoBlock* b = ix.byData.Find(pointer); b != nullptr) {
    ReleaseBlock(session, b);
    return;
  }
  LogMessage(0, "At line %d in file %s, attempted to deallocate a pointer not allocated through system.",
             static_cast<int>(line), source != nullptr ? source : "");
  LogMessage("Attempted to deallocate a pointer not allocated through system.");
  const auto p = reinterpret_cast<std::uintptr_t>(pointer);
  int number = 0;
  for (KeldoBlock* b = pool.list; b != nullptr; b = b->next) {
    if (b->data == nullptr) continue;
    const auto d = reinterpret_cast<std::uintptr_t>(b->data);
    if (d < p && p <= d + b->size + 100) {
      ++number;
      std::snprintf(session->OptionText, sizeof session->OptionText,
                    "%d) Might be related to item of size %ld allocated at line %d in file %s",
                    number, static_cast<long>(b->size), static_cast<int>(b->line), b->owner);
      LogMessage(0, "%s", session->OptionText);
    }
  }
}

char* KeldoStrDup(KeldoSession* session, std::uint32_t line, const char* source,
                  const char* text, std::uint32_t length) {
  if (text == nullptr) return nullptr;
  if (length == 0) {
    const std::size_t n = std::strlen(text);
    if (n >= kBlockRequestLimit) return nullptr;
    length = static_cast<std::uint32_t>(n);
  }
  // An empty text is served by the shared zero byte, so the result is a valid empty string that
  // must not be written to.
  if (length == 0) {
    KeldoBlock* b = KeldoAllocateBlock(session, line, source, 1, 0);
    return b == nullptr ? nullptr : static_cast<char*>(b->data);
  }
  // Also keeps length + 1 below from wrapping to 0.
  if (length >= kBlockRequestLimit) {
    ReportAllocationError(line, source);
    return nullptr;
  }
  KeldoBlock* b = KeldoAllocateBlock(session, line, source, length + 1, 0);
  if (b == nullptr || b->data == nullptr) return nullptr;
  char* out = static_cast<char*>(b->data);
  // Stops at a NUL before length, so a shorter text is not read past its end. "ab" with length 5
  // copies 2 bytes and clears the other 4.
  const std::size_t copied = strnlen(text, length);
  std::memcpy(out, text, copied);
  std::memset(out + copied, 0, length + 1 - copied);
  return out;
}

char* KeldoDupOption(KeldoSession* session, std::uint32_t line, const char* source,
                     const char* options, const char* name) {
  if (session == nullptr) return nullptr;
  // The value lands in OptionText, replacing what was there; the pooled copy does not depend on
  // that buffer.
  if (GetOption(options, name, session->OptionText) == 0 || session->OptionText[0] == '\0')
    return nullptr;
  return KeldoStrDup(session, line, source, session->OptionText, 0);
}

char* KeldoDupIndexedOption(KeldoSession* session, std::uint32_t line, const char* source,
                            const OptionIndex& index, const char* name) {
  if (session == nullptr) return nullptr;
  if (GetIndexedOption(index.names, index.lengths, index.count, name, session->OptionText) == 0 ||
      session->OptionText[0] == '\0')
    return nullptr;
  return KeldoStrDup(session, line, source, session->OptionText, 0);
}

void KeldoFreeUpExcess(KeldoSession* session, std::uint32_t all, std::uint32_t sizeLimit) {
  if (!Usable(session)) return;
  KeldoPool& pool = PoolOf(session);
  auto destroyAllFree = [&pool] {
    for (KeldoBlock* b = pool.list; b != nullptr;) {
      KeldoBlock* next = b->next;
      if (!b->InUse()) DestroyBlock(pool, b);
      b = next;
    }
  };
  if (all != 0) {
    destroyAllFree();
    return;
  }
  constexpr std::int64_t kLargeBytes = 1'962'180;
  constexpr std::int64_t kMaxFree = 1'500;
  constexpr std::int64_t kTotalBytes = 3'270'300;
  std::int64_t number = 0;
  std::int64_t total = 0;
  std::int64_t large = 0;
  for (KeldoBlock* b = pool.list; b != nullptr; b = b->next) {
    if (b->InUse()) continue;
    ++number;
    total += b->size;
    if (sizeLimit > 0 && b->size >= sizeLimit) large += b->size;
    if (large > kLargeBytes || number > kMaxFree || total > kTotalBytes) break;
  }
  if (sizeLimit > 0 && large > kLargeBytes) {
    for (KeldoBlock* b = pool.list; b != nullptr;) {
      KeldoBlock* next = b->next;
      if (!b->InUse()) {
        // The counting may have stopped early, so the figures are held at 0 instead of going
        // below. They drop before the block is destroyed, and a break below spares the block at
        // hand.
        if (number > 0) --number;
        if (total > 0) total = total > b->size ? total - b->size : 0;
        if (b->size >= sizeLimit) {
          large -= b->size;
          if (large < kLargeBytes) break;
        }
        if (number < kMaxFree && total < kTotalBytes) break;
        DestroyBlock(pool, b);
      }
      b = next;
    }
  }
  // With a sizeLimit of 0, 30 free blocks of 65,406 bytes total exactly 1,962,180 and stay; a 31st
  // brings 2,027,586 and all free blocks go. Blocks in use are not touched.
  if (number > kMaxFree || total > kLargeBytes) destroyAllFree();
}

void KeldoDeallocateAll(KeldoSession* session, std::uint32_t onlyIfInUse) {
  if (!Usable(session)) return;
  KeldoPool& pool = PoolOf(session);
  if (onlyIfInUse != 0) {
    bool any = false;
    for (KeldoBlock* b = pool.list; b != nullptr && !any; b = b->next) any = b->InUse();
    if (!any) return;
  }
  delete pool.shared;
  pool.shared = nullptr;
  while (pool.list != nullptr) {
    KeldoBlock* b = pool.list;
    // Links and index entries are not mended one by one, as the whole index goes at the end.
    // Blocks still in use are logged but freed too, so pointers to them are dead after this.
    pool.list = b->next;
    if (b->InUse()) {
      std::snprintf(session->OptionText, sizeof session->OptionText,
                    "KeldoDeallocate all: Freeing item of size %ld allocated at line %d in file %s",
                    static_cast<long>(b->size), static_cast<int>(b->line), b->owner);
      LogMessage(0, "%s", session->OptionText);
    }
    ReturnMemory(b);
    delete b;
  }
  delete pool.index;
  pool.index = nullptr;
}

void KeldoPoolStatistics(KeldoSession* session, std::uint32_t* blocks, std::uint32_t* bytes,
                         std::uint32_t* blocksInUse, std::uint32_t* bytesInUse) {
  // An unusable session yields zeros, so the outputs are set in either case.
  std::uint32_t n = 0, total = 0, used = 0, usedBytes = 0;
  if (session != nullptr && session->state != nullptr) {
    for (const KeldoBlock* b = PoolOf(session).list; b != nullptr; b = b->next) {
      ++n;
      total += b->size;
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

void KeldoListBlocksInUse(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr) return;
  long number = 0;
  for (const KeldoBlock* b = PoolOf(session).list; b != nullptr; b = b->next) {
    ++number;
    if (b->InUse()) {
      LogMessage(0, "Named ptr to item (#%ld) of size %ld allocated at line %d in file %s", number,
                 static_cast<long>(b->size), static_cast<int>(b->line), b->owner);
    }
  }
}

void KeldoPoolSetUp(KeldoSession* session) {
  if (!Usable(session)) return;
  KeldoPool& pool = PoolOf(session);
  // Both settings are read before the warming request below, since they decide how its block is
  // obtained and whether it stays locked after release.
  if (EnvInt("MireldaReleaseMemory") > 0) pool.keepLocked = 0;
  if (EnvInt("MireldaOldMemoryModel") > 0) pool.oldMemoryModel = 1;
  if (pool.list == nullptr) {
    // Released at once, this block can serve the top class and also those of 32,768 and 49,152,
    // since its half, 32,703, does not exceed them.
    KeldoBlock* b = KeldoAllocateSmallBlock(session, 496, "rsxsessi", kPlatformBlockMax, 0);
    if (b != nullptr) KeldoReleaseBlock(session, b);
  }
}

}  // namespace vorta
