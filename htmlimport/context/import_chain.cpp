#include "htmlimport/context/import_chain.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "platform/core/log.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

std::uint32_t gChainFailAfter = 0;

namespace {

constexpr char kChainModule[] = "html";
constexpr std::uint32_t kMaxTextRunBytes = 0xFFFF - kTextRunHeader;
constexpr std::uint32_t kTextPieceBytes = 32000;  // the runs a long text is cut into

bool InjectedFailure() {
  if (gChainFailAfter == 0) return false;
  return --gChainFailAfter == 0;
}

void LogNoMemory(int line) { LogMessage(lib::kNoMemory, "Out of memory at %d in %s", line, kChainModule); }

// A node whose record room is the length rounded up to even, so that a
// reader that rounds the length up stays inside it; the caller writes the
// record, the pad byte is zero.
RecordNode* NewRecordNode(ImportHtmlContext* context, std::uint32_t length) {
  if (InjectedFailure()) return nullptr;
  RecordNode* node = context->chainNodes.Take(length + (length & 1u));
  if (node == nullptr) return nullptr;
  node->flags = NodeOwnsData;
  if ((length & 1u) != 0) node->data[length] = 0;
  return node;
}

RecordNode* LastFrom(RecordNode* node) {
  while (node->next != nullptr) node = node->next;
  return node;
}

RecordNode* FirstFrom(RecordNode* node) {
  while (node->previous != nullptr) node = node->previous;
  return node;
}

// Links a new node as the chain rules say: after insertPoint (which moves
// on), else at the end.
void LinkNode(ImportHtmlContext* context, RecordNode* node) {
  if (context->insertPoint != nullptr) {
    InsertRecordNodeAfter(context->insertPoint, node);
    context->insertPoint = node;
    if (context->chainTail == nullptr) {
      context->chainTail = node;
      context->chainHead = FirstFrom(node);
    } else {
      context->chainTail = LastFrom(context->chainTail);
    }
  } else if (context->chainTail != nullptr) {
    RecordNode* tail = LastFrom(context->chainTail);
    InsertRecordNodeAfter(tail, node);
    context->chainTail = node;
  } else {
    context->chainTail = node;
    context->chainHead = node;
  }
  context->lastAppended = node;
}

// The empty text run at the insertion point gives way to the text that
// follows, unless it opens the chain.
void DropEmptyRunAtInsertPoint(ImportHtmlContext* context) {
  RecordNode* empty = context->insertPoint;
  if (empty == nullptr || !IsTextRunSignature(empty->signature) || empty->length != kTextRunHeader) return;
  RecordNode* before = empty->previous;
  if (before == nullptr) return;
  context->insertPoint = before;
  if (context->chainTail == empty) context->chainTail = before;
  if (context->lastAppended == empty) context->lastAppended = before;
  if (context->chainHead == empty) context->chainHead = empty->next;
  FreeRecordNode(context->session, empty);
}

// The import remembers the first record that missed its chain.
Status RecordLost(ImportHtmlContext* context, Status status) {
  if (context->lostRecordStatus == 0) context->lostRecordStatus = static_cast<std::uint16_t>(status);
  return status;
}

// Each node of a ChainNodeArena is kept behind a tag that names its slab.
struct NodeTag {
  std::uint32_t slab = 0;
  std::uint32_t reserved = 0;
};
static_assert(sizeof(NodeTag) % 8 == 0, "a node behind its tag stays 8-byte aligned");

constexpr std::size_t kSlabBytes = std::size_t{1} << 20;

std::uint32_t SlabOf(const RecordNode* node) {
  return reinterpret_cast<const NodeTag*>(reinterpret_cast<const std::uint8_t*>(node) - sizeof(NodeTag))->slab;
}

}  // namespace

struct ChainNodeArena::Slab {
  std::unique_ptr<ParsedItem> blocks;  // only its arena is used
  std::size_t bytes = 0;               // taken so far
  std::uint32_t counted = 0;           // nodes of the chain not yet written
};

ChainNodeArena::ChainNodeArena() = default;

ChainNodeArena::~ChainNodeArena() { Release(); }

RecordNode* ChainNodeArena::Take(std::uint32_t bytes) {
  const std::size_t size = sizeof(NodeTag) + sizeof(RecordNode) + bytes;
  if (slabs_.empty() || slabs_.back().bytes >= kSlabBytes) {
    Slab slab;
    slab.blocks.reset(new (std::nothrow) ParsedItem());
    if (slab.blocks == nullptr) return nullptr;
    slabs_.push_back(std::move(slab));
  }
  Slab& slab = slabs_.back();
  auto* memory = static_cast<std::uint8_t*>(ArenaAllocate(slab.blocks.get(), size));
  if (memory == nullptr) return nullptr;
  slab.bytes += size;
  new (memory) NodeTag{static_cast<std::uint32_t>(slabs_.size() - 1), 0};
  auto* node = new (memory + sizeof(NodeTag)) RecordNode();
  node->storage = kNodeInArena;
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  return node;
}

void ChainNodeArena::CountChain(const RecordNode* first) {
  for (Slab& slab : slabs_) slab.counted = 0;
  for (const RecordNode* n = first; n != nullptr; n = n->next) ++slabs_[SlabOf(n)].counted;
}

void ChainNodeArena::Written(RecordNode* node) {
  Slab& slab = slabs_[SlabOf(node)];
  // A node is its slab's memory but for a side block or a record of its own.
  if (node->extra != nullptr || node->data != reinterpret_cast<std::uint8_t*>(node + 1)) {
    node->previous = node->next = nullptr;
    FreeRecordNode(nullptr, node);
  }
  if (slab.counted == 0 || --slab.counted != 0 || slab.blocks == nullptr) return;
  FreeRecordChain(nullptr, slab.blocks.get());
  slab.blocks.reset();
}

void ChainNodeArena::Release() {
  for (Slab& slab : slabs_)
    if (slab.blocks != nullptr) FreeRecordChain(nullptr, slab.blocks.get());
  slabs_.clear();
}

Status AppendImportRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                          ImportHtmlContext* context) {
  if (context == nullptr || (record == nullptr && length != 0)) return lib::kInvalid;
  RecordNode* node = NewRecordNode(context, length);
  if (node == nullptr) {
    LogNoMemory(__LINE__);
    return RecordLost(context, lib::kNoMemory);
  }
  std::uint8_t* data = node->data;
  if (length != 0) std::memcpy(data, record, length);
  node->signature = signature;
  node->length = length;
  LinkNode(context, node);
  if (signature == SigPabDefinition && length >= 6) context->definitionById[GetU16(data, 4)] = node;
  // The highest definition id is kept as definitions are written, so that
  // no step scans the chain for it.
  if (signature == SigPabDefinition && length >= 6 && GetU16(record, 4) > context->highestPabIdSeen)
    context->highestPabIdSeen = GetU16(record, 4);
  return 0;
}

RecordNode* MakeTextRecordNode(ImportHtmlContext* context, const char* text, std::uint32_t length,
                               const std::uint8_t* fontTemplate, std::uint32_t alternate) {
  if (context == nullptr || (text == nullptr && length != 0)) return nullptr;
  if (length > kMaxTextRunBytes) {
    LogMessage(lib::kInvalid, "A text of %u bytes does not fit one text record", length);
    return nullptr;
  }
  const std::uint32_t recordLength = length + kTextRunHeader;
  RecordNode* node = NewRecordNode(context, recordLength);
  if (node == nullptr) {
    LogNoMemory(__LINE__);
    return nullptr;
  }
  std::uint8_t* data = node->data;
  if (fontTemplate != nullptr) {
    std::memcpy(data, fontTemplate, kTextRunHeader);
  } else {
    WriteFontId(data + 4, FontId{1, 0, 0, context->basePtSize});
  }
  const std::uint16_t signature = alternate != 0 ? SigAltTextRun : SigTextRun;
  PutU16(data, 0, signature);
  PutU16(data, 2, static_cast<std::uint16_t>(recordLength));
  if (length != 0) std::memcpy(data + kTextRunHeader, text, length);
  node->signature = signature;
  node->length = recordLength;
  node->recordNumber = 1;
  return node;
}

Status AppendImportText(const char* text, std::uint32_t length, const std::uint8_t* fontTemplate, const void*,
                        ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  context->textSizeCount += length + 20;
  if (context->insertPoint == nullptr && context->chainTail != nullptr && context->chainTail->next == nullptr)
    context->insertPoint = context->chainTail;
  DropEmptyRunAtInsertPoint(context);
  // A text longer than one record takes several runs in a row, each cut at
  // a character: a long paragraph imports as a long text does.
  std::uint32_t at = 0;
  do {
    std::uint32_t piece = length - at;
    if (piece > kMaxTextRunText) {
      piece = TextRunPiece(text + at, piece, kTextPieceBytes);
      if (piece == 0) piece = kTextPieceBytes;
    }
    RecordNode* node = MakeTextRecordNode(context, text + at, piece, fontTemplate, context->rightToLeft);
    if (node == nullptr) return RecordLost(context, lib::kNoMemory);
    LinkNode(context, node);
    at += piece;
  } while (at < length);
  return 0;
}

Status AppendImportBegin(std::uint16_t construct, std::uint16_t version, ImportHtmlContext* context) {
  std::uint8_t record[kGroupRecordLength];
  MakeGroupRecord(static_cast<std::uint8_t>(SigBegin), construct, version, record);
  return AppendImportRecord(record, SigBegin, sizeof record, context);
}

Status AppendImportEnd(std::uint16_t construct, std::uint16_t version, ImportHtmlContext* context) {
  std::uint8_t record[kGroupRecordLength];
  MakeGroupRecord(static_cast<std::uint8_t>(SigEnd), construct, version, record);
  return AppendImportRecord(record, SigEnd, sizeof record, context);
}

void FreeImportChain(ImportHtmlContext* context) {
  if (context == nullptr) return;
  RecordNode* node = context->chainHead != nullptr ? context->chainHead
                     : context->chainTail != nullptr ? FirstFrom(context->chainTail)
                                                     : nullptr;
  if (node != nullptr) node = FirstFrom(node);
  while (node != nullptr) node = FreeRecordNode(context->session, node);
  context->chainNodes.Release();
  context->insertPoint = nullptr;
  context->chainTail = nullptr;
  context->chainHead = nullptr;
  context->lastAppended = nullptr;
  context->definitionById.clear();
  for (ImportHtmlContext::CellIndex& index : context->cellIndex) index = ImportHtmlContext::CellIndex{};
  context->pabIndex.reset();
}

}  // namespace vorta
