// Converter steps not built yet. A start step takes the common tail, so the
// element's content is still converted as text in the paragraph in force;
// an end step does nothing.
#include "htmlimport/convert_frame.h"

namespace vorta {

StepEnd ConvertHorizontalRule(ConvertFrame&) { return StepEnd::kTail; }
StepEnd ConvertTableStart(ConvertFrame&) { return StepEnd::kTail; }
StepEnd ConvertTableRowStart(ConvertFrame&) { return StepEnd::kTail; }
StepEnd ConvertTableCellStart(ConvertFrame&) { return StepEnd::kTail; }
void ConvertTableEnd(ConvertFrame&) {}
void MoveTablePointersOff(ImportHtmlContext*, const RecordNode*, RecordNode*) {}

}  // namespace vorta
