// The text-run cases while the text-run group rewrite is not in the build:
// they fail with kStatusOperationNotBuilt and write nothing.
#include "richtext/engine/op_cases.h"

namespace vorta {

Status RewriteTextRunGroup(ProcessorFrame&, OperationState*) { return kStatusOperationNotBuilt; }
Status CaseFontRead(ProcessorFrame&, OperationState*) { return kStatusOperationNotBuilt; }
Status CaseChangeFont(ProcessorFrame&, OperationState*) { return kStatusOperationNotBuilt; }
Status CaseFontInUse(ProcessorFrame&, OperationState*) { return kStatusOperationNotBuilt; }
Status CaseHighlightText(ProcessorFrame&, OperationState*) { return kStatusOperationNotBuilt; }
Status CaseReplaceText(ProcessorFrame&, OperationState*) { return kStatusOperationNotBuilt; }

}  // namespace vorta
