// Signatures that the element tests, scans and searches name beyond those
// of signatures.h (which they extend; fold them in there when convenient).
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/signatures.h"

namespace vorta {

constexpr std::uint16_t SigFancyMarker = 98;        // marker word 128: a fancy section
constexpr std::uint16_t SigLayer = 108;
constexpr std::uint16_t SigTaggedTextBegin = 111;
constexpr std::uint16_t SigColorOld = 114;          // third form of the colour record
constexpr std::uint16_t SigPabDefinitionEnd = 166;  // follows a definition that starts nothing
constexpr std::uint16_t SigResourceRef1 = 0xFF5A;
constexpr std::uint16_t SigResourceRef2 = 0xFF5B;
constexpr std::uint16_t SigResourceRef3 = 0xFF71;
constexpr std::uint16_t SigResourceRef4 = 0xFF78;
constexpr std::uint16_t SigField = 0xFF8A;
constexpr std::uint16_t SigDoclink = 0xFF92;
constexpr std::uint16_t SigDoclink2 = 0xFF91;
constexpr std::uint16_t SigButton = 0xFFAB;
constexpr std::uint16_t SigSectionBar = 0xFFAC;
constexpr std::uint16_t SigParagraphStyle = 0xFFBB;
constexpr std::uint16_t SigStorageLink = 0xFFC4;
constexpr std::uint16_t SigAnchor = 0xFFCB;
constexpr std::uint16_t SigAltFont = 0xFFE5;  // second font record before a text run
constexpr std::uint16_t SigResourceRef5 = 0xFFF6;
constexpr std::uint16_t SigEvent = 0xFFF9;

// The signature a BEGIN or END record (memory form) names, in the word at
// byte 4; 0 when the record is too short.
constexpr std::uint16_t GroupSignatureOf(const std::uint8_t* record, std::uint32_t length) {
  return record != nullptr && length >= 6 ? static_cast<std::uint16_t>(record[4] | (record[5] << 8)) : 0;
}

constexpr bool IsHotspotBeginSignature(std::uint16_t sig) {
  return sig == SigHotspotBegin || sig == SigHotspotBeginOld || sig == SigHotspotBegin3 || sig == SigHotspotBegin2;
}
constexpr bool IsResourceRefSignature(std::uint16_t sig) {
  return sig == SigResourceRef1 || sig == SigResourceRef2 || sig == SigResourceRef3 || sig == SigResourceRef4 ||
         sig == SigResourceRef5;
}
constexpr bool IsColorSignature(std::uint16_t sig) { return sig == SigColorOld || sig == SigColor || sig == SigColor2; }

}  // namespace vorta
