// richtext/records/chain/writer/:
// The record writer: every record an operation keeps or creates, on its way
// into the item's output chain, with paragraph definitions renumbered,
// tables followed with the column definitions of each depth, output
// segments, the helpers that write common records, and marks that let an
// element take back what it appended.
//
// The record writer: every record an operation keeps or creates goes
// through AppendRecord into the item's output ParsedItem, which replaces the
// item's records when the operation succeeds.
//
// On the way the writer renumbers paragraph-definition ids and references,
// puts pending paragraph definitions in front of the first reference that
// needs them, drops a reference that repeats the one before, follows table
// nesting, rows, columns and cell bounds (fitting paragraph margins into the
// cell, aligning cell borders), refuses malformed tables and nested file
// hotspots (lib::kRefused, errorCode 20022), follows text groups, hotspots and
// pass-through HTML, and drops what the item cannot hold.
//
// The writer lives in the engine's operation state: it starts zero-filled
// with the engine's settings made, then BeginOutputSegment, AppendRecord for
// every record, CloseOutputSegment and ReleaseWriterHandles(0).
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "foundation/base/le_bytes.h"
#include "foundation/base/short_copy.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/column_definitions.h"

namespace vorta {

struct KeldoSession;
struct ItemBase;

constexpr std::uint32_t kOutputSegmentSize = 64382;
constexpr std::uint32_t kSegmentReserve = 16384;   // a segment changes above 47,998 bytes
constexpr std::uint32_t kMaxAppendRecord = 65406;  // the session's record buffer
constexpr int kBorderColumns = 30;
constexpr int kHeldHandles = 125;

// While set, no table or hotspot check drops or refuses a record. Set it
// only through RepairModeScope, which gives it back at the end of the
// operation that needed it.
extern std::uint32_t RepairMode;
// The signature of the record appended last by any writer.
extern std::uint16_t LastWrittenSignature;

class RepairModeScope {
 public:
  explicit RepairModeScope(bool repair) : saved_(RepairMode) { RepairMode = repair ? 1 : 0; }
  ~RepairModeScope() { RepairMode = saved_; }
  RepairModeScope(const RepairModeScope&) = delete;
  RepairModeScope& operator=(const RepairModeScope&) = delete;

 private:
  std::uint32_t saved_;
};

// The writer's own fields. All of them start zero and copy as they are:
// RecordWriter clears them as one block and copies them as one, beside the
// column definitions, which own their memory.
struct RecordWriterFields {
  KeldoSession* session;
  std::uint8_t* segmentStart;
  std::uint8_t* writePosition;
  std::uint32_t segmentSize;
  MemHandle lockedHandle;  // kept locked by the engine; unlocked and freed at the end
  ItemBase* item;
  std::int32_t tableDepth;
  std::uint16_t highestPabId;
  std::uint16_t nextDefinitionId;  // engine: the id of the next definition or reference
  std::uint16_t pabIdAtTableBegin[kWriterDepths];
  std::uint16_t currentColumn[kWriterDepths];
  std::uint16_t currentRow[kWriterDepths];
  std::uint16_t nextReferenceId;   // engine: the id of the next reference
  std::uint16_t sectionPabId;
  std::uint16_t tableLeft[kWriterDepths];
  std::uint16_t cellLeft[kWriterDepths];
  std::uint16_t cellRight[kWriterDepths];
  std::uint32_t cellKeepsMargins[kWriterDepths];
  std::uint32_t cellSpans[kWriterDepths];
  std::uint16_t bottomBorder[kBorderColumns];
  std::uint32_t alignCellBorders;      // engine setting
  std::uint32_t inTable[kWriterDepths];
  std::uint32_t sectionHotspotOpen;
  std::uint32_t passThroughHtmlOpen;
  std::uint32_t awaitingFirstCell[kWriterDepths];
  std::uint32_t cellDefinitionPending[kWriterDepths];
  std::uint32_t fitToCell[kWriterDepths];  // engine setting
  std::uint16_t lastReferenceInCell[kWriterDepths];
  std::uint32_t hotspotKind11Open;
  std::uint32_t fileHotspotOpen;
  std::uint32_t fileHotspotOpenAlt;
  std::uint32_t popupHotspotOpen;
  std::uint32_t textGroupOpen;
  std::uint32_t skipStructureTracking;  // engine setting
  std::uint32_t afterTableEnd;
  std::uint8_t lastTextRunState;  // 1 empty run, 2 run with text, 3 end of a text group
  std::uint8_t rowCounter[kWriterDepths];
  MemHandle heldHandles[kHeldHandles];
  std::uint16_t heldHandleCount;
  std::uint16_t errorCode;
  std::uint32_t fitOnlyMarkedTables;  // engine setting
  std::uint8_t currentPab[kPabMemorySize];
  std::uint32_t markChainOnReference;  // HTML import setting
  // HTML import: its first block wrote no paragraph start, so the next
  // reference names the definition of the paragraph the output ends in.
  std::uint32_t firstRecordFlag;
  std::uint8_t savedPab[kWriterDepths][kPabMemorySize];
  std::uint8_t currentPabReference[4];
  std::uint8_t savedPabReference[kWriterDepths][4];
  void* importContext;  // set: every record goes to the HTML import
  // Template records captured around a text, replayed by
  // AppendTextInTemplate and AppendTemplateRecords (the engine sets them).
  const RecordNode* templateRecords;
  // Tables begun while the depth was already 9: they share depth 9's state,
  // and their ends must not close the table that holds them.
  std::uint16_t tableOverflow;
  // Records the writer dropped (image data, spans, repeated empty runs,
  // cells and table ends outside tables, layout regions inside tables).
  std::uint32_t droppedRecords;
  // A node of `moveSource` whose record is being appended: when the record
  // comes out of the writer's steps unchanged, the node itself moves to the
  // output instead of a copy (and becomes `movedNode`). The engine sets
  // both; the output must hold `moveSource`'s arena (AdoptArena).
  // Records longer than any stored form takes (kMaxMemoryRecord): a chain
  // that holds one cannot be written back.
  std::uint32_t overlongRecords;
  RecordNode* moveCandidate;
  ParsedItem* moveSource;
  RecordNode* movedNode;
};

struct RecordWriter : RecordWriterFields {
  RecordWriter() : RecordWriterFields() {}
  ColumnDefinitions columnDefinitions;
};

Status BeginOutputSegment(RecordWriter* writer);
Status CloseOutputSegment(RecordWriter* writer);
Status ReleaseWriterHandles(RecordWriter* writer, std::uint16_t first);

// The most that a record's stored form is longer than its memory form, over
// every signature the conversion table knows.
constexpr std::uint32_t kLongestStoredGrowth = 0;

// True when the body reader takes the record back as it is: its header
// names `signature` and `length`, and neither its memory nor its stored form
// is longer than kMaxMemoryRecord.
inline bool ReaderTakes(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  // 2 to kMaxMemoryRecord bytes, in one comparison.
  if (record == nullptr || length - 2 > kMaxMemoryRecord - 2) return false;
  if (length + kLongestStoredGrowth > kMaxMemoryRecord && StoredRecordLength(signature, length) > kMaxMemoryRecord)
    return false;
  // The memory form of a header: a long length lies at 4 (after its
  // alignment), a word length at 2, a byte length in the signature word.
  std::uint32_t header = 0;
  switch (record[1]) {
    case 0x00:
      if (length < 8) return false;
      header = GetU32(record, 4);
      break;
    case 0xFF:
      if (length < 4) return false;
      header = GetU16(record, 2);
      break;
    default:
      header = record[1];
      break;
  }
  const std::uint16_t headerSignature = record[1] == 0xFF ? GetU16(record, 0) : record[0];
  // A record of odd length may come with its padding byte: length is
  // header, or header + 1 for an odd header (a length below the header
  // wraps to a large difference).
  return headerSignature == signature && length - header <= (header & 1u);
}

// Appends one record (memory form, header first); the caller's record is
// never changed. 0 (appended, or dropped by a rule), lib::kInvalid (no item or state
// block), lib::kNoMemory, lib::kRefused (refused, errorCode 20022: among others a record that
// ReaderTakes refuses), or the status of a segment change.
Status AppendRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                    RecordWriter* writer);

// One record of a sequence that a builder writes in one go.
struct RecordPiece {
  const std::uint8_t* record = nullptr;
  std::uint16_t signature = 0;
  std::uint32_t length = 0;
  // Set: a text run in two parts, its 8-byte header at `record` and its
  // length - 8 bytes of text here, so that the text is copied only once,
  // into its node. Anything else with a text, or shorter than its header,
  // is refused as a record its header does not describe.
  const char* text = nullptr;
  // Set: its node does not take the new-record mark the writer's session
  // may be putting on every node, as if it had been appended before the
  // mark was set (a builder's neighbouring text in the sequence).
  bool unmarked = false;
};
// The records in order, each as AppendRecord takes it: the same state
// changes, drops and refusals. Stops at the first that does not give 0 and
// returns its status; the records before it stay appended.
Status AppendRecords(std::span<const RecordPiece> pieces, RecordWriter* writer);

// The longest text one text run holds: its record is as long as the
// reader takes.
constexpr std::uint32_t kMaxTextRunText = kMaxMemoryRecord - 8;

// Bytes of platform text at `text` that go into the next text run: all of
// them when they fit `limit`, else as many as fit without cutting a
// character (nor a surrogate pair).
std::uint32_t CutTextRunPiece(const char* text, std::uint32_t length, std::uint32_t limit);
inline std::uint32_t TextRunPiece(const char* text, std::uint32_t length, std::uint32_t limit = kMaxTextRunText) {
  return length <= limit ? length : CutTextRunPiece(text, length, limit);
}

constexpr std::uint32_t kTextRunHeader = 8;
// The text header a run takes without one of its own: face 1, size 10.
constexpr std::uint8_t kDefaultTextRunHeader[kTextRunHeader] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
// The header of a text run of `textLength` bytes (at most kMaxTextRunText)
// from an 8-byte text header (null: the default), into `header` (8 bytes).
inline void MakeTextRunHeader(const std::uint8_t* textHeader, std::uint32_t textLength, std::uint8_t* header) {
  std::memcpy(header, textHeader != nullptr ? textHeader : kDefaultTextRunHeader, kTextRunHeader);
  PutU16(header, 0, SigTextRun);
  PutU16(header, 2, static_cast<std::uint16_t>(kTextRunHeader + textLength));
}
// The whole text run record in `record` (room for 8 + `textLength` bytes,
// at most kMaxTextRunText of text); its length.
inline std::uint32_t MakeTextRunRecord(std::uint8_t* record, const std::uint8_t* textHeader, const char* text,
                                       std::uint32_t textLength) {
  MakeTextRunHeader(textHeader, textLength, record);
  CopyShort(record + kTextRunHeader, text, textLength);
  return kTextRunHeader + textLength;
}
// The piece that puts a run into a sequence with its header and text apart
// (`header` must outlive the call that takes it).
inline RecordPiece TextRunRecordPiece(const std::uint8_t (&header)[kTextRunHeader], const char* text,
                                      std::uint32_t textLength, bool unmarked = false) {
  return RecordPiece{header, SigTextRun, kTextRunHeader + textLength, text, unmarked};
}

// A run of this much text or less is made whole on the stack.
constexpr std::uint32_t kLocalRunText = 504;
// One such run. Inlined by force: GCC outlines it for its buffer, and the
// call costs as much as making the record.
[[gnu::always_inline]] inline Status AppendShortTextRun(const char* text, std::uint32_t textLength,
                                                        const std::uint8_t* textHeader, RecordWriter* writer) {
  std::uint8_t record[kTextRunHeader + kLocalRunText];
  return AppendRecord(record, SigTextRun, MakeTextRunRecord(record, textHeader, text, textLength), writer);
}
// AppendTextRun for a text longer than kLocalRunText, or a null one.
Status AppendLongTextRun(const char* text, std::uint32_t textLength, const std::uint8_t* textHeader,
                         RecordWriter* writer);

// `text` under an 8-byte text header (null: face 1, size 10): one text run,
// or as many as its length takes, each cut by TextRunPiece. A null text of
// a length other than 0 is lib::kInvalid. Inline: most texts are short.
inline Status AppendTextRun(const char* text, std::uint32_t textLength, const std::uint8_t* textHeader,
                            RecordWriter* writer) {
  if (textLength <= kLocalRunText && (text != nullptr || textLength == 0))
    return AppendShortTextRun(text, textLength, textHeader, writer);
  return AppendLongTextRun(text, textLength, textHeader, writer);
}
// The colour of a coloured text: each of its runs is a text group of its own
// (BEGIN, run, colour record 210, END).
struct TextColor {
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
  std::uint16_t groupVersion = 0;
};
Status AppendColoredText(const char* text, std::uint32_t textLength, const std::uint8_t* textHeader,
                         const TextColor& color, RecordWriter* writer);
// The bytes of a BEGIN or END group record, and of colour record 210 or 211
// (the colour's three low bytes, lowest first), for builders that write
// them in a sequence.
constexpr std::uint32_t kGroupRecordLength = 6;
constexpr std::uint32_t kColorRecordLength = 8;
inline void MakeGroupRecord(std::uint8_t signature, std::uint16_t construct, std::uint16_t version,
                            std::uint8_t (&out)[kGroupRecordLength]) {
  out[0] = signature;
  out[1] = kGroupRecordLength;
  PutU16(out, 2, version);
  PutU16(out, 4, construct);
}
inline void MakeColorRecord(std::uint8_t signature, std::uint32_t color, std::uint16_t flags,
                            std::uint8_t (&out)[kColorRecordLength]) {
  out[0] = signature;
  out[1] = kColorRecordLength;
  PutU16(out, 2, static_cast<std::uint16_t>(flags | 0x0001));
  out[4] = static_cast<std::uint8_t>(color);
  out[5] = static_cast<std::uint8_t>(color >> 8);
  out[6] = static_cast<std::uint8_t>(color >> 16);
  out[7] = 0;
}
Status AppendBeginRecord(std::uint16_t construct, std::uint16_t version, RecordWriter* writer);
Status AppendEndRecord(std::uint16_t construct, std::uint16_t version, RecordWriter* writer);
// Colour record 210 or 211: the colour's three low bytes, lowest first.
Status AppendColorRecord(std::uint8_t signature, std::uint32_t color, std::uint16_t flags, RecordWriter* writer);
Status AppendTwoValueRecord(std::uint8_t signature, std::uint32_t first, std::uint32_t second,
                            RecordWriter* writer);
// Named element record: at most 127 characters of the name.
Status AppendNameRecord(std::uint16_t value, const char* name, std::uint16_t nameLength, RecordWriter* writer);
// The template records with a new text in place of their text run.
Status AppendTextInTemplate(const char* text, std::uint16_t textLength, const std::uint8_t* textHeader,
                            RecordWriter* writer);
// The template records themselves, their text run included.
Status AppendTemplateRecords(RecordWriter* writer);

}  // namespace vorta
