// The small writes of hotspots, tables and links in a target (pop-up
// texts, table fit, row labels, target frames), the margins read, the
// pop-up text read, and the text-run markers a new link gives way to.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/element_kind_table.h"

namespace vorta {

namespace {

constexpr std::uint32_t kNamedElementLength = 140;
constexpr std::uint32_t kRowLabelMax = 127;
constexpr std::uint32_t kWholeWidth = 28800;
constexpr std::uint32_t kExtensionFitToWindow = 0x01;
constexpr std::uint32_t kExtensionForced = 0x40;
constexpr std::uint16_t kTableFits = 0x01;

// A pop-up hotspot whose text is given (not computed).
bool IsPopupHotspot(const ProcessorFrame& frame) {
  if (!IsHotspotBeginRecord(frame.signature) || frame.length < kHotspotFixed) return false;
  const std::uint16_t type = GetU16(frame.record, 4);
  return (type == 1 || type == 22) && (GetU32(frame.record, 8) & kHotspotFormula) == 0;
}

// The table level of the walk, as an index of the writer's per-level state.
int Level(const OperationState* state) {
  const std::int32_t d = state->tableDepth();
  return d > 0 && d < kWriterDepths ? d : 0;
}

bool ForceToWindow(const OperationState* state) {
  const ItemBase* item = state->item;
  return item != nullptr && item->state != nullptr && item->state->forceToWindow != 0;
}

std::uint32_t DefaultTableWidth(const OperationState* state) {
  return state->item != nullptr ? static_cast<const KeldoRTItem*>(state->item)->defaultTableWidth : 8640;
}

// A new record of `fixed` bytes of the old one and `n` bytes of text in an
// owned block (rounded up to even, the pad byte zero); the length word
// says fixed + n. Null when memory is short.
std::uint8_t* RebuildTextRecord(ProcessorFrame& frame, std::uint32_t fixed, std::uint32_t n) {
  const std::uint8_t* old = frame.record;
  std::uint8_t* copy = AllocateFrameRecord(frame, fixed + n);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, old, fixed);
  PutU16(copy, 2, static_cast<std::uint16_t>(fixed + n));
  frame.length = (fixed + n + 1u) & ~1u;
  return copy;
}

// Whether the record ends an element of the chunk's kind (an END by the
// construct it ends).
bool EndsTargetElement(const ProcessorFrame& frame, const OperationState* state) {
  if (state->chunk == nullptr) return false;
  const ElementKindDescriptor* kind = DescriptorOfKind(static_cast<ElementKind>(state->chunk->targetType));
  if (kind == nullptr) return false;
  std::uint16_t sig = frame.signature;
  if (sig == SigEnd && frame.length >= 6) sig = GetU16(frame.record, 4);
  return SignatureIn(kind->end, sig);
}

}  // namespace

// op::kPopupTextGet: the text of the first pop-up hotspot.
Status CasePopupTextGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsPopupHotspot(frame) || frame.length <= kHotspotFixed) return 0;
  std::uint32_t n = GetU16(frame.record, 12);
  if (n == 0) return 0;
  if (n > frame.length - kHotspotFixed) n = frame.length - kHotspotFixed;
  if (n >= kConvertTextSize) n = kConvertTextSize - 1;
  KeldoSession* session = state->session;
  std::memcpy(session->ConvertText, frame.record + kHotspotFixed, n);
  session->ConvertText[n] = '\0';
  while (n > 0 && session->ConvertText[n - 1] == '\0') --n;
  session->resultLength = static_cast<std::uint16_t>(n);
  state->targetDone = 1;
  return 0;
}

// op::kPopupTextSet: the text of every pop-up hotspot: arg2 bytes of text1.
Status CasePopupTextSet(ProcessorFrame& frame, OperationState* state) {
  if (!IsPopupHotspot(frame)) return 0;
  const std::uint32_t n = state->arg2;
  if (n != 0 && state->text1 == nullptr) return lib::kInvalid;
  if (kHotspotFixed + n > kMaxMemoryRecord) return lib::kRefused;
  std::uint8_t* record = frame.record;
  if (kHotspotFixed + n != frame.length) {
    record = RebuildTextRecord(frame, kHotspotFixed, n);
    if (record == nullptr) return lib::kNoMemory;
    PutU16(record, 2, static_cast<std::uint16_t>(frame.length));
  }
  PutU16(record, 12, static_cast<std::uint16_t>(n));
  if (n != 0) std::memcpy(record + kHotspotFixed, state->text1, n);
  MarkItemModified(state);
  return 0;
}

// op::kMarginsGet: the widest right and narrowest left margin of the cells and
// paragraph definitions; a margin of 0 counts like any other.
Status CaseMarginsGet(ProcessorFrame& frame, OperationState* state) {
  std::uint32_t at = 0;
  if (IsTableCellSignature(frame.signature)) at = 4;
  else if (frame.signature == SigPabDefinition) at = 14;
  if (at == 0 || at + 4 > frame.length) return 0;
  const std::uint16_t left = GetU16(frame.record, at);
  const std::uint16_t right = GetU16(frame.record, at + 2);
  if (state->maxRightMargin == 0 || state->maxRightMargin < right) state->maxRightMargin = right;
  if (state->minLeftMarginSeen == 0 || state->minLeftMargin > left) state->minLeftMargin = left;
  state->minLeftMarginSeen = 1;
  return 0;
}

// op::kTableFitSet: the table fitted to the window (arg2 set) or not; with the item's
// ForceToWindow the cells are laid out over its DefaultTableWidth.
Status CaseTableFitSet(ProcessorFrame& frame, OperationState* state) {
  const std::uint16_t sig = frame.signature;
  RecordWriter& w = state->writer;
  const int level = Level(state);
  const bool force = ForceToWindow(state);
  if (sig == SigTableExtension && frame.length >= 8) {
    std::uint32_t flags = GetU32(frame.record, 4);
    if (state->arg2 == 0) {
      flags &= ~(kExtensionFitToWindow | kExtensionForced);
    } else {
      if (force) flags |= kExtensionForced;
      flags |= kExtensionFitToWindow;
    }
    PutU32(frame.record, 4, flags);
    MarkItemModified(state);
  } else if (IsTableBeginSignature(sig) && frame.length >= table_begin::kSize) {
    w.fitToCell[level] = force ? 1 : 0;
    std::uint16_t flags = GetU16(frame.record, table_begin::kFlags);
    flags = state->arg2 == 0 ? static_cast<std::uint16_t>(flags & ~kTableFits) : static_cast<std::uint16_t>(flags | kTableFits);
    PutU16(frame.record, table_begin::kFlags, flags);
    MarkItemModified(state);
  } else if (IsTableCellSignature(sig) && frame.length >= 10 && w.fitToCell[level] != 0) {
    const auto width =
        static_cast<std::uint32_t>(GetU16(frame.record, 8) / static_cast<double>(kWholeWidth) * DefaultTableWidth(state));
    // The writer keeps the right edge of the cell it wrote last at this level.
    const std::uint16_t left = frame.record[3] == 0 ? GetU16(frame.record, 4) : w.cellRight[level];
    PutU16(frame.record, 4, left);
    PutU16(frame.record, 6, static_cast<std::uint16_t>(left + width));
    MarkItemModified(state);
  } else if (IsTableEndSignature(sig)) {
    w.fitToCell[level] = 0;
    w.fitOnlyMarkedTables = 0;
  }
  return 0;
}

// op::kRowLabelSet: every row of the target labelled with arg2 bytes of text1 (at most
// 127): in its label record, or in a new one before its second cell.
Status CaseRowLabelSet(ProcessorFrame& frame, OperationState* state) {
  const std::uint32_t n = state->text1 == nullptr ? 0 : (state->arg2 < kRowLabelMax ? state->arg2 : kRowLabelMax);
  const bool targetLevel = static_cast<std::uint32_t>(state->tableDepth() > 0 ? state->tableDepth() : 0) ==
                           state->rowTableDepth;
  if (frame.signature == SigNamedElement && frame.length >= kNamedElementLength) {
    if (!targetLevel || state->targetDone != 0) return 0;
    std::memset(frame.record + kNamedElementName, 0, kRowLabelMax + 1);
    if (n != 0) std::memcpy(frame.record + kNamedElementName, state->text1, n);
    state->targetDone = 1;
    MarkItemModified(state);
    return 0;
  }
  if (!IsTableCellSignature(frame.signature) || frame.length < 4) return 0;
  if (frame.record[3] == 0) state->targetDone = 0;
  if (frame.record[3] != 1 || !targetLevel || state->targetDone != 0) return 0;
  if (Status s = AppendNameRecord(0, state->text1, static_cast<std::uint16_t>(n), &state->writer); s != 0) return s;
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

// op::kTargetFrameSet: the frame name of every target frame record, arg2 bytes of text1;
// a target without one gets one before the record that ends it.
Status CaseTargetFrameSet(ProcessorFrame& frame, OperationState* state) {
  const std::uint32_t n = state->arg2;
  if (n != 0 && state->text1 == nullptr) return lib::kInvalid;
  if (kFrameFixed + n > kMaxMemoryRecord) return lib::kRefused;
  if (frame.signature == SigTargetFrame && frame.length >= kFrameFixed) {
    std::uint8_t* record = frame.record;
    if (GetU16(record, 4) == n && kFrameFixed + n <= frame.length) {
      PutU16(record, 2, static_cast<std::uint16_t>(kFrameFixed + n));
      if (kFrameFixed + n < frame.length) record[kFrameFixed + n] = 0;
      frame.length = (kFrameFixed + n + 1u) & ~1u;
    } else {
      record = RebuildTextRecord(frame, kFrameFixed, n);
      if (record == nullptr) return lib::kNoMemory;
      PutU16(record, 4, static_cast<std::uint16_t>(n));
    }
    if (n != 0) std::memcpy(record + kFrameFixed, state->text1, n);
    state->targetDone = 1;
    MarkItemModified(state);
    return 0;
  }
  if (state->targetDone != 0 || !EndsTargetElement(frame, state)) return 0;
  const std::uint32_t length = kFrameFixed + n;
  RecordBlock block(state->session, (length + 1u) & ~1u);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigTargetFrame);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, static_cast<std::uint16_t>(n));
  if (n != 0) std::memcpy(record + kFrameFixed, state->text1, n);
  if (Status s = AppendRecord(record, SigTargetFrame, (length + 1u) & ~1u, &state->writer); s != 0) return s;
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

// chunk_member::kMakeLink, chunk_member::kMakeLinkByData: the text-run group markers inside the new link go; a text
// colour after the group's start goes with them.
Status CaseMakeLink(ProcessorFrame& frame, OperationState* state) {
  const std::uint16_t sig = frame.signature;
  const bool textGroup = (sig == SigBegin || sig == SigEnd) && frame.length >= 6 && GetU16(frame.record, 4) == SigTextRun;
  if (textGroup && sig == SigBegin) {
    state->targetDone = 1;
    frame.length = 0;
  } else if (textGroup) {
    frame.length = 0;
  } else if (sig == SigTextColor && state->targetDone != 0) {
    frame.length = 0;
  }
  return 0;
}

}  // namespace vorta
