// Stored record headers, node memory, chain links and freeing.
#include "richtext/records/chain/core/record_chain.h"

#include <atomic>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORTA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORTA_ASAN 1
#endif
// The address sanitizer gets heap blocks, which it can check.
#if defined(__linux__) && !defined(VORTA_ASAN)
#include <sys/mman.h>
#define VORTA_ARENA_REGIONS 1
#endif

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "platform/core/log.h"
#include "richtext/records/chain/core/chain_seams.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr char kChainModule[] = "rtproc2";

std::atomic<std::uint64_t> heapEpoch{1};

constexpr std::size_t kArenaBlock = 64 * 1024;

void FreeNodeExtra(RecordNode* node) {
  if (node->extra == nullptr) return;
  const std::uint16_t sig = node->signature;
  if ((node->storage & kExtraInArena) != 0) {
    // The block goes with the arena; only an owned text copy is freed here.
    if (IsTextRunSignature(sig) && (node->flags & NodeOwnsTextCopy) != 0)
      delete[] static_cast<TextRunExtra*>(node->extra)->text;
    node->storage = static_cast<std::uint8_t>(node->storage & ~kExtraInArena);
  } else if (IsTextRunSignature(sig)) {
    auto* extra = static_cast<TextRunExtra*>(node->extra);
    if ((node->flags & NodeOwnsTextCopy) != 0) delete[] extra->text;
    delete extra;
  } else if (IsTableBeginSignature(sig)) {
    delete static_cast<TableExtra*>(node->extra);
  } else if (IsTableCellSignature(sig)) {
    delete static_cast<CellExtra*>(node->extra);
  } else if (sig == SigGraphic || sig == SigPicture) {
    delete static_cast<PositionExtra*>(node->extra);
  } else {
    // Side blocks exist only for the kinds above; anything else is not ours.
    LogMessage(0, "Record %u of type %u carries an unknown side block", node->recordNumber, sig);
  }
  node->extra = nullptr;
  node->flags &= static_cast<std::uint16_t>(~NodeOwnsTextCopy);
}

// Steps 2 to 4 of freeing a node, without unlinking.
void ReleaseNode(RecordNode* node) {
  FreeNodeExtra(node);
  const bool inlineData = node->data == reinterpret_cast<std::uint8_t*>(node + 1);
  if ((node->flags & NodeOwnsData) != 0) {
    if (!inlineData) delete[] node->data;
    node->data = nullptr;
    node->flags &= static_cast<std::uint16_t>(~NodeOwnsData);
  }
  const bool inArena = (node->storage & kNodeInArena) != 0;
  node->~RecordNode();
  if (!inArena) ::operator delete(node);
}

void ForgetBuffer(ParsedItem* parsed, const std::uint8_t* buffer) {
  if (buffer == parsed->bufferStart || buffer == parsed->cursor) {
    parsed->bufferStart = nullptr;
    parsed->cursor = nullptr;
  }
}

void FreeSegmentList(KeldoSession* session, ParsedItem* parsed, StorageSegment* segment) {
  while (segment != nullptr) {
    StorageSegment* next = segment->next;
    if (segment->start != nullptr) {
      ForgetBuffer(parsed, segment->start);
      if (segment->data != nullptr && segment->data != segment->start) {
        ForgetBuffer(parsed, segment->data);
        KeldoFree(session, __LINE__, kChainModule, segment->data);
      }
      KeldoFree(session, __LINE__, kChainModule, segment->start);
    } else if (segment->data != nullptr) {
      ForgetBuffer(parsed, segment->data);
      KeldoFree(session, __LINE__, kChainModule, segment->data);
    }
    segment->start = nullptr;
    segment->data = nullptr;
    if (segment == parsed->currentSegment) parsed->currentSegment = nullptr;
    KeldoFree(session, __LINE__, kChainModule, segment);
    segment = next;
  }
}

}  // namespace

namespace {

constexpr std::size_t kArenaCapacity = kArenaBlock - sizeof(NodeArena);

#if defined(VORTA_ARENA_REGIONS)
// Standard blocks are cut from 2 MB regions the kernel may back with huge
// pages: a run that takes many blocks then faults once per region rather
// than once per 4 KB page. Once its last block returns a region is kept
// (up to kKeptRegions), else handed to the kernel to take back whenever it
// needs the memory while it stays mapped (up to kLazyRegions: until the
// kernel takes it, the next chains reuse its pages without faults), else
// unmapped. A region whose blocks are partly held keeps the rest on its own
// free list (at most kRegionBlocks - 1 of them), and blocks are taken from
// the fullest region first, so that free blocks gather in few regions.
constexpr std::size_t kRegion = std::size_t{2} << 20;
constexpr std::uint32_t kRegionBlocks = kRegion / kArenaBlock;
constexpr std::size_t kKeptRegions = 2;
constexpr std::size_t kLazyRegions = 6;

}  // namespace

struct ArenaRegion {
  std::uint8_t* base = nullptr;
  std::uint32_t cut = 0;             // blocks cut from the front so far
  std::uint32_t out = 0;             // blocks held by chains
  NodeArena* freeBlocks = nullptr;   // blocks given back, not yet taken again
  bool lazy = false;                 // wholly free, the kernel may take its pages
  ArenaRegion* next = nullptr;
};

namespace {

// All under ArenaLock, as are the counts of ArenaRegions.
ArenaRegion* regions = nullptr;

bool HasRoom(const ArenaRegion* region) { return region->freeBlocks != nullptr || region->cut < kRegionBlocks; }

ArenaRegion* MapRegion() {
  // Twice the size, so that an aligned region lies inside; the rest goes back.
  void* mapped = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* raw = static_cast<std::uint8_t*>(mapped);
  const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(raw) + kRegion - 1) & ~(kRegion - 1);
  auto* base = reinterpret_cast<std::uint8_t*>(at);
  if (base != raw) munmap(raw, static_cast<std::size_t>(base - raw));
  munmap(base + kRegion, static_cast<std::size_t>(raw + 2 * kRegion - (base + kRegion)));
  madvise(base, kRegion, MADV_HUGEPAGE);
  auto* region = new (std::nothrow) ArenaRegion();
  if (region == nullptr) {
    munmap(base, kRegion);
    return nullptr;
  }
  region->base = base;
  region->next = regions;
  regions = region;
  ++ArenaRegions.mapped;
  ++ArenaRegions.wholeFree;
  return region;
}

void UnmapRegion(ArenaRegion* region) {
  for (ArenaRegion** link = &regions; *link != nullptr; link = &(*link)->next) {
    if (*link != region) continue;
    *link = region->next;
    break;
  }
  munmap(region->base, kRegion);
  delete region;
  --ArenaRegions.mapped;
}

// Fuller regions first; of the wholly free ones, the kept before the lazy.
std::size_t Rank(const ArenaRegion* region) { return 2 * std::size_t{region->out} + (region->lazy ? 0 : 1); }

ArenaRegion* RegionWithRoom() {
  ArenaRegion* best = nullptr;
  for (ArenaRegion* region = regions; region != nullptr; region = region->next)
    if (HasRoom(region) && (best == nullptr || Rank(region) > Rank(best))) best = region;
  return best != nullptr ? best : MapRegion();
}

void* CutRegionBlock(ArenaRegion** from) {
  std::lock_guard<std::mutex> hold(ArenaLock);
  ArenaRegion* region = RegionWithRoom();
  if (region == nullptr) return nullptr;
  void* block = nullptr;
  if (region->freeBlocks != nullptr) {
    block = region->freeBlocks;
    region->freeBlocks = region->freeBlocks->next;
  } else {
    block = region->base + region->cut * kArenaBlock;
    ++region->cut;
  }
  if (region->out++ == 0) {
    // A wholly free region is in use again.
    --(region->lazy ? ArenaRegions.lazyFree : ArenaRegions.wholeFree);
    region->lazy = false;
  }
  *from = region;
  return block;
}

void GiveRegionBlock(NodeArena* block) {
  std::lock_guard<std::mutex> hold(ArenaLock);
  ArenaRegion* region = block->region;
  block->next = region->freeBlocks;
  region->freeBlocks = block;
  if (--region->out != 0) return;
  // Cut afresh from the front: the free list lives in pages the kernel may
  // clear once the region is lazy.
  region->freeBlocks = nullptr;
  region->cut = 0;
  if (ArenaRegions.wholeFree < kKeptRegions) {
    ++ArenaRegions.wholeFree;
  } else if (ArenaRegions.lazyFree < kLazyRegions && madvise(region->base, kRegion, MADV_FREE) == 0) {
    region->lazy = true;
    ++ArenaRegions.lazyFree;
  } else {
    UnmapRegion(region);
  }
}

NodeArena* TakeArenaBlock(std::size_t capacity) {
  ArenaRegion* region = nullptr;
  void* memory = capacity == kArenaCapacity ? CutRegionBlock(&region) : nullptr;
  if (memory == nullptr) memory = ::operator new(sizeof(NodeArena) + capacity, std::nothrow);
  if (memory == nullptr) return nullptr;
  auto* block = new (memory) NodeArena();
  block->capacity = capacity;
  block->region = region;
  return block;
}

void ReturnArenaBlock(NodeArena* block) {
  if (block->region != nullptr) return GiveRegionBlock(block);
  block->~NodeArena();
  ::operator delete(block);
}

#else
// Blocks of the standard size that freed chains leave are kept for the
// next chains (up to kSpareArenaBlocks), so that each run does not take
// fresh memory from the system again. The address sanitizer gets every
// block back, so that it still sees a node used after its chain went.
#if defined(VORTA_ASAN)
constexpr std::size_t kSpareArenaBlocks = 0;
#else
constexpr std::size_t kSpareArenaBlocks = 64;
#endif

NodeArena* spareBlocks = nullptr;
std::size_t spareCount = 0;

NodeArena* TakeArenaBlock(std::size_t capacity) {
  void* memory = nullptr;
  if (capacity == kArenaCapacity) {
    std::lock_guard<std::mutex> hold(ArenaLock);
    if (spareBlocks != nullptr) {
      memory = spareBlocks;
      spareBlocks = spareBlocks->next;
      --spareCount;
    }
  }
  if (memory == nullptr) memory = ::operator new(sizeof(NodeArena) + capacity, std::nothrow);
  if (memory == nullptr) return nullptr;
  auto* block = new (memory) NodeArena();
  block->capacity = capacity;
  return block;
}

void ReturnArenaBlock(NodeArena* block) {
  if (block->capacity == kArenaCapacity) {
    std::lock_guard<std::mutex> hold(ArenaLock);
    if (spareCount < kSpareArenaBlocks) {
      block->next = spareBlocks;
      spareBlocks = block;
      ++spareCount;
      return;
    }
  }
  block->~NodeArena();
  ::operator delete(block);
}
#endif

void FreeArena(ParsedItem* parsed) {
  NodeArena* block = parsed->arena;
  parsed->arena = nullptr;
  while (block != nullptr) {
    NodeArena* next = block->next;
    ReturnArenaBlock(block);
    block = next;
  }
}

}  // namespace

std::uint64_t HeapNodeEpoch() { return heapEpoch.load(std::memory_order_relaxed); }

void NoteHeapNodeMemory() { heapEpoch.fetch_add(1, std::memory_order_relaxed); }

void* GrowArena(ParsedItem* chain, std::size_t bytes) {
  // A record too large for a shared block gets one of its own, kept behind
  // the current block so that the current block's room is not lost.
  NodeArena* block = chain->arena;
  const std::size_t capacity = bytes > kArenaBlock / 4 ? bytes : kArenaCapacity;
  NodeArena* fresh = TakeArenaBlock(capacity);
  if (fresh == nullptr) return nullptr;
  if (block != nullptr && capacity == bytes) {
    fresh->next = block->next;
    block->next = fresh;
  } else {
    fresh->next = block;
    chain->arena = fresh;
  }
  fresh->used = bytes;
  return fresh->bytes();
}

void AdoptArena(ParsedItem* to, ParsedItem* from) {
  if (to == nullptr || from == nullptr || from->arena == nullptr || to == from) return;
  NodeArena* last = from->arena;
  while (last->next != nullptr) last = last->next;
  // The adopted blocks go behind: the current block keeps taking nodes.
  if (to->arena == nullptr) {
    to->arena = from->arena;
  } else {
    last->next = to->arena->next;
    to->arena->next = from->arena;
  }
  from->arena = nullptr;
}

Status CheckRecordHeader(std::uint32_t len, std::uint16_t sig, std::uint32_t* length, std::uint16_t* signature) {
  if (len == 0 || sig == 0) {
    if (DebugLevel > 2) LogMessage(0, "GSBR - Error: record_length=%ld record_type=%ld", long(len), long(sig));
    return walk::kEnd;
  }
  if (len > kRecordTraceLength) {
    if (DebugLevel > 1) LogMessage(0, "GSBR - Error: record_length=%ld record_type=%ld", long(len), long(sig));
    if (len >= kRecordCutLength) {
      LogMessage(0, "Truncating record of type %ld greater than 64K in size to %ld bytes ", long(sig),
                 long(kRecordTraceLength));
      *length = kRecordTraceLength;
      *signature = sig;
      return lib::kRecordCut;
    }
  }
  *length = len;
  *signature = sig;
  return 0;
}

RecordNode* AllocRecordNode(std::size_t inlineBytes) {
  NoteHeapNodeMemory();
  void* memory = ::operator new(sizeof(RecordNode) + inlineBytes, std::nothrow);
  if (memory == nullptr) return nullptr;
  return new (memory) RecordNode();
}

RecordNode* InitRecordNode(RecordNode* node) {
  if (node != nullptr) *node = RecordNode();
  return node;
}

RecordNode* InitInlineRecordNode(RecordNode* node, std::uint16_t signature, std::uint32_t length,
                                 std::uint16_t size) {
  if (node == nullptr) return nullptr;
  node->recordNumber += 1;
  node->signature = signature;
  node->length = length;
  node->flags = 0;
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  for (std::uint16_t i = 0; i < size; ++i) node->data[i] = 0;
  return node;
}

RecordNode* NextRecord(const ParsedItem* parsed, const RecordNode* node) {
  if (parsed == nullptr) return nullptr;
  return node == nullptr ? parsed->firstRecord : node->next;
}

RecordNode* PreviousRecord(const ParsedItem* parsed, const RecordNode* node) {
  if (parsed == nullptr || node == nullptr) return nullptr;
  return node->previous;
}

void DropNodeExtra(RecordNode* node) {
  if (node != nullptr) FreeNodeExtra(node);
}

void UnlinkRecordNode(ParsedItem* parsed, RecordNode* node) {
  if (node == nullptr) return;
  if (parsed != nullptr) {
    if (node == parsed->renumber.from) NumberRecords(parsed);
    if (parsed->firstRecord == node) parsed->firstRecord = node->next;
    if (parsed->lastRecord == node) parsed->lastRecord = node->previous;
  }
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  node->next = nullptr;
  node->previous = nullptr;
}

RecordNode* FreeRecordNode(KeldoSession*, RecordNode* node) {
  if (node == nullptr) return nullptr;
  RecordNode* next = node->next;
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  ReleaseNode(node);
  return next;
}

Status FreeRecordChain(KeldoSession* session, ParsedItem* parsed) {
  if (parsed == nullptr) return 0;
  // A chain of arena nodes alone goes with its arena, without a walk over
  // memory that has long left the cache.
  if (parsed->arenaOnlySince != 0 && parsed->arenaOnlySince == HeapNodeEpoch()) parsed->firstRecord = nullptr;
  parsed->arenaOnlySince = 0;
  while (parsed->firstRecord != nullptr) {
    RecordNode* node = parsed->firstRecord;
    parsed->firstRecord = node->next;
    ReleaseNode(node);
  }
  parsed->lastRecord = nullptr;
  parsed->renumber = PendingNumbers{};
  delete parsed->storedValues;
  parsed->storedValues = nullptr;
  FreeArena(parsed);
  StorageSegment* first = parsed->firstSegment;
  parsed->firstSegment = nullptr;
  FreeSegmentList(session, parsed, first);
  StorageSegment* current = parsed->currentSegment;
  parsed->currentSegment = nullptr;
  FreeSegmentList(session, parsed, current);
  return 0;
}

void NumberRecords(ParsedItem* chain) {
  if (chain == nullptr || !chain->renumber.pending()) return;
  const PendingNumbers numbers = chain->renumber.Take();
  for (RecordNode* n = numbers.from; n != nullptr; n = n->next) n->recordNumber += numbers.shift;
  for (StorageSegment* s = numbers.segment; s != nullptr; s = s->next) {
    if (s != numbers.segment) s->firstRecordNumber += numbers.shift;
    s->lastRecordNumber += numbers.shift;
  }
}

std::uint32_t LastRecordNumber(const ParsedItem* chain) {
  if (chain == nullptr || chain->lastRecord == nullptr) return 0;
  return chain->renumber.Position(chain->lastRecord->recordNumber);
}

Status FreeParsedItem(KeldoSession* session, ParsedItem* parsed) {
  if (parsed == nullptr) return 0;
  const Status status = FreeRecordChain(session, parsed);
  // The cursor and the buffer start always point into segment buffers,
  // which went with their segments.
  parsed->bufferStart = nullptr;
  parsed->cursor = nullptr;
  return status;
}

std::uint32_t WordArrayContains(const std::uint16_t* words, std::uint16_t count, std::uint16_t value) {
  if (words == nullptr) return 0;
  for (std::uint16_t i = 0; i < count; ++i)
    if (words[i] == value) return 1;
  return 0;
}

}  // namespace vorta

#undef VORTA_ARENA_REGIONS
#undef VORTA_ASAN
