// Fixup: repairs of damaged record structure, one group of repairs per
// mode. Mode 11 writes check-mark lists, keyword fields and embedded
// controls as text; modes 12 and 13 mend hotspot and text-run nesting (13
// also drops check-mark list flags); every other mode mends table
// structure and counts each repair. Also the paragraph definitions written
// at full size (internal operation 69).
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/keyword_choices.h"
#include "richtext/engine/pictures/graphic_repair.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/walk/chain_edits.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint32_t kPabFlags = 62;
constexpr std::uint32_t kPabFlags2 = 68;
constexpr std::uint16_t kBulleted = 0x0400;
constexpr std::uint16_t kUnchecked = 0x2000;
constexpr std::uint16_t kChecked = 0x0002;
constexpr std::uint16_t kNormalised = 0x8000;
constexpr std::uint16_t kUrlHotspot = 11;
constexpr std::uint32_t kUrlLinkFlag = 0x1000;
constexpr std::uint16_t kControlHotspot = 28;
constexpr std::uint16_t kControlHotspot2 = 35;
constexpr std::uint32_t kControlFlags = 4;
constexpr std::uint32_t kControlKind = 16;
constexpr std::uint16_t kCheckBoxes = 1;
constexpr std::uint16_t kRadioButtons = 2;
constexpr std::uint16_t kCheckmarkMode = 11;
constexpr std::uint16_t kNestingMode = 12;
constexpr std::uint16_t kCheckmarkPass = 13;

bool IsBegin(const RecordNode* n, std::uint16_t construct) {
  return n != nullptr && n->signature == SigBegin && GroupSignatureOf(n->data, n->length) == construct;
}
bool IsEnd(const RecordNode* n, std::uint16_t construct) {
  return n != nullptr && n->signature == SigEnd && GroupSignatureOf(n->data, n->length) == construct;
}
constexpr bool IsHotspotBegin(std::uint16_t s) {
  return s == SigHotspotBegin || s == SigHotspotBeginOld || s == SigHotspotBegin3;
}
bool IsTextGroupEdge(const RecordNode* n, std::uint16_t edge) {
  if (n == nullptr || n->signature != edge) return false;
  return IsTextRunSignature(GroupSignatureOf(n->data, n->length));
}
bool IsEnd174(const RecordNode* n) { return n != nullptr && (n->signature == SigHotspotEnd3 || IsEnd(n, SigHotspotEnd3)); }
bool IsKeptBegin(const RecordNode* n) {
  return n->signature == SigHotspotBegin || n->signature == SigHotspotBegin3 || IsBegin(n, SigHotspotBegin) ||
         IsBegin(n, SigHotspotBegin3);
}

void DropModified(ProcessorFrame& frame, OperationState* state) {
  frame.length = 0;
  MarkItemModified(state);
}

// A dropped table record is a repair counted.
void DropCounted(ProcessorFrame& frame, OperationState* state) {
  frame.length = 0;
  CountGraphicDefect(state);
}

void SkipThrough(OperationState* state, std::uint32_t number) {
  if (number > state->skipThrough) state->skipThrough = number;
}

// Mode 13, step 1: the check-mark list flags go from a definition.
void DropCheckmarkFlags(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigPabDefinition || frame.length < kPabFlags2 + 2) return;
  const std::uint16_t flags = GetU16(frame.record, kPabFlags), flags2 = GetU16(frame.record, kPabFlags2);
  if ((flags & kBulleted) == 0 || (flags2 & (kUnchecked | kChecked)) == 0) return;
  NoteChangingRecord(state, frame.record);
  PutU16(frame.record, kPabFlags, static_cast<std::uint16_t>(flags & ~kBulleted));
  PutU16(frame.record, kPabFlags2, static_cast<std::uint16_t>(flags2 & ~(kUnchecked | kChecked)));
  MarkItemModified(state);
}

// Steps 2 and 3: a text BEGIN before a hotspot goes, and comes back inside
// it when the text's END follows before the hotspot ends. True when the
// record was dealt with.
bool TextOutsideHotspot(ProcessorFrame& frame, OperationState* state, Status* status) {
  const RecordNode* n = state->current;
  const RecordNode* next = n->next;
  if (IsTextGroupEdge(n, SigBegin) && next != nullptr && next->signature == SigBegin &&
      IsHotspotBegin(GroupSignatureOf(next->data, next->length))) {
    DropModified(frame, state);
    return true;
  }
  if (!IsHotspotBegin(frame.signature) || next == nullptr || !IsTextRunSignature(next->signature)) return false;
  for (const RecordNode* s = next; s != nullptr; s = s->next) {
    if (s->signature != SigEnd && !IsHotspotEndSignature(s->signature)) continue;
    if (!IsTextGroupEdge(s, SigEnd)) return false;
    *status = AppendRecord(frame.record, frame.signature, frame.length, &state->writer);
    if (*status == 0) *status = AppendBeginRecord(GroupSignatureOf(s->data, s->length), 0, &state->writer);
    DropModified(frame, state);
    return true;
  }
  return false;
}

// Step 4 of mode 13: a hotspot end with nothing to close.
bool StrayEnd13(const RecordNode* n) {
  for (const RecordNode* p = n->signature == SigEnd ? (n->previous != nullptr ? n->previous->previous : nullptr)
                                                    : n->previous;
       p != nullptr; p = p->previous) {
    if (IsEnd174(p) || IsTableCellSignature(p->signature) || IsTableEndSignature(p->signature)) return true;
    if (IsKeptBegin(p)) return false;
  }
  return false;
}

// Step 4' of mode 12: a second end after an end, with no hotspot begin or
// section bar between them.
bool StrayEnd12(const RecordNode* n) {
  const RecordNode* p = n->signature == SigEnd ? (n->previous != nullptr ? n->previous->previous : nullptr) : n->previous;
  for (; p != nullptr; p = p->previous) {
    if (IsEnd174(p)) break;
    if (IsKeptBegin(p)) return false;
  }
  if (p == nullptr) return false;
  for (p = p->previous; p != nullptr; p = p->previous) {
    if (p->signature == SigHotspotBegin) return true;
    if (p->signature == SigSectionBar) return false;
  }
  return true;
}

// Step 5: URL hotspots left open before a link get their ends.
Status CloseUrlHotspots(OperationState* state) {
  for (const RecordNode* p = state->current->previous; p != nullptr && !IsEnd174(p); p = p->previous) {
    if (p->signature != SigHotspotBegin || p->length < 12 || GetU16(p->data, 4) != kUrlHotspot ||
        (GetU32(p->data, 8) & kUrlLinkFlag) == 0)
      continue;
    const std::uint8_t end[2] = {static_cast<std::uint8_t>(SigHotspotEnd3), 2};
    if (Status s = AppendRecord(end, SigHotspotEnd3, sizeof end, &state->writer); s != 0) return s;
    if (p->previous != nullptr && p->previous->signature == SigBegin)
      if (Status s = AppendEndRecord(SigHotspotEnd3, 0, &state->writer); s != 0) return s;
    MarkItemModified(state);
  }
  return 0;
}

Status NestingRepairs(ProcessorFrame& frame, OperationState* state, std::uint32_t mode) {
  if (mode == kCheckmarkPass) DropCheckmarkFlags(frame, state);
  Status status = 0;
  if (TextOutsideHotspot(frame, state, &status)) return status;
  const RecordNode* n = state->current;
  if (IsEnd174(n)) {
    const bool stray = mode == kCheckmarkPass ? state->hotspotDepth() == 0 && StrayEnd13(n)
                                              : state->writer.sectionHotspotOpen == 0 && StrayEnd12(n);
    if (stray) DropModified(frame, state);
    return 0;
  }
  if (frame.signature == SigDoclink2 || IsBegin(n, SigDoclink2)) return CloseUrlHotspots(state);
  return 0;
}

// The keyword field's choices as a text run through the writer.
Status AppendChoiceRun(void* writer, const std::uint8_t* header, const char* text, std::uint32_t length) {
  return AppendTextRun(text, length, header, static_cast<RecordWriter*>(writer));
}

// kind 0: the selected values as words; 1 and 2: every choice as a check
// box or radio button, one line each in layout 2.
Status RenderChoices(OperationState* state, const RecordNode* keyword, std::uint16_t kind, std::uint16_t layout) {
  KeywordFieldSite site;
  site.record = RecordRef{keyword->signature, {keyword->data, keyword->length}};
  // The renderer writes the words form after a hotspot begin.
  site.previousSignature = kind == 0 ? SigHotspotBegin : 0;
  std::uint8_t header[8] = {};
  PutU16(header, 0, SigTextRun);
  PutU16(header, 2, 8);
  return RenderKeywordFieldAsText(&site, kind, layout, header, &AppendChoiceRun, &state->writer);
}

// Mode 11, step 4: an embedded control written as the text of its choices,
// or as its text run; the control's records through the hotspot end go.
Status EmbeddedControl(ProcessorFrame& frame, OperationState* state) {
  const RecordNode* keyword = nullptr;
  const RecordNode* run = nullptr;
  const RecordNode* end = nullptr;
  for (const RecordNode* s = state->current->next; s != nullptr; s = s->next) {
    if (s->signature == SigHotspotEnd3 || s->signature == SigHotspotEnd2) {
      end = s;
      break;
    }
    if (s->signature == SigKeywordField) keyword = s;
    if (IsTextRunSignature(s->signature)) run = s;
    if (s->signature == SigEmbeddedControl && keyword != nullptr && s->length >= kControlKind + 2) {
      const std::uint16_t kind = GetU16(s->data, kControlKind);
      Status status = 0;
      if (kind == kCheckBoxes) status = RenderChoices(state, keyword, kCheckBoxes, 0);
      if (kind == kRadioButtons)
        status = RenderChoices(state, keyword, kRadioButtons, (GetU32(s->data, kControlFlags) & 1) != 0 ? 2 : 1);
      if (status != 0) return status;
      if (kind == kCheckBoxes || kind == kRadioButtons) DropModified(frame, state);
    }
  }
  if (keyword == nullptr && run != nullptr) {
    if (Status s = AppendRecord(run->data, run->signature, run->length, &state->writer); s != 0) return s;
    DropModified(frame, state);
  }
  // The walk goes on after the hotspot end; its begin goes too, so that no
  // hotspot is left open.
  if (end != nullptr) {
    SkipThrough(state, end->recordNumber);
    DropModified(frame, state);
  }
  return 0;
}

Status CheckmarkRepairs(ProcessorFrame& frame, OperationState* state) {
  const std::uint16_t s = frame.signature;
  if (s == SigPabReference && frame.length >= 4) {
    const std::uint16_t id = GetU16(frame.record, 2);
    for (const RecordNode* p = state->current->previous; p != nullptr; p = p->previous) {
      if (p->signature != SigPabDefinition || p->length < kPabFlags2 + 2 || GetU16(p->data, 4) != id) continue;
      const std::uint16_t flags2 = GetU16(p->data, kPabFlags2);
      if ((GetU16(p->data, kPabFlags) & kBulleted) != 0) {
        if ((flags2 & kUnchecked) != 0) state->pendingCheckPrefix = "[ ] ";
        else if ((flags2 & kChecked) != 0) state->pendingCheckPrefix = "[x] ";
      }
      break;
    }
    return 0;
  }
  if (IsTextRunSignature(s) && state->pendingCheckPrefix != nullptr && frame.length >= 8) {
    const char* prefix = state->pendingCheckPrefix;
    state->pendingCheckPrefix = nullptr;
    return AppendTextRun(prefix, static_cast<std::uint32_t>(std::strlen(prefix)), frame.record, &state->writer);
  }
  if (s == SigKeywordField) {
    DropModified(frame, state);
    return RenderChoices(state, state->current, 0, 0);
  }
  if (s == SigHotspotBegin && frame.length >= 6) {
    const std::uint16_t kind = GetU16(frame.record, 4);
    if (kind == kControlHotspot || kind == kControlHotspot2) return EmbeddedControl(frame, state);
  }
  return 0;
}

// What opens a table. (An END of a table extension closes one: the
// records after it are no table's.)
bool IsTableStart(const RecordNode* n) {
  const std::uint16_t s = n->signature;
  return s == SigTableExtension || s == SigTableBegin || IsBegin(n, SigTableExtension) || s == SigTableTabStyle;
}

// The begin of the table a cell or end belongs to, or null.
const RecordNode* TableBeginOf(const RecordNode* n) {
  int depth = 0;
  for (const RecordNode* p = n->previous; p != nullptr; p = p->previous) {
    if (IsTableEndSignature(p->signature)) ++depth;
    if (IsTableBeginSignature(p->signature)) {
      if (depth == 0) return p;
      --depth;
    }
  }
  return nullptr;
}

// A cell or end of one table kind in a table of the other kind. Only the
// record's own table is looked at, so that an item holding both kinds of
// table keeps them whole.
bool OtherTableKind(const RecordNode* n) {
  const std::uint16_t s = n->signature;
  const RecordNode* begin = TableBeginOf(n);
  if (begin == nullptr) return false;
  const bool plain = s == SigTableCell || s == SigTableEnd;
  return plain != (begin->signature == SigTableBegin);
}

Status TableRepairs(ProcessorFrame& frame, OperationState* state) {
  const RecordNode* n = state->current;
  const std::uint16_t s = frame.signature;
  if (IsTableStart(n)) {
    for (const RecordNode* p = n->next; p != nullptr; p = p->next) {
      const std::uint16_t q = p->signature;
      if (IsTableCellSignature(q)) break;
      if (IsTableEndSignature(q)) {
        SkipThrough(state, p->recordNumber);
        DropCounted(frame, state);
        return 0;
      }
      if (q == SigParagraph || q == SigPabDefinition || q == SigPabReference) {
        SkipThrough(state, p->previous->recordNumber);
        DropCounted(frame, state);
        return 0;
      }
    }
  }
  if ((IsTableCellSignature(s) || IsTableEndSignature(s)) && OtherTableKind(n)) {
    DropCounted(frame, state);
    return 0;
  }
  RecordWriter& w = state->writer;
  const int depth = state->tableDepth() < kWriterDepths ? state->tableDepth() : kWriterDepths - 1;
  if (IsTableCellSignature(s)) {
    if (depth > 0 && w.inTable[depth] != 0) return 0;
    if (depth == 0) {
      DropCounted(frame, state);
      return 0;
    }
    const bool first = frame.length >= 4 && frame.record[2] == 0 && frame.record[3] == 0;
    if (w.awaitingFirstCell[depth] != 0 && !first) DropCounted(frame, state);
    return 0;
  }
  // A table end with no table open in the output closes nothing.
  if (IsTableEndSignature(s) && w.tableDepth == 0) {
    DropCounted(frame, state);
    return 0;
  }
  if (s == SigTableTabStyle) {
    if (state->tableDepth() > 0 && n->previous != nullptr && n->previous->signature == SigTableExtension) return 0;
    DropCounted(frame, state);
    for (const RecordNode* p = n->next; p != nullptr && (p->signature == SigBorder || IsEnd(p, SigTableExtension));
         p = p->next)
      SkipThrough(state, p->recordNumber);
  }
  return 0;
}

}  // namespace

// chunk_member::kFixup
Status CaseFixup(ProcessorFrame& frame, OperationState* state) {
  if (state->current == nullptr) return 0;
  const std::uint32_t mode = state->arg1;
  if (mode == kCheckmarkMode) return CheckmarkRepairs(frame, state);
  if (mode == kNestingMode || mode == kCheckmarkPass) return NestingRepairs(frame, state, mode);
  return TableRepairs(frame, state);
}

// op::kPabNormalise: a short paragraph definition is written at its full size.
Status CasePabNormalise(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigPabDefinition || frame.length >= kPabMemorySize) return 0;
  std::uint8_t* pab = state->writer.currentPab;
  std::memset(pab, 0, kPabMemorySize);
  std::memcpy(pab, frame.record, frame.length);
  PutU16(pab, 2, kPabMemorySize);
  PutU16(pab, kPabFlags2, static_cast<std::uint16_t>(GetU16(pab, kPabFlags2) | kNormalised));
  PutU32(pab, 84, 1);
  PutU32(pab, 88, 4);
  const Status status = AppendRecord(pab, SigPabDefinition, kPabMemorySize, &state->writer);
  frame.length = 0;
  return status;
}

}  // namespace vorta
