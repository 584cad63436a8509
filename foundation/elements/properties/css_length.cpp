#include "foundation/elements/properties/css_length.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/numeric.h"
#include "foundation/base/text.h"

namespace vorta {

CssLength ReadCssLength(const std::uint8_t* p) {
  return CssLength{GetU16(p, 0), GetF64(p, 8), p[16]};
}

void WriteCssLength(std::uint8_t* p, const CssLength& length) {
  std::memset(p, 0, kCssLengthSize);
  PutU16(p, 0, length.flags);
  PutF64(p, 8, length.value);
  p[16] = length.unit;
}

void ParseCssLength(CssLength& length, const char* text, std::uint32_t keepUnit) {
  if (text == nullptr) return;
  const std::size_t n = std::strlen(text);
  if (StrFindNoCase(text, "auto")) {
    length.flags |= kCssAuto;
    if (n == 4 && keepUnit == 0) return;
  }
  if (StrFindNoCase(text, "inherit")) {
    length.flags |= kCssInherit;
    if (n == 7 && keepUnit == 0) return;
  }
  length.value = std::strtod(text, nullptr);
  if (keepUnit == 0) length.unit = static_cast<std::uint8_t>(CssUnit::Px);
  if (length.flags & (kCssAuto | kCssInherit)) {
    length.unit = static_cast<std::uint8_t>(CssUnit::None);
    return;
  }
  struct UnitName {
    const char* name;
    CssUnit unit;
  };
  static constexpr UnitName kUnits[] = {{"px", CssUnit::Px},     {"%", CssUnit::Percent},
                                        {"in", CssUnit::Inches}, {"ch", CssUnit::Ch},
                                        {"em", CssUnit::Em},     {"ex", CssUnit::Ex}};
  for (const UnitName& u : kUnits) {
    if (StrFindNoCase(text, u.name)) {
      length.unit = static_cast<std::uint8_t>(u.unit);
      if (u.unit == CssUnit::Inches) length.value *= 1440.0;
      return;
    }
  }
}

void FormatCssLength(const CssLength& length, std::string& out) {
  if (length.flags & kCssAuto) out += "auto ";
  if (length.flags & kCssInherit) out += "inherit ";
  char number[64] = "";
  switch (static_cast<CssUnit>(length.unit)) {
    case CssUnit::Inches:
      std::snprintf(number, sizeof number, "%fin", ToSingle(length.value / 1440.0));
      break;
    case CssUnit::Px:
      std::snprintf(number, sizeof number, "%ldpx", TruncateTo<long>(length.value));
      break;
    case CssUnit::Percent:
      std::snprintf(number, sizeof number, "%ld%%", TruncateTo<long>(length.value));
      break;
    case CssUnit::Em:
      std::snprintf(number, sizeof number, "%ldem", TruncateTo<long>(length.value));
      break;
    case CssUnit::Ex:
      std::snprintf(number, sizeof number, "%ldex", TruncateTo<long>(length.value));
      break;
    case CssUnit::Ch:
      std::snprintf(number, sizeof number, "%ldch", TruncateTo<long>(length.value));
      break;
    case CssUnit::None:
      break;
  }
  out += number;
  if ((length.flags & (kCssAuto | kCssInherit)) && !out.empty() && out.back() == ' ')
    out.pop_back();
}

}  // namespace vorta
