// Converter steps not built yet. A start step takes the common tail, so the
// element's content is still converted as text in the paragraph in force;
// an end step does nothing.
#include "htmlimport/convert_frame.h"

namespace vorta {

StepEnd ConvertPassthruStart(ConvertFrame&) { return StepEnd::kTail; }
StepEnd ConvertHeadingStart(ConvertFrame&) { return StepEnd::kTail; }
StepEnd ConvertListStart(ConvertFrame&) { return StepEnd::kTail; }
StepEnd ConvertListItemStart(ConvertFrame&) { return StepEnd::kTail; }
void ConvertLinkEnd(ConvertFrame&) {}
void ConvertHeadEnd(ConvertFrame&) {}
void ConvertListEnd(ConvertFrame&) {}
void ConvertPassthruEnd(ConvertFrame&) {}
void ConvertHeadingEnd(ConvertFrame&) {}
void ConvertHotspotEnd(ConvertFrame&) {}
void ConvertDefinitionListEnd(ConvertFrame&) {}
void ConvertSectionEnd(ConvertFrame&) {}
bool ConvertLayerOrSection(ConvertFrame&) { return false; }

}  // namespace vorta
