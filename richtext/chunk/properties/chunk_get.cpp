// The chunk's get-property operation: each of the 96 properties is a field
// of the chunk, or one operation whose answer the engine leaves in one of
// the session's buffers, converted into a script value.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/names/element_kinds.h"
#include "platform/text/platform_set.h"
#include "platform/time/timedate.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// How a property read by an operation turns the answer into a value.
enum class Answer : std::uint8_t {
  Text,     // the buffer's text
  Flag,     // the buffer reads "TRUE"
  Integer,  // the buffer as a decimal integer
  // Same parse as Integer, but cast to 32 bits instead of 16, so 70000 fits here.
  Long,
  Single,   // the buffer as a decimal fraction
  Found,    // the found flag the own operation sets
  Absent,   // the same run, true when it found nothing
};

// The choice of buffer also settles its capacity and how it is emptied: BufferText, BufferCapacity
// and EmptyBuffer must agree on each value.
enum class Buffer : std::uint8_t { Conversion, Message, Third };

// Row flags. Every text answer is in the platform set, and is translated
// to the host set before the string is made: a link, pop-up or anchor
// text is the user's as much as the run's text is.
constexpr std::uint8_t kStatusClear = 0x04;  // the status says nothing about the answer
// Such rows skip EmptyBuffer, unless they carry a preset, which is written in any case.
constexpr std::uint8_t kKeepBuffer = 0x08;   // the buffer is read as the operation leaves it
// Lets two properties share one operation: kText runs kTextGet with a3 at 0 and kUnformattedText
// runs it with a3 at 1.
constexpr std::uint8_t kVariant = 0x10;      // the operation's a3 is 1
// With this flag an unconnected item gets the fallback and no operation runs. Without it the
// operation runs anyway, and the fallback depends on the status it leaves.
constexpr std::uint8_t kDefault = 0x20;      // the fallback also stands for an unconnected item

// One row is the whole recipe ReadByOperation needs: which operation to run, how to prepare the
// buffer, where the answer lies and what stands in for it. A property that needs steps before or
// after that belongs in ReadSpecial.
struct ReadRow {
  std::uint16_t id;
  Answer answer;
  std::uint16_t op;  // 0: the property's own id
  Buffer buffer;
  std::uint8_t flags;
  // Stays as the answer if the operation writes nothing: kGraphicUnit then reads "pixels".
  const char* preset;    // the buffer's text before the operation, or null
  // Flag, Found and Absent rows carry null here, since SetFallback gives them false without
  // looking at it.
  const char* fallback;  // the value of an unconnected item or a failed read (number rows: its text)
};

// Link and anchor rows return this to the script as an ordinary string, so a script can tell a
// missing value only by comparing the text.
constexpr const char kNotAvailable[] = "Not available";
constexpr const char kUndefined[] = "Undefined";

// Properties read through one operation, by id.
constexpr ReadRow kReads[] = {
    {chunk_member::kAnchorText, Answer::Text, op::kAnchorTextGet, Buffer::Conversion, kDefault, nullptr, kNotAvailable},
    {chunk_member::kButtonText, Answer::Text, op::kButtonTextGet, Buffer::Conversion, 0, nullptr, ""},
    {chunk_member::kContainsSomething, Answer::Found, 0, Buffer::Message, 0, nullptr, nullptr},
    {chunk_member::kContainsText, Answer::Found, 0, Buffer::Message, 0, nullptr, nullptr},
    {chunk_member::kFont, Answer::Text, op::kFontRead, Buffer::Third, kDefault, nullptr, kUndefined},
    {chunk_member::kFontColor, Answer::Text, op::kFontRead, Buffer::Third, kDefault, nullptr, kUndefined},
    {chunk_member::kFontFace, Answer::Text, op::kFontRead, Buffer::Third, kDefault, nullptr, kUndefined},
    {chunk_member::kHotspotBorder, Answer::Flag, op::kHotspotBorderGet, Buffer::Message, kKeepBuffer, nullptr,
     nullptr},  // HotSpotBorder
    {chunk_member::kLinkNoteUniversalID, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr,
     kNotAvailable},  // LinkNoteUNID
    {chunk_member::kLinkReplicaID, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr, kNotAvailable},
    {chunk_member::kLinkViewUniversalID, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr,
     kNotAvailable},  // LinkViewUNID
    {chunk_member::kOLEFileName, Answer::Text, op::kFileNameGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kParagraphStyle, Answer::Text, op::kParagraphStyleGet, Buffer::Third, kDefault, nullptr, kUndefined},
    {chunk_member::kPointSize, Answer::Integer, op::kFontRead, Buffer::Third, kDefault, nullptr, "0"},
    {chunk_member::kPopupText, Answer::Text, op::kPopupTextGet, Buffer::Conversion, 0, nullptr, ""},  // PopUpText
    {chunk_member::kSectionTitle, Answer::Text, op::kSectionTitleGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kText, Answer::Text, op::kTextGet, Buffer::Conversion, 0, nullptr, ""},
    {chunk_member::kTextAttributes, Answer::Text, op::kFontRead, Buffer::Third, kDefault, nullptr, kUndefined},
    {chunk_member::kFileName, Answer::Text, op::kFileNameGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kLinkAnchorText, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr,
     kNotAvailable},
    {chunk_member::kLinkHintServer, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr,
     kNotAvailable},
    {chunk_member::kLinkPopupText, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr, kNotAvailable},
    {chunk_member::kLinkURL, Answer::Text, op::kLinkPropertyGet, Buffer::Third, kDefault, nullptr, kNotAvailable},
    {chunk_member::kStyleName, Answer::Text, op::kStyleNameGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kGraphicHeight, Answer::Single, op::kGraphicHeightGet, Buffer::Third, kDefault, nullptr, "0"},
    {chunk_member::kGraphicWidth, Answer::Single, op::kGraphicWidthGet, Buffer::Third, kDefault, nullptr, "0"},
    {chunk_member::kTableFitToWindow, Answer::Flag, op::kTableFitGet, Buffer::Message, kKeepBuffer, nullptr, nullptr},
    {chunk_member::kCellIsMerged, Answer::Flag, 0, Buffer::Third, kStatusClear, "FALSE", nullptr},
    {chunk_member::kMaxRightMargin, Answer::Single, op::kMarginsGet, Buffer::Third, kDefault, nullptr, "0"},
    {chunk_member::kMinLeftMargin, Answer::Single, op::kMarginsGet, Buffer::Third, kDefault, nullptr, "0"},
    {chunk_member::kImageInPixels, Answer::Flag, op::kImageInPixelsGet, Buffer::Message, kStatusClear | kKeepBuffer,
     nullptr, nullptr},
    {chunk_member::kRowLabel, Answer::Text, op::kRowLabelGet, Buffer::Message, kStatusClear, nullptr, ""},
    {chunk_member::kTargetFrame, Answer::Text, op::kTargetFrameGet, Buffer::Message, kStatusClear, nullptr, ""},
    {chunk_member::kUnformattedText, Answer::Text, op::kTextGet, Buffer::Conversion, kVariant, nullptr, ""},
    {chunk_member::kPassthruHTML, Answer::Flag, op::kPassthruHtmlGet, Buffer::Message, 0, nullptr, nullptr},
    {chunk_member::kSimpleParagraphStyle, Answer::Text, op::kParagraphStyleGet, Buffer::Third, kDefault | kVariant,
     nullptr, kUndefined},
    {chunk_member::kGraphicFormat, Answer::Text, op::kGraphicFormatGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kGraphicOffset, Answer::Text, op::kGraphicOffsetGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kGraphicUnit, Answer::Text, op::kGraphicUnitGet, Buffer::Third, 0, "pixels", "pixels"},
    {chunk_member::kOriginalFileName, Answer::Text, op::kFileNameGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kGraphicContentID, Answer::Text, op::kGraphicContentIdGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kClientJavaScript, Answer::Text, op::kClientJavaScriptGet, Buffer::Conversion, kDefault, nullptr,
     ""},
    {chunk_member::kWebJavaScript, Answer::Text, op::kWebJavaScriptGet, Buffer::Conversion, kDefault, nullptr, ""},
    {chunk_member::kFileSize, Answer::Long, op::kFileSizeGet, Buffer::Third, kDefault, "0", "0"},
    {chunk_member::kGraphicStorage, Answer::Text, op::kGraphicStorageGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kCompressedFileSize, Answer::Long, op::kCompressedFileSizeGet, Buffer::Third, kDefault, "0", "0"},
    {chunk_member::kComplexText, Answer::Found, 0, Buffer::Message, 0, nullptr, nullptr},
    {chunk_member::kLanguageTag, Answer::Text, op::kLanguageGet, Buffer::Third, kDefault, nullptr, ""},
    {chunk_member::kLanguageStyle, Answer::Text, op::kLanguageGet, Buffer::Third, kDefault, nullptr, ""},
    {chunk_member::kOnlyAttachments, Answer::Absent, 0, Buffer::Message, 0, nullptr, nullptr},
    {chunk_member::kTextLen, Answer::Long, op::kTextLength, Buffer::Third, kKeepBuffer, nullptr, "0"},
    {chunk_member::kRichTextLen, Answer::Long, op::kRichTextLength, Buffer::Third, kKeepBuffer, nullptr, "0"},
    {chunk_member::kFileCompression, Answer::Text, op::kFileCompressionGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kGraphicLen, Answer::Long, op::kGraphicLength, Buffer::Third, kKeepBuffer, nullptr, "0"},
    {chunk_member::kResourceName, Answer::Text, op::kResourceNameGet, Buffer::Message, 0, nullptr, ""},  // Resourcename
    {chunk_member::kSubformName, Answer::Text, op::kResourceNameGet, Buffer::Message, 0, nullptr, ""},
    {chunk_member::kParagraphType, Answer::Text, op::kParagraphStyleGet, Buffer::Third, kDefault, nullptr, ""},
    {chunk_member::kListType, Answer::Text, op::kParagraphStyleGet, Buffer::Third, kDefault, nullptr, ""},
};

// Checked at compile time. The test is strict, so two rows with the same id fail it as well as two
// in the wrong order. The order is that of the numeric ids, not of the names, so a new row goes
// where its number falls.
constexpr bool ReadsSorted() {
  for (std::size_t i = 1; i < std::size(kReads); ++i)
    if (kReads[i - 1].id >= kReads[i].id) return false;
  return true;
}
static_assert(ReadsSorted(), "the read table is searched by id");

// Null means the table has no row for the id, which ReadChunkProperty turns into a zero value.
const ReadRow* FindRead(std::uint32_t id) {
  const auto* end = std::end(kReads);
  const auto* it = std::lower_bound(std::begin(kReads), end, id,
                                    [](const ReadRow& row, std::uint32_t key) { return row.id < key; });
  // lower_bound stops at the first row whose id is not smaller, which may be the next larger id or
  // the end, so both are ruled out before the row is returned.
  return it != end && it->id == id ? it : nullptr;
}

// The pointer leads into the session's own buffer, which later operations share. Turn the text
// into a value before running another one.
char* BufferText(KeldoSession* session, Buffer buffer) {
  switch (buffer) {
    case Buffer::Conversion: return session->ConvertText;
    case Buffer::Message: return ResultText1(session);
    case Buffer::Third: return ResultText3(session);
  }
  return session->ConvertText;
}

// The size counts the closing zero byte, so at most one byte less than this is text.
std::size_t BufferCapacity(Buffer buffer) { return buffer == Buffer::Conversion ? kConvertTextSize : kResultTextSize; }

// Run before an operation, so that text left by an earlier one is not taken for the answer of one
// that writes nothing.
void EmptyBuffer(KeldoSession* session, Buffer buffer, const char* preset) {
  // The conversion buffer gets its own clearing step because its text goes with a length word in
  // the session, which ReadByOperation consults later.
  if (buffer == Buffer::Conversion) ClearConversionBytes(session);
  char* text = BufferText(session, buffer);
  if (preset != nullptr) {
    SetResultText(text, preset);
  } else {
    text[0] = '\0';
  }
}

// The length is either a byte count or kRsxToNul for text that ends at its zero byte. A null text
// is replaced by the empty string before it reaches the string service.
void SetText(KeldoRTChunk* chunk, RsxValue& value, const char* text, std::uint32_t length) {
  RsxContext* context = chunk->context();
  RsxSetString(value, context->services->makeString(context, text != nullptr ? text : "", length, kRsxModeText));
}

void SetSwitch(RsxValue& value, std::uint16_t field) { RsxSetBoolean(value, field != 0); }

// Parsing stops at the first character that does not fit the number, so "12pt" gives 12, and a
// text with no number at the start, the empty one included, gives 0. No error is raised for
// either.
void SetNumber(RsxValue& value, Answer answer, const char* text) {
  switch (answer) {
    case Answer::Integer: RsxSetInteger(value, static_cast<std::int16_t>(std::strtol(text, nullptr, 10))); break;
    case Answer::Long: RsxSetLong(value, static_cast<std::int32_t>(std::strtol(text, nullptr, 10))); break;
    // Single is the one number kind left for this branch; the callers handle Text, Flag, Found and
    // Absent before they get here.
    default: RsxSetSingle(value, static_cast<float>(std::strtod(text, nullptr))); break;
  }
}

// A text field of the chunk: null gives 0 with the type left as it was.
void SetFieldText(KeldoRTChunk* chunk, RsxValue& value, const char* text) {
  if (text == nullptr) {
    value.v.bits = 0;
    return;
  }
  // A field that is set but empty still becomes a string, unlike the null case above.
  SetText(chunk, value, text, kRsxToNul);
}

// Serves two cases in ReadByOperation: an unconnected item, before anything runs, and an operation
// that ended with a status.
void SetFallback(KeldoRTChunk* chunk, RsxValue& value, const ReadRow& row) {
  switch (row.answer) {
    case Answer::Text: SetText(chunk, value, row.fallback, kRsxToNul); break;
    case Answer::Flag:
    case Answer::Found:
    case Answer::Absent: RsxSetBoolean(value, false); break;
    // The fallback text goes through the same parser as a real answer, so the "1" of the graphic
    // ratio row becomes 1.0.
    default: SetNumber(value, row.answer, row.fallback); break;
  }
}

// The bytes of whole characters in the first `length`: an engine that
// fills a buffer to its end may have cut the last one there.
std::size_t WholeCharacters(const char* text, std::size_t length) {
  std::size_t at = 0;
  while (at < length) {
    const std::size_t n = TextLeadLength(static_cast<std::uint8_t>(text[at]));
    // With two-byte characters and a length of 5, the loop steps to 2 and 4, sees that 4 + 2
    // passes 5, and returns 4. The half character is dropped rather than handed to the
    // translation.
    if (at + n > length) break;
    at += n;
  }
  return at;
}

// The order matters: settle an unconnected item, reset whatever will hold the answer, run the
// operation, judge the status, and only then convert. Resetting after the run would wipe the
// answer, and reading before the status check would present a failed read as a value.
void ReadByOperation(KeldoRTChunk* chunk, RsxValue& value, const ReadRow& row) {
  KeldoSession* session = chunk->session();
  if ((row.flags & kDefault) != 0 && !ChunkItemConnected(chunk)) {
    SetFallback(chunk, value, row);
    return;
  }
  // A row with op 0, such as kCellIsMerged, uses its property id as the operation number.
  const std::uint16_t op = row.op != 0 ? row.op : row.id;
  const std::uint32_t a3 = (row.flags & kVariant) != 0 ? 1 : 0;
  // Found and Absent take their answer from the session's counters and never look at the row's
  // buffer or fallback.
  if (row.answer == Answer::Found || row.answer == Answer::Absent) {
    ChunkSessionState* answers = ChunkSessionOf(session);
    if (answers != nullptr) {
      // All three are reset because any one of them above zero counts as found; a leftover from an
      // earlier operation would make the property true.
      answers->foundFlag = 0;
      answers->hotspotTargetCount = 0;
      answers->answerCount = 0;
    }
    RunPropertyOperation(chunk, op, row.id, a3);
    // Comes before the status is tested for Absent. A status still standing after this call makes
    // kOnlyAttachments false even when nothing was found.
    ClearAnswerStatus(chunk);
    // InsideHotspot: the engine counts the targets inside a hotspot; the
    // containment tests count their answers.
    const bool found = answers != nullptr &&
                       (answers->foundFlag != 0 || answers->hotspotTargetCount != 0 || answers->answerCount != 0);
    // Only attachments is not claimed by a read that failed.
    RsxSetBoolean(value, row.answer == Answer::Found ? found : !found && chunk->status == 0);
    return;
  }
  // A preset outweighs kKeepBuffer: if a row had both, the buffer would still be emptied and
  // filled with the preset.
  if ((row.flags & kKeepBuffer) == 0 || row.preset != nullptr) EmptyBuffer(session, row.buffer, row.preset);
  // The text and image data lengths are counted in the session's numeric result.
  ChunkSessionState* counted = op == op::kTextLength || op == op::kRichTextLength || op == op::kGraphicLength
                                   ? ChunkSessionOf(session)
                                   : nullptr;
  // Zeroed so that an operation which counts nothing reports 0 and not the previous length.
  if (counted != nullptr) counted->numericResult = 0;
  RunPropertyOperation(chunk, op, row.id, a3);
  // The count is used only after a clean status. On failure the row's "0" is parsed instead, and
  // without session state the number is read from the row's buffer.
  if (counted != nullptr && chunk->status == 0) {
    RsxSetLong(value, static_cast<std::int32_t>(counted->numericResult));
    return;
  }
  // Has to precede the fallback test: kRowLabel and kTargetFrame should return their buffer's
  // text, not the fallback, when the status says nothing about the answer.
  if ((row.flags & kStatusClear) != 0) ClearAnswerStatus(chunk);
  // Flag rows have no fallback, so they are still read from their buffer when a status stands.
  if (chunk->status != 0 && row.fallback != nullptr) {
    // A read that failed gives the property's default; the status stays.
    SetFallback(chunk, value, row);
    return;
  }
  char* text = BufferText(session, row.buffer);
  switch (row.answer) {
    case Answer::Text: {
      const std::size_t capacity = BufferCapacity(row.buffer);
      // The scan is bounded, so a buffer filled to its end without a zero byte is not overrun.
      std::size_t length = strnlen(text, capacity - 1);
      // The conversion buffer's length word gives the length of its text.
      if (row.buffer == Buffer::Conversion && session->resultLength != 0)
        length = std::min<std::size_t>(session->resultLength, capacity - 1);
      // Trimming to whole characters comes first, because the translation works on characters. The
      // translated text may differ in size, so the string is made with the size of the copy and
      // not with the old length.
      const std::string host = TranslatedCopy(session, text, WholeCharacters(text, length), true);
      SetText(chunk, value, host.data(), static_cast<std::uint32_t>(host.size()));
      break;
    }
    case Answer::Flag: RsxSetBoolean(value, ReadsTrue(text)); break;
    default: SetNumber(value, row.answer, text); break;
  }
}

// ActionFormula and HideFormula: the compiled formula, as text.
void ReadFormula(KeldoRTChunk* chunk, RsxValue& value, std::uint16_t op, std::uint32_t id) {
  KeldoSession* session = chunk->session();
  // Nothing is run for an unconnected item; the formula reads as an empty string.
  if (!ChunkItemConnected(chunk)) {
    SetText(chunk, value, "", 0);
    return;
  }
  ClearConversionBytes(session);
  RunPropertyOperation(chunk, op, id);
  // A failed run may have left bytes behind, and the next call would take them for a compiled
  // formula.
  if (chunk->status != 0) ClearConversionBytes(session);
  // Works in place: before this call the conversion buffer holds the compiled form, after it the
  // text and its length, which the next line translates.
  DecompileConversionFormula(session);
  const std::string host = TranslatedCopy(session, session->ConvertText, session->resultLength, true);
  SetText(chunk, value, host.data(), static_cast<std::uint32_t>(host.size()));
}

// FirstRecord, LastRecord: operation 1 leaves the target's records.
void ReadRecordNumber(KeldoRTChunk* chunk, RsxValue& value, std::uint32_t id, int word) {
  ChunkSessionState* answers = ChunkSessionOf(chunk->session());
  // FirstRecord reads word 0 and LastRecord word 1. Both are zeroed, so a target that is not
  // located reads as 0 instead of the record of an earlier search.
  if (answers != nullptr) answers->foundTarget[0] = answers->foundTarget[1] = 0;
  RunPropertyOperation(chunk, op::kLocate, id);
  RsxSetLong(value, answers != nullptr ? static_cast<std::int32_t>(answers->foundTarget[word]) : 0);
}

// RecordType (own operation) and PABID (operation 26): a 16-bit word.
void ReadAnswerWord(KeldoRTChunk* chunk, RsxValue& value, std::uint16_t op, std::uint32_t id, bool recordType) {
  ChunkSessionState* answers = ChunkSessionOf(chunk->session());
  // Without session state there is no word to read; the operation still runs and the property
  // gives 0.
  std::uint16_t* word = answers == nullptr ? nullptr : recordType ? &answers->recordType : &answers->paragraphId;
  if (word != nullptr) *word = 0;
  RunPropertyOperation(chunk, op, id);
  // The word is unsigned and widens into a Long, so 40000 stays 40000 and does not turn negative.
  RsxSetLong(value, word != nullptr ? *word : 0);
}

// Clauses are chained through next, and the last one describes the target itself. Callers must
// expect null, which is the result for a chunk without side data.
const ElementSpecClause* InnermostClause(const KeldoRTChunk* chunk) {
  return chunk->side != nullptr ? LastClause(chunk->side->compiledDefinition) : nullptr;
}

// Under other relations the last clause does not say what the target is, so kTargetType then reads
// as empty and kTargetNth as 0.
bool NamesTheElement(const ElementSpecClause* clause) {
  return clause != nullptr &&
         (clause->relation == ClauseRelation::Contains || clause->relation == ClauseRelation::StartsWith);
}

// TargetColumn, TargetRow: only a Row and Column pair of Contains clauses names a cell.
void ReadCellPosition(KeldoRTChunk* chunk, RsxValue& value, std::uint32_t id) {
  KeldoSession* session = chunk->session();
  // Written before the definition is examined, because the final line parses this buffer whether
  // or not the operation ran. A definition that names no cell therefore gives 0.
  SetResultText(ResultText3(session), "0");
  const ElementSpecClause* last = InnermostClause(chunk);
  const ElementSpecClause* before = nullptr;
  // Walks the chain to find the clause just ahead of the last. With a single clause the loop ends
  // at once, before stays null, and no cell is recognised.
  for (const ElementSpecClause* c = chunk->side != nullptr ? chunk->side->compiledDefinition : nullptr;
       c != nullptr && c != last; c = c->next)
    before = c;
  const auto isContains = [](const ElementSpecClause* c, ElementKind kind) {
    return c != nullptr && c->relation == ClauseRelation::Contains && c->kind == kind;
  };
  // Row and Column may come in either order, but they must be the last two clauses; a Row clause
  // further out with something between does not count.
  const bool cell = (isContains(before, ElementKind::Row) && isContains(last, ElementKind::Column)) ||
                    (isContains(before, ElementKind::Column) && isContains(last, ElementKind::Row));
  if (cell) RunPropertyOperation(chunk, static_cast<std::uint16_t>(id), id);
  RsxSetInteger(value, static_cast<std::int16_t>(std::strtol(ResultText3(session), nullptr, 10)));
}

// CellColor: a standard colour by its text, any other as rgb().
void ReadCellColor(KeldoRTChunk* chunk, RsxValue& value) {
  ChunkSessionState* answers = ChunkSessionOf(chunk->session());
  if (!ChunkItemConnected(chunk) || answers == nullptr) {
    SetText(chunk, value, "", 0);
    return;
  }
  // Cleared so that the tests after the run see only what this operation reported.
  answers->cellColorIndex = 0;
  answers->cellColorRgb = 0;
  answers->cellColorFlags = 0;
  RunPropertyOperation(chunk, op::kCellColorGet, chunk_member::kCellColor);
  const bool rgbGiven = (answers->cellColorFlags & kColorRgb) != 0;
  // Index 0 without the rgb flag means no colour was given, which reads as an empty string and not
  // as black.
  if (!rgbGiven && answers->cellColorIndex == 0) {
    SetText(chunk, value, "", 0);
    return;
  }
  // An explicit rgb value wins over the index. An index is turned into rgb as well, so both kinds
  // go through the same lookup below, and an rgb value equal to a standard colour gets that
  // colour's text.
  const std::uint32_t rgb = rgbGiven ? answers->cellColorRgb : PaletteRgb(answers->cellColorIndex);
  const std::uint16_t index = PaletteIndexOfRgb(rgb);
  char text[kColorTextSize + 16];
  // Indexes 1 to 15 have a text of their own; 0 and anything from 16 up are written as rgb().
  if (index >= 1 && index < 16) {
    ColorIndexToText(index, std::span<char>(text, kColorTextSize), kColorTextHex);
  } else {
    // The first component is the low byte: 0x336699 gives "rgb(153,102,51)". The longest result,
    // "rgb(255,255,255)", takes 17 bytes with its zero, which the extra 16 in the array leave room
    // for.
    std::snprintf(text, sizeof text, "rgb(%u,%u,%u)", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
  SetText(chunk, value, text, kRsxToNul);
}

// FileCreated, FileModified: the date the engine leaves, as a script Date.
// A target that is not a file leaves no date and reads as empty.
void ReadFileDate(KeldoRTChunk* chunk, RsxValue& value, std::uint32_t id) {
  ChunkSessionState* answers = ChunkSessionOf(chunk->session());
  // Emptied at the start, so the early returns below need no value of their own.
  RsxClear(value);
  if (answers == nullptr) return;
  // Prevents the date of a previously read file from being returned for this target.
  answers->fileDate = TimeZero();
  RunPropertyOperation(chunk, op::kFileDatesGet, id);
  TimeParts parts;
  if (TimeToLocalParts(answers->fileDate, &parts) != 0) return;
  // A negative hour is passed on as 0; the other parts go over unchanged.
  const RsxDateParts date{parts.year, parts.month, parts.day, parts.hour < 0 ? 0 : parts.hour, parts.minute,
                          parts.second};
  RsxContext* context = chunk->context();
  // The date service writes straight into the value, so a failure clears it again in case
  // something was already stored. A context without that service also gives an empty value.
  if (context->services->makeDate == nullptr || context->services->makeDate(context, &date, &value) != 0)
    RsxClear(value);
}

// MD5 properties: the digest the entry leaves in the message buffer.
void ReadDigest(KeldoRTChunk* chunk, RsxValue& value, std::uint32_t id) {
  KeldoSession* session = chunk->session();
  // An entry that fails or writes nothing then yields an empty string instead of an earlier
  // digest.
  std::memset(ResultText1(session), 0, 64);
  switch (id) {
    case chunk_member::kGraphicMD5:
      RunPropertyOperation(chunk, op::kGraphicDigest, id);
      break;
    case chunk_member::kAttachmentMD5:
      RunPropertyOperation(chunk, op::kAttachmentDigest, id);
      break;
    case chunk_member::kTextMD5:
      // Called for what it leaves in the message buffer; the text digests have methods of their
      // own, while the two above go through an operation.
      KeldoRTChunk::ComputeTextMD5(chunk, nullptr);
      break;
    // ReadSpecial sends four ids here, so this branch stands for kRichTextMD5.
    default: KeldoRTChunk::ComputeRichTextMD5(chunk, nullptr); break;
  }
  SetText(chunk, value, ResultText1(session), kRsxToNul);
}

void ReadTargetType(KeldoRTChunk* chunk, RsxValue& value) {
  if (!NamesTheElement(InnermostClause(chunk))) {
    SetText(chunk, value, "", 0);
    return;
  }
  // A kind without a name gives the empty text. The name is a view, so its size is passed along
  // rather than relying on a closing zero byte.
  const std::string_view name = ElementKindName(static_cast<ElementKind>(chunk->targetType), "");
  SetText(chunk, value, name.data(), static_cast<std::uint32_t>(name.size()));
}

// The properties that are fields of the chunk or need more than one row.
bool ReadSpecial(KeldoRTChunk* chunk, std::uint32_t id, RsxValue& value) {
  // True means the value has been dealt with; false sends the caller on to the read table. A
  // property handled here never reaches a table row, so it needs none.
  switch (id) {
    case chunk_member::kActionFormula:
      ReadFormula(chunk, value, 20, id);
      return true;
    case chunk_member::kHideFormula:
      ReadFormula(chunk, value, 24, id);
      return true;
    case chunk_member::kDefinition:
      SetFieldText(chunk, value, chunk->definition);
      return true;
    case chunk_member::kEventRetShort1:
      // Read as a signed 16-bit number: a word of 0xFFFF comes out as -1.
      RsxSetInteger(value, static_cast<std::int16_t>(chunk->eventRetShort1));
      return true;
    case chunk_member::kEventRetShort2:
      RsxSetInteger(value, static_cast<std::int16_t>(chunk->eventRetShort2));
      return true;
    case chunk_member::kEventRetString1:
    case chunk_member::kEventRetString2:
    case chunk_member::kEventRetString3:
    case chunk_member::kEventRetString4:
    case chunk_member::kEventRetString5:
    case chunk_member::kEventRetString6:
      // The subtraction turns the id into an index from 0 to 5, which holds only while the six ids
      // are consecutive numbers in this order.
      SetFieldText(chunk, value, chunk->eventRetStrings[id - chunk_member::kEventRetString1]);
      return true;
    case chunk_member::kExists:
      RsxSetBoolean(value, ChunkExists(chunk));
      return true;
    case chunk_member::kFirstRecord:
      ReadRecordNumber(chunk, value, id, 0);
      return true;
    case chunk_member::kLastRecord:
      ReadRecordNumber(chunk, value, id, 1);
      return true;
    case chunk_member::kNamedType:
      SetFieldText(chunk, value, chunk->side->namedType);
      return true;
    case chunk_member::kRecordType:
      ReadAnswerWord(chunk, value, static_cast<std::uint16_t>(id), id, true);
      return true;
    case chunk_member::kTextWildcards:
      SetSwitch(value, chunk->textWildcards);
      return true;
    case chunk_member::kUnzoomedDefinition:
      SetFieldText(chunk, value, chunk->unzoomedDefinition);
      return true;
    case chunk_member::kRTItem:
      // The cast gives the script the item's base object, paired with the item class descriptor.
      // GetProp has already refused a chunk without an item.
      RsxSetObject(value, static_cast<RSXBase*>(chunk->item), GetClassDescriptor(class_number::kItem));
      return true;
    case chunk_member::kPABID:
      ReadAnswerWord(chunk, value, 26, id, false);
      return true;
    case chunk_member::kTargetType:
      ReadTargetType(chunk, value);
      return true;
    case chunk_member::kTargetColumn:
    case chunk_member::kTargetRow:
      ReadCellPosition(chunk, value, id);
      return true;
    case chunk_member::kCellColor:
      ReadCellColor(chunk, value);
      return true;
    case chunk_member::kCaseSensitive:
      SetSwitch(value, chunk->caseSensitive);
      return true;
    case chunk_member::kSearchWordBoundaries:
      SetSwitch(value, chunk->searchWordBoundaries);
      return true;
    case chunk_member::kInsideHotspot: {
      // Found flag of the boundary step that counts targets inside hotspots.
      static constexpr ReadRow kInsideHotspot{
          chunk_member::kInsideHotspot, Answer::Found, 0, Buffer::Message, 0, nullptr, nullptr};
      ReadByOperation(chunk, value, kInsideHotspot);
      return true;
    }
    case chunk_member::kSetImpliedProperties:
      SetSwitch(value, chunk->setImpliedProperties);
      return true;
    case chunk_member::kGraphicRatio: {
      // Kept out of the table because the result is corrected after the read. The "1" covers an
      // unconnected item and a failed read.
      static constexpr ReadRow kRatio{
          chunk_member::kGraphicRatio, Answer::Single, 52, Buffer::Third, kDefault, nullptr, "1"};
      ReadByOperation(chunk, value, kRatio);
      // A ratio of (almost) nothing is no ratio.
      if (value.type == rsx_type::kSingle && !(value.v.single > 0.001f)) RsxSetSingle(value, 1.0f);
      return true;
    }
    case chunk_member::kAccentSensitive:
      SetSwitch(value, chunk->accentSensitive);
      return true;
    case chunk_member::kTargetNth: {
      const ElementSpecClause* last = InnermostClause(chunk);
      const bool nth = NamesTheElement(last) && last->rangeCount != 0;
      // With several ranges in the clause, the start of the first one is reported; a clause
      // without a range gives 0.
      RsxSetLong(value, nth ? static_cast<std::int32_t>(last->rangeStart[0]) : 0);
      return true;
    }
    case chunk_member::kFileCreated:
    case chunk_member::kFileModified:
      ReadFileDate(chunk, value, id);
      return true;
    case chunk_member::kRegularExpression:
      SetSwitch(value, chunk->regularExpression);
      return true;
    case chunk_member::kGraphicMD5:
    case chunk_member::kAttachmentMD5:
    case chunk_member::kTextMD5:
    case chunk_member::kRichTextMD5:
      ReadDigest(chunk, value, id);
      return true;
    default: return false;
  }
}

}  // namespace

// Special properties are tried first, then the table. The chunk's status is left as the read
// ended, so a caller can still look at it.
void ReadChunkProperty(KeldoRTChunk* chunk, std::uint32_t id, RsxValue& value) {
  if (ReadSpecial(chunk, id, value)) return;
  const ReadRow* row = FindRead(id);
  if (row != nullptr) {
    ReadByOperation(chunk, value, *row);
  } else {
    // An unknown id raises no error; the value bits become 0 and the type stays as it came in.
    value.v.bits = 0;
  }
}

Status KeldoRTChunk::GetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  // Checked before anything else because the readers work on the item. This is the one case that
  // returns 1.
  if (item == nullptr) {
    RsxRaiseError(this, script_error::kChunkNotDefined);
    return 1;
  }
  // With nowhere to put the answer, no operation is run and the call counts as done.
  if (access == nullptr || access->value == nullptr) return 0;
  // Reset so that the test after the read sees only an error from this read.
  errorCode = 0;
  ReadChunkProperty(this, access->memberId, *access->value);
  // An error is raised in the script, yet the return stays 0. What counts here is errorCode: a
  // chunk status alone, as after a read that gave its fallback, raises nothing at this point.
  if (errorCode != 0) RsxRaiseError(this, errorCode);
  return 0;
}

}  // namespace vorta
