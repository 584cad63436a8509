// Field conversions: operation 71 readies a rich-text field for the web
// editor ("_EF" name, form code); operation 72 makes a named field of data
// type 25 a rich-text field.
#include "richtext/engine/fields/field_cases.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

// Field extension: the second flags word at 8.
constexpr std::uint32_t kExtensionFlags2 = 8;
constexpr std::uint32_t kWebEditorBit = 0x00010000;
constexpr std::uint32_t kExtensionBit40 = 0x00000040;
constexpr char kWebEditorSuffix[] = "_EF";
constexpr char kEditorName[] = "CKeditor";
constexpr char kEditorToolbar[] = "MireldaDefault";

}  // namespace

Status CaseWebEditorField(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature == SigFieldExtension && frame.length >= kExtensionFlags2 + 4) {
    std::uint32_t flags = GetU32(frame.record, kExtensionFlags2);
    state->lastFieldExtFlag = (flags & kWebEditorBit) != 0 ? 1 : 0;
    if (state->arg1 != 0) flags &= ~(kWebEditorBit | kExtensionBit40);
    PutU32(frame.record, kExtensionFlags2, flags);
    MarkItemModified(state);
    return 0;
  }
  if (frame.signature != SigField || state->lastFieldExtFlag == 0) return 0;
  state->lastFieldExtFlag = 0;
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  if (!FieldName(frame.record, frame.length, &at, &size)) return lib::kInvalid;
  std::string name(reinterpret_cast<const char*>(frame.record) + at, size);
  if (state->arg1 != 0) {
    // The name grows by "_EF"; the description and choices follow it
    // directly, and a zero pad byte at the end keeps the record even.
    const std::uint8_t* old = frame.record;
    const std::uint32_t oldLength = frame.length;
    const std::uint32_t grown = oldLength + 4;
    if (grown > kMaxMemoryRecord) return st::kTooLarge;
    std::uint8_t* record = AllocateFrameRecord(frame, grown);
    if (record == nullptr) return lib::kNoMemory;
    std::memcpy(record, old, at + size);
    std::memcpy(record + at + size, kWebEditorSuffix, 3);
    std::memcpy(record + at + size + 3, old + at + size, oldLength - at - size);
    record[grown - 1] = 0;
    PutU16(record, 2, static_cast<std::uint16_t>(GetU16(record, 2) + 4));
    PutU16(record, kFieldNameLength, static_cast<std::uint16_t>(size + 3));
    frame.length = grown;
    name += kWebEditorSuffix;
    if (state->itemNote != 0) {
      if (Status s = ItemAppendTextEntry(state->itemNote, "$Fields", name); s != 0) return s;
    }
    MarkItemModified(state);
  }
  auto* item = static_cast<KeldoRTItem*>(StateItem(state));
  if (Status s = BuildWebEditorFormCode(item, kEditorName, name.data(), static_cast<std::uint16_t>(name.size()),
                                        kEditorToolbar);
      s != 0)
    return s;
  const std::size_t n = std::min<std::size_t>(name.size(), kResultTextSize - 1);
  std::memcpy(ResultText1(state->session), name.data(), n);
  ResultText1(state->session)[n] = '\0';
  return 0;
}

Status CaseFieldMark(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigField || frame.length < kFieldFixed || state->text1 == nullptr) return 0;
  if (GetU16(frame.record, kFieldDataType) != kDataTypeConvertible) return 0;
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  if (!FieldName(frame.record, frame.length, &at, &size) || size != state->arg1) return 0;
  if (std::strlen(state->text1) < size ||
      !AsciiEqualNoCase(std::string_view(reinterpret_cast<const char*>(frame.record) + at, size),
                        std::string_view(state->text1, size)))
    return 0;
  PutU16(frame.record, kFieldDataType, kDataTypeRichText);
  MarkItemModified(state);
  return 0;
}

}  // namespace vorta
