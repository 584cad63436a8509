// The property cases of the per-record processor: links, anchors, buttons
// and sections, targets and tables, HTML and encoded values, file names,
// scripts and hide formulas, fonts and paragraphs (the catalogue maps the
// operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseButtonTextGet(ProcessorFrame& frame, OperationState* state);
Status CaseButtonTextSet(ProcessorFrame& frame, OperationState* state);
Status CaseGetCellBorder(ProcessorFrame& frame, OperationState* state);
Status CaseSectionTitleGet(ProcessorFrame& frame, OperationState* state);
Status CaseSectionTitleSet(ProcessorFrame& frame, OperationState* state);
Status CaseFileNameGet(ProcessorFrame& frame, OperationState* state);
Status CaseGetEncodedValue(ProcessorFrame& frame, OperationState* state);
Status CaseGetHtmlValue(ProcessorFrame& frame, OperationState* state);
Status CaseSetHtmlValue(ProcessorFrame& frame, OperationState* state);
Status CaseLinkPropertyGet(ProcessorFrame& frame, OperationState* state);
Status CaseGetTableProperties(ProcessorFrame& frame, OperationState* state);
Status CaseGetTargetProperties(ProcessorFrame& frame, OperationState* state);
Status CaseAnchorTextGet(ProcessorFrame& frame, OperationState* state);
Status CaseAnchorTextSet(ProcessorFrame& frame, OperationState* state);
Status CaseLinkUrlSet(ProcessorFrame& frame, OperationState* state);
Status CaseChangeDoclinks(ProcessorFrame& frame, OperationState* state);
Status CaseSetTargetProperties(ProcessorFrame& frame, OperationState* state);
Status CaseChangeParagraph(ProcessorFrame& frame, OperationState* state);
Status CaseClientJavaScriptGet(ProcessorFrame& frame, OperationState* state);
Status CaseWebJavaScriptGet(ProcessorFrame& frame, OperationState* state);
Status CaseScriptSet(ProcessorFrame& frame, OperationState* state);
Status CaseHideFormulaGet(ProcessorFrame& frame, OperationState* state);
Status CaseHideFormulaSet(ProcessorFrame& frame, OperationState* state);
Status CasePabIdGet(ProcessorFrame& frame, OperationState* state);
Status CaseStyleNameGet(ProcessorFrame& frame, OperationState* state);
Status CaseMarginsGet(ProcessorFrame& frame, OperationState* state);
Status CasePopupTextGet(ProcessorFrame& frame, OperationState* state);
Status CasePopupTextSet(ProcessorFrame& frame, OperationState* state);
Status CaseHotspotBorderGet(ProcessorFrame& frame, OperationState* state);
Status CaseHotspotBorderSet(ProcessorFrame& frame, OperationState* state);
Status CaseTableFitGet(ProcessorFrame& frame, OperationState* state);
Status CaseTableFitSet(ProcessorFrame& frame, OperationState* state);
Status CaseRowLabelGet(ProcessorFrame& frame, OperationState* state);
Status CaseRowLabelSet(ProcessorFrame& frame, OperationState* state);
Status CaseMakeLink(ProcessorFrame& frame, OperationState* state);
Status CaseTargetFrameGet(ProcessorFrame& frame, OperationState* state);
Status CaseTargetFrameSet(ProcessorFrame& frame, OperationState* state);

}  // namespace vorta
