// A field drawn with a document's values: keyword choices with their
// marks, native controls, and the colour, time-zone and text controls.
#include "richtext/engine/fields/field_drawing.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "richtext/engine/fields/field_value.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kKeywordFixed = 12;  // font id at 4, count at 8, display flags at 10
constexpr std::uint32_t kStaticTail = 2;     // the static form's record is two bytes longer
constexpr std::uint16_t kNativeHotspotFlags = 8;  // no border
constexpr std::uint16_t kDefaultWidth = 1440;
constexpr std::uint16_t kDefaultHeight = 360;
constexpr std::uint16_t kFrameMargin = 60;   // the frame is taller than the control by this

bool IsCompanion(std::uint16_t signature) {
  return signature == SigFieldExtension || signature == SigFieldExtension2 || signature == SigEmbeddedControl;
}

bool IsFieldOrControl(std::uint16_t construct) { return construct == SigField || construct == SigEmbeddedControl; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The part of a choice that a value names: after its "|", else all of it.
std::string_view Alias(std::string_view choice) {
  const std::size_t bar = choice.find('|');
  return bar == std::string_view::npos ? choice : choice.substr(bar + 1);
}

// The display flags of the keyword record.
std::uint16_t KeywordDisplay(const FieldGroup& g) {
  const std::uint32_t f1 = FieldDisplayFlags(g);
  std::uint16_t flags = (FieldFlags(g) & kFieldStyleB) != 0 ? 0x01 : 0;
  if ((f1 & kNativeOther) != 0) flags |= 0x10;
  else flags |= static_cast<std::uint16_t>(((f1 >> 28) & 0x3) << 4);
  flags |= static_cast<std::uint16_t>(((f1 >> 25) & 0x7) << 1);
  return flags;
}

// The record in `work`: header, one mark per choice, the choice list; each
// choice marked by the value, trimmed or not.
Status WriteKeywordRecord(OperationState* state, const FieldGroup& g, std::span<const std::uint8_t> list,
                          std::uint32_t length, std::string_view value, bool trim, std::uint8_t* work) {
  std::vector<std::string_view> choices;
  if (!TextListEntries(list, &choices)) return lib::kInvalid;
  const auto count = static_cast<std::uint32_t>(choices.size());
  if (length + 1 > kWorkBufferSize || kKeywordFixed + count + list.size() > length) return lib::kNoRoom;
  std::memset(work, 0, length + 1);
  PutU16(work, 0, SigKeywordField);
  PutU16(work, 2, static_cast<std::uint16_t>(length));
  PutU32(work, 4, GetU32(g.field->data, 20));
  PutU16(work, 8, static_cast<std::uint16_t>(count));
  PutU16(work, 10, KeywordDisplay(g));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view alias = trim ? Trimmed(Alias(choices[i])) : Alias(choices[i]);
    const bool chosen = IsInCommaList(value.data(), static_cast<std::uint16_t>(value.size()), alias.data(),
                                      static_cast<std::uint16_t>(alias.size())) != 0;
    work[kKeywordFixed + i] = chosen ? '1' : '0';
  }
  std::memcpy(work + kKeywordFixed + count, list.data(), list.size());
  return AppendEven(state, work, SigKeywordField, length);
}

// Choices from the field's compiled formula, computed against the note.
Status WriteFormulaChoices(OperationState* state, NoteHandle note, const FieldGroup& g,
                           std::span<const std::uint8_t> formula, std::string_view value, std::uint8_t* work) {
  ComputeHandle compute = 0;
  if (Status s = FormulaStart(formula.data(), static_cast<std::uint16_t>(formula.size()), &compute); s != 0) return s;
  MemHandle result = 0;
  std::uint32_t resultLength = 0;
  Status status = FormulaEvaluate(compute, note, &result, &resultLength, nullptr, nullptr, nullptr);
  if (status == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(MemLock(result));
    if (bytes != nullptr && resultLength >= 2 && GetU16(bytes, 0) == item_type::kTextList) {
      const std::span<const std::uint8_t> list(bytes + 2, resultLength - 2);
      const std::uint32_t count = list.size() >= 2 ? GetU16(list.data(), 0) : 0;
      status = WriteKeywordRecord(state, g, list, resultLength + count + 10, value, false, work);
    } else {
      // The value itself is the one choice, chosen.
      std::vector<std::uint8_t> one(4);
      PutU16(one.data(), 0, 1);
      PutU16(one.data(), 2, static_cast<std::uint16_t>(value.size()));
      one.insert(one.end(), value.begin(), value.end());
      status = WriteKeywordRecord(state, g, one, static_cast<std::uint32_t>(value.size()) + 17, value, false, work);
    }
    if (bytes != nullptr) MemUnlock(result);
    MemFree(result);
  }
  FormulaEnd(compute);
  return status;
}

Status OpenNativeControl(OperationState* state) {
  RecordWriter* writer = &state->writer;
  if (Status s = AppendBeginRecord(SigHotspotBegin, 0, writer); s != 0) return s;
  std::uint8_t hotspot[16] = {};
  PutU16(hotspot, 0, SigHotspotBegin);
  PutU16(hotspot, 2, sizeof hotspot);
  PutU16(hotspot, 4, kHotspotControl);
  PutU32(hotspot, 8, kNativeHotspotFlags);
  return AppendRecord(hotspot, SigHotspotBegin, sizeof hotspot, writer);
}

std::uint16_t ControlWidth(const FieldGroup& g) {
  return g.control != nullptr && g.control->length >= 14 ? GetU16(g.control->data, 10) : kDefaultWidth;
}
std::uint16_t ControlHeight(const FieldGroup& g) {
  return g.control != nullptr && g.control->length >= 14 ? GetU16(g.control->data, 12) : kDefaultHeight;
}

Status CloseNativeControl(OperationState* state, const FieldGroup& g) {
  RecordWriter* writer = &state->writer;
  std::uint8_t frame[64] = {};
  PutU16(frame, 0, SigControlFrame);
  PutU16(frame, 2, sizeof frame);
  PutU16(frame, 4, kHotspotControl);
  PutU32(frame, 8, 0x440A);
  PutU16(frame, 12, ControlWidth(g));
  PutU16(frame, 14, static_cast<std::uint16_t>(ControlHeight(g) + kFrameMargin));
  for (std::uint32_t at : {16u, 28u, 32u}) PutU32(frame, at, 0x0A000001);
  PutU16(frame, 38, 9);
  frame[40] = frame[41] = frame[42] = 0xFF;
  PutU16(frame, 44, 1);
  if (Status s = AppendRecord(frame, SigControlFrame, sizeof frame, writer); s != 0) return s;
  std::uint8_t control[36] = {};
  PutU16(control, 0, SigEmbeddedControl);
  PutU16(control, 2, sizeof control);
  PutU16(control, 16, (FieldDisplayFlags(g) & kNativeCheck) != 0 ? 1 : 2);
  PutU16(control, 22, 100);
  if (Status s = AppendRecord(control, SigEmbeddedControl, sizeof control, writer); s != 0) return s;
  const std::uint8_t end[2] = {static_cast<std::uint8_t>(SigHotspotEnd3), 2};
  if (Status s = AppendRecord(end, SigHotspotEnd3, sizeof end, writer); s != 0) return s;
  return AppendEndRecord(SigHotspotEnd3, 0, writer);
}

std::string SizedOptions(const char* lead, const FieldGroup& g) {
  std::uint16_t height = ControlHeight(g);
  if (g.control != nullptr && height > kDefaultHeight) height = static_cast<std::uint16_t>(height - kFrameMargin);
  char text[96];
  std::snprintf(text, sizeof text, "%s CtlWidth='%u' CtlHeight='%u'", lead, unsigned{ControlWidth(g)},
                unsigned{height});
  return text;
}

}  // namespace

FieldGroup GatherField(RecordNode* from, bool stopAtText) {
  FieldGroup g;
  const bool wrapped = from != nullptr && from->signature == SigBegin;
  for (RecordNode* n = from; n != nullptr; n = n->next) {
    if (n->signature == SigParagraph || (stopAtText && IsTextRunSignature(n->signature))) break;
    // After the field record, the records of a next field are its own;
    // a field without BEGIN and END ends with its events and attributes.
    if (g.field != nullptr && n != from && (IsCompanion(n->signature) || n->signature == SigField ||
                                            n->signature == SigBegin))
      break;
    if (g.field != nullptr && !wrapped && n->signature != SigEvent && n->signature != SigBlobPart &&
        n->signature != SigHtmlAttributes)
      break;
    g.last = n;
    switch (n->signature) {
      case SigField: g.field = n; break;
      case SigFieldExtension: g.extension = n; break;
      case SigFieldExtension2: g.extension2 = n; break;
      case SigEmbeddedControl: g.control = n; break;
      default: break;
    }
    if (n->signature == SigEnd && IsFieldOrControl(GroupSignatureOf(n->data, n->length))) {
      g.end = n;
      break;
    }
  }
  return g;
}

RecordNode* FieldGroupStart(RecordNode* field) {
  RecordNode* start = field;
  while (start->previous != nullptr && IsCompanion(start->previous->signature)) start = start->previous;
  return start;
}

bool FollowsSectionEnd(const RecordNode* first) {
  const RecordNode* before = first != nullptr ? first->previous : nullptr;
  return before != nullptr && before->signature == SigEnd &&
         GroupSignatureOf(before->data, before->length) == SigSectionBar;
}

std::uint32_t FieldDisplayFlags(const FieldGroup& g) {
  return g.extension != nullptr && g.extension->length >= 8 ? GetU32(g.extension->data, 4) : 0;
}
std::uint32_t FieldKindFlags(const FieldGroup& g) {
  return g.extension != nullptr && g.extension->length >= 12 ? GetU32(g.extension->data, 8) : 0;
}
std::uint16_t FieldFlags(const FieldGroup& g) {
  return g.field != nullptr && g.field->length >= kFieldFixed ? GetU16(g.field->data, 4) : 0;
}

Status DrawKeywordChoices(OperationState* state, NoteHandle note, const FieldGroup& g, std::string_view value,
                          bool native, std::uint8_t* work) {
  const std::uint8_t* f = g.field->data;
  const std::uint32_t at = kFieldFixed + std::uint32_t{GetU16(f, 24)} + GetU16(f, 26) + GetU16(f, 30) +
                           GetU16(f, kFieldNameLength) + GetU16(f, 34);
  const std::uint16_t length = GetU16(f, 36);
  if (at + length > g.field->length) return lib::kInvalid;
  if (native) {
    if (Status s = OpenNativeControl(state); s != 0) return s;
  }
  if (length >= 2) {
    const std::span<const std::uint8_t> choices(f + at, length);
    const Status s = GetU16(choices.data(), 0) != 0
                         ? WriteKeywordRecord(state, g, choices,
                                              kKeywordFixed + kStaticTail + GetU16(choices.data(), 0) + length,
                                              value, true, work)
                         : WriteFormulaChoices(state, note, g, choices.subspan(2), value, work);
    if (s != 0) return s;
  }
  return native ? CloseNativeControl(state, g) : 0;
}

std::string FieldControlOptions(const FieldGroup& g, bool textControls) {
  const std::uint16_t flags = FieldFlags(g);
  if ((flags & (kFieldKeywords | kFieldStyleA | kFieldStyleB)) == 0 && g.extension != nullptr) {
    const std::uint32_t kinds = FieldKindFlags(g);
    if ((kinds & 0x100000) != 0) return SizedOptions("ColorCtl='yes'", g);
    if ((kinds & 0x800) != 0) return "TimeZoneCtl='yes'";
  }
  if (textControls && g.control != nullptr && g.field != nullptr) {
    const std::uint16_t type = GetU16(g.field->data, kFieldDataType);
    if (type == item_type::kText || type == item_type::kTextList) return SizedOptions("TextCtl='yes'", g);
  }
  return {};
}

Status DrawFieldControl(OperationState* state, std::string_view value, const std::string& options) {
  const std::string text(value);
  return BuildButtonRecords(kHotspotTimeZoneControl, 8, text.c_str(), static_cast<std::uint16_t>(text.size()),
                            options.c_str(), state);
}

}  // namespace vorta
