// The table cases of the per-record processor (table and cell changes,
// row appending, the row sort) and the sort's collecting boundary steps
// (the catalogues map the operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseChangeTable(ProcessorFrame& frame, OperationState* state);
Status CaseSetCellBorders(ProcessorFrame& frame, OperationState* state);
Status CaseCellColorGet(ProcessorFrame& frame, OperationState* state);
Status CaseSetCellColor(ProcessorFrame& frame, OperationState* state);
Status CaseSort(ProcessorFrame& frame, OperationState* state);
Status CaseSortByRow(ProcessorFrame& frame, OperationState* state);
Status CaseSortCollect(ProcessorFrame& frame, OperationState* state);
Status CaseRowSortCollect(ProcessorFrame& frame, OperationState* state);
Status CaseMergeRangeProbe(ProcessorFrame& frame, OperationState* state);
Status CaseMergeCells(ProcessorFrame& frame, OperationState* state);
Status CaseSplitCells(ProcessorFrame& frame, OperationState* state);
Status CaseAppendRow(ProcessorFrame& frame, OperationState* state);
Status CaseActionFormulaGet(ProcessorFrame& frame, OperationState* state);
Status CaseActionFormulaSet(ProcessorFrame& frame, OperationState* state);

Status CollectSortEntryBefore(const BoundaryAt& at, OperationState* state);
Status CollectSortEntryAfter(const BoundaryAt& at, OperationState* state);

}  // namespace vorta
