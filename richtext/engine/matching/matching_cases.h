// The matching cases of the per-record processor (key lists, wiki
// references, regular expressions, event searches, pass-through HTML and
// image hotspots) and their boundary steps (the catalogues map the
// operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseSetImageHotspot(ProcessorFrame& frame, OperationState* state);
Status CasePassthruHtml(ProcessorFrame& frame, OperationState* state);
Status CaseUserActOnText(ProcessorFrame& frame, OperationState* state);
Status CaseLinkByData(ProcessorFrame& frame, OperationState* state);
Status CaseWikiMatching(ProcessorFrame& frame, OperationState* state);
Status CaseLinkMatching(ProcessorFrame& frame, OperationState* state);
Status CaseRegexLink(ProcessorFrame& frame, OperationState* state);

Status MakeLinkByDataBefore(const BoundaryAt& at, OperationState* state);
Status PassthruWriteBefore(const BoundaryAt& at, OperationState* state);
Status PassthruWriteAfter(const BoundaryAt& at, OperationState* state);
// Whether the pass-through region is closed at the current target (set by
// the PassthruHTML write's before step, and inside the target for a begin
// marker it drops), so that its after step opens it again.
extern thread_local bool PassThroughClosedHere;

}  // namespace vorta
