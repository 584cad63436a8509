// Operation 88: the fields of a form body copied for a rendered document
// are replaced by what the document shows for them (the value as text,
// keyword choices with their marks, or a control), each in a text-run
// group whose attributes carry the class "zuzudu-field" and the field's
// name.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/properties/record_fields.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/fields/field_drawing.h"
#include "richtext/engine/fields/field_value.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/fields/field_cases.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

constexpr char kFieldClass[] = "zuzudu-field";
constexpr std::uint32_t kNamePlace = 5;  // ID, CLASS, STYLE, TITLE, OTHER, NAME
constexpr std::uint32_t kClassPlace = 1;

bool Acts(const ProcessorFrame& frame) {
  switch (frame.signature) {
    case SigField:
    case SigFieldExtension:
    case SigFieldExtension2:
    case SigEmbeddedControl:
      return true;
    case SigBegin: {
      const std::uint16_t construct = GroupSignatureOf(frame.record, frame.length);
      return construct == SigField || construct == SigEmbeddedControl;
    }
    default:
      return false;
  }
}

// Marks the group's records after `from` up to its last one consumed, so
// that the walk passes over them; with `keep` the whole group, `from`
// included, is written as it is first.
Status TakeGroup(ProcessorFrame& frame, OperationState* state, RecordNode* from, const RecordNode* last, bool keep) {
  if (keep) {
    if (Status s = AppendRecord(frame.record, frame.signature, frame.length, &state->writer); s != 0) return s;
    frame.length = 0;
  }
  for (RecordNode* n = from; n != last && n->next != nullptr;) {
    n = n->next;
    if (keep) {
      if (Status s = AppendRecord(n->data, n->signature, n->length, &state->writer); s != 0) return s;
    }
    n->flags = static_cast<std::uint16_t>(n->flags | kNodeConsumedMark);
    ++state->consumedMarks;
  }
  return 0;
}

// The attributes record: class "zuzudu-field" and the field's name.
Status AppendFieldAttributes(OperationState* state, std::string_view name) {
  const std::size_t classLength = sizeof kFieldClass - 1;
  const std::size_t length = kHtmlAttributesFixed + classLength + name.size();
  if (length + 1 > kMaxAppendRecord) return lib::kRefused;
  std::vector<std::uint8_t> record(length + 1, 0);
  PutU16(record.data(), 0, SigHtmlAttributes);
  PutU16(record.data(), 2, static_cast<std::uint16_t>(length));
  PutU16(record.data(), html_attr::kFirstLength + 2 * kClassPlace, static_cast<std::uint16_t>(classLength));
  PutU16(record.data(), html_attr::kFirstLength + 2 * kNamePlace, static_cast<std::uint16_t>(name.size()));
  std::memcpy(record.data() + kHtmlAttributesFixed, kFieldClass, classLength);
  std::memcpy(record.data() + kHtmlAttributesFixed + classLength, name.data(), name.size());
  return AppendEven(state, record.data(), SigHtmlAttributes, static_cast<std::uint32_t>(length));
}

// The value text in a text-run group in the field's font, then the field's
// attributes.
Status WriteValueGroup(OperationState* state, const FieldGroup& g, std::string_view name) {
  RecordWriter* writer = &state->writer;
  const ItemBase* item = StateItem(state);
  std::uint8_t header[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
  if (item != nullptr && item->state != nullptr) std::memcpy(header, item->state->defaultText, sizeof header);
  PutU32(header, 4, GetU32(g.field->data, 20));
  KeldoSession* session = state->session;
  if (Status s = AppendBeginRecord(SigTextRun, kGroupVersion, writer); s != 0) return s;
  if (Status s = AppendTextRun(session->ConvertText, session->resultLength, header, writer); s != 0) return s;
  if (Status s = AppendFieldAttributes(state, name); s != 0) return s;
  return AppendEndRecord(SigTextRun, kGroupVersion, writer);
}

bool ShownAsChoices(const FieldGroup& g) {
  const std::uint16_t flags = FieldFlags(g);
  if ((flags & kFieldKeywords) == 0 || g.extension == nullptr) return false;
  if ((FieldDisplayFlags(g) & (kNativeCheck | kNativeOther)) != 0) return true;
  return ((flags & kFieldStyleA) != 0) != ((flags & kFieldStyleB) != 0);
}

// Steps 5 to 10 for a field that is rendered; the pass-through block is
// the caller's.
Status RenderField(ProcessorFrame& frame, OperationState* state, const FieldGroup& g, std::string_view name) {
  KeldoSession* session = state->session;
  const ChunkSessionState* handOver = ChunkSessionOf(session);
  const NoteHandle note = handOver != nullptr ? handOver->sourceNote : 0;
  // A value that cannot be computed fails the run, and a failed run keeps
  // the item as it was: writing the field and reopening a pass-through
  // block first would only fill an output that is dropped.
  if (Status s = GetFieldValueText(session, state, note, g.field, g.extension, g.extension2, g.control, 0); s != 0)
    return s;
  RecordBlock work(session, kWorkBufferSize);
  if (work.data() == nullptr) return lib::kNoMemory;
  const std::string value(session->ConvertText, session->resultLength);
  if (ShownAsChoices(g)) {
    const bool native = (FieldDisplayFlags(g) & (kNativeCheck | kNativeOther)) != 0;
    if (Status s = DrawKeywordChoices(state, note, g, value, native, work.data()); s != 0) return s;
    ClearConversionBytes(session);
  } else if (const std::string options = FieldControlOptions(g, true); !options.empty()) {
    if (Status s = DrawFieldControl(state, value, options); s != 0) return s;
    ClearConversionBytes(session);
  }
  frame.length = 0;
  if (Status s = WriteValueGroup(state, g, name); s != 0) return s;
  ClearConversionBytes(session);
  return 0;
}

}  // namespace

Status CaseRenderedNote(ProcessorFrame& frame, OperationState* state) {
  RecordNode* node = state->current;
  if (node == nullptr || !Acts(frame)) return 0;
  const FieldGroup g = GatherField(node, true);
  if (g.field == nullptr || g.field->length < kFieldFixed) return 0;
  // A control record belongs to the field only when it stands among the
  // field's companions; a button's control is left alone.
  if (frame.signature == SigEmbeddedControl && FieldGroupStart(g.field) != node) return 0;
  const std::string_view name = FieldNameOf(g.field);
  SetResultText(ResultText3(state->session), std::string(name).c_str());
  // A field right after a section's end is kept whole, not rendered.
  if (FollowsSectionEnd(node)) return TakeGroup(frame, state, node, g.last, true);
  const std::uint16_t type = GetU16(g.field->data, kFieldDataType);
  if (type == kDataTypeRichText || type == kDataTypeConvertible) return 0;

  const bool reopen = state->writer.passThroughHtmlOpen != 0 && state->arg4 == 0;
  if (reopen) {
    if (Status s = WritePassThroughMarker(state, SigHtmlEnd); s != 0) return s;
  }
  if (Status s = RenderField(frame, state, g, name); s != 0) return s;
  if (Status s = TakeGroup(frame, state, node, g.last, false); s != 0) return s;
  return reopen ? WritePassThroughMarker(state, SigHtmlBegin) : 0;
}

}  // namespace vorta
