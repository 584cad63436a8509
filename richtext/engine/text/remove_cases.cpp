// The removal cases of the processor: the whole target, its hotspots, its
// links, everything but its text, its fields or its sections.
//
// A removal that must also drop records the walk has yet to reach (the
// rest of a hotspot or a group) marks their nodes; every removal but
// Remove drops a marked record when the walk hands it over. A scan that
// ends with the chain, before the record that closes its construct, marks
// nothing and keeps the current record.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "richtext/engine/fields/field_names.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/text/text_cases.h"
#include "richtext/engine/walk/remove_marks.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/scan/element_kind_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kLinkHotspotType = 11;
constexpr std::uint16_t kLinkHotspotType2 = 32;
constexpr std::uint16_t kSectionType = 12;
constexpr std::uint16_t kSectionType2 = 13;
constexpr std::uint16_t kActionUrl = 1;
constexpr std::uint16_t kActionLink = 2;
constexpr std::uint16_t kActionDatabase = 5;
constexpr std::uint8_t kPlainFont[4] = {1, 0, 0, 10};  // face 1, no attributes, colour 0, 10 points

bool Marked(const RecordNode* node) { return node != nullptr && (node->flags & kNodeRemovalMark) != 0; }
void Mark(RecordNode* node) { node->flags = static_cast<std::uint16_t>(node->flags | kNodeRemovalMark); }

std::uint16_t Group(const RecordNode* node) { return GroupSignatureOf(node->data, node->length); }
bool IsBeginOf(const RecordNode* node, bool (*test)(std::uint16_t)) {
  return node->signature == SigBegin && test(Group(node));
}
bool IsEndOf(const RecordNode* node, bool (*test)(std::uint16_t)) {
  return node->signature == SigEnd && test(Group(node));
}

bool IsActionRecord(std::uint16_t sig) {
  return sig == SigLinkAction || sig == SigResourceRef3 || sig == SigResourceRef4 || sig == SigResourceRef1;
}
std::uint16_t ActionKind(const RecordNode* node) { return node->length >= 10 ? GetU16(node->data, 8) : 0; }
bool IsDoclinkRecord(std::uint16_t sig) { return sig == SigDoclink || sig == SigDoclink2; }
bool IsHotspotOrDoclink(std::uint16_t sig) { return IsHotspotBeginRecord(sig) || IsDoclinkRecord(sig); }
bool IsHotspotConstruct(std::uint16_t sig) { return IsHotspotRecord(sig); }
bool IsSectionRecord(std::uint16_t sig) { return sig == SigSection; }
bool IsSectionOrDoclink(std::uint16_t sig) { return sig == SigSection || IsDoclinkRecord(sig); }
bool IsAttributeOrFrameRecord(std::uint16_t sig) {
  return sig == SigTargetFrame || sig == SigHtmlAttributes || sig == SigCellHtmlAttributes;
}
bool IsFieldFamily(std::uint16_t sig) {
  return sig == SigField || sig == SigFieldExtension || sig == SigFieldExtension2 || sig == SigEmbeddedControl;
}
bool IsTextRunConstruct(std::uint16_t sig) { return IsTextRunSignature(sig); }

std::uint16_t HotspotType(const RecordNode* node) { return node->length >= 6 ? GetU16(node->data, 4) : 0; }
std::uint32_t HotspotFlags(const RecordNode* node) { return node->length >= 12 ? GetU32(node->data, 8) : 0; }
bool IsSectionHotspot(const RecordNode* node) {
  const std::uint16_t type = HotspotType(node);
  return IsHotspotBeginRecord(node->signature) && (type == kSectionType || type == kSectionType2);
}

// The first node from `from` on that the test accepts, or null.
RecordNode* FindFrom(RecordNode* from, bool (*test)(std::uint16_t)) {
  for (RecordNode* n = from; n != nullptr; n = n->next)
    if (test(n->signature)) return n;
  return nullptr;
}

// The next END after `from` (any construct), or null.
RecordNode* NextEnd(RecordNode* from) {
  for (RecordNode* n = from != nullptr ? from->next : nullptr; n != nullptr; n = n->next)
    if (n->signature == SigEnd) return n;
  return nullptr;
}
// The END that closes the BEGIN at `begin` (nested groups counted), or null.
RecordNode* MatchingEnd(RecordNode* begin) {
  std::uint32_t depth = 0;
  for (RecordNode* n = begin->next; n != nullptr; n = n->next) {
    if (n->signature == SigBegin) ++depth;
    else if (n->signature == SigEnd && depth-- == 0) return n;
  }
  return nullptr;
}
// Marks the nodes from `first` through `last` when `apply` is set.
void MarkRange(RecordNode* first, RecordNode* last, bool apply) {
  if (!apply) return;
  for (RecordNode* n = first; n != nullptr; n = n->next) {
    Mark(n);
    if (n == last) return;
  }
}

// The hotspot begin of a hotspot that starts at this node: the node
// itself, or the first one after its BEGIN. Null when the node starts no
// hotspot, or no hotspot begin follows its BEGIN.
RecordNode* HotspotStartingAt(RecordNode* node, bool* fromBegin) {
  *fromBegin = IsBeginOf(node, &IsHotspotBeginRecord);
  if (!*fromBegin && !IsHotspotBeginRecord(node->signature)) return nullptr;
  return FindFrom(node, &IsHotspotBeginRecord);
}

Status Drop(ProcessorFrame& frame) {
  frame.length = 0;
  return 0;
}

// A BEGIN whose group goes entirely: it is dropped and the rest of its
// group, through the next END, marked. Without an END it is kept.
Status DropGroupFrom(ProcessorFrame& frame, RecordNode* begin) {
  RecordNode* end = NextEnd(begin);
  if (end == nullptr) return 0;
  MarkRange(begin->next, end, true);
  return Drop(frame);
}

}  // namespace

// chunk_member::kRemove: every record of the target, but the element's own structure when
// the chunk lies inside it. Removed paragraph definitions are kept aside,
// so that references to them after the target still find them.
Status CaseRemove(ProcessorFrame& frame, OperationState* state) {
  const bool definition = frame.signature == SigPabDefinition && frame.length >= 6;
  if (definition) {
    RecordSessionState* records = RecordSessionOf(state->session);
    if (records != nullptr && records->pending.count < kMaxPendingPabs) {
      if (Status s = AddPendingPabDefinition(state->session, frame.record); s != 0) return s;
    } else {
      LogMessage("VORTA: Unable to save additional deleted PAB definitions.");
    }
  }
  const ElementSpecClause* clause = state->firstClause();
  if (clause != nullptr && clause->relation == ClauseRelation::Inside) {
    const ElementKindDescriptor* kind = DescriptorOfKind(clause->kind);
    if (kind != nullptr && WordArrayContains(kind->framing, 8, frame.signature) != 0) return 0;
  }
  if (definition) {
    // The writer takes the definitions of a table's first row for its
    // columns; one that is removed must still give its column's margins.
    RecordWriter& w = state->writer;
    const int d = w.tableDepth < 0 ? 0 : w.tableDepth >= kWriterDepths ? kWriterDepths - 1 : w.tableDepth;
    const std::uint16_t column = w.currentColumn[d];
    if (w.cellDefinitionPending[d] != 0 && w.currentRow[d] == 0 && column < kColumnDefinitions) {
      const std::uint32_t taken = frame.length < kPabMemorySize ? frame.length : kPabMemorySize;
      if (std::uint8_t* entry = w.columnDefinitions.Writable(d, column)) std::memcpy(entry, frame.record, taken);
    }
  }
  return Drop(frame);
}

// chunk_member::kRemoveHotspots: hotspots, buttons, sections, actions and doclinks with their
// groups; the text inside them stays.
Status CaseRemoveHotspots(ProcessorFrame& frame, OperationState* state) {
  RecordNode* node = state->current;
  const std::uint16_t sig = frame.signature;
  if (Marked(node) || IsHotspotRecord(sig)) return Drop(frame);
  if (IsActionRecord(sig) && node != nullptr) {
    const std::uint16_t kind = ActionKind(node);
    if (kind == kActionUrl || kind == kActionLink || kind == kActionDatabase) return Drop(frame);
  }
  if (sig == SigSection || sig == SigButton || IsDoclinkRecord(sig)) return Drop(frame);
  if (node == nullptr) return 0;
  if (IsBeginOf(node, &IsHotspotBeginRecord)) return Drop(frame);
  if (IsBeginOf(node, &IsSectionOrDoclink)) return DropGroupFrom(frame, node);
  if (IsEndOf(node, &IsHotspotConstruct) || IsEndOf(node, &IsDoclinkRecord)) return Drop(frame);
  // Frames and attributes of a hotspot's own group: the innermost open
  // group decides, so those of an element after a closed hotspot stay.
  if (IsAttributeOrFrameRecord(sig) && state->beginDepth > 0 &&
      IsHotspotOrDoclink(state->beginStack[state->beginDepth - 1]))
    return Drop(frame);
  return 0;
}

namespace {

// RemoveLinks: whether the link that starts at `from` goes (a hotspot end
// reached while every hotspot and action met says link).
bool LinkGoes(RecordNode* from, bool keepUrls) {
  for (RecordNode* n = from; n != nullptr; n = n->next) {
    const std::uint16_t sig = n->signature;
    if (IsHotspotBeginRecord(sig)) {
      const std::uint16_t type = HotspotType(n);
      if (type == kLinkHotspotType && keepUrls && (HotspotFlags(n) & kHotspotHoldsUrl) != 0) return false;
      if (type != kLinkHotspotType && type != kLinkHotspotType2) return false;
    } else if (IsActionRecord(sig)) {
      const std::uint16_t kind = ActionKind(n);
      if (kind == kActionUrl && keepUrls) return false;
      if (kind != kActionUrl && kind != kActionLink) return false;
    } else if (IsHotspotEndSignature(sig)) {
      return true;
    }
  }
  return true;
}

// RemoveLinks: the scan after the current record that marks the link's
// records (not its text). True when it found where the link ends; marks
// are set only with `apply`.
bool MarkLink(RecordNode* current, bool fromBegin, bool apply) {
  for (RecordNode* n = current->next; n != nullptr; n = n->next) {
    const std::uint16_t sig = n->signature;
    if (IsHotspotEndSignature(sig)) {
      MarkRange(n, n, apply);
      if (!fromBegin) return true;
    } else if (sig == SigBegin) {
      const bool doclink = IsDoclinkRecord(Group(n));
      RecordNode* end = doclink ? NextEnd(n) : MatchingEnd(n);
      if (end == nullptr) return false;
      if (doclink) MarkRange(n, end, apply);
      n = end;
    } else if (sig == SigEnd) {
      if (IsHotspotConstruct(Group(n))) {
        MarkRange(n, n, apply);
        return true;
      }
    } else if (IsHotspotBeginRecord(sig) || IsAttributeOrFrameRecord(sig) || IsActionRecord(sig) ||
               IsDoclinkRecord(sig)) {
      MarkRange(n, n, apply);
    }
  }
  return false;
}

}  // namespace

// chunk_member::kRemoveLinks: link hotspots and doclinks; the linked text stays. With arg1 set,
// URL links stay too.
Status CaseRemoveLinks(ProcessorFrame& frame, OperationState* state) {
  RecordNode* node = state->current;
  if (node == nullptr) return 0;
  if (Marked(node)) return Drop(frame);
  bool fromBegin = false;
  if (RecordNode* begin = HotspotStartingAt(node, &fromBegin)) {
    state->targetDone = LinkGoes(node, state->arg1 != 0) ? 1 : 0;
    if (state->targetDone == 0 || !MarkLink(node, fromBegin, false)) return 0;
    // A kept link keeps everything; a removed one loses what stands
    // between its BEGIN and its hotspot begin too.
    if (begin != node) MarkRange(node->next, begin, true);
    MarkLink(node, fromBegin, true);
    return Drop(frame);
  }
  if (IsDoclinkRecord(frame.signature)) return Drop(frame);
  if (IsBeginOf(node, &IsDoclinkRecord)) return DropGroupFrom(frame, node);
  return 0;
}

// chunk_member::kRemoveNonText: everything but text and paragraphs; with arg1 the text is reset
// to the plain font as well.
Status CaseRemoveNonText(ProcessorFrame& frame, OperationState* state) {
  const RecordNode* node = state->current;
  if (Marked(node)) return Drop(frame);
  const std::uint16_t sig = frame.signature;
  const bool plain = state->arg1 != 0;
  const bool paragraph = sig == SigParagraph || sig == SigPabReference || sig == SigPabDefinition ||
                         sig == SigPabHideFormula || sig == SigPabFormulaRef || sig == SigHtmlBegin ||
                         sig == SigHtmlEnd;
  if (paragraph) return 0;
  if (IsTextRunSignature(sig)) {
    if (!plain || frame.length < 8 || std::memcmp(frame.record + 4, kPlainFont, 4) == 0) return 0;
    const std::uint32_t length = frame.length;
    const std::uint8_t* from = frame.record;
    std::uint8_t* copy = AllocateFrameRecord(frame, length);
    if (copy == nullptr) return lib::kNoMemory;
    std::memcpy(copy, from, length);
    std::memcpy(copy + 4, kPlainFont, 4);
    MarkItemModified(state);
    return 0;
  }
  if (!plain && node != nullptr &&
      (sig == SigTextColor || IsBeginOf(node, &IsTextRunConstruct) || IsEndOf(node, &IsTextRunConstruct)))
    return 0;
  return Drop(frame);
}

// chunk_member::kRemoveFields: fields, all or those whose whole name matches the pattern, with
// their groups.
Status CaseRemoveFields(ProcessorFrame& frame, OperationState* state) {
  RecordNode* node = state->current;
  if (node == nullptr) return 0;
  if (Marked(node)) return Drop(frame);
  const bool fromBegin = IsBeginOf(node, &IsFieldFamily);
  if (!IsFieldFamily(frame.signature) && !fromBegin) return 0;
  RecordNode* field = node->signature == SigField ? node : FindFrom(node->next, [](std::uint16_t s) { return s == SigField; });
  if (field == nullptr) return 0;
  const char* pattern = state->text1;
  const std::uint32_t patternLength =
      state->arg1 != 0 ? state->arg1 : pattern != nullptr ? static_cast<std::uint32_t>(std::strlen(pattern)) : 0;
  if (!FieldPatternCovers(FieldNameOf(field), pattern, patternLength, false)) return 0;
  if (fromBegin) {
    RecordNode* end = node->next;
    while (end != nullptr && !IsEndOf(end, &IsFieldFamily)) end = end->next;
    // Without its END the group goes only through its field record.
    MarkRange(node->next, end != nullptr ? end : field, true);
  } else if (field != node) {
    // The records before the field record go with it; the field record
    // itself is the last of its field.
    MarkRange(node->next, field, true);
  }
  return Drop(frame);
}

namespace {

// RemoveSections: the scan after the current record that marks the
// section's frame, title and nested sections (not their content). True
// when it found where the section ends; marks are set only with `apply`.
bool MarkSection(RecordNode* current, bool fromBegin, bool apply) {
  // Open sections of the scan: the current one counts when the current
  // record is its hotspot begin; a BEGIN's own begin is met in the scan.
  std::int32_t depth = fromBegin ? 0 : 1;
  for (RecordNode* n = current->next; n != nullptr; n = n->next) {
    const std::uint16_t sig = n->signature;
    if (IsHotspotEndSignature(sig)) {
      --depth;
      MarkRange(n, n, apply);
      if (!fromBegin && depth <= 0) return true;
    } else if (IsHotspotBeginRecord(sig)) {
      if (IsSectionHotspot(n)) {
        MarkRange(n, n, apply);
        ++depth;
      } else {
        RecordNode* end = FindFrom(n->next, &IsHotspotEndSignature);
        if (end == nullptr) return false;
        n = end;
      }
    } else if (IsBeginOf(n, &IsHotspotBeginRecord)) {
      RecordNode* begin = n->next;
      if (begin != nullptr && IsSectionHotspot(begin)) {
        MarkRange(n, begin, apply);
        ++depth;
        n = begin;
        continue;
      }
      RecordNode* end = FindFrom(n->next, &IsHotspotEndSignature);
      if (end == nullptr) return false;
      if (end->next != nullptr && IsEndOf(end->next, &IsHotspotConstruct)) end = end->next;
      n = end;
    } else if (IsEndOf(n, &IsHotspotConstruct)) {
      MarkRange(n, n, apply);
      if (depth <= 0) return true;
    } else if (sig == SigSection) {
      MarkRange(n, n, apply);
    } else if (IsBeginOf(n, &IsSectionRecord)) {
      RecordNode* end = NextEnd(n);
      if (end == nullptr) return false;
      MarkRange(n, end, apply);
      n = end;
    }
  }
  return false;
}

}  // namespace

// chunk_member::kRemoveSections: section hotspots and titles with their groups; the sections'
// content stays.
Status CaseRemoveSections(ProcessorFrame& frame, OperationState* state) {
  RecordNode* node = state->current;
  if (node == nullptr) return 0;
  if (Marked(node)) return Drop(frame);
  bool fromBegin = false;
  if (RecordNode* begin = HotspotStartingAt(node, &fromBegin)) {
    if (!IsSectionHotspot(begin) || !MarkSection(node, fromBegin, false)) return 0;
    MarkSection(node, fromBegin, true);
    return Drop(frame);
  }
  if (frame.signature == SigSection) return Drop(frame);
  if (IsBeginOf(node, &IsSectionRecord)) return DropGroupFrom(frame, node);
  if (IsEndOf(node, &IsSectionRecord)) return Drop(frame);
  return 0;
}

}  // namespace vorta
