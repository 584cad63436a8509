// UserModifyField: each field of the chunk whose name the pattern covers
// goes to the script's ActOnField handler, with its JavaScript events in
// the result slots, and is rebuilt from the answer.
//
// A field's records travel together: its extensions and size record come
// before the field record, its HTML attributes after it. Only the records
// of a field that is rebuilt are taken out of the chain; every other field
// stays as it was.
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/builders/build_field.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/fields/field_cases.h"
#include "richtext/engine/fields/field_names.h"

namespace vorta {

namespace {

// Event records: number at 8, code kind at 10; the data part's code length
// at 6 and the code from 18.
constexpr std::uint16_t kCodeJavaScript = 4;
constexpr std::uint32_t kBlobCodeLength = 6;
constexpr std::uint32_t kBlobCode = 18;
constexpr std::uint32_t kEventTextMax = 65340;
constexpr std::uint32_t kFieldBufferSize = 65406;
constexpr int kReportedEvents = 5;

constexpr const char* kEventNames[] = {
    "OnClick",   "OnDblClick", "OnMouseDown", "OnMouseUp", "OnMouseOver", "OnMouseMove", "OnMouseOut",
    "OnKeyPress", "OnKeyDown", "OnKeyUp",     "OnFocus",   "OnBlur",      "OnLoad",      "OnUnload",
    "Header",     "OnSubmit",  "OnReset",     "OnChange",  "OnError",     "OnHelp",      "OnSelect"};

const char* EventName(std::uint16_t number) {
  return number >= 1 && number <= std::size(kEventNames) ? kEventNames[number - 1] : "UNDEFINED_EVENT";
}

std::uint32_t PatternLength(const OperationState* state) {
  if (state->text1 == nullptr) return 0;
  return state->arg1 != 0 ? state->arg1 : static_cast<std::uint32_t>(std::strlen(state->text1));
}

// The pattern (wildcards on) covers the whole name; no pattern covers all.
bool NameSelected(const OperationState* state, std::string_view name) {
  return FieldPatternCovers(name, state->text1, PatternLength(state), true);
}

bool EndsFieldSearch(std::uint16_t signature) { return signature == SigTextRun || signature == SigParagraph; }

// The field record a record of the field's group belongs to: the next one
// for the records before it, the one before for the records after it.
const RecordNode* FieldAhead(const RecordNode* node) {
  for (const RecordNode* n = node; n != nullptr && !EndsFieldSearch(n->signature); n = n->next)
    if (n->signature == SigField) return n;
  return nullptr;
}
const RecordNode* FieldBehind(const RecordNode* node) {
  for (const RecordNode* n = node; n != nullptr && !EndsFieldSearch(n->signature); n = n->previous)
    if (n->signature == SigField) return n;
  return nullptr;
}

bool BufferInUse(const ChunkSideRecord* side, int slot) {
  return side != nullptr && side->fieldRecordHandles[slot] != 0 && side->fieldRecordBuffers[slot] != nullptr;
}

void CopyToBuffer(ChunkSideRecord* side, int slot, const std::uint8_t* record, std::uint32_t length) {
  auto* buffer = static_cast<std::uint8_t*>(side->fieldRecordBuffers[slot]);
  std::memset(buffer, 0, kFieldBufferSize);
  std::memcpy(buffer, record, std::min(length, kFieldBufferSize));
}

// Every JavaScript event of the field (an event record of code kind 4 with
// its data part), in chain order, into result slots 1 to 5.
void ReportFieldEvents(OperationState* state, const RecordNode* field) {
  KeldoRTChunk* chunk = state->chunk;
  for (const RecordNode* n = field->next; n != nullptr; n = n->next) {
    if (n->signature == SigBlobPart) continue;
    if (n->signature != SigEvent) break;
    const RecordNode* part = n->next;
    if (n->length < 12 || GetU16(n->data, 10) != kCodeJavaScript || part == nullptr || part->signature != SigBlobPart)
      continue;
    std::string text = std::string("JavaScript:") + EventName(GetU16(n->data, 8)) + ":";
    if (part->length >= kBlobCode) {
      const std::uint32_t code = std::min<std::uint32_t>(GetU16(part->data, kBlobCodeLength), part->length - kBlobCode);
      text.append(reinterpret_cast<const char*>(part->data) + kBlobCode, code);
    }
    if (text.size() > kEventTextMax) text.resize(kEventTextMax);
    ++chunk->eventRetShort1;
    if (chunk->eventRetShort1 <= kReportedEvents) {
      SetResultSlot(chunk, chunk->eventRetShort1, text.data(), static_cast<std::uint32_t>(text.size()));
    } else {
      --chunk->eventRetShort1;
    }
  }
}

int GroupSlot(std::uint16_t signature) {
  switch (signature) {
    case SigFieldExtension: return 1;
    case SigFieldExtension2: return 2;
    case SigEmbeddedControl: return 3;
    case SigHtmlAttributes: return 4;
    default: return -1;
  }
}

bool IsFieldConstruct(std::uint16_t construct) {
  return construct == SigField || construct == SigEmbeddedControl || construct == SigFieldExtension ||
         construct == SigFieldExtension2;
}

Status ModifyField(ProcessorFrame& frame, OperationState* state) {
  KeldoRTChunk* chunk = state->chunk;
  ChunkSideRecord* side = chunk->side;
  const RecordNode* node = state->current;
  const std::string_view name = FieldNameOf(node);
  if (name.empty() && node != nullptr && node->length >= kFieldFixed && GetU16(node->data, kFieldNameLength) != 0)
    return 0;  // lengths past its end: not a field to rebuild
  if (!NameSelected(state, name)) return 0;
  const std::size_t n = std::min<std::size_t>(name.size(), kResultTextSize - 1);
  std::memcpy(ResultText1(state->session), name.data(), n);
  ResultText1(state->session)[n] = '\0';
  CopyToBuffer(side, 0, frame.record, frame.length);
  // The HTML attributes after the field belong to it.
  for (const RecordNode* a = node != nullptr ? node->next : nullptr; a != nullptr && !EndsFieldSearch(a->signature);
       a = a->next)
    if (a->signature == SigHtmlAttributes && BufferInUse(side, 4)) {
      CopyToBuffer(side, 4, a->data, a->length);
      break;
    }
  chunk->eventRetShort1 = 0;
  if (node != nullptr) ReportFieldEvents(state, node);
  Status status = RaiseActOnField(chunk, "Modify");
  if (status == 0) status = BuildFieldEvents(state->text1, state->text2, 1, "Modify", state);
  MarkItemModified(state);
  for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(chunk, slot);
  chunk->eventRetShort1 = 0;
  chunk->eventRetShort2 = 0;
  frame.length = 0;
  return status;
}

}  // namespace

Status CaseUserModifyField(ProcessorFrame& frame, OperationState* state) {
  KeldoRTChunk* chunk = state->chunk;
  if (chunk == nullptr || chunk->side == nullptr || chunk->eventRetShort2 != 0) return 0;
  ChunkSideRecord* side = chunk->side;
  const RecordNode* node = state->current;
  const std::uint16_t sig = frame.signature;
  if (sig == SigField) return BufferInUse(side, 0) ? ModifyField(frame, state) : 0;
  // The other records of a field go only with a field that is rebuilt.
  const int slot = GroupSlot(sig);
  const bool begin = sig == SigBegin && IsFieldConstruct(GroupSignatureOf(frame.record, frame.length));
  const bool end = sig == SigEnd && IsFieldConstruct(GroupSignatureOf(frame.record, frame.length));
  if (slot < 0 && !begin && !end) return 0;
  const bool after = sig == SigHtmlAttributes || end;
  const RecordNode* field = after ? FieldBehind(node) : FieldAhead(node);
  if (field == nullptr || !BufferInUse(side, 0) || !NameSelected(state, FieldNameOf(field))) return 0;
  if (slot >= 0) {
    if (!BufferInUse(side, slot)) return 0;
    if (sig != SigHtmlAttributes) CopyToBuffer(side, slot, frame.record, frame.length);
  }
  frame.length = 0;
  return 0;
}

}  // namespace vorta
