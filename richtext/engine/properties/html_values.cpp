// The HTML attribute values of tables and cells: one value of the
// attribute record that follows a table or a cell, read or written.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

// Where the chosen value lies in an attribute record; false when the
// record's length words run past the record.
struct ValueAt {
  std::uint32_t lengthWord = 0;  // offset of the chosen length word
  std::uint32_t offset = 0;      // offset of the chosen value
  std::uint32_t length = 0;
  std::uint32_t end = 0;         // end of the last value
};

bool LocateValue(const std::uint8_t* record, std::uint32_t length, std::uint32_t code, ValueAt* at) {
  if (length < kHtmlAttributesFixed) return false;
  const std::uint32_t index = HtmlAttributeIndex(code);
  std::uint32_t offset = kHtmlAttributesFixed;
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) {
    const std::uint32_t n = GetU16(record, 4 + 2 * i);
    if (i == index) {
      at->lengthWord = 4 + 2 * i;
      at->offset = offset;
      at->length = n;
    }
    offset += n;
  }
  at->end = offset;
  return offset <= length;
}

bool IsAttributeRecord(std::uint16_t signature) {
  return signature == SigHtmlAttributes || signature == SigCellHtmlAttributes;
}

// A changed value of another length: the record rebuilt in the
// conversion buffer.
Status RebuildRecord(ProcessorFrame& frame, OperationState* state, const ValueAt& at, const char* value,
                     std::uint32_t valueLength) {
  // Sized from the values, so that the old pad byte is not carried on
  // and a record never grows by one pad byte per change.
  const std::uint32_t newLength = (at.end - at.length + valueLength + 1u) & ~1u;
  if (newLength > kConvertTextSize || newLength > kMaxAppendRecord) return lib::kRefused;
  auto* out = reinterpret_cast<std::uint8_t*>(state->session->ConvertText);
  std::memset(out, 0, newLength);
  std::memcpy(out, frame.record, at.offset);
  std::memcpy(out + at.offset, value, valueLength);
  std::memcpy(out + at.offset + valueLength, frame.record + at.offset + at.length, at.end - at.offset - at.length);
  PutU16(out, 2, static_cast<std::uint16_t>(newLength));
  PutU16(out, at.lengthWord, static_cast<std::uint16_t>(valueLength));
  ReplaceFrameRecord(frame, out, newLength);
  MarkItemModified(state);
  return 0;
}

// A new record of the one value before a cell, a table end or the end of
// a table's extension group.
Status AddRecord(OperationState* state, bool cell, const char* value,
                 std::uint32_t valueLength) {
  const std::uint32_t length = (kHtmlAttributesFixed + valueLength + 1u) & ~1u;
  if (length > kConvertTextSize || length > kMaxAppendRecord) return lib::kRefused;
  auto* out = reinterpret_cast<std::uint8_t*>(state->session->ConvertText);
  std::memset(out, 0, length);
  const std::uint16_t signature = cell ? SigCellHtmlAttributes : SigHtmlAttributes;
  PutU16(out, 0, signature);
  PutU16(out, 2, static_cast<std::uint16_t>(length));
  PutU16(out, 4 + 2 * HtmlAttributeIndex(state->arg1), static_cast<std::uint16_t>(valueLength));
  std::memcpy(out + kHtmlAttributesFixed, value, valueLength);
  Status status = AppendRecord(out, signature, length, &state->writer);
  if (status != 0) return status;
  state->targetDone = 0;
  MarkItemModified(state);
  return 0;
}

bool EndsExtensionGroup(const ProcessorFrame& frame) {
  return frame.signature == SigEnd && GroupSignatureOf(frame.record, frame.length) == SigTableExtension;
}

}  // namespace

// chunk_member::kGetHTMLValue: the chosen value of the target's attribute records; the last wins.
// A place given reads its own records only: a table's value is not the
// empty one of the cell after it.
Status CaseGetHtmlValue(ProcessorFrame& frame, OperationState* state) {
  if (!IsAttributeRecord(frame.signature)) return 0;
  if ((state->arg2 == 1 && frame.signature != SigHtmlAttributes) ||
      (state->arg2 == 2 && frame.signature != SigCellHtmlAttributes))
    return 0;
  ValueAt at;
  if (!LocateValue(frame.record, frame.length, state->arg1, &at)) return 0;
  state->targetDone = 1;
  KeldoSession* session = state->session;
  const std::uint32_t n = at.length < kConvertTextSize ? at.length : static_cast<std::uint32_t>(kConvertTextSize - 1);
  std::memcpy(session->ConvertText, frame.record + at.offset, n);
  session->ConvertText[n] = '\0';
  session->resultLength = static_cast<std::uint16_t>(n);
  return 0;
}

// chunk_member::kSetHTMLValue: the chosen value changed in the table's or cell's record, or a
// new record where the target has none.
Status CaseSetHtmlValue(ProcessorFrame& frame, OperationState* state) {
  const char* value = state->text2 != nullptr ? state->text2 : "";
  const auto valueLength = static_cast<std::uint32_t>(std::strlen(value));
  const std::uint32_t place = state->arg2;
  const std::uint16_t sig = frame.signature;
  const bool tablePlace = place == 0 || place == 1;
  const bool cellPlace = place == 0 || place == 2;
  if ((sig == SigHtmlAttributes && tablePlace) || (sig == SigCellHtmlAttributes && cellPlace)) {
    ValueAt at;
    if (!LocateValue(frame.record, frame.length, state->arg1, &at)) return 0;
    state->targetDone = 1;
    if (sig == SigHtmlAttributes) ++state->tableAttributesSet;
    if (valueLength != at.length) return RebuildRecord(frame, state, at, value, valueLength);
    if (valueLength != 0 && std::memcmp(frame.record + at.offset, value, valueLength) != 0) {
      std::memcpy(frame.record + at.offset, value, valueLength);
      MarkItemModified(state);
    }
    return 0;
  }
  if (place == 2 && (IsTableCellSignature(sig) || IsTableEndSignature(sig))) {
    // A cell's record stands at the end of its content: a cell record or
    // the table end closes the cell before it. The target's own first
    // record, and the table's first cell, close no cell of the target: a
    // record there would change the cell before the target.
    const bool firstCell = IsTableCellSignature(sig) && frame.length >= 4 && frame.record[2] == 0 && frame.record[3] == 0;
    if (state->targetDone == 0 && state->beforeInserted == 0 && !firstCell)
      if (Status s = AddRecord(state, true, value, valueLength); s != 0) return s;
    // The cell beginning here has no record yet.
    if (IsTableCellSignature(sig)) state->targetDone = 0;
    return 0;
  }
  // A table's new record goes at the end of its extension group, where the
  // group's own attribute record stands: at the extension record, before
  // it, the group's record would be met after the new one, and a table
  // has one. A table made without HTML attributes, a name, a border or
  // tabs has no group, and no place for one.
  if (state->targetDone == 0 && place == 1 && EndsExtensionGroup(frame)) {
    ++state->tableAttributesSet;
    return AddRecord(state, false, value, valueLength);
  }
  if (cellPlace && IsTableBeginSignature(sig)) state->targetDone = 0;
  return 0;
}

}  // namespace vorta
