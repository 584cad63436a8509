// richtext/records/chain/core/:
// The record chain and what every part of the record layer shares: stored
// record headers, the chain's nodes and their arena, the signatures the
// layer treats specially, the item's state block as the layer sees it with
// its attachment and style-mapping lists, where a chain's values went at the
// last write-back, and single records converted between stored and memory
// form. The arena's 2 MB regions are process-wide: mapped as chains need
// them, and once free a few are kept for the next chains, the rest given
// back (record_chain.cpp); chain_seams.h is the tests' view of them. The
// release of a style-mapping list is installed by the item class with its
// first record and stays for the process.
//
// The record chain: an item's CD records in memory form, one node per record
// in a doubly linked list, held by a ParsedItem together with the raw item
// values (storage segments) they were read from.
//
// Stored headers come in three forms, told apart by the high byte of the
// first stored word: 0x00 a 32-bit length follows (6-byte header), 0xFF a
// 16-bit length follows (4 bytes), anything else is itself the length and
// the low byte the signature (2 bytes). The length counts the whole record.
//
// Nodes that the reader and the writer make come from their chain's arena,
// a block of 64 KB for many nodes, with the record bytes inline behind the
// node and the side block beside it; other nodes live on the general heap.
// On Linux the blocks are cut from 2 MB regions (see record_chain.cpp).
// A node freed alone stays in its arena until the chain is freed. Segments
// and their buffers come from the session's tracked allocator. The link
// operations do not know the ParsedItem: whoever inserts before or frees the
// first node sets firstRecord.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/stored_values.h"

namespace vorta {

struct KeldoSession;
struct ItemBase;

// Header limits.
constexpr std::uint32_t kRecordTraceLength = 64894;   // longer headers are traced
constexpr std::uint32_t kRecordCutLength = 65406;     // from here on the length is cut to 64,894
constexpr std::uint32_t kMaxMemoryRecord = 64382;     // the longest record that converts
constexpr std::uint32_t kPabMemorySize = 92;          // a full paragraph definition in memory

// Node flags.
constexpr std::uint16_t NodeMarkedAtReference = 0x0001;  // writer mark (markChainOnReference)
constexpr std::uint16_t NodeOwnsData = 0x0002;
constexpr std::uint16_t NodeMarkedNew = 0x0004;          // writer mark (mark-new-records)
constexpr std::uint16_t NodeOwnsTextCopy = 0x0008;

// Where a node's memory lives (RecordNode::storage).
constexpr std::uint8_t kNodeInArena = 0x01;   // the node itself; its inline data goes with it
constexpr std::uint8_t kExtraInArena = 0x02;  // its side block

struct RecordNode {
  std::uint16_t signature = 0;    // memory form (byte-form records keep their low byte)
  std::uint8_t storage = 0;
  std::uint32_t length = 0;       // memory-form length, header included
  std::uint32_t recordNumber = 0; // 1-based position as read or written
  std::uint16_t flags = 0;
  std::uint8_t* data = nullptr;   // the record in memory form, header first
  void* extra = nullptr;          // kind-specific side block (below), or null
  RecordNode* next = nullptr;
  RecordNode* previous = nullptr;
};

// Side blocks, by the node's signature.
struct TextRunExtra {                  // SigTextRun, SigAltTextRun
  const char* text = nullptr;          // into the node's data, or an owned copy (NodeOwnsTextCopy)
  std::uint32_t textLength = 0;        // a translated copy may pass 65,535 bytes
  void* reserved = nullptr;
};
struct TableExtra {                    // SigTableBegin, SigTableBegin2
  std::uint16_t rows = 0;              // row byte of the latest cell + 1
  std::uint16_t columns = 0;           // largest column byte + 1
};
struct CellExtra {                     // SigTableCell, SigTableCell2 inside a known table
  RecordNode* tableExtension = nullptr;  // the SigTableExtension before the table, or null
  RecordNode* tableBegin = nullptr;
};
struct PositionExtra {                 // SigGraphic, SigPicture
  std::uint32_t offset = 0;
  std::uint16_t segmentIndex = 0;
};

struct StorageSegment {
  std::uint8_t* data = nullptr;   // the buffer (a read segment: the copy of one item value)
  std::uint8_t* start = nullptr;  // start of the buffer
  std::uint32_t length = 0;       // bytes in use (an open output segment: its capacity)
  std::uint16_t segmentIndex = 0;
  std::uint32_t firstRecordNumber = 0;
  std::uint32_t lastRecordNumber = 0;
  StorageSegment* next = nullptr;
};

struct HtmlParserContext;
struct HtmlNode;
struct ArenaRegion;

// One block of a chain's arena: this head, then `capacity` bytes of room of
// which `used` are taken.
struct NodeArena {
  NodeArena* next = nullptr;
  std::size_t used = 0;
  std::size_t capacity = 0;
  ArenaRegion* region = nullptr;  // the region the block was cut from; null: a heap block
  std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};
static_assert(sizeof(NodeArena) % 8 == 0, "arena room starts 8-byte aligned");

// Numbers a spliced tail kept: from `from` to the end each node's
// recordNumber plus `shift` (modulo 2^32) is its position, and the same
// holds for the last number of `segment` and both numbers of every segment
// after it. NumberRecords puts them right; `from` null: every number is a
// position.
struct PendingNumbers {
  RecordNode* from = nullptr;
  std::uint32_t shift = 0;
  StorageSegment* segment = nullptr;

  bool pending() const { return from != nullptr; }
  // What `number` of a node at or after `from` stands for.
  std::uint32_t Position(std::uint32_t number) const { return pending() ? number + shift : number; }
  // The numbers as they were, leaving none pending here.
  PendingNumbers Take() {
    const PendingNumbers taken = *this;
    *this = PendingNumbers{};
    return taken;
  }
};

struct ParsedItem {
  NoteHandle noteHandle = 0;
  const char* itemName = nullptr;  // borrowed
  BlockId valueBlock;
  BlockId itemBlock;
  BlockId previousItemBlock;
  std::uint32_t valueLength = 0;
  std::uint16_t valueType = 0;     // of the first item: 1 rich text, 25 MIME part, else text
  std::uint8_t* cursor = nullptr;
  std::uint8_t* bufferStart = nullptr;
  std::uint32_t recordLength = 0;
  std::uint16_t recordSignature = 0;
  std::uint32_t remaining = 0;
  std::uint32_t outputMarker = 0;  // 1 on an output ParsedItem
  RecordNode* lastRecord = nullptr;
  HtmlParserContext* htmlTreeContext = nullptr;
  HtmlNode* htmlTrees = nullptr;
  StorageSegment* firstSegment = nullptr;
  StorageSegment* currentSegment = nullptr;
  RecordNode* firstRecord = nullptr;
  // The read that built the chain: its status, and the first status under
  // which records were lost (0 when the chain is the whole item). A chain
  // that lost records is not written back as if it were whole.
  Status readStatus = 0;
  Status lossStatus = 0;
  NodeArena* arena = nullptr;  // memory of the chain's arena nodes, freed with the chain
  // Set by the engine when it keeps a saved walk over this chain (0: none);
  // a new ParsedItem at the same address starts at 0 again.
  std::uint64_t walkSerial = 0;
  // The same for the engine's writer checkpoints over this chain.
  std::uint64_t spliceSerial = 0;
  // The heap epoch (HeapNodeEpoch) at which the reader built this chain of
  // arena nodes alone, owning nothing outside the arena; 0: unknown. While
  // the epoch has not moved, freeing the chain is freeing its arena.
  std::uint64_t arenaOnlySince = 0;
  // Numbers a spliced tail kept (see PendingNumbers).
  PendingNumbers renumber;
  // The values the chain was last written to, when that is known (owned).
  StoredValues* storedValues = nullptr;
};

// Gives the nodes and segments a splice left behind their positions (see
// PendingNumbers). Whoever reads record numbers of an item's kept chain calls
// it first; cheap when there is nothing to do.
void NumberRecords(ParsedItem* chain);
// The position of the chain's last record (0 for none), numbered or not.
std::uint32_t LastRecordNumber(const ParsedItem* chain);

// Bytes of the stored header that starts at `record` (2, 4 or 6), from its
// first two bytes alone: callers check that much remains before reading it.
// Inline: the reader asks it of every record.
inline std::uint32_t StoredHeaderSize(const std::uint8_t* record) {
  return record[1] == 0x00 ? 6 : record[1] == 0xFF ? 4 : 2;
}

// ReadRecordHeader once the header's length and signature are read: the
// zero, traced and cut cases.
Status CheckRecordHeader(std::uint32_t len, std::uint16_t sig, std::uint32_t* length, std::uint16_t* signature);

// Reads a stored header; the caller's pointer is not moved. 0 with both
// outs set; 265 with the length cut to 64,894 for a header of 65,406 bytes or
// more; walk::kEnd (outs untouched) for a zero length or signature. Inline,
// as the read takes one for every record.
inline Status ReadRecordHeader(const std::uint8_t* record, std::uint32_t* length, std::uint16_t* signature) {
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
  if (len == 0 || sig == 0 || len > kRecordTraceLength) return CheckRecordHeader(len, sig, length, signature);
  *length = len;
  *signature = sig;
  return 0;
}

// Counts every node, side block, text copy or data block that is made on
// the heap rather than in a chain's arena (starts at 1). A chain whose
// arenaOnlySince still equals it holds nothing that needs freeing one by one.
std::uint64_t HeapNodeEpoch();
// Moves the epoch on: call before anything of a node is put on the heap.
void NoteHeapNodeMemory();

// Node memory: every node comes from here (with `inlineBytes` of room behind
// it for the record's bytes) and goes back through FreeRecordNode or
// FreeRecordChain. Null when memory is short.
RecordNode* AllocRecordNode(std::size_t inlineBytes = 0);
// A node from the chain's arena with `inlineBytes` of data room behind it
// (data points there; the room is not cleared), or null when memory is
// short. Null chain: a heap node as AllocRecordNode gives.
// Both inline: the reader and the writer take one for every record, and the
// common case is room in the chain's current block.
RecordNode* AllocChainNode(ParsedItem* chain, std::uint32_t inlineBytes);
// `bytes` of the chain's arena (8-byte aligned, not cleared), or null.
void* ArenaAllocate(ParsedItem* chain, std::size_t bytes);
// ArenaAllocate once the current block has no room for `bytes` (a multiple
// of 8, not 0): a new block for the chain.
void* GrowArena(ParsedItem* chain, std::size_t bytes);

inline void* ArenaAllocate(ParsedItem* chain, std::size_t bytes) {
  if (chain == nullptr) return nullptr;
  bytes = bytes == 0 ? 8 : (bytes + 7) & ~std::size_t{7};
  NodeArena* block = chain->arena;
  if (block == nullptr || block->capacity - block->used < bytes) return GrowArena(chain, bytes);
  void* at = block->bytes() + block->used;
  block->used += bytes;
  return at;
}

inline RecordNode* AllocChainNode(ParsedItem* chain, std::uint32_t inlineBytes) {
  RecordNode* node = nullptr;
  if (chain == nullptr) {
    node = AllocRecordNode(inlineBytes);
  } else if (void* memory = ArenaAllocate(chain, sizeof(RecordNode) + inlineBytes); memory != nullptr) {
    node = new (memory) RecordNode();
    node->storage = kNodeInArena;
  }
  if (node != nullptr) node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  return node;
}

// Where a new node goes: between `previous` and `next` (either null), under
// `number`.
struct NodePlace {
  RecordNode* previous = nullptr;
  RecordNode* next = nullptr;
  std::uint32_t number = 0;
};
// An arena node at `memory` (sizeof(RecordNode) and its data room), every
// field written once, no side block, its data right behind it.
inline RecordNode* PlaceChainNode(void* memory, std::uint16_t signature, std::uint32_t length, std::uint16_t flags,
                                  const NodePlace& place) {
  auto* data = static_cast<std::uint8_t*>(memory) + sizeof(RecordNode);
  return new (memory) RecordNode{signature, kNodeInArena, length, place.number, flags, data,
                                 nullptr,   place.next,   place.previous};
}
// AllocChainNode with every field of the node written once (no side block):
// the writer makes one for every record it appends. The neighbours are not
// linked to it.
inline RecordNode* MakeChainNode(ParsedItem* chain, std::uint32_t inlineBytes, std::uint16_t signature,
                                 std::uint32_t length, std::uint16_t flags, const NodePlace& place) {
  if (chain == nullptr) {
    RecordNode* node = AllocRecordNode(inlineBytes);
    if (node == nullptr) return nullptr;
    *node = RecordNode{signature, 0, length, place.number, flags, reinterpret_cast<std::uint8_t*>(node + 1),
                       nullptr, place.next, place.previous};
    return node;
  }
  void* memory = ArenaAllocate(chain, sizeof(RecordNode) + inlineBytes);
  if (memory == nullptr) return nullptr;
  return PlaceChainNode(memory, signature, length, flags, place);
}

// The chain's current arena block kept in locals over a run of
// allocations, for a loop that makes many nodes: each gives the bytes
// ArenaAllocate would give, at the same place. The block's `used` is
// written back when the current block has no room (before the arena
// grows) and at the end of the run; nothing else may take from the chain's
// arena in between.
class ArenaRun {
 public:
  explicit ArenaRun(ParsedItem* chain) : chain_(chain) { Load(); }
  ~ArenaRun() { Store(); }
  ArenaRun(const ArenaRun&) = delete;
  ArenaRun& operator=(const ArenaRun&) = delete;

  void* Allocate(std::size_t bytes) {
    bytes = bytes == 0 ? 8 : (bytes + 7) & ~std::size_t{7};
    if (room_ < bytes) return Grow(bytes);
    // Room means a block: what the caller's null check need not test.
    if (at_ == nullptr) __builtin_unreachable();
    void* memory = at_;
    at_ += bytes;
    room_ -= bytes;
    return memory;
  }

 private:
  void Load() {
    block_ = chain_->arena;
    at_ = block_ != nullptr ? block_->bytes() + block_->used : nullptr;
    room_ = block_ != nullptr ? block_->capacity - block_->used : 0;
  }
  void Store() {
    if (block_ != nullptr) block_->used = static_cast<std::size_t>(at_ - block_->bytes());
  }
  // Inline like the rest: a call would take the run's address and keep
  // its fields in memory.
  void* Grow(std::size_t bytes) {
    Store();
    void* memory = ArenaAllocate(chain_, bytes);
    Load();
    return memory;
  }

  ParsedItem* chain_;
  NodeArena* block_ = nullptr;
  std::uint8_t* at_ = nullptr;
  std::size_t room_ = 0;
};

// The side block of a node, from its chain's arena when the node lives
// there, else from the heap. Null when memory is short.
template <class T>
T* NewNodeExtra(ParsedItem* chain, RecordNode* node, const T& value) {
  if ((node->storage & kNodeInArena) != 0) {
    void* memory = ArenaAllocate(chain, sizeof(T));
    if (memory == nullptr) return nullptr;
    node->storage |= kExtraInArena;
    return new (memory) T(value);
  }
  NoteHeapNodeMemory();
  return new (std::nothrow) T(value);
}
// `to` takes over the arena blocks of `from` (nodes moved between the two
// chains stay valid when `from` is freed).
void AdoptArena(ParsedItem* to, ParsedItem* from);

RecordNode* InitRecordNode(RecordNode* node);
// `node` is zero-filled and was allocated with `size` bytes behind it.
RecordNode* InitInlineRecordNode(RecordNode* node, std::uint16_t signature, std::uint32_t length,
                                 std::uint16_t size);
// Inline: the reader and the writer link every node they make.
inline void InsertRecordNodeAfter(RecordNode* node, RecordNode* added) {
  added->previous = node;
  added->next = node->next;
  if (node->next != nullptr) node->next->previous = added;
  node->next = added;
}
inline void InsertRecordNodeBefore(RecordNode* node, RecordNode* added) {
  added->next = node;
  added->previous = node->previous;
  if (node->previous != nullptr) node->previous->next = added;
  node->previous = added;
}
// The node's next, or firstRecord for a null node; null for a null item.
RecordNode* NextRecord(const ParsedItem* parsed, const RecordNode* node);
RecordNode* PreviousRecord(const ParsedItem* parsed, const RecordNode* node);

// Frees a node's side block (and owned text copy); the node stays.
void DropNodeExtra(RecordNode* node);
// Unlinks a node from its chain (firstRecord and lastRecord follow).
void UnlinkRecordNode(ParsedItem* parsed, RecordNode* node);

// Unlinks and frees a node with its side block and owned data; returns the
// node's former next.
RecordNode* FreeRecordNode(KeldoSession* session, RecordNode* node);
// Frees every node and both segment lists. Always 0.
Status FreeRecordChain(KeldoSession* session, ParsedItem* parsed);
// Frees the contents (not the ParsedItem itself). Always 0.
Status FreeParsedItem(KeldoSession* session, ParsedItem* parsed);

// Reads the item into a new ParsedItem (tracked, zero-filled), or fills
// `into`. noteHandle 0 takes the item's note and name. Null for a null item,
// no note, no name or no memory. The read's status is the ParsedItem's
// readStatus; lossStatus tells whether records were lost on the way.
ParsedItem* CreateParsedItem(ItemBase* item, std::uint32_t dropTextGroups, std::uint32_t passThrough,
                             ParsedItem* into, std::uint32_t textExtras, std::uint32_t translateText,
                             NoteHandle noteHandle, const char* itemName);

// 1 when one of the first `count` words equals `value`.
std::uint32_t WordArrayContains(const std::uint16_t* words, std::uint16_t count, std::uint16_t value);

}  // namespace vorta
