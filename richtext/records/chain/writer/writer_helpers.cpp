// Small append helpers: common records built here and handed to AppendRecord.
#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

Status AppendGroupRecord(std::uint8_t signature, std::uint16_t construct, std::uint16_t version,
                         RecordWriter* writer) {
  std::uint8_t record[kGroupRecordLength];
  MakeGroupRecord(signature, construct, version, record);
  return AppendRecord(record, signature, sizeof record, writer);
}

Status AppendNode(const RecordNode* node, RecordWriter* writer) {
  return AppendRecord(node->data, node->signature, node->length, writer);
}

// Appends template nodes from `node` up to (not including) a SigEnd or text
// run; tells whether a SigBegin was among them.
const RecordNode* AppendLeading(const RecordNode* node, RecordWriter* writer, bool* sawBegin, Status* last) {
  for (; node != nullptr && node->signature != SigEnd && node->signature != SigTextRun; node = node->next) {
    if (node->signature == SigBegin) *sawBegin = true;
    *last = AppendNode(node, writer);
  }
  return node;
}

// After the text: the nodes up to the next SigEnd, and that END.
Status AppendTrailing(const RecordNode* node, RecordWriter* writer, Status status) {
  while (node != nullptr && node->signature == SigTextRun) node = node->next;
  for (; node != nullptr && node->signature != SigEnd; node = node->next) status = AppendNode(node, writer);
  if (node != nullptr) status = AppendNode(node, writer);
  return status;
}

constexpr std::uint8_t kUnicodeGroup = 0x14;

// A high surrogate in the platform set's UCS-2 group, followed by its low
// surrogate: the two stay in one run.
bool SurrogatePairAt(const char* text, std::uint32_t left) {
  if (left < 6) return false;
  const auto* b = reinterpret_cast<const std::uint8_t*>(text);
  return b[0] == kUnicodeGroup && b[1] >= 0xD8 && b[1] <= 0xDB && b[3] == kUnicodeGroup && b[4] >= 0xDC &&
         b[4] <= 0xDF;
}

// One text run of at most kMaxTextRunText bytes: a short one, the most
// common, made whole on the stack; a longer one handed over with its text
// where it lies.
inline Status AppendOneRun(const char* text, std::uint32_t textLength, const std::uint8_t* textHeader,
                           RecordWriter* writer) {
  if (textLength <= kLocalRunText) return AppendShortTextRun(text, textLength, textHeader, writer);
  std::uint8_t header[kTextRunHeader];
  MakeTextRunHeader(textHeader, textLength, header);
  const RecordPiece run = TextRunRecordPiece(header, text, textLength);
  return AppendRecords(std::span(&run, 1), writer);
}

// One piece of a coloured text: BEGIN, its run, the colour and END.
[[gnu::always_inline]] inline Status AppendColoredPiece(const char* text, std::uint32_t textLength,
                                                       const std::uint8_t* textHeader, const TextColor& color,
                                                       RecordWriter* writer) {
  constexpr auto kBegin = static_cast<std::uint8_t>(SigBegin);
  constexpr auto kEnd = static_cast<std::uint8_t>(SigEnd);
  constexpr auto kColor = static_cast<std::uint8_t>(SigColor);
  std::uint8_t begin[kGroupRecordLength];
  MakeGroupRecord(kBegin, SigTextRun, color.groupVersion, begin);
  std::uint8_t header[kTextRunHeader];
  MakeTextRunHeader(textHeader, textLength, header);
  std::uint8_t colour[kColorRecordLength];
  MakeColorRecord(kColor, color.rgb, color.effect, colour);
  std::uint8_t end[kGroupRecordLength];
  MakeGroupRecord(kEnd, SigTextRun, color.groupVersion, end);
  const RecordPiece pieces[] = {{begin, kBegin, sizeof begin},
                                TextRunRecordPiece(header, text, textLength),
                                {colour, kColor, sizeof colour},
                                {end, kEnd, sizeof end}};
  return AppendRecords(pieces, writer);
}

// AppendTextInTemplate with template records.
[[gnu::noinline]] Status AppendTextAmongTemplate(const char* text, std::uint16_t textLength,
                                                 const std::uint8_t* textHeader, RecordWriter* writer) {
  bool sawBegin = false;
  Status ignored = 0;
  const RecordNode* stop = AppendLeading(writer->templateRecords, writer, &sawBegin, &ignored);
  const Status status = AppendTextRun(text, textLength, textHeader, writer);
  if (writer->templateRecords == nullptr || !sawBegin) return status;
  return AppendTrailing(stop, writer, status);
}

}  // namespace

std::uint32_t CutTextRunPiece(const char* text, std::uint32_t length, std::uint32_t limit) {
  std::uint32_t pos = 0;
  while (pos < length) {
    std::uint32_t n = TextCharLength(std::string_view(text + pos, length - pos));
    if (SurrogatePairAt(text + pos, length - pos)) n = 6;
    if (pos + n > limit) break;
    pos += n;
  }
  return pos;
}

Status AppendLongTextRun(const char* text, std::uint32_t textLength, const std::uint8_t* textHeader,
                         RecordWriter* writer) {
  if (text == nullptr && textLength != 0) return lib::kInvalid;
  // Most texts take one run: no loop around it.
  if (textLength <= kMaxTextRunText) return AppendOneRun(text, textLength, textHeader, writer);
  std::uint32_t at = 0;
  for (;;) {
    const std::uint32_t piece = TextRunPiece(text + at, textLength - at);
    const Status status = AppendOneRun(text + at, piece, textHeader, writer);
    at += piece;
    if (status != 0 || at >= textLength) return status;
  }
}

Status AppendColoredText(const char* text, std::uint32_t textLength, const std::uint8_t* textHeader,
                         const TextColor& color, RecordWriter* writer) {
  std::uint32_t at = 0;
  Status status = 0;
  do {
    const std::uint32_t piece = TextRunPiece(text + at, textLength - at);
    status = AppendColoredPiece(text + at, piece, textHeader, color, writer);
    at += piece;
  } while (status == 0 && at < textLength);
  return status;
}

Status AppendBeginRecord(std::uint16_t construct, std::uint16_t version, RecordWriter* writer) {
  return AppendGroupRecord(static_cast<std::uint8_t>(SigBegin), construct, version, writer);
}

Status AppendEndRecord(std::uint16_t construct, std::uint16_t version, RecordWriter* writer) {
  return AppendGroupRecord(static_cast<std::uint8_t>(SigEnd), construct, version, writer);
}

Status AppendColorRecord(std::uint8_t signature, std::uint32_t color, std::uint16_t flags, RecordWriter* writer) {
  std::uint8_t record[kColorRecordLength];
  MakeColorRecord(signature, color, flags, record);
  return AppendRecord(record, signature, sizeof record, writer);
}

Status AppendTwoValueRecord(std::uint8_t signature, std::uint32_t first, std::uint32_t second,
                            RecordWriter* writer) {
  std::uint8_t record[20] = {signature, 20};
  PutU16(record, 2, 2);
  PutU16(record, 4, SigPabReference);
  PutU32(record, 12, first);
  PutU32(record, 16, second);
  return AppendRecord(record, signature, sizeof record, writer);
}

Status AppendNameRecord(std::uint16_t value, const char* name, std::uint16_t nameLength, RecordWriter* writer) {
  std::uint8_t record[140] = {};
  PutU16(record, 0, SigNamedElement);
  PutU16(record, 2, sizeof record);
  const std::size_t n = name != nullptr ? std::min<std::size_t>(nameLength, 127) : 0;
  if (n != 0) std::memcpy(record + 4, name, n);
  PutU16(record, 138, value);
  return AppendRecord(record, SigNamedElement, sizeof record, writer);
}

Status AppendTextInTemplate(const char* text, std::uint16_t textLength, const std::uint8_t* textHeader,
                            RecordWriter* writer) {
  if (writer->templateRecords == nullptr) return AppendTextRun(text, textLength, textHeader, writer);
  return AppendTextAmongTemplate(text, textLength, textHeader, writer);
}

Status AppendTemplateRecords(RecordWriter* writer) {
  bool sawBegin = false;
  Status status = 0;
  const RecordNode* stop = AppendLeading(writer->templateRecords, writer, &sawBegin, &status);
  if (stop != nullptr && stop->signature == SigTextRun) {
    status = AppendNode(stop, writer);
  } else if (stop != nullptr && !sawBegin) {
    return AppendNode(stop, writer);  // the END, in place of the text
  }
  if (!sawBegin) return status;
  return AppendTrailing(stop, writer, status);
}

}  // namespace vorta
