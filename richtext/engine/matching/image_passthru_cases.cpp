// SetImageHotspot adds a region to the image map of the chunk's first
// picture (a new map after the picture when it has none); the PassthruHTML
// write removes the pass-through markers inside the target, so that the
// markers the boundary steps write decide where pass-through HTML lies.
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/engine/builders/build_image_map.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/matching/matching_cases.h"

namespace vorta {

namespace {

bool IsEndOfConstruct(const ProcessorFrame& frame, std::uint16_t construct) {
  return frame.signature == SigEnd && GroupSignatureOf(frame.record, frame.length) == construct;
}

bool IsBeginOfConstruct(const RecordNode* node, std::uint16_t construct) {
  return node != nullptr && node->signature == SigBegin && GroupSignatureOf(node->data, node->length) == construct;
}

// The END record itself first, then the region (and for a new map its
// begin and end); the END is dropped from the frame.
Status EndThenRegion(ProcessorFrame& frame, OperationState* state, std::uint32_t newMap) {
  Status status = AppendRecord(frame.record, frame.signature, frame.length, &state->writer);
  frame.length = 0;
  if (status == 0)
    status = BuildImageMapRecords(state->text2, nullptr, nullptr, nullptr, nullptr, newMap, newMap, state->text1, state);
  state->targetDone = 1;
  MarkItemModified(state);
  return status;
}

}  // namespace

Status CaseSetImageHotspot(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  if (IsEndOfConstruct(frame, SigPicture)) {
    const RecordNode* next = state->current != nullptr ? state->current->next : nullptr;
    if (IsBeginOfConstruct(next, SigImageMap)) return 0;  // the region joins that map
    return EndThenRegion(frame, state, 1);
  }
  if (IsEndOfConstruct(frame, SigImageMap)) {
    // The region goes inside the map, before its END.
    Status status = BuildImageMapRecords(state->text2, nullptr, nullptr, nullptr, nullptr, 0, 0, state->text1, state);
    if (status == 0) status = AppendRecord(frame.record, frame.signature, frame.length, &state->writer);
    frame.length = 0;
    state->targetDone = 1;
    MarkItemModified(state);
    return status;
  }
  return 0;
}

Status CasePassthruHtml(ProcessorFrame& frame, OperationState* state) {
  const bool begin = frame.signature == SigHtmlBegin;
  const bool end = frame.signature == SigHtmlEnd;
  if (!begin && !end) return 0;
  if (state->arg1 != 0) {
    // One region around the target: only the item's first begin and last
    // end stay.
    const bool first = state->current != nullptr ? state->current->recordNumber == 1 : state->recordNumber == 1;
    const bool last = state->current != nullptr && state->current->next == nullptr;
    if ((begin && !first) || (end && !last)) frame.length = 0;
    return 0;
  }
  PassThroughClosedHere = begin;
  frame.length = 0;
  return 0;
}

thread_local bool PassThroughClosedHere = false;

Status PassthruWriteBefore(const BoundaryAt& at, OperationState* state) {
  PassThroughClosedHere = false;
  const bool open = state->writer.passThroughHtmlOpen != 0;
  if (state->arg1 != 0) {
    if (open || at.signature == SigHtmlBegin) return 0;
    return WritePassThroughMarker(state, SigHtmlBegin);
  }
  if (!open || at.signature == SigHtmlEnd) return 0;
  const Status status = WritePassThroughMarker(state, SigHtmlEnd);
  if (status == 0) PassThroughClosedHere = true;
  return status;
}

Status PassthruWriteAfter(const BoundaryAt& at, OperationState* state) {
  if (state->arg1 != 0) return at.signature == SigHtmlEnd ? 0 : WritePassThroughMarker(state, SigHtmlEnd);
  if (!PassThroughClosedHere || at.signature == SigHtmlBegin) return 0;
  PassThroughClosedHere = false;
  return WritePassThroughMarker(state, SigHtmlBegin);
}

}  // namespace vorta
