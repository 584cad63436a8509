// The text cases of the per-record processor: the text-run group rewrite,
// text reads and writes, containment, removal, markers, replacement and
// statistics (the catalogue maps the operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

// The text-run group rewrite: a text run, the BEGIN of its group or its
// extended-font record and the records of the group after it.
Status RewriteTextRunGroup(ProcessorFrame& frame, OperationState* state);
Status CaseTextGet(ProcessorFrame& frame, OperationState* state);  // 9
Status CaseTextMd5(ProcessorFrame& frame, OperationState* state);  // 80
Status CaseTextLen(ProcessorFrame& frame, OperationState* state);  // 82
Status CaseRichTextMd5(ProcessorFrame& frame, OperationState* state);  // 81
Status CaseRichTextLen(ProcessorFrame& frame, OperationState* state);  // 83
Status CaseTextSet(ProcessorFrame& frame, OperationState* state);  // 10
Status CaseFontRead(ProcessorFrame& frame, OperationState* state);  // 13
Status CaseTextDirection(ProcessorFrame& frame, OperationState* state);  // 95
Status CaseParagraphStyleGet(ProcessorFrame& frame, OperationState* state);  // 14
Status CaseTargetRecords(ProcessorFrame& frame, OperationState* state);  // 1
Status CaseGenerateXml(ProcessorFrame& frame, OperationState* state);  // 2419
Status CaseDesignToHtml(ProcessorFrame& frame, OperationState* state);  // 89
Status CaseContainsSomething(ProcessorFrame& frame, OperationState* state);  // 2304
Status CaseOnlyAttachments(ProcessorFrame& frame, OperationState* state);  // 2647
Status CaseContainsText(ProcessorFrame& frame, OperationState* state);  // 2305
Status CaseComplexText(ProcessorFrame& frame, OperationState* state);  // 2644
Status CaseChangeFont(ProcessorFrame& frame, OperationState* state);  // 2363, 2372
Status CaseFontInUse(ProcessorFrame& frame, OperationState* state);  // 2368
Status CaseHighlightText(ProcessorFrame& frame, OperationState* state);  // 2373
Status CaseReplaceText(ProcessorFrame& frame, OperationState* state);  // 2392, 2399
Status CaseRemove(ProcessorFrame& frame, OperationState* state);  // 2366
Status CaseRemoveHotspots(ProcessorFrame& frame, OperationState* state);  // 2389
Status CaseRemoveLinks(ProcessorFrame& frame, OperationState* state);  // 2390
Status CaseRemoveNonText(ProcessorFrame& frame, OperationState* state);  // 2836
Status CaseRemoveFields(ProcessorFrame& frame, OperationState* state);  // 2430
Status CaseRemoveSections(ProcessorFrame& frame, OperationState* state);  // 2391
Status CaseTextStatistics(ProcessorFrame& frame, OperationState* state);  // 77

}  // namespace vorta
