// Signatures of the CD records that the element vocabulary reads and writes.
//
// Signatures below 256 are one-byte record kinds (byte or long length header
// in stored form); those from 0xFF00 up begin with a 16-bit signature and a
// 16-bit length in memory form. The record layer extends this list.
#pragma once

#include <cstdint>

namespace vorta {

constexpr std::uint16_t SigPositioning = 107;  // 0x6B, layer position
constexpr std::uint16_t SigTableBegin = 163;
constexpr std::uint16_t SigTableBegin2 = 207;  // second form of the table begin
constexpr std::uint16_t SigColor = 210;
constexpr std::uint16_t SigTableTimer = 225;
constexpr std::uint16_t SigTableTabData = 0xFF5C;
constexpr std::uint16_t SigCaption = 0xFF76;
constexpr std::uint16_t SigHtmlAttributes = 0xFF7A;
constexpr std::uint16_t SigCellHtmlAttributes = 0xFF7B;
constexpr std::uint16_t SigTextRun = 0xFF85;
constexpr std::uint16_t SigKeywordField = 0xFF8F;  // choices of a keyword field
constexpr std::uint16_t SigHotspotBegin = 0xFFAD;  // current form (older: 0xFFA9, 0xFF7E, 0xFF74)
constexpr std::uint16_t SigHorizontalRule = 0xFFC9;
constexpr std::uint16_t SigAltText = 0xFFCA;
constexpr std::uint16_t SigControlFrame = 0xFFEA;  // frame of an embedded control
constexpr std::uint16_t SigImageMap = 0xFFF4;
constexpr std::uint16_t SigMapArea = 0xFFF5;
constexpr std::uint16_t SigEmbeddedControl = 0xFFF7;
constexpr std::uint16_t SigTableExtension = 0xFFFB;
constexpr std::uint16_t SigBorder = 0xFFFC;

constexpr bool IsTableBeginSignature(std::uint16_t sig) {
  return sig == SigTableBegin || sig == SigTableBegin2;
}

}  // namespace vorta
