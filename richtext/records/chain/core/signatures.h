// Signatures of the CD records that the record layer treats specially.
//
// Extends foundation/elements/properties/record_signatures.h, which holds
// the kinds of the element vocabulary. In memory a byte-form record keeps
// only its low byte (below 256); word-form records keep 0xFFxx. Kinds with
// two signatures get a second name with the suffix 2 (3 ...), as
// SigTableBegin2 does.
#pragma once

#include <cstdint>

#include "foundation/elements/properties/record_signatures.h"

namespace vorta {

constexpr std::uint16_t SigTwoValue = 0x0052;       // two words and four dwords
constexpr std::uint16_t SigImportTwoValue = 87;     // two-value record of the HTML import
constexpr std::uint16_t SigFileSegment = 0x0060;
constexpr std::uint16_t SigFileHeader = 0x0061;
constexpr std::uint16_t SigImageSegment = 0x007C;
constexpr std::uint16_t SigImageHeader = 0x007D;
constexpr std::uint16_t SigHotspotEnd = 0x007F;     // 127
constexpr std::uint16_t SigHotspotEnd2 = 0x00AA;    // 170
constexpr std::uint16_t SigHotspotEnd3 = 0x00AE;    // 174
constexpr std::uint16_t SigParagraph = 0x0081;      // 129
constexpr std::uint16_t SigPabReference = 0x0083;   // 131
constexpr std::uint16_t SigDocument = 0x0086;       // 134, the $Info record
constexpr std::uint16_t SigGraphic = 0x0095;        // 149
constexpr std::uint16_t SigPicture = 0x0099;        // 153
constexpr std::uint16_t SigNamedStyle = 0x00A6;
constexpr std::uint16_t SigTableCell = 0x00A4;      // 164
constexpr std::uint16_t SigTableEnd = 0x00A5;       // 165
constexpr std::uint16_t SigLayoutRegion = 0x00B7;   // 183
constexpr std::uint16_t SigTableCell2 = 0x00D0;     // 208
constexpr std::uint16_t SigTableEnd2 = 0x00D1;      // 209
constexpr std::uint16_t SigColor2 = 0x00D3;         // 211, the second colour record
constexpr std::uint16_t SigBegin = 0x00DD;          // 221
constexpr std::uint16_t SigEnd = 0x00DE;            // 222
constexpr std::uint16_t SigSpan = 0xFF68;
constexpr std::uint16_t SigHotspotBegin2 = 0xFF74;
constexpr std::uint16_t SigHotspotBegin3 = 0xFF7E;
constexpr std::uint16_t SigPabDefinition = 0xFF82;
constexpr std::uint16_t SigFontTable = 0xFF8B;
constexpr std::uint16_t SigOleObject = 0xFFA7;
constexpr std::uint16_t SigHotspotBeginOld = 0xFFA9;
constexpr std::uint16_t SigFontOverride = 0xFFC3;
constexpr std::uint16_t SigHtmlBegin = 0xFFCC;
constexpr std::uint16_t SigHtmlEnd = 0xFFCD;
constexpr std::uint16_t SigNamedElement = 0xFFE3;
constexpr std::uint16_t SigAltTextRun = 0xFFE4;

constexpr bool IsTableCellSignature(std::uint16_t sig) { return sig == SigTableCell || sig == SigTableCell2; }
constexpr bool IsTableEndSignature(std::uint16_t sig) { return sig == SigTableEnd || sig == SigTableEnd2; }
constexpr bool IsHotspotEndSignature(std::uint16_t sig) {
  return sig == SigHotspotEnd || sig == SigHotspotEnd2 || sig == SigHotspotEnd3;
}
constexpr bool IsTextRunSignature(std::uint16_t sig) { return sig == SigTextRun || sig == SigAltTextRun; }

}  // namespace vorta
