// The header and footer of the connected note: one header record (face,
// font id and a line of text) as the whole of "$Header" or "$Footer".
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

constexpr std::uint16_t kFooterSelector = 0;
constexpr std::uint16_t kHeaderSelector = 1;

// Replaces "$Header" (selector 1) or "$Footer" (0) by one record; the old
// item stays when the new one cannot be written. lib::kNoMemory without memory, lib::kInvalid
// for a text the record's 16-bit length cannot hold, else the write's status.
Status WriteHeaderOrFooter(KeldoRTItem* item, std::uint16_t selector, const char* text, std::uint32_t fontId,
                           const char* face);

// SetHeader / SetFooter: Text, Font (default "Plain Black") and FontName
// (default "Default Sans Serif"). An empty text raises 20014, a font or face
// text over 30 characters 20017.
void HeaderFooterMethod(KeldoRTItem* item, RsxMethodCall* call, std::uint16_t selector);

}  // namespace vorta
