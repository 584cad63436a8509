// Stored record headers, node memory, chain links and freeing.
#include "richtext/records/chain/record_chain.h"

#include <atomic>
#include <mutex>
#include <new>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "platform/core/log.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {

namespace {

constexpr char kModule[] = "rtproc2";

std::atomic<std::uint64_t> heapEpoch{1};

constexpr std::size_t kArenaBlock = 64 * 1024;
constexpr std::size_t kArenaAlign = 8;

std::size_t Aligned(std::size_t bytes) { return (bytes + kArenaAlign - 1) & ~(kArenaAlign - 1); }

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
        KeldoFree(session, __LINE__, kModule, segment->data);
      }
      KeldoFree(session, __LINE__, kModule, segment->start);
    } else if (segment->data != nullptr) {
      ForgetBuffer(parsed, segment->data);
      KeldoFree(session, __LINE__, kModule, segment->data);
    }
    segment->start = nullptr;
    segment->data = nullptr;
    if (segment == parsed->currentSegment) parsed->currentSegment = nullptr;
    KeldoFree(session, __LINE__, kModule, segment);
    segment = next;
  }
}

}  // namespace

struct NodeArena {
  NodeArena* next = nullptr;
  std::size_t used = 0;
  std::size_t capacity = 0;
  std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(this) + Aligned(sizeof(NodeArena)); }
};

namespace {

// Blocks of the standard size that freed chains leave are kept for the
// next chains (up to kSpareArenaBlocks), so that each run does not take
// fresh memory from the system again. The address sanitizer gets every
// block back, so that it still sees a node used after its chain went.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSpareArenaBlocks = 0;
#else
constexpr std::size_t kSpareArenaBlocks = 64;
#endif
constexpr std::size_t kArenaCapacity = kArenaBlock - ((sizeof(NodeArena) + kArenaAlign - 1) & ~(kArenaAlign - 1));

std::mutex spareLock;
NodeArena* spareBlocks = nullptr;
std::size_t spareCount = 0;

void* TakeArenaBlock(std::size_t capacity) {
  if (capacity == kArenaCapacity) {
    std::lock_guard<std::mutex> hold(spareLock);
    if (spareBlocks != nullptr) {
      NodeArena* block = spareBlocks;
      spareBlocks = block->next;
      --spareCount;
      block->~NodeArena();
      return block;
    }
  }
  return ::operator new(Aligned(sizeof(NodeArena)) + capacity, std::nothrow);
}

void FreeArena(ParsedItem* parsed) {
  NodeArena* block = parsed->arena;
  parsed->arena = nullptr;
  while (block != nullptr) {
    NodeArena* next = block->next;
    if (block->capacity == kArenaCapacity) {
      std::lock_guard<std::mutex> hold(spareLock);
      if (spareCount < kSpareArenaBlocks) {
        block->next = spareBlocks;
        spareBlocks = block;
        ++spareCount;
        block = next;
        continue;
      }
    }
    block->~NodeArena();
    ::operator delete(block);
    block = next;
  }
}

}  // namespace

std::uint64_t HeapNodeEpoch() { return heapEpoch.load(std::memory_order_relaxed); }

void NoteHeapNodeMemory() { heapEpoch.fetch_add(1, std::memory_order_relaxed); }

void* ArenaAllocate(ParsedItem* chain, std::size_t bytes) {
  if (chain == nullptr) return nullptr;
  bytes = Aligned(bytes == 0 ? 1 : bytes);
  NodeArena* block = chain->arena;
  if (block == nullptr || block->capacity - block->used < bytes) {
    // A record too large for a shared block gets one of its own, kept behind
    // the current block so that the current block's room is not lost.
    const std::size_t capacity = bytes > kArenaBlock / 4 ? bytes : kArenaCapacity;
    void* memory = TakeArenaBlock(capacity);
    if (memory == nullptr) return nullptr;
    auto* fresh = new (memory) NodeArena();
    fresh->capacity = capacity;
    if (block != nullptr && capacity == bytes) {
      fresh->next = block->next;
      block->next = fresh;
    } else {
      fresh->next = block;
      chain->arena = fresh;
    }
    block = fresh;
  }
  void* at = block->bytes() + block->used;
  block->used += bytes;
  return at;
}

RecordNode* AllocChainNode(ParsedItem* chain, std::uint32_t inlineBytes) {
  if (chain == nullptr) {
    RecordNode* node = AllocRecordNode(inlineBytes);
    if (node != nullptr) node->data = reinterpret_cast<std::uint8_t*>(node + 1);
    return node;
  }
  void* memory = ArenaAllocate(chain, sizeof(RecordNode) + inlineBytes);
  if (memory == nullptr) return nullptr;
  auto* node = new (memory) RecordNode();
  node->storage = kNodeInArena;
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  return node;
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

std::size_t ArenaBytes(const ParsedItem* chain) {
  std::size_t total = 0;
  for (const NodeArena* block = chain != nullptr ? chain->arena : nullptr; block != nullptr; block = block->next)
    total += block->capacity;
  return total;
}

Status ReadRecordHeader(const std::uint8_t* record, std::uint32_t* length, std::uint16_t* signature) {
  const std::uint16_t word = GetU16(record, 0);
  std::uint32_t len = 0;
  std::uint16_t sig = word;
  switch (word >> 8) {
    case 0x00:
      len = GetU32(record, 2);
      break;
    case 0xFF:
      len = GetU16(record, 2);
      break;
    default:
      len = word >> 8;
      sig = word & 0xFF;
      break;
  }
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
