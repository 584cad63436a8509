// Fields of a copied body: their records are collected in the chunk's five
// field slots, the script is told through ActOnField, and the field is
// written anew by the field builder.
#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/memory.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_field.h"
#include "richtext/engine/fields/field_drawing.h"
#include "richtext/engine/fields/field_value.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/insert/body_records.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kSlotSize = kMaxAppendRecord;
// An index into the field slots, not a number of bytes: SlotOf returns it for SigEmbeddedControl.
constexpr int kSlotSize_ = 3;

int SlotOf(std::uint16_t signature) {
  switch (signature) {
    case SigField:
      return kSlotField;
    case SigFieldExtension:
      return kSlotExtension;
    case SigFieldExtension2:
      return kSlotExtension2;
    case SigEmbeddedControl:
      return kSlotSize_;
    default:
      // Any other signature lands in the HTML slot, so callers must pass field records only.
      return kSlotHtml;
  }
}

// The slot's block, zero-filled; null when memory is short.
std::uint8_t* ClearedSlot(ChunkSideRecord* side, int slot) {
  // A slot is allocated on first use and reused afterwards. Handle and pointer are stored
  // together, and only once the lock has succeeded, so a slot is never half set.
  if (side->fieldRecordBuffers[slot] == nullptr) {
    MemHandle handle = 0;
    if (MemAlloc(0, kSlotSize, &handle) != 0) return nullptr;
    void* data = MemLock(handle);
    if (data == nullptr) {
      MemFree(handle);
      return nullptr;
    }
    side->fieldRecordHandles[slot] = handle;
    side->fieldRecordBuffers[slot] = data;
  }
  // The whole block is cleared, not just the part about to be filled, so a short record leaves no
  // tail of a longer one behind it.
  std::memset(side->fieldRecordBuffers[slot], 0, kSlotSize);
  return static_cast<std::uint8_t*>(side->fieldRecordBuffers[slot]);
}

Status Capture(ChunkSideRecord* side, int slot, const std::uint8_t* data, std::uint32_t length) {
  std::uint8_t* block = ClearedSlot(side, slot);
  if (block == nullptr) return lib::kNoMemory;
  // A record longer than the slot is cut to kSlotSize.
  std::memcpy(block, data, std::min(length, kSlotSize));
  return 0;
}

// The field record's face as the target knows it.
void TranslateFieldFace(KeldoSession* session, std::uint8_t* field, std::uint32_t length) {
  const RecordSessionState* records = RecordSessionOf(session);
  if (records == nullptr || records->faceRemap.count == 0) return;
  const std::uint32_t font = GetRecordFontId(SigField, field, length);
  // The face is the low byte of the font id; the upper three bytes stay as they are. If the map
  // turns face 0x0C into 0x15, font 0x0002010C becomes 0x00020115. Faces below kStandardFaces and
  // faces without an entry (0) are left alone.
  const auto face = static_cast<std::uint8_t>(font & 0xFF);
  if (face < kStandardFaces) return;
  if (const std::uint8_t to = RemappedFace(records->faceRemap, face); to != 0)
    SetRecordFontId(SigField, field, length, (font & 0xFFFFFF00u) | to);
}

// The field's HTML attributes: the first 0xFF7A before the paragraph or
// text that follows the field record.
const RecordNode* FieldHtmlAfter(const RecordNode* field) {
  for (const RecordNode* n = field != nullptr ? field->next : nullptr; n != nullptr; n = n->next) {
    if (n->signature == SigHtmlAttributes) return n;
    if (n->signature == SigParagraph || n->signature == SigTextRun) return nullptr;
  }
  return nullptr;
}

bool DrawsAsChoices(const FieldGroup& g) {
  const std::uint16_t flags = FieldFlags(g);
  if ((flags & kFieldKeywords) == 0 || g.extension == nullptr) return false;
  // With both style bits set, only a native check display still draws as choices. With one or none
  // of them set, a keyword field that has an extension draws as choices in any case.
  const bool bothStyles = (flags & (kFieldStyleA | kFieldStyleB)) == (kFieldStyleA | kFieldStyleB);
  return (FieldDisplayFlags(g) & kNativeCheck) != 0 || !bothStyles;
}

}  // namespace

Status DrawDocumentField(RecordNode* from, BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  const FieldGroup g = GatherField(from, false);
  // A field right after a section's end is copied, not drawn.
  if (g.field == nullptr || g.field->length < kFieldFixed || FollowsSectionEnd(from)) return 0;
  KeldoSession* session = state->session;
  const ChunkSessionState* handOver = ChunkSessionOf(session);
  const NoteHandle document = handOver != nullptr ? handOver->sourceNote : 0;
  if (Status s = GetFieldValueText(session, state, document, g.field, g.extension, g.extension2, g.control, 0);
      s != 0)
    return s;
  RecordBlock work(session, kWorkBufferSize);
  if (work.data() == nullptr) return lib::kNoMemory;
  // The value is copied out before ClearConversionBytes runs, so the drawing below works on its
  // own string and does not depend on the session's buffer.
  const std::string value(session->ConvertText, session->resultLength);
  ClearConversionBytes(session);
  if (DrawsAsChoices(g))
    return DrawKeywordChoices(state, document, g, value, (FieldDisplayFlags(g) & kNativeCheck) != 0, work.data());
  const std::string options = FieldControlOptions(g, false);
  // Without control options there is nothing to draw, which counts as success.
  return options.empty() ? 0 : DrawFieldControl(state, value, options);
}

Status InsertFieldRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                         BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  KeldoRTChunk* chunk = insertion.chunk;
  ChunkSideRecord* side = chunk != nullptr ? chunk->side : nullptr;
  if (side == nullptr) return lib::kMissing;
  // These records only wait in their slots. The field record triggers the build, so extensions and
  // controls must arrive before it to be part of the same field.
  if (signature != SigField) return Capture(side, SlotOf(signature), data, length);

  if (state->opCode == op::kAppendRenderedNote) {
    // The flag is consumed at each field record. If it stayed set, the next field without a BEGIN
    // that drew it would be left undrawn.
    const bool drawn = insertion.fieldDrawn;
    insertion.fieldDrawn = false;
    if (!drawn) {
      if (Status s = DrawDocumentField(FieldGroupStart(insertion.current), insertion); s != 0) return s;
    }
  }
  if (Status s = Capture(side, kSlotField, data, length); s != 0) return s;
  TranslateFieldFace(state->session, static_cast<std::uint8_t*>(side->fieldRecordBuffers[kSlotField]),
                     std::min(length, kSlotSize));
  // The HTML attributes come after the field record, too late for the build, so they are fetched
  // ahead. takenHtml makes InsertElementRecord pass over that record when the walk reaches it.
  if (const RecordNode* html = FieldHtmlAfter(insertion.current); html != nullptr) {
    if (Status s = Capture(side, kSlotHtml, html->data, html->length); s != 0) return s;
    insertion.takenHtml = html;
  }
  // Slots that received no record are filled with zeroed blocks, so all of them are present when
  // the event and the builder run.
  for (int i = 0; i < kFieldRecordCount; ++i) {
    if (side->fieldRecordBuffers[i] == nullptr && ClearedSlot(side, i) == nullptr) {
      FreeFieldSlots(chunk);
      return lib::kNoMemory;
    }
  }
  // Raw mode leaves the script out and goes straight to the builder.
  const bool raw = state->arg4 != 0;
  Status status = 0;
  if (!raw) status = RaiseActOnField(chunk, "Copy");
  // A field without its control or name record is not offered to the
  // script; it is still copied as it stands, not dropped with the body.
  if (status == lib::kMissing) status = 0;
  // A failed event skips the build, yet the slots are still freed below, so the next field does
  // not inherit these records.
  if (status == 0) status = BuildFieldEvents(nullptr, nullptr, 0, raw ? "Raw" : "Copy", state);
  FreeFieldSlots(chunk);
  return status;
}

}  // namespace vorta
