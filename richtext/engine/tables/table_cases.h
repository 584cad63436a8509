// The table cases of the per-record processor (table and cell changes,
// row appending, the row sort) and the sort's collecting boundary steps
// (the catalogues map the operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseChangeTable(ProcessorFrame& frame, OperationState* state);  // 2413
Status CaseSetCellBorders(ProcessorFrame& frame, OperationState* state);  // 2393
Status CaseCellColorGet(ProcessorFrame& frame, OperationState* state);  // 38
Status CaseSetCellColor(ProcessorFrame& frame, OperationState* state);  // 2394
Status CaseSort(ProcessorFrame& frame, OperationState* state);  // 2396
Status CaseSortByRow(ProcessorFrame& frame, OperationState* state);  // 2397
Status CaseSortCollect(ProcessorFrame& frame, OperationState* state);  // 2
Status CaseRowSortCollect(ProcessorFrame& frame, OperationState* state);  // 11
Status CaseMergeRangeProbe(ProcessorFrame& frame, OperationState* state);  // 35
Status CaseMergeCells(ProcessorFrame& frame, OperationState* state);  // 2405
Status CaseSplitCells(ProcessorFrame& frame, OperationState* state);  // 2406
Status CaseAppendRow(ProcessorFrame& frame, OperationState* state);  // 2355
Status CaseActionFormulaGet(ProcessorFrame& frame, OperationState* state);  // 20
Status CaseActionFormulaSet(ProcessorFrame& frame, OperationState* state);  // 21

Status CollectSortEntryBefore(const BoundaryAt& at, OperationState* state);
Status CollectSortEntryAfter(const BoundaryAt& at, OperationState* state);

}  // namespace vorta
