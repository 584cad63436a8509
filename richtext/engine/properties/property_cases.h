// The property cases of the per-record processor: links, anchors, buttons
// and sections, targets and tables, HTML and encoded values, file names,
// scripts and hide formulas, fonts and paragraphs (the catalogue maps the
// operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseButtonTextGet(ProcessorFrame& frame, OperationState* state);  // 22
Status CaseButtonTextSet(ProcessorFrame& frame, OperationState* state);  // 23
Status CaseGetCellBorder(ProcessorFrame& frame, OperationState* state);  // 2407
Status CaseSectionTitleGet(ProcessorFrame& frame, OperationState* state);  // 7
Status CaseSectionTitleSet(ProcessorFrame& frame, OperationState* state);  // 8
Status CaseFileNameGet(ProcessorFrame& frame, OperationState* state);  // 12
Status CaseGetEncodedValue(ProcessorFrame& frame, OperationState* state);  // 2825
Status CaseGetHtmlValue(ProcessorFrame& frame, OperationState* state);  // 2421
Status CaseSetHtmlValue(ProcessorFrame& frame, OperationState* state);  // 2422
Status CaseLinkPropertyGet(ProcessorFrame& frame, OperationState* state);  // 15
Status CaseGetTableProperties(ProcessorFrame& frame, OperationState* state);  // 2414
Status CaseGetTargetProperties(ProcessorFrame& frame, OperationState* state);  // 2436
Status CaseAnchorTextGet(ProcessorFrame& frame, OperationState* state);  // 16
Status CaseAnchorTextSet(ProcessorFrame& frame, OperationState* state);  // 17
Status CaseLinkUrlSet(ProcessorFrame& frame, OperationState* state);  // 55
Status CaseChangeDoclinks(ProcessorFrame& frame, OperationState* state);  // 2362
Status CaseSetTargetProperties(ProcessorFrame& frame, OperationState* state);  // 2437
Status CaseChangeParagraph(ProcessorFrame& frame, OperationState* state);  // 2364
Status CaseClientJavaScriptGet(ProcessorFrame& frame, OperationState* state);  // 61
Status CaseWebJavaScriptGet(ProcessorFrame& frame, OperationState* state);  // 63
Status CaseScriptSet(ProcessorFrame& frame, OperationState* state);  // 62, 64
Status CaseHideFormulaGet(ProcessorFrame& frame, OperationState* state);  // 24
Status CaseHideFormulaSet(ProcessorFrame& frame, OperationState* state);  // 25
Status CasePabIdGet(ProcessorFrame& frame, OperationState* state);  // 26
Status CaseStyleNameGet(ProcessorFrame& frame, OperationState* state);  // 27
Status CaseMarginsGet(ProcessorFrame& frame, OperationState* state);  // 36
Status CasePopupTextGet(ProcessorFrame& frame, OperationState* state);  // 5
Status CasePopupTextSet(ProcessorFrame& frame, OperationState* state);  // 6
Status CaseHotspotBorderGet(ProcessorFrame& frame, OperationState* state);  // 18
Status CaseHotspotBorderSet(ProcessorFrame& frame, OperationState* state);  // 19
Status CaseTableFitGet(ProcessorFrame& frame, OperationState* state);  // 33
Status CaseTableFitSet(ProcessorFrame& frame, OperationState* state);  // 34
Status CaseRowLabelGet(ProcessorFrame& frame, OperationState* state);  // 41
Status CaseRowLabelSet(ProcessorFrame& frame, OperationState* state);  // 42
Status CaseMakeLink(ProcessorFrame& frame, OperationState* state);  // 2387, 2388
Status CaseTargetFrameGet(ProcessorFrame& frame, OperationState* state);  // 43
Status CaseTargetFrameSet(ProcessorFrame& frame, OperationState* state);  // 44

}  // namespace vorta
