// One record of the body read: conversion, node, data block and side blocks.
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/short_copy.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/ods/ods.h"
#include "platform/store/core/note.h"
#include "platform/text/converter.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/reader/body_reader.h"
#include "richtext/records/chain/reader/body_record.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr char kBodyRecordModule[] = "rtproc4";
constexpr std::uint16_t kUnicodeConverter = 0xA0;  // 16-bit Unicode, little-endian
constexpr std::uint32_t kReferenceRoom = 9;         // "&#65535;" and its terminator
constexpr std::uint32_t kAnyStoredLength = 0xFFFFFFFFu;  // longer than any fixed part

void Advance(ParsedItem* parsed, std::uint32_t storedLength) {
  parsed->cursor += storedLength + (storedLength & 1u);
}

bool IsTextGroupMarker(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  if (signature == SigColor) return true;
  return (signature == SigBegin || signature == SigEnd) && length >= 6 && GetU16(record, 4) == SigTextRun;
}

// The room that holds a node's record: one byte more than the record (a
// zero after an odd length); paragraph definitions and references get at
// least the memory size of a full definition.
std::uint32_t DataRoom(std::uint16_t signature, std::uint32_t length) {
  std::uint32_t bytes = length + 1;
  if ((signature == SigPabDefinition || signature == SigPabReference) && bytes < kPabMemorySize)
    bytes = kPabMemorySize;
  return bytes;
}

std::uint32_t TextRunHeader() {
  static const std::uint32_t header = OdsLength(ods::kTextRun);
  return header;
}

Status AttachTextExtra(BodyReadContext& ctx, RecordNode* node) {
  const std::uint32_t header = TextRunHeader();
  if (node->length < header) return 0;
  const char* text = reinterpret_cast<const char*>(node->data + header);
  const std::uint32_t textLength = node->length - header;
  if (ctx.translateText != 0) {
    std::uint32_t translatedLength = 0;
    bool failed = false;
    char* translated = TranslateRunText(text, textLength, &translatedLength, &failed, ctx.debugLevel);
    if (failed) {
      LogMessage(lib::kNoMemory, "Out of memory at CDR4270");
      return lib::kNoMemory;
    }
    if (translated == nullptr) return 0;
    NoteHeapNodeMemory();
    auto* extra = NewNodeExtra(ctx.parsed, node, TextRunExtra{translated, translatedLength, nullptr});
    if (extra == nullptr) {
      delete[] translated;
      LogMessage(lib::kNoMemory, "Out of memory at CDR4270");
      return lib::kNoMemory;
    }
    node->extra = extra;
    node->flags |= NodeOwnsTextCopy;
    return 0;
  }
  if (ctx.textExtras != 0) {
    // Without memory the node simply stays without its text pointer.
    node->extra = NewNodeExtra(ctx.parsed, node, TextRunExtra{text, textLength, nullptr});
    if (ctx.debugLevel > 2) LogMessage(0, "SBR_1 - Step 13");
  }
  return 0;
}

// The records that get a side block or move the table nesting of the read.
constexpr bool HasSideData(std::uint16_t sig) {
  switch (sig) {
    case SigTextRun:
    case SigPicture:
    case SigGraphic:
    case SigTableCell:
    case SigTableCell2:
    case SigTableExtension:
    case SigTableBegin:
    case SigTableBegin2:
    case SigTableEnd:
    case SigTableEnd2:
      return true;
    default:
      return false;
  }
}

Status AttachSideData(BodyReadContext& ctx, RecordNode* node, const std::uint8_t* stored) {
  const std::uint16_t sig = node->signature;
  StorageSegment* segment = ctx.parsed->currentSegment;
  const std::uint16_t segmentIndex = segment != nullptr ? segment->segmentIndex : 0;
  if (sig == SigTextRun && (ctx.translateText != 0 || ctx.textExtras != 0)) return AttachTextExtra(ctx, node);
  if (sig == SigPicture) {
    auto* extra = NewNodeExtra(ctx.parsed, node, PositionExtra{CanonicalRunLength(ctx.item, segment, node), segmentIndex});
    if (extra == nullptr) {
      LogMessage(lib::kNoMemory, "Out of memory at %d in CDR", __LINE__);
      return lib::kNoMemory;
    }
    node->extra = extra;
    return 0;
  }
  if (sig == SigGraphic) {
    const auto offset = static_cast<std::uint32_t>(segment != nullptr ? stored - segment->start : 0);
    auto* extra = NewNodeExtra(ctx.parsed, node, PositionExtra{offset, segmentIndex});
    if (extra == nullptr) {
      LogMessage(lib::kNoMemory, "Out of memory at CDR4380");
      return lib::kNoMemory;
    }
    node->extra = extra;
    return 0;
  }
  if (IsTableCellSignature(sig)) {
    if (ctx.tableDepth == 0 || ctx.openTables[ctx.tableDepth - 1] == nullptr || node->length < 4) return 0;
    const std::uint32_t slot = ctx.tableDepth - 1u;
    RecordNode* begin = ctx.openTables[slot];
    node->extra = NewNodeExtra(ctx.parsed, node, CellExtra{ctx.tableExtensions[slot], begin});
    if (auto* size = static_cast<TableExtra*>(begin->extra); size != nullptr) {
      const std::uint16_t row = node->data[2];
      const std::uint16_t column = node->data[3];
      if (column + 1 > size->columns) size->columns = static_cast<std::uint16_t>(column + 1);
      size->rows = static_cast<std::uint16_t>(row + 1);
    }
    return 0;
  }
  if (sig == SigTableExtension) {
    ctx.pendingExtension = node;
    return 0;
  }
  if (IsTableBeginSignature(sig)) {
    if (ctx.tableDepth < kMaxTableNesting) ++ctx.tableDepth;
    const std::uint32_t slot = ctx.tableDepth - 1u;
    ctx.openTables[slot] = node;
    ctx.tableExtensions[slot] = ctx.pendingExtension;
    ctx.pendingExtension = nullptr;
    node->extra = NewNodeExtra(ctx.parsed, node, TableExtra{});
    return 0;
  }
  if (IsTableEndSignature(sig) && ctx.tableDepth > 0) {
    const std::uint32_t slot = ctx.tableDepth - 1u;
    ctx.openTables[slot] = nullptr;
    ctx.tableExtensions[slot] = nullptr;
    ctx.pendingExtension = nullptr;
    --ctx.tableDepth;
  }
  return 0;
}

}  // namespace

char* TranslateRunText(const char* text, std::uint32_t length, std::uint32_t* outLength, bool* failed,
                       std::uint16_t debugLevel) {
  *failed = false;
  *outLength = 0;
  if (debugLevel > 2) LogMessage(0, "SBR_1 - Step 11a");
  std::uint32_t count = 0;
  for (std::uint32_t pos = 0; pos < length;) {
    const std::uint32_t charLength = TextCharLength(std::string_view(text + pos, length - pos));
    if (charLength == 0) break;
    count += charLength == 1 ? 1 : kReferenceRoom;
    pos += charLength;
  }
  if (count <= length) return nullptr;  // no multi-byte character
  if (debugLevel > 2) LogMessage(0, "SBR_1 - Step 11b");
  auto* out = new (std::nothrow) char[count + 2];
  if (out == nullptr) {
    *failed = true;
    return nullptr;
  }
  CharsetConverter converter;
  const bool convert = CharsetConverterOpen(kUnicodeConverter, &converter) == 0;
  std::uint32_t used = 0;
  out[0] = '\0';
  for (std::uint32_t pos = 0; pos < length && used < count;) {
    const std::uint32_t charLength = TextCharLength(std::string_view(text + pos, length - pos));
    if (charLength == 0) break;
    bool referenced = false;
    if (charLength > 1 && convert) {
      char unit[10];
      std::uint32_t unitLength = sizeof unit;
      if (CharsetConvert(converter, kConvFromPlatform, text + pos, charLength, unit, &unitLength) == 0 &&
          unitLength == 2) {
        const unsigned value = static_cast<std::uint8_t>(unit[1]) * 256u + static_cast<std::uint8_t>(unit[0]);
        const int n = std::snprintf(out + used, count + 2 - used, "&#%u;", value);
        if (n > 0) used += static_cast<std::uint32_t>(n);
        referenced = true;
        if (debugLevel > 2) LogMessage(0, "SBR_1 - Step 11c");
      }
    }
    if (!referenced) {
      const std::uint32_t take = charLength < count - used ? charLength : count - used;
      std::memcpy(out + used, text + pos, take);
      used += take;
    }
    out[used] = '\0';
    pos += charLength;
  }
  CharsetConverterFree(&converter);
  *outLength = used;
  return out;
}

namespace {

// What the arena takes for `bytes` (8-byte steps).
constexpr std::uint32_t ArenaBlockBytes(std::uint32_t bytes) { return (bytes + 7u) & ~7u; }
static_assert(sizeof(RecordNode) % 8 == 0 && sizeof(TextRunExtra) % 8 == 0 && alignof(TextRunExtra) <= 8);

// Whether the record reads as a copy of its stored form. Kinds that do so
// at every length are kept (the last two met), so that the text runs and
// paragraph records that make up most bodies skip the look-up.
bool ReadsAsCopy(BodyReadContext& ctx, std::uint16_t signature, std::uint32_t length) {
  if (signature == ctx.copyKinds[0] || signature == ctx.copyKinds[1]) return true;
  if (!StoredFormIsCopy(signature, length)) return false;
  if (StoredFormIsCopy(signature, kAnyStoredLength)) {
    ctx.copyKinds[1] = ctx.copyKinds[0];
    ctx.copyKinds[0] = signature;
  }
  return true;
}

[[gnu::noinline]] Status SkipOversized(BodyReadContext& ctx, std::uint32_t length) {
  ParsedItem* parsed = ctx.parsed;
  LogMessage(lib::kInvalid, "%s: Skipping oversized rich text record #%ld of length %ld in NoteID=%ld",
             ctx.session->productName, ctx.current != nullptr ? static_cast<long>(ctx.current->recordNumber) : 0L,
             static_cast<long>(length), ReadNoteId(parsed));
  NoteReadLoss(parsed, lib::kRecordCut);
  Advance(parsed, length);
  return 0;
}

// A record that does not read as a copy: into its node when the memory
// length follows from the stored one (`direct`), else through the scratch
// form (where a text-group marker to drop is dropped). Null with *status 0
// for a dropped record, or with lib::kNoMemory.
[[gnu::noinline]] RecordNode* ConvertRecord(BodyReadContext& ctx, const std::uint8_t* record, std::uint16_t signature,
                                            std::uint32_t length, bool direct, std::uint32_t* memoryLength,
                                            std::uint32_t* blockSize, Status* status) {
  ParsedItem* parsed = ctx.parsed;
  *status = 0;
  if (std::uint32_t known = 0; direct && HostLengthKnown(signature, length, &known)) {
    *blockSize = DataRoom(signature, known);
    RecordNode* node = AllocChainNode(parsed, *blockSize);
    if (node != nullptr && RecordToHostAt(record, signature, memoryLength, node->data, *blockSize) &&
        *memoryLength == known)
      return node;
    *memoryLength = length;  // a node stays in the arena unused; the scratch form does it
  }
  const std::uint8_t* memory = RecordToHost(ctx.item, record, signature, memoryLength);
  if (memory == nullptr) {
    *status = lib::kNoMemory;
    return nullptr;
  }
  if (ctx.dropTextGroups != 0 && IsTextGroupMarker(memory, signature, *memoryLength)) {
    if (ctx.debugLevel > 2) LogMessage(0, "SBR_1 - Step 3");
    Advance(parsed, length);
    return nullptr;
  }
  *blockSize = DataRoom(signature, *memoryLength);
  RecordNode* node = AllocChainNode(parsed, *blockSize);
  if (node == nullptr) {
    const long number = ctx.current != nullptr ? static_cast<long>(ctx.current->recordNumber) + 1 : 1;
    LogMessage(lib::kNoMemory, "Out of memory allocating %ld bytes of record %ld of record type %d at %d in %s",
               static_cast<long>(*blockSize), number, signature, __LINE__, kBodyRecordModule);
    *status = lib::kNoMemory;
    return nullptr;
  }
  std::memcpy(node->data, memory, *memoryLength);
  return node;
}

// CopyBodyRecord for a context that is there; inline in the read's loop.
[[gnu::always_inline]] inline Status CopyRecord(BodyReadContext& ctx, const std::uint8_t* record,
                                                std::uint16_t signature, std::uint32_t length) {
  ParsedItem* parsed = ctx.parsed;
  const std::uint32_t counter = ++ctx.recordCounter;
  if (StorageSegment* segment = parsed->currentSegment; segment != nullptr) {
    if (segment->firstRecordNumber == 0) segment->firstRecordNumber = counter;
    segment->lastRecordNumber = counter;
  }
  if (length > kMaxMemoryRecord) return SkipOversized(ctx, length);

  RecordNode* const previous = ctx.current;
  RecordNode* node = nullptr;
  std::uint32_t memoryLength = length;
  std::uint32_t blockSize = 0;
  // A text-group marker to drop is looked at in its memory form.
  const bool marker = ctx.dropTextGroups != 0 && (signature == SigColor || signature == SigBegin || signature == SigEnd);
  const bool copy = !marker && ReadsAsCopy(ctx, signature, length);
  bool textBlock = false;
  if (copy) {
    blockSize = DataRoom(signature, length);
    // A text run that gets its text pointer takes the block in the same
    // arena allocation, where NewNodeExtra would put it next.
    textBlock = signature == SigTextRun && ctx.translateText == 0 && ctx.textExtras != 0 &&
                length >= TextRunHeader();
    const std::uint32_t room = textBlock ? ArenaBlockBytes(blockSize) + sizeof(TextRunExtra) : blockSize;
    node = AllocChainNode(parsed, room);
    if (node != nullptr) std::memcpy(node->data, record, length);
    // Without the node (or with one off the arena) the block is made apart.
    if (node == nullptr || (node->storage & kNodeInArena) == 0) textBlock = false;
  }
  if (node == nullptr) {
    Status status = 0;
    node = ConvertRecord(ctx, record, signature, length, !marker && !copy, &memoryLength, &blockSize, &status);
    if (node == nullptr) return status;
  }
  // Mostly the one byte after an odd length.
  if (blockSize - memoryLength == 1) node->data[memoryLength] = 0;
  else std::memset(node->data + memoryLength, 0, blockSize - memoryLength);
  const std::uint32_t number = previous != nullptr ? previous->recordNumber + 1 : 1;
  node->signature = signature;
  node->length = memoryLength;
  node->recordNumber = number;
  node->flags = NodeOwnsData;
  if (previous == nullptr) parsed->firstRecord = node;
  else InsertRecordNodeAfter(previous, node);
  ctx.current = node;
  if (ctx.debugLevel > 3)
    LogMessage(0, "SBR_1 - Step 8 #%ld Ctx_->record_->record_length=%ld record_length=%ld", static_cast<long>(number),
               static_cast<long>(memoryLength), static_cast<long>(length));

  if (textBlock) {
    const std::uint32_t header = TextRunHeader();
    void* at = node->data + ArenaBlockBytes(blockSize);
    node->extra = new (at) TextRunExtra{reinterpret_cast<const char*>(node->data + header), length - header, nullptr};
    node->storage |= kExtraInArena;
    if (ctx.debugLevel > 2) LogMessage(0, "SBR_1 - Step 13");
  } else if (HasSideData(signature)) {
    // Text runs, most records with a side block, go to theirs at once.
    const bool textExtra = signature == SigTextRun && (ctx.translateText != 0 || ctx.textExtras != 0);
    const Status status = textExtra ? AttachTextExtra(ctx, node) : AttachSideData(ctx, node, record);
    if (status != 0) return status;
  }
  Advance(parsed, length);
  return 0;
}

// What makes a record plain, fixed for a read: it reads as a kept copy
// kind and takes no side block but a
// text run's pointer at its own text. Its node is made in one pass
// (ReadPlainRecords), with the arena use, the fields and the block that
// CopyRecord gives it.
struct PlainRead {
  bool textBlocks;  // text runs take their text pointer
  std::uint32_t textHeader;
  std::uint16_t kinds[2];  // the kept copy kinds that are plain (0: none)

  explicit PlainRead(const BodyReadContext& ctx)
      : textBlocks(ctx.textExtras != 0),
        textHeader(TextRunHeader()),
        kinds{Plain(ctx, ctx.copyKinds[0]), Plain(ctx, ctx.copyKinds[1])} {}

  // (A text-group marker to drop never reads as a copy: it is not kept.
  // No record has signature 0, the memo's empty kind.)
  static std::uint16_t Plain(const BodyReadContext& ctx, std::uint16_t kind) {
    const bool plain = kind == SigTextRun ? ctx.translateText == 0 : !HasSideData(kind);
    return plain ? kind : 0;
  }
  bool Takes(std::uint16_t signature) const { return signature == kinds[0] || signature == kinds[1]; }
};

// The node of a plain record after `previous` (numbered `number`), linked;
// null (nothing changed) when the arena has no room.
RecordNode* MakePlainNode(ParsedItem* parsed, const PlainRead& plain, const std::uint8_t* record,
                          std::uint16_t signature, std::uint32_t length, std::uint32_t number, RecordNode* previous) {
  const std::uint32_t blockSize = DataRoom(signature, length);
  const bool textBlock = signature == SigTextRun && plain.textBlocks && length >= plain.textHeader;
  const std::uint32_t room = textBlock ? ArenaBlockBytes(blockSize) + sizeof(TextRunExtra) : blockSize;
  void* memory = ArenaAllocate(parsed, sizeof(RecordNode) + room);
  if (memory == nullptr) return nullptr;
  auto* data = static_cast<std::uint8_t*>(memory) + sizeof(RecordNode);
  CopyShort(data, record, length);
  if (blockSize - length == 1) data[length] = 0;
  else std::memset(data + length, 0, blockSize - length);
  void* extra = nullptr;
  std::uint8_t storage = kNodeInArena;
  if (textBlock) {
    extra = new (data + ArenaBlockBytes(blockSize))
        TextRunExtra{reinterpret_cast<const char*>(data + plain.textHeader), length - plain.textHeader, nullptr};
    storage |= kExtraInArena;
  }
  RecordNode* const next = previous != nullptr ? previous->next : nullptr;
  auto* node = new (memory) RecordNode{signature, storage, length, number, NodeOwnsData, data, extra, next, previous};
  if (previous == nullptr) {
    parsed->firstRecord = node;
  } else {
    if (next != nullptr) next->previous = node;
    previous->next = node;
  }
  return node;
}

// The plain records from the cursor on, as CopyRecord and the read's loop
// take them, with the cursor and counts kept in locals; ends at the first
// record that is not plain (or not whole) with its header read as
// NextHeader reads it, and returns NextHeader's status. *taken: how many.
Status ReadPlainRecords(BodyReadContext& ctx, std::uint32_t* taken) {
  ParsedItem* const parsed = ctx.parsed;
  const PlainRead plain(ctx);
  const std::uint8_t* cursor = parsed->cursor;
  std::uint32_t remaining = parsed->remaining;
  std::uint32_t length = parsed->recordLength;
  std::uint16_t signature = parsed->recordSignature;
  std::uint32_t headerSize = StoredHeaderSize(cursor);
  RecordNode* previous = ctx.current;
  const std::uint32_t firstNumber = previous != nullptr ? previous->recordNumber + 1 : 1;
  std::uint32_t number = firstNumber;  // the next node's
  Status status = 0;
  while (length <= remaining && length >= headerSize && length <= kMaxMemoryRecord && plain.Takes(signature)) {
    RecordNode* node = MakePlainNode(parsed, plain, cursor, signature, length, number, previous);
    if (node == nullptr) break;
    previous = node;
    ++number;
    cursor += length + (length & 1u);
    remaining -= length;
    if ((length & 1u) != 0 && remaining != 0) --remaining;
    // The next header, as NextHeader reads it.
    if (remaining < 2) {
      remaining = 0;
      break;
    }
    if (cursor[0] == 0 && cursor[1] == 0) {
      status = walk::kEnd;
      break;
    }
    headerSize = StoredHeaderSize(cursor);
    if (headerSize > remaining) {
      length = remaining + 1;  // longer than what remains
      signature = 0;
      break;
    }
    // Through locals of its own (left as they are when it leaves its outs
    // untouched), so that the loop's stay in registers.
    std::uint32_t nextLength = length;
    std::uint16_t nextSignature = signature;
    status = ReadRecordHeader(cursor, &nextLength, &nextSignature);
    length = nextLength;
    signature = nextSignature;
    if (status != 0) break;
  }
  const std::uint32_t count = number - firstNumber;
  *taken = count;
  if (count == 0) return 0;
  parsed->cursor = const_cast<std::uint8_t*>(cursor);
  parsed->remaining = remaining;
  parsed->recordLength = length;
  parsed->recordSignature = signature;
  ctx.current = previous;
  const std::uint32_t counterBefore = ctx.recordCounter;
  ctx.recordCounter = counterBefore + count;
  if (StorageSegment* segment = parsed->currentSegment; segment != nullptr) {
    if (segment->firstRecordNumber == 0) segment->firstRecordNumber = counterBefore + 1;
    segment->lastRecordNumber = ctx.recordCounter;
  }
  return status;
}

long LastNodeNumber(const BodyReadContext& ctx) {
  return ctx.current != nullptr ? static_cast<long>(ctx.current->recordNumber) : 0;
}

// Reads the header at the cursor; a header that does not fit in what
// remains ends the value as a corrupt record.
Status NextHeader(BodyReadContext& ctx) {
  ParsedItem* parsed = ctx.parsed;
  if (parsed->remaining < 2) {
    parsed->remaining = 0;
    return 0;
  }
  if (parsed->cursor[0] == 0 && parsed->cursor[1] == 0) return walk::kEnd;
  if (StoredHeaderSize(parsed->cursor) > parsed->remaining) {
    parsed->recordLength = parsed->remaining + 1;  // longer than what remains
    parsed->recordSignature = 0;
    return 0;
  }
  return ReadRecordHeader(parsed->cursor, &parsed->recordLength, &parsed->recordSignature);
}

// A zero header ends the records of a value; bytes other than zero behind
// it are records the read cannot reach.
void EndAtZeroHeader(BodyReadContext& ctx) {
  ParsedItem* parsed = ctx.parsed;
  for (std::uint32_t i = 0; i < parsed->remaining; ++i) {
    if (parsed->cursor[i] != 0) {
      LogMessage(lib::kInvalid, "%s: Corrupt rich text record #%ld of length %ld in NoteID=%ld",
                 ctx.session->productName, LastNodeNumber(ctx), 0L, ReadNoteId(parsed));
      NoteReadLoss(parsed, walk::kEnd);
      break;
    }
  }
  parsed->remaining = 0;
}

}  // namespace

Status ReadValueRecords(BodyReadContext& ctx, bool followingItem) {
  ParsedItem* parsed = ctx.parsed;
  // Plain records take the short step, unless the read traces each record.
  const bool plain = ctx.debugLevel <= 2;
  Status status = NextHeader(ctx);
  while (status == 0 && parsed->remaining != 0) {
    if (plain) {
      std::uint32_t taken = 0;
      status = ReadPlainRecords(ctx, &taken);
      if (taken != 0) continue;
    }
    const std::uint32_t length = parsed->recordLength;
    const bool belowHeader = length <= parsed->remaining && length < StoredHeaderSize(parsed->cursor);
    if (length > parsed->remaining || belowHeader) {
      LogMessage(lib::kInvalid,
                 belowHeader ? "%s: Invalid rich text record #%ld of length %ld in NoteID=%ld"
                            : "%s: Corrupt rich text record #%ld of length %ld in NoteID=%ld",
                 ctx.session->productName, LastNodeNumber(ctx), static_cast<long>(length), ReadNoteId(parsed));
      NoteReadLoss(parsed, lib::kInvalid);
      parsed->remaining = 0;
      break;
    }
    status = CopyRecord(ctx, parsed->cursor, parsed->recordSignature, length);
    if (followingItem && ctx.debugLevel > 2)
      LogMessage(0, "SBR - Step pre-35 cycle: Remaining length=%ld record_length=%ld record_type=%ld",
                 static_cast<long>(parsed->remaining), static_cast<long>(length),
                 static_cast<long>(parsed->recordSignature));
    if (status != 0) break;
    if ((length & 1u) != 0 && parsed->remaining >= length + 1) parsed->remaining -= length + 1;
    else if (parsed->remaining >= length) parsed->remaining -= length;
    else parsed->remaining = 0;
    status = NextHeader(ctx);
  }
  if (status == walk::kEnd) {
    EndAtZeroHeader(ctx);
    status = 0;
  }
  if (status != 0) NoteReadLoss(parsed, status);
  return status;
}

Status CopyBodyRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                      BodyReadContext* context) {
  if (context == nullptr) return lib::kInvalid;
  return CopyRecord(*context, record, signature, length);
}

}  // namespace vorta
