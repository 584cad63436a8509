// Merging font specifications into fonts, and matching fonts against them.
#include "foundation/elements/colors/palette_table.h"
#include "foundation/elements/fonts/fontspec.h"

namespace vorta {

namespace {

// Narrows the removal bits so that removing one member of the script and
// effect family does not break the member the font has.
std::uint8_t NarrowRemoval(std::uint8_t a, std::uint8_t r) {
  // Superscript is 0x10 without the effect bit and emboss is 0x90, so the two share a bit, as do
  // subscript 0x20 and extrude 0xA0. These tests tell the plain script bits from the effects.
  auto hasSuper = [](std::uint8_t x) { return (x & 0x90) == 0x10; };
  auto hasSub = [](std::uint8_t x) { return (x & 0xA0) == 0x20; };
  auto out = [&r](std::uint8_t bits) { r = static_cast<std::uint8_t>(r & ~bits); };
  // Each branch drops from the removal the bits of a script or effect other than the font's own.
  // With a subscript font (0x20) and extrude (0xA0) to be removed, r becomes 0 and the subscript
  // stays; plain clearing would have taken it.
  if (hasSub(a) && IsExtrude(r)) {
    out(0xA0);
  } else if (hasSuper(a) && IsEmboss(r)) {
    out(0x90);
  } else if (IsShadow(a) && (IsEmboss(r) || IsExtrude(r))) {
    out(IsEmboss(r) ? 0x90 : 0xA0);
  } else if (IsEmboss(a) && (hasSuper(r) || IsShadow(r) || IsExtrude(r))) {
    out(hasSuper(r) ? 0x10 : IsShadow(r) ? 0x80 : 0xA0);
  } else if (IsExtrude(a) && (hasSub(r) || IsShadow(r) || IsEmboss(r))) {
    out(hasSub(r) ? 0x20 : IsShadow(r) ? 0x80 : 0x90);
  }
  // Other bits pass through: font 0x11 and removal 0x91 leave 0x01, so bold goes and superscript
  // stays.
  return r;
}

bool ColorValueMatches(const ColorValue* value, const ParsedFontSpec& spec) {
  // Without a colour record only the palette index describes the run, and the caller has compared
  // that already.
  if (value == nullptr) return spec.rgb == 0;
  if ((value->flags & kColorRgb) == (spec.colorValue.flags & kColorRgb)) return true;
  const std::uint32_t rgb = RgbOf(*value);
  if ((value->flags & kColorRgb) && rgb == (spec.rgb & 0xFFFFFF)) return true;
  // The record may hold the RGB of a base colour that the specification names by index; the first
  // entry with that RGB decides.
  for (std::uint16_t i = 0; i < kBaseColorTexts.size(); ++i) {
    if (kColorPalette[i] == rgb) return i == spec.color;
  }
  return false;
}

}  // namespace

Status ApplyFontSpec(FontId& font, std::uint32_t* rgb, std::uint16_t* colorFlags,
                     const ParsedFontSpec& spec, const FontSpecMask& mask) {
  if (mask.face) font.face = spec.face;
  if (mask.pointSize) font.pointSize = spec.pointSize;
  if (mask.color) {
    font.color = spec.color;
    if (rgb) *rgb = spec.rgb;
  }
  if (mask.colorFlagsExact && colorFlags) *colorFlags = spec.colorValue.flags & kHighlightBits;
  // Exact, then add, then remove: a bit named in both of the last two ends up cleared. The removal
  // is not narrowed here, unlike in ApplyFontSpecEx.
  if (mask.attributesExact) font.attributes = spec.attributes;
  if (mask.attributesToAdd) font.attributes |= spec.attributesToAdd;
  if (mask.attributesToRemove)
    font.attributes = static_cast<std::uint8_t>(font.attributes & ~spec.attributesToRemove);
  return 0;
}

Status ApplyFontSpecEx(FontId& font, ColorValue* value, std::uint32_t* colorInUse,
                       std::uint32_t* effect, ParsedFontSpec& spec, const FontSpecMask& mask) {
  std::uint32_t inUse = 0;
  if (mask.face) font.face = spec.face;
  if (mask.pointSize) font.pointSize = spec.pointSize;

  // Taken before the branch without a value can overwrite spec.colorValue; a caller that applies
  // the same spec again then sees it changed.
  const std::uint16_t exact = spec.colorValue.flags;
  if (value) {
    auto addFlags = [value](std::uint16_t f) {
      value->flags |= f & kHighlightBits;
      // The system flag brings the RGB flag with it; bits of f other than this one and the
      // highlights are ignored.
      if (f & kColorSystem) value->flags |= kColorRgb | kColorSystem;
    };
    if (mask.colorFlagsExact) addFlags(exact);
    if (mask.colorFlagsToAdd) addFlags(spec.colorFlagsToAdd);
    if (mask.colorFlagsToRemove) {
      value->flags &= static_cast<std::uint16_t>(~(spec.colorFlagsToRemove & kHighlightBits));
      if (spec.colorFlagsToRemove & kColorSystem)
        value->flags &= static_cast<std::uint16_t>(~kColorSystem);
    }
  }

  // The flags come before the colour, because the black case below looks at the system flag they
  // may just have set.
  if (mask.color) {
    font.color = spec.color;
    if (value && (spec.color == 0 || spec.rgb != 0)) {
      const bool system = ((spec.colorFlagsToAdd | exact) & kColorSystem) != 0;
      if (spec.color == 0 && spec.rgb == 0 && !(value->flags & kColorSystem)) {
        value->flags &= static_cast<std::uint16_t>(~kColorRgb);  // palette black wins
      } else {
        // RGB 0x0000FF without the system flag, on a value with flags 4, gives flags 1 and red
        // 255.
        if (spec.rgb != 0 || system) {
          value->flags |= kColorRgb;
          value->flags &= static_cast<std::uint16_t>(~kColorNone);
        }
        if (!system) value->flags &= static_cast<std::uint16_t>(~kColorSystem);
        SetRgb(*value, spec.rgb);
      }
    }
  }

  if (value) {
    inUse = value->flags != 0 ? 1 : 0;
  } else {
    // With no record yet, this works out which flags would remain; any flag left asks for a
    // record.
    const std::uint16_t flags =
        static_cast<std::uint16_t>((exact | spec.colorFlagsToAdd) & ~spec.colorFlagsToRemove);
    inUse = flags != 0 ? 1 : 0;
    if (spec.rgb != 0) {
      inUse = 1;
      spec.colorValue.flags = kColorRgb;
      SetRgb(spec.colorValue, spec.rgb);
    }
  }

  if (mask.attributesExact) font.attributes = spec.attributes;
  if (mask.attributesToAdd) font.attributes |= spec.attributesToAdd;
  if (mask.attributesToRemove) {
    // Narrowing works on the attributes after the exact and added bits are in. Removing
    // superscript 0x10 from emboss 0x90 leaves 0x90.
    const std::uint8_t r = NarrowRemoval(font.attributes, spec.attributesToRemove);
    font.attributes = static_cast<std::uint8_t>(font.attributes & ~r);
  }
  if (colorInUse) *colorInUse = inUse;
  if (effect) *effect = (font.attributes & kAttrEffect) ? 1 : 0;
  return 0;
}

int FontMatchesSpec(const FontId& font, const ParsedFontSpec& spec, const FontSpecMask& mask) {
  if (mask.face && font.face != spec.face) return 0;
  if (mask.pointSize && font.pointSize != spec.pointSize) return 0;
  if (mask.color && font.color != spec.color) return 0;
  if (mask.attributesExact && font.attributes != spec.attributes) return 0;
  if (mask.attributesToAdd && (font.attributes & spec.attributesToAdd) == 0) return 0;
  // The removal part holds only when the font has none of the named bits.
  if (mask.attributesToRemove && (font.attributes & spec.attributesToRemove) != 0) return 0;
  return 1;
}

int FontMatchesSpecEx(const FontId& font, const ColorValue* value, const ParsedFontSpec& spec,
                      const FontSpecMask& mask) {
  if (mask.face && font.face != spec.face) return 0;
  if (mask.pointSize && font.pointSize != spec.pointSize) return 0;
  if (mask.color && (font.color != spec.color || !ColorValueMatches(value, spec))) return 0;
  if (mask.attributesExact && font.attributes != spec.attributes) return 0;
  if (mask.attributesToAdd && (font.attributes & spec.attributesToAdd) == 0) return 0;
  if (mask.attributesToRemove && (font.attributes & spec.attributesToRemove) != 0) return 0;
  const std::uint16_t exact = spec.colorValue.flags;
  if (value) {
    // Only the highlight bits are compared, so a value with flags 0x8001 matches an exact 0x8000.
    if (mask.colorFlagsExact && (value->flags & kHighlightBits) != (exact & kHighlightBits))
      return 0;
    if (mask.colorFlagsToAdd && (value->flags & spec.colorFlagsToAdd) == 0) return 0;
    if (mask.colorFlagsToRemove && (value->flags & spec.colorFlagsToRemove) != 0) return 0;
  } else {
    // A run without a colour record has no highlight, so a removal always
    // holds for it.
    if (mask.colorFlagsExact && (exact & kHighlightBits) != 0) return 0;
    // No record means no flag is set, so a specification that adds a flag cannot hold.
    if (mask.colorFlagsToAdd && spec.colorFlagsToAdd != 0) return 0;
  }
  return 1;
}

}  // namespace vorta
