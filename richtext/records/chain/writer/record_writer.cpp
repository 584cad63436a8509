// AppendRecord: one record into the item's output chain.
#include "richtext/records/chain/writer/record_writer.h"

#include <array>
#include <cstring>
#include <new>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/short_copy.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "richtext/records/chain/core/chain_seams.h"
#include "richtext/records/chain/hooks/import_sink.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr char kWriterModule[] = "rtproc3";
constexpr int kMaxDepth = kWriterDepths - 1;

// Paragraph definition fields (memory form).
constexpr std::size_t kPabId = 4;
constexpr std::size_t kLeftMargin = 14;
constexpr std::size_t kRightMargin = 16;
constexpr std::size_t kFirstLineMargin = 18;
constexpr std::size_t kPabFlags = 62;
constexpr std::uint16_t kFittedFlags = 0x0184;

struct Append {
  RecordWriter* w;
  ItemBase* item;
  ItemStateBlock* state;
  KeldoSession* session;
  RecordSessionState* records;
  ParsedItem* output;
  std::uint8_t* copy;
  std::uint16_t sig;
  std::uint32_t length;
};

Status Refuse(RecordWriter* w, const char* message) {
  LogMessage(message);
  w->errorCode = script_error::kStructuralIntegrity;
  return lib::kRefused;
}

Status Drop(Append& a, const char* what) {
  ++a.w->droppedRecords;
  if (what != nullptr)
    LogMessage(0, "%s: %s dropped (record of type %u)", a.session->productName, what, a.sig);
  return 0;
}

RecordNode* LastNode(ParsedItem* output) {
  if (output->lastRecord != nullptr) return output->lastRecord;
  RecordNode* node = output->firstRecord;
  while (node != nullptr && node->next != nullptr) node = node->next;
  output->lastRecord = node;
  return node;
}

// The steps a record's signature calls for, from one look-up: most records
// a builder writes call for none of them.
enum SignatureKind : std::uint16_t {
  kChangesBytes = 0x01,   // its step changes the record: it goes through the work buffer
  kStructureStep = 0x02,  // a table, hotspot, paragraph or pass-through HTML step follows it
  kTextState = 0x04,      // a text run or group record: TextState follows it
  kItemDrops = 0x08,      // the item may drop it (DroppedByItem)
  kTableBegin = 0x10,
  kTableEnd = 0x20,
  kReference = 0x40,
  kDefinitionRoom = 0x80,  // its node gets at least a full definition's room
  // AppendRecords' own pass takes it (PlainRecord) whatever it holds, when
  // it comes whole; a text run, when it holds text.
  kPlainWhole = 0x100,
  kPlainWithText = 0x200,
};

// Kinds whose steps may change the record's bytes or look at the chain:
// never plain.
constexpr std::uint16_t kNotPlain = kChangesBytes | kTableBegin | kTableEnd | kReference | kDefinitionRoom;

constexpr bool IsHotspotKindSignature(std::uint16_t sig) {
  return sig == 0xFF5A || sig == 0xFF71 || sig == 0xFF78 || sig == 0xFFF6;
}

constexpr std::uint16_t KindFor(std::uint16_t sig) {
  unsigned kind = 0;
  if (sig == SigPabDefinition || sig == SigPabReference || IsTableBeginSignature(sig) || IsTableCellSignature(sig))
    kind |= kChangesBytes;
  if (sig == SigParagraph || sig == SigPabDefinition || sig == SigPabReference || IsTableBeginSignature(sig) ||
      sig == SigHotspotBeginOld || sig == SigHotspotBegin || sig == SigHotspotEnd2 || sig == SigHotspotEnd3 ||
      IsHotspotKindSignature(sig) || sig == SigHtmlBegin || sig == SigHtmlEnd || IsTableCellSignature(sig) ||
      IsTableEndSignature(sig) || sig == SigLayoutRegion)
    kind |= kStructureStep;
  if (sig == SigTextRun || sig == SigBegin || sig == SigEnd) kind |= kTextState;
  if (sig == SigTextRun || sig == SigSpan || sig == SigPabReference || sig == SigPabDefinition ||
      sig == SigFontOverride || sig == SigBegin || sig == SigEnd)
    kind |= kItemDrops;
  if (IsTableBeginSignature(sig)) kind |= kTableBegin;
  if (IsTableEndSignature(sig)) kind |= kTableEnd;
  if (sig == SigPabReference) kind |= kReference;
  if (sig == SigPabDefinition || sig == SigPabReference) kind |= kDefinitionRoom;
  // What PlainRecord asks of the record beyond its kind.
  const bool asksMore = sig == SigHotspotBeginOld || sig == SigHotspotBegin || sig == SigLayoutRegion ||
                        sig == SigTextRun || sig == SigSpan;
  if ((kind & kNotPlain) == 0 && !asksMore) kind |= kPlainWhole;
  if (sig == SigTextRun) kind |= kPlainWithText;
  return static_cast<std::uint16_t>(kind);
}

// Indexed by the signature plus 0x100, modulo 0x10000: the word forms
// 0xFF00-0xFFFF first, then the byte forms below 256.
constexpr auto kSignatureKinds = [] {
  std::array<std::uint16_t, 512> kinds{};
  for (unsigned low = 0; low < 256; ++low) {
    kinds[low] = KindFor(static_cast<std::uint16_t>(0xFF00 | low));
    kinds[256 + low] = KindFor(static_cast<std::uint16_t>(low));
  }
  return kinds;
}();

inline std::uint16_t KindOf(std::uint16_t sig) {
  const unsigned at = (sig + 0x100u) & 0xFFFFu;
  return at < kSignatureKinds.size() ? kSignatureKinds[at] : KindFor(sig);
}

// A node of the output chain's arena holding a copy of `bytes` inline, put
// between `previous` and `next` under `number` (its neighbours are the
// caller's to link): one byte more for an odd length; paragraph definitions
// and references get at least a full definition's room.
[[gnu::always_inline]] inline RecordNode* NewNode(ParsedItem* output, const std::uint8_t* bytes, std::uint16_t sig,
                                                  std::uint32_t length, bool markNew, const NodePlace& place) {
  std::uint32_t size = length + (length & 1u);
  if ((KindOf(sig) & kDefinitionRoom) != 0 && size < kPabMemorySize) size = kPabMemorySize;
  if (size == 0) size = 1;
  const auto flags = static_cast<std::uint16_t>(NodeOwnsData | (markNew ? NodeMarkedNew : 0));
  RecordNode* node = MakeChainNode(output, size, sig, length, flags, place);
  if (node == nullptr) return nullptr;
  CopyShort(node->data, bytes, length);
  // Most records pad by one byte or none.
  if (size - length == 1) node->data[length] = 0;
  else if (size > length) std::memset(node->data + length, 0, size - length);
  return node;
}

// The move candidate, when the record is its bytes unchanged and the node
// can stand for a new one: unlinked from its chain, its side block gone.
RecordNode* TakeCandidate(Append& a, const std::uint8_t* original, const std::uint8_t* bytes, std::uint32_t length) {
  RecordNode* node = a.w->moveCandidate;
  if (node == nullptr || node->data != original || node->length != length || node->signature != a.sig ||
      a.records->markNewRecords != 0 || (node->flags & NodeOwnsData) == 0 ||
      (bytes != original && std::memcmp(node->data, bytes, length) != 0))
    return nullptr;
  a.w->moveCandidate = nullptr;
  UnlinkRecordNode(a.w->moveSource, node);
  DropNodeExtra(node);
  node->flags = NodeOwnsData;
  a.w->movedNode = node;
  return node;
}

// Inlined by force, as NewNode: GCC outlines them otherwise, and the call
// with its spills costs about as much as the work.
[[gnu::always_inline]] inline Status AppendNode(Append& a, const std::uint8_t* bytes, std::uint16_t sig,
                                                std::uint32_t length, const std::uint8_t* original = nullptr) {
  RecordNode* node = original != nullptr ? TakeCandidate(a, original, bytes, length) : nullptr;
  RecordNode* last = LastNode(a.output);
  const NodePlace place{last, last != nullptr ? last->next : nullptr, last != nullptr ? last->recordNumber + 1 : 1};
  if (node == nullptr) {
    node = NewNode(a.output, bytes, sig, length, a.records->markNewRecords != 0, place);
  } else {
    node->recordNumber = place.number;
    node->previous = place.previous;
    node->next = place.next;
  }
  if (length > kMaxMemoryRecord) ++a.w->overlongRecords;
  if (node == nullptr) {
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kWriterModule);
    return lib::kNoMemory;
  }
  if (last == nullptr) {
    a.output->firstRecord = node;
  } else {
    if (place.next != nullptr) place.next->previous = node;
    last->next = node;
  }
  a.output->lastRecord = node;
  return 0;
}

// Copies bytes the writer inserts by itself into the segment buffer.
void WriteToSegment(RecordWriter* w, const std::uint8_t* bytes, std::uint32_t length, bool pad) {
  const std::uint32_t fill = static_cast<std::uint32_t>(w->writePosition - w->segmentStart);
  const std::uint32_t total = length + (pad ? 1 : 0);
  if (w->segmentStart == nullptr || fill + total > w->segmentSize) return;
  std::memcpy(w->writePosition, bytes, length);
  if (pad) w->writePosition[length] = 0;
  w->writePosition += total;
}

std::uint16_t LengthWord(const std::uint8_t* record) {
  const std::uint16_t length = GetU16(record, 2);
  return length > kPabMemorySize ? static_cast<std::uint16_t>(kPabMemorySize) : length;
}

std::uint16_t CellLeftBound(const RecordWriter* w, int d) {
  return static_cast<std::uint16_t>(w->cellLeft[d] + w->tableLeft[d]);
}
// The right bound never goes below zero: a table offset larger than the
// cell's right edge would otherwise wrap into a huge margin.
std::uint16_t CellRightBound(std::uint16_t right, std::uint16_t tableLeft) {
  return right > tableLeft ? static_cast<std::uint16_t>(right - tableLeft) : 0;
}

void TakePending(Append& a, std::uint16_t id, RecordNode* before) {
  PendingPabDefinitions& pending = a.records->pending;
  const int index = FindPendingPabDefinition(pending, id);
  if (index < 0) return;
  const std::uint8_t* def = pending.entries[index];
  const NodePlace place{before->previous, before, before->recordNumber};
  RecordNode* node = NewNode(a.output, def, GetU16(def, 0), GetU16(def, 2), a.records->markNewRecords != 0, place);
  if (node == nullptr) return;  // stays pending for the next reference
  for (RecordNode* n = before; n != nullptr; n = n->next) ++n->recordNumber;
  if (place.previous != nullptr) place.previous->next = node;
  before->previous = node;
  if (a.output->firstRecord == before) a.output->firstRecord = node;
  RemovePendingPabDefinition(pending, static_cast<std::uint32_t>(index));
}

// The reference of the paragraph the output ends in, while nothing but
// definitions and empty text runs follow it; null when the paragraph has
// none or holds text or structure after it.
RecordNode* OpenParagraphReference(ParsedItem* output) {
  for (RecordNode* n = LastNode(output); n != nullptr; n = n->previous) {
    if (n->signature == SigPabReference) return n;
    if (n->signature != SigPabDefinition && !(n->signature == SigTextRun && n->length <= kTextRunHeader)) break;
  }
  return nullptr;
}

// A paragraph start the writer puts in by itself.
Status AppendParagraphStart(Append& a) {
  const std::uint8_t paragraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  if (Status status = AppendNode(a, paragraph, SigParagraph, 2); status != 0) return status;
  WriteToSegment(a.w, paragraph, 2, false);
  LastWrittenSignature = SigParagraph;
  return 0;
}

// A paragraph start before the definitions the output ends in, which are
// the new paragraph's.
Status StartParagraphBeforeDefinitions(Append& a) {
  RecordNode* first = LastNode(a.output);
  if (first == nullptr || first->signature != SigPabDefinition) return AppendParagraphStart(a);
  while (first->previous != nullptr && first->previous->signature == SigPabDefinition) first = first->previous;
  const std::uint8_t paragraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  const NodePlace place{first->previous, first, first->recordNumber};
  RecordNode* node = NewNode(a.output, paragraph, SigParagraph, 2, a.records->markNewRecords != 0, place);
  if (node == nullptr) {
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kWriterModule);
    return lib::kNoMemory;
  }
  for (RecordNode* n = first; n != nullptr; n = n->next) ++n->recordNumber;
  if (place.previous != nullptr) place.previous->next = node;
  else a.output->firstRecord = node;
  first->previous = node;
  WriteToSegment(a.w, paragraph, 2, false);
  return 0;
}

// Whether the paragraph the output ends in holds text, a picture or a table
// already: walked back to its start, its reference or a cell's start.
bool ParagraphHoldsContent(ParsedItem* output) {
  for (RecordNode* n = LastNode(output); n != nullptr; n = n->previous) {
    const std::uint16_t sig = n->signature;
    if (sig == SigParagraph || sig == SigPabReference || IsTableBeginSignature(sig) || IsTableCellSignature(sig))
      return false;
    if ((IsTextRunSignature(sig) && n->length > kTextRunHeader) || sig == SigGraphic || sig == SigPicture ||
        IsTableEndSignature(sig))
      return true;
  }
  return false;
}

// The output's definition of `id` after `reference` goes before it and
// before the definitions right before it: a reader meets the definition
// first, and the paragraph's first definition is the one it names.
void MoveDefinitionBefore(ParsedItem* output, std::uint16_t id, RecordNode* reference) {
  RecordNode* definition = reference->next;
  while (definition != nullptr && !(definition->signature == SigPabDefinition && definition->length >= kPabId + 2 &&
                                    GetU16(definition->data, kPabId) == id))
    definition = definition->next;
  if (definition == nullptr) return;
  RecordNode* place = reference;
  while (place->previous != nullptr && place->previous->signature == SigPabDefinition) place = place->previous;
  const std::uint32_t number = place->recordNumber;
  for (RecordNode* n = place; n != definition; n = n->next) ++n->recordNumber;
  UnlinkRecordNode(output, definition);
  definition->recordNumber = number;
  definition->previous = place->previous;
  definition->next = place;
  if (place->previous != nullptr) place->previous->next = definition;
  else output->firstRecord = definition;
  place->previous = definition;
}

// The reference that names another definition in place of `last`.
void RenameReference(Append& a, RecordNode* last) {
  const std::uint16_t id = GetU16(a.copy, 2);
  if (GetU16(last->data, 2) == id) return;
  PutU16(last->data, 2, id);
  MoveDefinitionBefore(a.output, id, last);
  // One still pending must come before it too.
  TakePending(a, id, last);
}

void DefinitionStep(Append& a) {
  RecordWriter* w = a.w;
  const int d = w->tableDepth;
  std::uint16_t id = GetU16(a.copy, kPabId);
  if (w->nextDefinitionId != 0) {
    id = w->nextDefinitionId;
    w->nextDefinitionId = 0;
  } else if (id == 0) {
    id = ++w->highestPabId;
  }
  PutU16(a.copy, kPabId, id);
  const bool fit = w->fitOnlyMarkedTables == 0 || w->fitToCell[d] != 0;
  const std::uint16_t left = CellLeftBound(w, d);
  const std::uint16_t right = CellRightBound(w->cellRight[d], w->tableLeft[d]);
  if (w->inTable[d] != 0 && fit) {
    if (w->cellKeepsMargins[d] == 0 && w->cellSpans[d] == 0) {
      for (std::size_t field : {kLeftMargin, kFirstLineMargin}) {
        const std::uint16_t margin = GetU16(a.copy, field);
        if (margin < left || (w->fitToCell[d] != 0 && margin > left)) PutU16(a.copy, field, left);
      }
    }
    if (w->cellKeepsMargins[d] == 0) {
      const std::uint16_t margin = GetU16(a.copy, kRightMargin);
      if (margin > right || w->fitToCell[d] != 0) PutU16(a.copy, kRightMargin, right);
    }
    PutU16(a.copy, kPabFlags, static_cast<std::uint16_t>(GetU16(a.copy, kPabFlags) | kFittedFlags));
  }
  w->highestPabId = id;
  const std::uint16_t column = w->currentColumn[d];
  if (w->cellDefinitionPending[d] != 0 && w->currentRow[d] == 0 && column < kColumnDefinitions) {
    std::uint8_t* entry = w->columnDefinitions.Writable(d, column);
    if (entry != nullptr) std::memcpy(entry, a.copy, LengthWord(a.copy));
    if (entry != nullptr && fit) {
      PutU16(entry, kLeftMargin, left);
      PutU16(entry, kFirstLineMargin, left);
      PutU16(entry, kRightMargin, right);
    }
  }
  w->cellDefinitionPending[d] = 0;
  const int index = FindPendingPabDefinition(a.records->pending, id);
  if (index >= 0) RemovePendingPabDefinition(a.records->pending, static_cast<std::uint32_t>(index));
}

Status ReferenceStep(Append& a) {
  RecordWriter* w = a.w;
  const int d = w->tableDepth;
  std::uint16_t id = GetU16(a.copy, 2);
  if (w->nextDefinitionId != 0) {
    id = w->nextDefinitionId;
    w->nextDefinitionId = 0;
    w->nextReferenceId = 0;
  } else if (w->nextReferenceId != 0) {
    id = w->nextReferenceId;
    w->nextReferenceId = 0;
  } else if (id == 0) {
    if (w->highestPabId == 0) w->highestPabId = 1;
    id = w->highestPabId;
  }
  PutU16(a.copy, 2, id);
  if (w->inTable[d] != 0) w->lastReferenceInCell[d] = id;
  a.copy[0] = static_cast<std::uint8_t>(SigPabReference);
  a.copy[1] = 4;
  PendingPabDefinitions& pending = a.records->pending;
  const int index = FindPendingPabDefinition(pending, id);
  if (index >= 0) {
    const std::uint8_t* def = pending.entries[index];
    const std::uint16_t defLength = GetU16(def, 2);
    const Status status = AppendNode(a, def, GetU16(def, 0), defLength);
    if (status != 0) return status;
    WriteToSegment(w, def, defLength, (defLength & 1u) != 0);
    RemovePendingPabDefinition(pending, static_cast<std::uint32_t>(index));
  }
  return 0;
}

Status TableBeginStep(Append& a) {
  RecordWriter* w = a.w;
  const int d = w->tableDepth;
  std::memcpy(w->savedPab[d], w->currentPab, LengthWord(w->currentPab));
  std::memcpy(w->savedPabReference[d], w->currentPabReference, 4);
  w->inTable[d] = 1;
  w->awaitingFirstCell[d] = 1;
  w->rowCounter[d] = 0;
  w->pabIdAtTableBegin[d] = w->highestPabId;
  w->tableLeft[d] = GetU16(a.copy, 8);
  a.copy[1] = 14;
  // A table starts a paragraph of its own: the paragraph record goes into
  // the output chain, which is what is written back.
  const RecordNode* last = LastNode(a.output);
  const std::uint16_t before = last != nullptr ? last->signature : 0;
  if (before != SigParagraph && before != SigEnd && before != SigTableExtension) return AppendParagraphStart(a);
  return 0;
}

// The step of a hotspot begin: `bytes` its record. One too short to hold
// its kind has none.
inline Status HotspotBeginStep(RecordWriter* w, std::uint16_t sig, const std::uint8_t* bytes, std::uint32_t length) {
  const std::uint16_t kind = length >= 6 ? GetU16(bytes, 4) : 0;
  switch (kind) {
    case 12:
    case 13:
      w->sectionHotspotOpen = 1;
      w->sectionPabId = w->highestPabId > 1 ? static_cast<std::uint16_t>(w->highestPabId - 1) : w->highestPabId;
      break;
    case 11:
      w->hotspotKind11Open = 1;
      break;
    case 4:
    case 10: {
      const bool open = w->fileHotspotOpen != 0 || w->fileHotspotOpenAlt != 0;
      if (open && RepairMode == 0) return Refuse(w, "VORTA: Non-nestable file hotspot.  Operation failed!");
      if (sig == SigHotspotBeginOld) w->fileHotspotOpen = 1;
      else w->fileHotspotOpenAlt = 1;
      break;
    }
    case 1:
    case 22:
      w->popupHotspotOpen = 1;
      break;
    default:
      break;
  }
  return 0;
}

// The steps that set nothing but the writer's flags: false when `sig` has
// none of them.
inline bool FlagStep(RecordWriter* w, std::uint16_t sig, const std::uint8_t* bytes, std::uint32_t length) {
  switch (sig) {
    case SigParagraph:
      w->afterTableEnd = 0;
      return true;
    case SigHotspotEnd2:
    case SigHotspotEnd3:
      w->fileHotspotOpen = w->fileHotspotOpenAlt = w->hotspotKind11Open = 0;
      w->popupHotspotOpen = w->sectionHotspotOpen = 0;
      return true;
    case SigHtmlBegin:
      w->passThroughHtmlOpen = 1;
      return true;
    case SigHtmlEnd:
      w->passThroughHtmlOpen = 0;
      return true;
    default:
      break;
  }
  if (!IsHotspotKindSignature(sig)) return false;
  const std::uint16_t kind = length >= 10 ? GetU16(bytes, 8) : 0;
  if (kind == 1 || kind == 2) w->hotspotKind11Open = 1;
  return true;
}

// Border fields of a cell: 2-bit fields of byte 10, or with byte 11 bit
// 0x02 4-bit fields of the word at 12 (left, right, top, bottom).
void AlignBorders(Append& a, std::uint16_t column) {
  RecordWriter* w = a.w;
  const bool wide = (a.copy[11] & 0x02) != 0;
  const unsigned bits = wide ? 4 : 2;
  const unsigned mask = (1u << bits) - 1;
  const unsigned word = wide ? GetU16(a.copy, 12) : a.copy[10];
  const unsigned topShift = 2 * bits;
  const unsigned bottomShift = 3 * bits;
  const unsigned top = (word >> topShift) & mask;
  const unsigned bottom = (word >> bottomShift) & mask;
  const std::uint16_t above = w->bottomBorder[column];
  w->bottomBorder[column] = static_cast<std::uint16_t>(bottom);
  if (a.copy[2] == 0 || top == above) return;
  const unsigned aligned = (word & ~(mask << topShift)) | ((above & mask) << topShift);
  if (wide) PutU16(a.copy, 12, static_cast<std::uint16_t>(aligned));
  else a.copy[10] = static_cast<std::uint8_t>(aligned);
}

// 0 when the cell goes on; 1 when it was dropped.
int CellStep(Append& a) {
  RecordWriter* w = a.w;
  const int d = w->tableDepth;
  if (w->inTable[d] == 0 && RepairMode == 0) {
    Drop(a, "Table cell outside any table");
    return 1;
  }
  const std::uint16_t column = a.copy[3];
  if (w->awaitingFirstCell[d] != 0) a.copy[2] = 0;
  else if (column == 0) ++w->rowCounter[d];
  w->cellKeepsMargins[d] = (a.copy[11] & 0x0C) != 0 ? 1 : 0;
  w->cellSpans[d] = a.copy[15] > 1 ? 1 : 0;
  const std::uint16_t cellLeft = GetU16(a.copy, 4);
  const std::uint16_t cellRight = GetU16(a.copy, 6);
  if (std::uint8_t* entry = column < kColumnDefinitions ? w->columnDefinitions.Writable(d, column) : nullptr) {
    const auto left = static_cast<std::uint16_t>(cellLeft + w->tableLeft[d]);
    PutU16(entry, kLeftMargin, left);
    PutU16(entry, kRightMargin, CellRightBound(cellRight, w->tableLeft[d]));
    PutU16(entry, kFirstLineMargin, left);
  }
  w->cellLeft[d] = cellLeft;
  w->cellRight[d] = cellRight;
  a.copy[2] = w->rowCounter[d];
  w->currentColumn[d] = column;
  w->currentRow[d] = a.copy[2];
  w->awaitingFirstCell[d] = 0;
  w->cellDefinitionPending[d] = 1;
  w->lastReferenceInCell[d] = 0;
  a.copy[1] = 18;
  if (w->alignCellBorders != 0 && column < kBorderColumns) AlignBorders(a, column);
  return 0;
}

// 0 goes on, 1 dropped, or a refusal status.
Status TableEndStep(Append& a, bool* dropped) {
  RecordWriter* w = a.w;
  const int d = w->tableDepth;
  std::memcpy(w->currentPab, w->savedPab[d], LengthWord(w->savedPab[d]));
  std::memcpy(w->currentPabReference, w->savedPabReference[d], 4);
  if (w->awaitingFirstCell[d] != 0 && RepairMode == 0)
    return Refuse(w, "VORTA: Table must contain at least one cell. Operation failed!");
  if (w->inTable[d] != 0) {
    // The end of a table nested past the last depth leaves the table that
    // holds it open.
    if (w->tableOverflow == 0) {
      w->awaitingFirstCell[d] = 0;
      w->inTable[d] = 0;
      w->cellDefinitionPending[d] = 0;
      w->lastReferenceInCell[d] = 0;
    }
    w->afterTableEnd = 1;
  } else if (RepairMode == 0) {
    Drop(a, "Table end outside any table");
    *dropped = true;
  }
  return 0;
}

// The step of a signature with kStructureStep; sets *dropped when the
// record is dropped.
Status SignatureStep(Append& a, bool* dropped) {
  RecordWriter* w = a.w;
  const std::uint16_t sig = a.sig;
  const int d = w->tableDepth;
  if (FlagStep(w, sig, a.copy, a.length)) return 0;
  if (sig == SigPabDefinition) {
    DefinitionStep(a);
  } else if (sig == SigPabReference) {
    return ReferenceStep(a);
  } else if (IsTableBeginSignature(sig)) {
    return TableBeginStep(a);
  } else if (sig == SigHotspotBeginOld || sig == SigHotspotBegin) {
    return HotspotBeginStep(w, sig, a.copy, a.length);
  } else if (IsTableCellSignature(sig)) {
    if (CellStep(a) != 0) *dropped = true;
  } else if (IsTableEndSignature(sig)) {
    return TableEndStep(a, dropped);
  } else if (sig == SigLayoutRegion && w->inTable[d] != 0 && RepairMode == 0) {
    Drop(a, "Layout region inside a table");
    *dropped = true;
  }
  return 0;
}

Status StructureSteps(Append& a, std::uint16_t kind, bool* dropped) {
  RecordWriter* w = a.w;
  const int d = w->tableDepth;
  if ((kind & kStructureStep) != 0) {
    const Status status = SignatureStep(a, dropped);
    if (status != 0 || *dropped) return status;
  }
  // A table that waits for its first cell takes nothing but its cells.
  if (RepairMode == 0 && w->inTable[d] != 0 && w->awaitingFirstCell[d] != 0 && !IsTableBeginSignature(a.sig) &&
      !IsTableCellSignature(a.sig))
    return Refuse(w, "VORTA: Invalid table format.  Operation failed!");
  return 0;
}

bool DroppedByItem(const Append& a) {
  const std::uint16_t sig = a.sig;
  if (sig == SigTextRun && a.length == 8 && a.w->lastTextRunState == 1) return true;
  if (sig == SigSpan && a.state->dropSpans != 0) return true;
  if (a.state->imageDataItem == 1) {
    if (sig == SigPabReference || sig == SigPabDefinition || sig == SigTextRun || sig == SigFontOverride) return true;
    if ((sig == SigBegin || sig == SigEnd) && a.length >= 6 && GetU16(a.copy, 4) == SigTextRun) return true;
  }
  return false;
}

// What a record of a kind with kTextState (a text run, BEGIN or END)
// leaves of the text state: `bytes` its record.
inline void TextState(RecordWriter* w, ItemStateBlock* state, std::uint16_t sig, const std::uint8_t* bytes,
                      std::uint32_t length) {
  if (sig == SigTextRun) {
    if (length > 8) {
      w->lastTextRunState = 2;
    } else {
      if (w->textGroupOpen != 0) state->emptyRunAppended = 1;
      w->lastTextRunState = 1;
    }
  } else if (length >= 6 && GetU16(bytes, 4) == SigTextRun) {
    // A text group's own BEGIN or END.
    if (sig == SigEnd) {
      w->lastTextRunState = 3;
      w->textGroupOpen = 0;
    } else {
      w->textGroupOpen = 1;
    }
  } else {
    w->lastTextRunState = 0;
  }
}

[[gnu::noinline, gnu::cold]] Status RefuseRecord(RecordWriter* writer, const KeldoSession* session,
                                                std::uint16_t signature, std::uint32_t length) {
  LogMessage(0, "%s: Record of type %u and length %lu refused", session->productName, signature,
             static_cast<unsigned long>(length));
  writer->errorCode = script_error::kStructuralIntegrity;
  return lib::kRefused;
}

// The session the writer's records go through: its own, else its item's.
inline KeldoSession* SessionOfWriter(const RecordWriter* writer) {
  if (writer->session != nullptr) return writer->session;
  return writer->item != nullptr ? writer->item->session : nullptr;
}

// The writer-level checks of AppendRecord once its import context is ruled
// out: the session its records go through, or null (lib::kInvalid).
inline KeldoSession* WriterSession(const RecordWriter* writer) {
  ItemBase* item = writer->item;
  if (item == nullptr || item->state == nullptr) return nullptr;
  KeldoSession* session = SessionOfWriter(writer);
  if (session == nullptr || session->state == nullptr) return nullptr;
  return session;
}

inline bool SegmentReady(const RecordWriter* writer) {
  return writer->segmentStart != nullptr && writer->item->state->outputRecords != nullptr;
}
// An output segment begun, once a record has passed ReaderTakes.
inline Status SegmentBegun(RecordWriter* writer) { return SegmentReady(writer) ? 0 : BeginOutputSegment(writer); }

// A record's own work once the writer is ready and ReaderTakes has passed: one
// copy, which AppendRecord and AppendRecords both call.
[[gnu::noinline]] Status AppendTaken(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                     RecordWriter* writer, KeldoSession* session, RecordSessionState* records) {
  // What ReaderTakes made sure of.
  if (record == nullptr || length < 2) __builtin_unreachable();
  // Read only, unless a step changes the record.
  ItemBase* item = writer->item;
  Append a{writer,  item,   item->state, session, records, item->state->outputRecords, const_cast<std::uint8_t*>(record),
           signature, length};
  const std::uint16_t kind = KindOf(signature);
  // Most records a builder writes are of no kind at all.
  if ((kind & ~(kPlainWhole | kPlainWithText)) != 0) {
    if ((kind & kChangesBytes) != 0) {
      a.copy = session->state->recordBuffer;
      std::memcpy(a.copy, record, length);
    }
    if ((kind & kTableBegin) != 0) {
      if (writer->tableDepth < kMaxDepth) ++writer->tableDepth;
      else ++writer->tableOverflow;
    }
    if ((kind & kItemDrops) != 0 && DroppedByItem(a)) return Drop(a, nullptr);

    if ((kind & kReference) != 0) {
      if (writer->markChainOnReference != 0)
        for (RecordNode* n = LastNode(a.output); n != nullptr; n = n->previous) n->flags |= NodeMarkedAtReference;
      // A reference right after one, or the first of an import whose first
      // block joins the paragraph the output ends in, is that paragraph's,
      // while that paragraph holds nothing: one that holds something keeps
      // its own definition, and the block's opens a paragraph after it.
      RecordNode* last = LastNode(a.output);
      if (writer->firstRecordFlag != 0) {
        writer->firstRecordFlag = 0;
        last = OpenParagraphReference(a.output);
        if (last == nullptr && ParagraphHoldsContent(a.output)) {
          if (Status s = StartParagraphBeforeDefinitions(a); s != 0) return s;
          writer->afterTableEnd = 0;
        }
      }
      if (last != nullptr && last->signature == SigPabReference) {
        RenameReference(a, last);
        return 0;
      }
    }
  }

  const std::uint32_t fill = static_cast<std::uint32_t>(writer->writePosition - writer->segmentStart);
  if (length + fill > writer->segmentSize - kSegmentReserve) {
    CloseOutputSegment(writer);
    if (Status s = BeginOutputSegment(writer); s != 0) return s;
  }

  if (writer->skipStructureTracking == 0) {
    bool dropped = false;
    const Status status = StructureSteps(a, kind, &dropped);
    if (status != 0 || dropped) return status;
  }
  if ((kind & kTextState) != 0) TextState(writer, a.state, signature, a.copy, length);
  else writer->lastTextRunState = 0;
  if ((kind & kTableEnd) != 0 && writer->tableDepth > 0) {
    if (writer->tableOverflow > 0) {
      --writer->tableOverflow;
    } else {
      writer->columnDefinitions.ClearDepth(writer->tableDepth);
      --writer->tableDepth;
    }
  }
  if (Status s = AppendNode(a, a.copy, signature, length, record); s != 0) return s;
  LastWrittenSignature = signature;
  return 0;
}

// AppendRecord once the session's record state or the output segment is
// not there yet.
[[gnu::noinline]] Status AppendAfterSetup(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                          RecordWriter* writer, KeldoSession* session) {
  RecordSessionState* records = RecordSessionOf(session);
  if (records == nullptr) return lib::kNoMemory;
  if (Status s = SegmentBegun(writer); s != 0) return s;
  return AppendTaken(record, signature, length, writer, session, records);
}

// The bytes of a piece in one place: a text run in two parts is joined in
// the session's work buffer. Null for a piece in two parts that is not a
// text run the reader could take, or without a session to join it in.
const std::uint8_t* WholePiece(const RecordPiece& piece, KeldoSession* session) {
  if (piece.text == nullptr) return piece.record;
  if (piece.record == nullptr || piece.signature != SigTextRun || piece.length < kTextRunHeader ||
      piece.length > kMaxMemoryRecord || session == nullptr || session->state == nullptr)
    return nullptr;
  std::uint8_t* joined = session->state->recordBuffer;
  std::memcpy(joined, piece.record, kTextRunHeader);
  std::memcpy(joined + kTextRunHeader, piece.text, piece.length - kTextRunHeader);
  return joined;
}

// A structure step that cannot drop or refuse its record, whatever the
// state of the writer it finds.
inline bool PlainStep(std::uint16_t sig, const std::uint8_t* record, std::uint32_t length) {
  if (sig == SigHotspotBeginOld || sig == SigHotspotBegin) {
    const std::uint16_t kind = length >= 6 ? GetU16(record, 4) : 0;
    return kind != 4 && kind != 10;
  }
  return sig != SigLayoutRegion;
}

inline bool PlainRecord(const RecordPiece& p, std::uint16_t kind, const ItemStateBlock* state) {
  if ((kind & kNotPlain) != 0) return false;
  if ((kind & kStructureStep) != 0 && !PlainStep(p.signature, p.record, p.length)) return false;
  if ((kind & kItemDrops) != 0) {
    if (p.signature == SigTextRun && p.length <= kTextRunHeader) return false;
    if (p.signature == SigSpan && state->dropSpans != 0) return false;
  }
  return p.text == nullptr || (p.signature == SigTextRun && p.length >= kTextRunHeader);
}

// Records that AppendRecords takes in its own pass, from the first: while
// each is plain, its steps are those AppendTaken would take, and its node
// is made in place. A plain record passes ReaderTakes, is not the move
// candidate, needs no segment change and is of a kind whose steps cannot
// change its bytes, drop or refuse it, nor look at the chain; the writer
// state that would refuse or drop any record (a table waiting for its
// first cell, an image data item) is not one that a plain step changes.
// Appends the plain records at the front of `pieces`; returns how many.
std::size_t AppendPlain(std::span<const RecordPiece> pieces, RecordWriter* w, const RecordSessionState* records) {
  ItemStateBlock* state = w->item->state;
  if (state->imageDataItem == 1) return 0;
  const int d = w->tableDepth;
  if (w->awaitingFirstCell[d] != 0 && w->inTable[d] != 0 && w->skipStructureTracking == 0 && RepairMode == 0)
    return 0;
  const std::uint8_t* candidate = w->moveCandidate != nullptr ? w->moveCandidate->data : nullptr;
  // No plain record writes to the segment: the fill stays, and so does the
  // room a record has before the segment changes (length + fill > room).
  const std::uint32_t fill = static_cast<std::uint32_t>(w->writePosition - w->segmentStart);
  const std::uint32_t room = w->segmentSize - kSegmentReserve;
  const std::uint32_t left = fill < room ? room - fill : 0;
  const std::uint16_t stepKinds = w->skipStructureTracking == 0 ? kStructureStep : 0;
  ParsedItem* output = state->outputRecords;
  RecordNode* last = LastNode(output);
  RecordNode* const after = last != nullptr ? last->next : nullptr;
  // Where the next node is linked from.
  RecordNode** link = last != nullptr ? &last->next : &output->firstRecord;
  std::uint32_t number = last != nullptr ? last->recordNumber : 0;
  const auto marked = static_cast<std::uint16_t>(NodeOwnsData | (records->markNewRecords != 0 ? NodeMarkedNew : 0));
  const RecordPiece* const end = pieces.data() + pieces.size();
  const RecordPiece* p = pieces.data();
  ArenaRun arena(output);
  for (; p != end; ++p) {
    // The piece is read where it is used: no store here writes to the
    // caller's pieces, and a load costs no more than a spilled copy.
    if (!ReaderTakes(p->record, p->signature, p->length) || p->record == candidate || p->length > left) break;
    const std::uint16_t kind = KindOf(p->signature);
    const bool plain = (kind & kPlainWhole) != 0        ? p->text == nullptr
                       : (kind & kPlainWithText) != 0 ? p->length > kTextRunHeader
                                                      : PlainRecord(*p, kind, state);
    if (!plain) break;
    // As NewNode: one byte more for an odd length.
    const std::uint32_t size = p->length + (p->length & 1u);
    void* memory = arena.Allocate(sizeof(RecordNode) + size);
    if (memory == nullptr) break;
    const std::uint16_t flags = p->unmarked ? std::uint16_t{NodeOwnsData} : marked;
    RecordNode* node = PlaceChainNode(memory, p->signature, p->length, flags, NodePlace{last, nullptr, ++number});
    // No step but these, and no hotspot that refuses.
    if ((kind & stepKinds) != 0 && !FlagStep(w, p->signature, p->record, p->length))
      HotspotBeginStep(w, p->signature, p->record, p->length);
    if ((kind & kTextState) != 0) TextState(w, state, p->signature, p->record, p->length);
    else w->lastTextRunState = 0;
    std::uint8_t* data = static_cast<std::uint8_t*>(memory) + sizeof(RecordNode);
    // The last byte first: the pad of an odd length, else the record's own
    // last byte, which the copy writes again.
    data[size - 1] = 0;
    if (p->text == nullptr) {
      CopyShort(data, p->record, p->length);
    } else {
      std::memcpy(data, p->record, kTextRunHeader);
      CopyShort(data + kTextRunHeader, p->text, p->length - kTextRunHeader);
    }
    *link = node;
    link = &node->next;
    last = node;
  }
  const auto done = static_cast<std::size_t>(p - pieces.data());
  if (done == 0) return 0;
  last->next = after;
  if (after != nullptr) after->previous = last;
  output->lastRecord = last;
  LastWrittenSignature = p[-1].signature;
  return done;
}

}  // namespace

Status AppendRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                    RecordWriter* writer) {
  if (RecordWrites.failAt != 0 && ++RecordWrites.count == RecordWrites.failAt) return lib::kNoMemory;
  if (writer == nullptr) return lib::kInvalid;
  if (writer->importContext != nullptr) return HandRecordToImport(record, signature, length, writer->importContext);
  KeldoSession* session = WriterSession(writer);
  if (session == nullptr) return lib::kInvalid;
  if (!ReaderTakes(record, signature, length)) return RefuseRecord(writer, session, signature, length);
  // Only jumps on the common path: nothing to save and restore.
  if (session == LastRecordSession::session && SegmentReady(writer))
    return AppendTaken(record, signature, length, writer, session, LastRecordSession::state);
  return AppendAfterSetup(record, signature, length, writer, session);
}

Status AppendRecords(std::span<const RecordPiece> pieces, RecordWriter* writer) {
  if (pieces.empty()) return 0;
  if (writer == nullptr) return lib::kInvalid;
  if (writer->importContext != nullptr) {
    KeldoSession* session = SessionOfWriter(writer);
    for (const RecordPiece& piece : pieces) {
      const std::uint8_t* record = WholePiece(piece, session);
      if (record == nullptr) return lib::kRefused;
      if (Status s = HandRecordToImport(record, piece.signature, piece.length, writer->importContext); s != 0)
        return s;
    }
    return 0;
  }
  KeldoSession* session = WriterSession(writer);
  if (session == nullptr) return lib::kInvalid;
  // Each run of plain records in the writer's own pass, each record between
  // them by itself. Made ready by the first record ReaderTakes passes;
  // nothing after that undoes it: a segment change that fails ends the
  // sequence.
  RecordSessionState* records = nullptr;
  std::size_t done = 0;
  while (done < pieces.size()) {
    if (session == LastRecordSession::session && SegmentReady(writer)) {
      done += AppendPlain(pieces.subspan(done), writer, LastRecordSession::state);
      if (done == pieces.size()) return 0;
    }
    const RecordPiece& piece = pieces[done++];
    const std::uint8_t* record = WholePiece(piece, session);
    if (record == nullptr || !ReaderTakes(record, piece.signature, piece.length))
      return RefuseRecord(writer, session, piece.signature, piece.length);
    if (records == nullptr) {
      records = RecordSessionOf(session);
      if (records == nullptr) return lib::kNoMemory;
      if (Status s = SegmentBegun(writer); s != 0) return s;
    }
    // Every node AppendTaken makes or moves reads the mark from the session.
    const std::uint32_t mark = records->markNewRecords;
    if (piece.unmarked) records->markNewRecords = 0;
    const Status status = AppendTaken(record, piece.signature, piece.length, writer, session, records);
    records->markNewRecords = mark;
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace vorta
