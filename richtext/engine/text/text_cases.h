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
Status CaseTextGet(ProcessorFrame& frame, OperationState* state);
Status CaseTextMd5(ProcessorFrame& frame, OperationState* state);
Status CaseTextLen(ProcessorFrame& frame, OperationState* state);
Status CaseRichTextMd5(ProcessorFrame& frame, OperationState* state);
Status CaseRichTextLen(ProcessorFrame& frame, OperationState* state);
Status CaseTextSet(ProcessorFrame& frame, OperationState* state);
Status CaseFontRead(ProcessorFrame& frame, OperationState* state);
Status CaseTextDirection(ProcessorFrame& frame, OperationState* state);
Status CaseParagraphStyleGet(ProcessorFrame& frame, OperationState* state);
Status CaseTargetRecords(ProcessorFrame& frame, OperationState* state);
Status CaseGenerateXml(ProcessorFrame& frame, OperationState* state);
Status CaseDesignToHtml(ProcessorFrame& frame, OperationState* state);
Status CaseContainsSomething(ProcessorFrame& frame, OperationState* state);
Status CaseOnlyAttachments(ProcessorFrame& frame, OperationState* state);
Status CaseContainsText(ProcessorFrame& frame, OperationState* state);
Status CaseComplexText(ProcessorFrame& frame, OperationState* state);
Status CaseChangeFont(ProcessorFrame& frame, OperationState* state);
Status CaseFontInUse(ProcessorFrame& frame, OperationState* state);
Status CaseHighlightText(ProcessorFrame& frame, OperationState* state);
Status CaseReplaceText(ProcessorFrame& frame, OperationState* state);
Status CaseRemove(ProcessorFrame& frame, OperationState* state);
Status CaseRemoveHotspots(ProcessorFrame& frame, OperationState* state);
Status CaseRemoveLinks(ProcessorFrame& frame, OperationState* state);
Status CaseRemoveNonText(ProcessorFrame& frame, OperationState* state);
Status CaseRemoveFields(ProcessorFrame& frame, OperationState* state);
Status CaseRemoveSections(ProcessorFrame& frame, OperationState* state);
Status CaseTextStatistics(ProcessorFrame& frame, OperationState* state);

}  // namespace vorta
