// The field cases of the per-record processor: marks, web-editor fields,
// user changes and the rendered note (the catalogue maps the operation
// codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseWebEditorField(ProcessorFrame& frame, OperationState* state);
Status CaseFieldMark(ProcessorFrame& frame, OperationState* state);
Status CaseUserModifyField(ProcessorFrame& frame, OperationState* state);
Status CaseRenderedNote(ProcessorFrame& frame, OperationState* state);

}  // namespace vorta
