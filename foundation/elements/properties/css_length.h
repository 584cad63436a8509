// CSS lengths as the layer and positioning records hold them.
//
// In a record a CssLength is 24 bytes: u16 keyword flags at 0, the number
// (f64) at 8, the unit (u8) at 16, zeros elsewhere. For inches the number is
// kept in twips (1,440 to the inch).
#pragma once

#include <cstdint>
#include <string>

namespace vorta {

constexpr std::uint16_t kCssAuto = 0x0001;
constexpr std::uint16_t kCssInherit = 0x0002;

enum class CssUnit : std::uint8_t {
  None = 0,
  Inches = 1,
  Px = 2,
  Percent = 3,
  Em = 4,
  Ex = 5,
  Ch = 6
};

struct CssLength {
  std::uint16_t flags = 0;
  double value = 0;
  std::uint8_t unit = 0;  // a CssUnit; other values print nothing
  friend bool operator==(const CssLength&, const CssLength&) = default;
};
// The positioning records call the same value a LengthValue.
using LengthValue = CssLength;

constexpr std::size_t kCssLengthSize = 24;

CssLength ReadCssLength(const std::uint8_t* p);
void WriteCssLength(std::uint8_t* p, const CssLength& length);

// Reads "auto", "inherit" or a number with an optional unit (px, %, in, ch,
// em, ex). With keepUnit 0 a number without unit is px; with keepUnit 1 the
// unit stays as it was. Keyword flags are only ever added.
void ParseCssLength(CssLength& length, const char* text, std::uint32_t keepUnit);

// Appends the CSS text: "auto"/"inherit" words, then the number in its unit
// ("1.500000in", "12px", "50%"); unit None adds no number.
void FormatCssLength(const CssLength& length, std::string& out);

}  // namespace vorta
