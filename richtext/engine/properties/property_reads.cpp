// Tables, targets and cell borders described as option strings: each
// record of the target is handed to its property writer, which appends to
// the text already in the conversion buffer.
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/properties/property_writers.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigFieldRecord = 0xFF8A;
constexpr std::uint16_t SigImageMapRecord = 0xFFF4;

// Target kind codes of the chunk definitions.
enum : std::uint32_t {
  kKindTable = 1, kKindSection = 4, kKindGraphic = 15, kKindField = 19, kKindHR = 27,
  kKindLayer = 29, kKindUrlLink = 31, kKindImageMap = 32, kKindGraphicHotspot = 33
};

std::span<const std::uint8_t> Bytes(const ProcessorFrame& frame) { return {frame.record, frame.length}; }
PropertyDoneFlags Done(OperationState* state) { return state->handledFlags.properties; }

// The innermost open BEGIN construct, or 0.
std::uint16_t InnermostConstruct(const OperationState* state) {
  return state->beginDepth == 0 ? 0 : state->beginStack[state->beginDepth - 1];
}

// Runs `write` on the text already in the conversion buffer and puts the
// result back.
template <typename Write>
Status Describe(OperationState* state, Write write) {
  KeldoSession* session = state->session;
  std::string text(session->ConvertText, session->resultLength < kConvertTextSize ? session->resultLength : 0);
  const Status status = write(text);
  if (text.size() > kPropertyTextMax) text.resize(kPropertyTextMax);
  std::memcpy(session->ConvertText, text.data(), text.size());
  session->ConvertText[text.size()] = '\0';
  session->resultLength = static_cast<std::uint16_t>(text.size());
  return status;
}

void SetText(OperationState* state, const char* text, std::size_t length) {
  KeldoSession* session = state->session;
  if (length >= kConvertTextSize) length = kConvertTextSize - 1;
  std::memcpy(session->ConvertText, text, length);
  session->ConvertText[length] = '\0';
  session->resultLength = static_cast<std::uint16_t>(length);
}

Status DescribeTable(ProcessorFrame& frame, OperationState* state, std::uint32_t valueOnly, bool withTabs) {
  const auto selector = static_cast<std::int32_t>(state->arg1);
  const std::uint16_t sig = frame.signature;
  if (sig == SigTableExtension && state->targetDone == 0)
    return Describe(state, [&](std::string& t) { return WriteTableProperties(Bytes(frame), t, selector, Done(state), valueOnly); });
  if (IsTableBeginSignature(sig) && state->targetDone == 0) {
    const Status status = Describe(
        state, [&](std::string& t) { return WriteTableBeginProperties(Bytes(frame), t, selector, Done(state), valueOnly); });
    state->targetDone = 1;
    return status;
  }
  if (sig == SigTableTimer)
    return Describe(state, [&](std::string& t) { return WriteRowCycleProperty(Bytes(frame), t, selector, Done(state), valueOnly); });
  if (sig == SigHtmlAttributes && InnermostConstruct(state) == SigTableExtension)
    return Describe(state, [&](std::string& t) {
      return WriteHtmlAttributeProperties(Bytes(frame), t, "Table", selector, 19, kTableAll, Done(state), valueOnly);
    });
  if (withTabs && sig == SigTableTabData && state->targetDone == 0) {
    const FontTable* fonts =
        state->item != nullptr && state->item->state != nullptr ? &state->item->state->fontTable : nullptr;
    return Describe(state,
                    [&](std::string& t) { return WriteTabProperties(Bytes(frame), fonts, t, selector, Done(state), valueOnly); });
  }
  return 0;
}

Status DescribeAttributes(ProcessorFrame& frame, OperationState* state, const char* prefix, std::uint16_t base) {
  const auto selector = static_cast<std::int32_t>(state->arg1);
  return Describe(state, [&](std::string& t) {
    return WriteHtmlAttributeProperties(Bytes(frame), t, prefix, selector, base, 17, Done(state), 0);
  });
}

// The field's name after "Fieldname=", at the first field record.
Status DescribeField(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigFieldRecord || state->targetDone != 0 || frame.length < 40) return 0;
  const std::uint32_t nameLength = GetU16(frame.record, 32);
  const std::uint32_t offset = 40u + GetU16(frame.record, 24) + GetU16(frame.record, 26) + GetU16(frame.record, 30);
  if (offset + nameLength > frame.length) return 0;
  std::string text = "Fieldname=";
  text.append(reinterpret_cast<const char*>(frame.record + offset), nameLength);
  SetText(state, text.data(), text.size());
  state->targetDone = 1;
  return 0;
}

Status DescribeTargetFrame(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigTargetFrame || frame.length < 12) return 0;
  std::uint32_t n = GetU16(frame.record, 4);
  if (12 + n > frame.length) n = frame.length - 12;
  std::string text = "Target=";
  text.append(reinterpret_cast<const char*>(frame.record + 12), n);
  SetText(state, text.data(), text.size());
  return 0;
}

}  // namespace

// chunk_member::kGetTableProperties: a table's properties, or one of them bare with arg2 set.
Status CaseGetTableProperties(ProcessorFrame& frame, OperationState* state) {
  return DescribeTable(frame, state, state->arg2, true);
}

// chunk_member::kGetTargetProperties: the properties of the target kind arg2.
Status CaseGetTargetProperties(ProcessorFrame& frame, OperationState* state) {
  const auto selector = static_cast<std::int32_t>(state->arg1);
  const RecordRef self{frame.signature, Bytes(frame)};
  switch (state->arg2) {
    case kKindTable:
      return DescribeTable(frame, state, 0, false);
    case kKindSection:
      if (frame.signature == SigHtmlAttributes && InnermostConstruct(state) == 0xFFAD)
        return DescribeAttributes(frame, state, "Section", 11);
      return 0;
    case kKindGraphic:
      if (frame.signature == SigAlternateText)
        return Describe(state, [&](std::string& t) { return WriteAltTextProperty(Bytes(frame), t, selector, Done(state)); });
      if (frame.signature == SigCaption)
        return Describe(state, [&](std::string& t) { return WriteCaptionProperty(Bytes(frame), t, selector, Done(state)); });
      if (frame.signature == SigHtmlAttributes) return DescribeAttributes(frame, state, "Graphic", 2);
      return 0;
    case kKindField:
      return DescribeField(frame, state);
    case kKindHR: {
      if (frame.signature != SigHorizontalRule) return 0;
      const RecordNode* next = state->current != nullptr ? state->current->next : nullptr;
      RecordRef after;
      if (next != nullptr) after = RecordRef{next->signature, {next->data, next->length}};
      return Describe(state, [&](std::string& t) {
        return WriteHorizontalRuleProperties(&self, next != nullptr ? &after : nullptr, t, selector, Done(state));
      });
    }
    case kKindLayer:
      if (frame.signature == SigPositioning)
        return Describe(state, [&](std::string& t) { return WriteLayerProperties(Bytes(frame), t, selector, Done(state)); });
      if (frame.signature == SigHtmlAttributes) return DescribeAttributes(frame, state, "Layer", 2);
      return 0;  // sizes, backgrounds and their actions describe nothing here
    case kKindUrlLink:
      return DescribeTargetFrame(frame, state);
    case kKindImageMap:
      return Describe(state, [&](std::string& t) { return WriteImageMapName(&self, t, selector, Done(state)); });
    case kKindGraphicHotspot:
      return Describe(state, [&](std::string& t) { return WriteHotspotShapeProperties(&self, t, selector, Done(state)); });
    default:
      return 0;
  }
}

// chunk_member::kGetCellBorder: the cell's border widths, all four or one side.
Status CaseGetCellBorder(ProcessorFrame& frame, OperationState* state) {
  if (!IsTableCellSignature(frame.signature) || state->targetDone != 0 || frame.length < 14) return 0;
  state->targetDone = 1;
  int width[4];
  const bool wide = (frame.record[11] & 0x02) != 0;
  const std::uint16_t bits = wide ? GetU16(frame.record, 12) : frame.record[10];
  for (int i = 0; i < 4; ++i) width[i] = wide ? (bits >> (4 * i)) & 0x0F : (bits >> (2 * i)) & 0x03;
  char text[32];
  int n = 0;
  if (state->arg1 == 0)
    n = std::snprintf(text, sizeof text, "%d,%d,%d,%d", width[0], width[1], width[2], width[3]);
  else if (state->arg1 <= 4)
    n = std::snprintf(text, sizeof text, "%d", width[state->arg1 - 1]);
  else
    return 0;
  SetText(state, text, static_cast<std::size_t>(n));
  return 0;
}

}  // namespace vorta
