// The fields of a data export's records: the repetition loop of one
// document, the field loop over the four item lists, one value's
// conversion, escaping per format, CSV cells, the closing of a value, the
// record end and the hand-over of the output. The state lives in
// ExportRun::fields and ExportRun::repetition.
//   fields/export_repetitions.cpp  the repetition loop, repeated list entries, the tail
//   fields/export_field_loop.cpp   the field loop: lists, groups, missing values, heads
//   fields/export_values.cpp       one value's conversion by its type
//   fields/export_booleans.cpp     boolean words and numbers from text
//   fields/export_value_writer.cpp the common writer: descriptions, closings, CSV cells
//   fields/export_escape_loop.cpp  the character loop of JSON, markup and CSV
//   export_repeat.cpp              the chunk, attachment and related-document repetitions
//   fields/export_richtext.cpp     a rich-text or MIME field's value
//   records/export_view_cells.cpp  the cells of a view table row
//   export_answer_units.cpp        the answer units of a JSON record
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "collection/dataexport/items/export_items.h"
#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"
#include "platform/time/timedate.h"

namespace vorta {

struct ExportRun;
class KeldoRTChunk;
class KeldoRTItem;

constexpr std::uint32_t kExportValueCapacity = 65341;   // a value's text
constexpr std::uint32_t kExportFormulaCapacity = 65242; // a formula's result
constexpr std::uint32_t kExportSeriesItemMax = 2048;    // one item of a numbered series
constexpr std::uint32_t kExportItemNameMax = 131;
constexpr std::uint32_t kExportRepeatTokenMax = 4095;   // one repeated list entry
constexpr std::uint32_t kExportEventPiece = 8192;       // ActOnText pieces without a threshold
constexpr std::uint32_t kExportCsvCellLimit = 32667;    // the renderer's CSV cell

// Which of the four item lists a field comes from; the loop takes them
// in this order.
enum class ExportFieldList : std::uint8_t { kMain, kResponse, kParent, kLink };

// A definition's names in the output: the same for every record of a run.
struct ExportElementNames {
  const char* source = nullptr;  // the identifier or name they were made from
  std::string element;           // HTML text of the output set
  std::string jsonMember;        // the line break, the quoted name and the colon
};

// The field under way. Reset at the start of each field by the field loop;
// the rich-text seam reads and fills it.
struct ExportFieldState {
  std::uint32_t position = 0;  // over all four lists
  std::uint32_t index = 0;     // within its list; also the repeated list
  ExportFieldList list = ExportFieldList::kMain;
  ExportItemDef* definition = nullptr;
  NoteHandle note = 0;         // the note the field is read from
  bool lastOfList = false;
  const char* openGroupName = nullptr;  // the group open across fields
  std::string scratchItemName;          // "$$" store item, empty: none
  std::uint16_t valueType = 0;          // platform item type; 0: no item
  std::uint16_t itemFlags = item_flag::kSummary;
  bool itemFlagsRead = false;           // Zuzudu: itemFlags came from the item
  std::uint16_t listEntries = 0;        // entries of a number, time or text list
  std::uint16_t rangeEntries = 0;
  std::string value;                    // the value text (a text value whole; rich text at most kExportValueCapacity, a CSV file cell: any)
  bool valueNeedsQuotes = false;
  bool fromItem = false;     // the value was read from an item, not a formula, literal or pseudo-field
  bool headWritten = false;  // the JSON member name or XML opening is out
  bool cdataOpen = false;    // the XML opening began a CDATA section
  bool typeDescriptionOpen = false;
  bool listBracketOpen = false;
  bool chunkField = false;   // the rich-text field of the repetition's chunk
  bool valueFinal = false;   // XML: the value is markup already (list entries with their tags)
  bool written = false;      // something of the field was written: the separator is due after it
  std::int8_t raiseOnFieldLimit = -1;  // RaiseErrorOnFieldSizeLimit=, read once per run
  bool cellWritten = false;  // the cell stage wrote the value: only its closings follow
  std::string work;          // formula results, sized once per run
  std::unordered_map<const ExportItemDef*, ExportElementNames> names;  // made at a definition's first field
};

// One repeated field's entries (RepeatItems=): an entry without text is
// an empty value in its row.
struct ExportValueList {
  std::vector<std::optional<std::string>> entries;
  std::size_t cursor = 0;
  std::uint32_t count = 0;  // up to its last entry with text
  const std::optional<std::string>* current() const {
    return cursor < entries.size() ? &entries[cursor] : nullptr;
  }
};

// The repetitions of one document. The chunk, attachment and related-
// document repetitions keep their sources in a state of their own; the
// number and count of the current repetition are here for every kind.
struct ExportRepetitionState {
  std::uint32_t number = 1;  // 1-based
  std::uint32_t count = 1;
  std::uint16_t itemPass = 1;  // 0: the collecting pass of repeated entries
  ExportValueList lists[20];
  std::uint32_t largestCount = 0;
  bool savedHeadMembers = false;  // the saved JSON head holds members
  // Set by the chunk repetitions: the repetition's chunk and the name of
  // its rich-text field (chunk formulas and the chunk field read them).
  KeldoRTChunk* chunk = nullptr;
  std::string chunkFieldName;
  TimeDate lastTiming;
  bool timingStarted = false;
};

// ---- Built here; the other record writers call these. ----

// The document's records: the repetition set-up, per repetition the
// field loop and the tail, then the per-document tail. Called by the
// document loop after the record head.
Status WriteDocumentRepetitions(ExportRun& run);

// The field loop of one record over the four lists. False when the
// repeated values ran out (the record was taken back) or the collecting
// pass ended.
bool WriteRecordFields(ExportRun& run);

// CSV: the UNID, PARENTUNID and LINKPATH columns that every record has
// before its fields when the options ask for them (the repetition heads of
// every kind call it).
void WriteCsvClosingColumns(ExportRun& run);

// The separator before a field when one is due (CSV and JSON).
void WriteSeparatorIfDue(ExportRun& run);
// The element or member names of a field: its identifier, else its name,
// as HTML text of the output set; made once per run.
const ExportElementNames& ExportNamesOf(ExportRun& run, const ExportItemDef& def);
const std::string& ExportElementName(ExportRun& run, const ExportItemDef& def);

// The common value writer for the value in run.fields: "$$" store items,
// the Zuzudu type description, numbers, lists, empty values, CDATA and
// the closing of the value in every format.
void WriteFieldValue(ExportRun& run);

// How a text reaches the CSV cell stage (the chunk values and inline rich
// text): full entry (markers, trims, booleans, quote scan), short entry
// (quoting already decided) or copy entry (into the value text only).
enum class ValueStageEntry : std::uint8_t { kFull, kShort, kCopy };
// Writes `text` as the field's cell by `entry`, leaving what the common
// writer still has to write in run.fields.value. `ownText`: the text is
// not run.fields.value (a rendering of its own).
void WriteValueStage(ExportRun& run, std::string_view text, ValueStageEntry entry, bool ownText);

// The character loop: `text` escaped for the run's format with its
// quotes, at the write position, handing output to ActOnText as it goes.
void WriteEscapedValue(ExportRun& run, std::string_view text);
// A text as it is, at the write position, handing output to ActOnText
// as it goes.
void WriteRawValue(ExportRun& run, std::string_view text);
// An XML element's text: entities (and no control characters; a CR as
// "&#13;", which a reader gives back), or a CDATA section's text with its
// end marker split and a CR between two sections as the same reference.
std::string XmlValueText(std::string_view text, bool cdata);
void WriteXmlValueText(ExportRun& run, std::string_view text, bool cdata);

// The boolean word of a value text; `short` uses the cell stage's shorter
// marker lists.
bool ExportBooleanWord(std::string_view value, bool cellStage);
// The number at the start of a text ("12abc" 12, ".5" 0.5, none 0).
double ExportNumberFromText(std::string_view text);

// After each field: the CSV cell limit, the flush, the separator flag and
// the group that ends with its list.
void EndField(ExportRun& run);

// ActOnText: hands the pending text over in pieces cut after the last
// blank or colon when it is due.
void HandOverToEvent(ExportRun& run);

// ---- The repetition kinds (export_repeat.cpp) and rich-text fields
// (fields/export_richtext.cpp). ----

// Before the document's records are counted: the first related document
// into run.secondNoteHandle (ExportDocumentRecords calls it).
void FindFirstResponse(ExportRun& run);
// Chunk, attachment and related-document repetitions, once per document
// before the first: counts them. Called only when the plan repeats by one.
Status SetUpRepetitions(ExportRun& run);
// The loop head of those kinds: sets run.repetition.number (1-based) and
// writes the record's head and the repetition's columns; false when the
// document's repetitions are done.
bool StartNextRepetition(ExportRun& run);
// After a repetition's record end and timing line: the next "$FILE" item
// or related document (run.lastStatus non-zero ends the loop).
void StepRepetitionSource(ExportRun& run);
// After the last repetition of a document: releases the repetition's
// chunk and item objects and the related notes.
void EndDocumentRepetitions(ExportRun& run);
// At the end of every field: releases the field's own item object.
void ReleaseFieldItem(ExportRun& run);

enum class RichTextOutcome : std::uint8_t {
  kValue,    // run.fields.value holds what the common writer still writes
  kSkipped,  // nothing more is written for the field (its "$$" item is)
};
// A rich-text or MIME field after its head (run.fields.valueType 1 or 25,
// run.fields.note its note). Either leaves the value text in
// run.fields.value, or writes the cell itself (WriteValueStage, which sets
// run.fields.cellWritten) and leaves the closings to the common writer.
RichTextOutcome ConvertRichTextField(ExportRun& run);

// ---- The view table (records/export_view_cells.cpp) and the answer units
// (export_answer_units.cpp). ----

// Opens the field's cell of the view table row (before its value).
Status OpenViewCell(ExportRun& run);
// Closes an open link and the open cell, and moves to the next column;
// called after every field of a view-table row and at the document's end.
void CloseViewCell(ExportRun& run);
// The answer units of a record in that flavour: after its fields, in place
// of the JSON record end.
bool AnswerUnitsApply(const ExportRun& run);
Status WriteAnswerUnits(ExportRun& run);

}  // namespace vorta
