// Describing a font in the words of a font specification.
#include <cstdio>

#include "foundation/elements/fonts/fontspec.h"

namespace vorta {

namespace {

void StyleWords(const FontId& font, const ColorValue* color, std::string& out) {
  const std::uint8_t a = font.attributes;
  const std::uint16_t highlights = color ? (color->flags & kHighlightBits) : 0;
  if (a == 0 && highlights == 0) {
    out += "Plain ";
    return;
  }
  // The effects share the script bits, so an embossed font is not also
  // called superscript (nor an extruded one subscript).
  if (a & kAttrBold) out += "Bold ";
  if (a & kAttrItalic) out += "Italic ";
  if (a & kAttrUnderline) out += "Underline ";
  if (a & kAttrStrike) out += "Strikethrough ";
  if ((a & kAttrSuperscript) && !IsEmboss(a)) out += "Superscript ";
  if ((a & kAttrSubscript) && !IsExtrude(a)) out += "Subscript ";
  if (highlights & kHighlightYellow) out += "HighlightYellow ";
  if (highlights & kHighlightPink) out += "HighlightPink ";
  if (highlights & kHighlightBlue) out += "HighlightBlue ";
  if (IsShadow(a)) out += "Shadowed ";
  if (IsEmboss(a)) out += "Embossed ";
  if (IsExtrude(a)) out += "Extruded ";
}

void ColorWords(const FontId& font, const ColorValue* color, std::string& out) {
  char text[kColorTextSize] = {};
  // An RGB colour of the colour record that the palette index only
  // approximates is written as it is.
  if (color && (color->flags & kColorRgb) && RgbOf(*color) != PaletteRgb(font.color)) {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color->red, color->green, color->blue);
  } else {
    ColorIndexToText(font.color, text, kColorTextHex);
  }
  out += text;
  out += ' ';
}

void SizeWords(const FontId& font, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "%dpt ", font.pointSize);
  out += text;
}

void FaceWords(const FontId& font, const FontTable* fonts, std::string& out) {
  char name[kFontFaceNameSize + 1] = {};
  if (FontNameForId(fonts, font.face, name) > 0) {
    out += name;
    out += ' ';
  }
}

}  // namespace

Status DescribeFontAttributes(const FontId& font, const ColorValue* color, const FontTable* fonts,
                              std::string& out, std::uint16_t memberId) {
  out.clear();
  switch (memberId) {
    case chunk_member::kTextAttributes:
      StyleWords(font, color, out);
      break;
    case chunk_member::kFontColor:
      ColorWords(font, color, out);
      break;
    case chunk_member::kPointSize:
      SizeWords(font, out);
      break;
    case chunk_member::kFontFace:
      FaceWords(font, fonts, out);
      break;
    case chunk_member::kFont:
      StyleWords(font, color, out);
      ColorWords(font, color, out);
      SizeWords(font, out);
      FaceWords(font, fonts, out);
      break;
    default:
      break;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return 0;
}

}  // namespace vorta
