// foundation/elements/fonts/:
// Fonts: an item's font table of faces, and font specifications ("BLUE
// +UNDERLINE", "Black Plain 10pt Default Sans Serif") read, merged into a
// font id, matched against a font and written back in words.
//
// Font specifications: short texts such as "BLUE +UNDERLINE" or
// "Black Plain 10pt Default Sans Serif" that name parts of a font.
//
// ParseFontSpec reads a specification into a ParsedFontSpec and a mask of
// the parts it names; ApplyFontSpec(Ex) merge it into a font id (and a
// colour value), changing only the named parts; FontMatchesSpec(Ex) test a
// font against it; DescribeFontAttributes writes a font back in words.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/font_table.h"
#include "platform/core/status.h"

namespace vorta {

// The 4-byte font of a text run: face, attribute bits, palette colour, size.
struct FontId {
  std::uint8_t face = 0;
  std::uint8_t attributes = 0;
  std::uint8_t color = 0;
  std::uint8_t pointSize = 0;
  friend bool operator==(const FontId&, const FontId&) = default;
};
constexpr std::size_t kFontIdSize = 4;
FontId ReadFontId(const std::uint8_t* p);
void WriteFontId(std::uint8_t* p, const FontId& font);

// Attribute bits. 0x80 is the effect bit: alone shadow, with 0x10 emboss,
// with 0x20 extrude.
constexpr std::uint8_t kAttrBold = 0x01;
constexpr std::uint8_t kAttrItalic = 0x02;
constexpr std::uint8_t kAttrUnderline = 0x04;
constexpr std::uint8_t kAttrStrike = 0x08;
constexpr std::uint8_t kAttrSuperscript = 0x10;
constexpr std::uint8_t kAttrSubscript = 0x20;
constexpr std::uint8_t kAttrEffect = 0x80;
constexpr std::uint8_t kAttrEmboss = 0x90;
constexpr std::uint8_t kAttrExtrude = 0xA0;
constexpr std::uint8_t kAttrShadow = 0x80;

constexpr bool IsShadow(std::uint8_t a) { return (a & 0xB0) == 0x80; }
constexpr bool IsEmboss(std::uint8_t a) { return (a & 0x90) == 0x90; }
constexpr bool IsExtrude(std::uint8_t a) { return (a & 0xA0) == 0xA0; }

struct ParsedFontSpec {
  std::uint8_t face = 0;
  std::uint8_t attributes = 0;  // set exactly
  std::uint8_t color = 0;       // palette index
  std::uint8_t pointSize = 0;
  std::uint8_t attributesToAdd = 0;
  std::uint8_t attributesToRemove = 0;
  std::uint16_t colorFlagsToAdd = 0;
  std::uint16_t colorFlagsToRemove = 0;
  std::uint32_t rgb = 0;
  ColorValue colorValue;  // flags: the colour flags to set exactly
};

// Non-zero for each part the font specification names.
struct FontSpecMask {
  std::uint32_t face = 0;
  std::uint32_t pointSize = 0;
  std::uint32_t color = 0;
  std::uint32_t attributesExact = 0;
  std::uint32_t attributesToAdd = 0;
  std::uint32_t attributesToRemove = 0;
  std::uint32_t colorFlagsExact = 0;
  std::uint32_t colorFlagsToAdd = 0;
  std::uint32_t colorFlagsToRemove = 0;
};

using FontSpecPair = std::array<ParsedFontSpec, 2>;
using FontSpecMaskPair = std::array<FontSpecMask, 2>;

// Parses `first` into specs[0]/masks[0] and `second` (may be null) into
// specs[1]/masks[1]; face names come from `fonts` (may be null). lib::kMissing when
// `first` is null (outputs untouched), else 0 whatever the texts hold.
Status ParseFontSpec(const char* first, const char* second, const FontTable* fonts,
                     FontSpecPair& specs, FontSpecMaskPair& masks);

// Merges the named parts into `font`; a named colour also sets *rgb, and
// named exact colour flags set *colorFlags (highlight bits only).
Status ApplyFontSpec(FontId& font, std::uint32_t* rgb, std::uint16_t* colorFlags,
                     const ParsedFontSpec& spec, const FontSpecMask& mask);
// Merges into `font` and the colour value of its colour record (may be
// null). *colorInUse becomes 1 when a colour record is needed (without a
// value, spec.colorValue is then filled for a new record); *effect 1 when
// the result has the effect bit.
Status ApplyFontSpecEx(FontId& font, ColorValue* value, std::uint32_t* colorInUse,
                       std::uint32_t* effect, ParsedFontSpec& spec, const FontSpecMask& mask);

// 1 when every named part holds for the font, else 0.
int FontMatchesSpec(const FontId& font, const ParsedFontSpec& spec, const FontSpecMask& mask);
int FontMatchesSpecEx(const FontId& font, const ColorValue* value, const ParsedFontSpec& spec,
                      const FontSpecMask& mask);

// Chunk properties that DescribeFontAttributes serves.

// Writes (replacing `out`) the words of the font: style words, colour,
// point size and face name, as the member selects. `color` is the colour
// value of the run's colour record, or null.
Status DescribeFontAttributes(const FontId& font, const ColorValue* color, const FontTable* fonts,
                              std::string& out, std::uint16_t memberId);

}  // namespace vorta
