#include "richtext/engine/builders/popup_text.h"

namespace vorta {

Status AppendPopupTextAndEnd(const char* matchedText, const char* popupText, const char* options,
                             OperationState* work) {
  if (Status s = AddPopupText(matchedText, popupText, options, work, 0); s != 0) return s;
  return AppendHotspotEnd(work, kPopupHotspotEnd, 1);
}

}  // namespace vorta
