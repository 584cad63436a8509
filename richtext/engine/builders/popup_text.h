// Pop-up matches: the pop-up hotspot that the engine writes for a matched
// text, and the two element-builder entries it is made of.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "richtext/engine/walk/build_link.h"

namespace vorta {

struct OperationState;

// Signature of the hotspot end record that closes a pop-up.
constexpr std::uint16_t kPopupHotspotEnd = 174;

// Element builders: the pop-up hotspot begin record with its text (and,
// with textOnly 0, the matched text in the item's highlight font), and the
// hotspot end record with the END record of its group (AppendHotspotEnd,
// build_link.h). Each returns the record writer's status.
Status AddPopupText(const char* matchedText, const char* popupText, const char* options,
                    OperationState* work, std::uint32_t textOnly);

// Appends the pop-up for a matched text and closes its hotspot; the first
// non-zero status, else 0.
Status AppendPopupTextAndEnd(const char* matchedText, const char* popupText, const char* options,
                             OperationState* work);

}  // namespace vorta
