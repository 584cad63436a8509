// Reading font specifications.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kSpecCopyMax = 99;

enum class Finder : std::uint8_t { WholeWord, WordStart };

struct StyleWord {
  const char* word;
  Finder finder;
  std::uint8_t attributes;
  std::uint16_t colorFlags;
};

constexpr StyleWord kStyleWords[] = {
    {"BOLD", Finder::WholeWord, kAttrBold, 0},
    {"ITALIC", Finder::WordStart, kAttrItalic, 0},
    {"UNDERLINE", Finder::WordStart, kAttrUnderline, 0},
    {"STRIKE", Finder::WordStart, kAttrStrike, 0},
    {"SUPERSCRIPT", Finder::WholeWord, kAttrSuperscript, 0},
    {"SUBSCRIPT", Finder::WholeWord, kAttrSubscript, 0},
    {"EMBOSS", Finder::WordStart, kAttrEmboss, 0},
    {"EXTRUDE", Finder::WordStart, kAttrExtrude, 0},
    {"SHADOW", Finder::WordStart, kAttrShadow, 0},
    {"HIGHLIGHTYELLOW", Finder::WordStart, 0, kHighlightYellow},
    {"HIGHLIGHTPINK", Finder::WordStart, 0, kHighlightPink},
    {"HIGHLIGHTBLUE", Finder::WordStart, 0, kHighlightBlue},
    {"SYSTEMCOLOR", Finder::WordStart, 0, kColorRgb | kColorSystem},
};

void ParseGenericFamily(const char* copy, ParsedFontSpec& spec, FontSpecMask& mask) {
  if (std::strstr(copy, "sans-serif")) {
    spec.face = 1;
  } else if (std::strstr(copy, "serif") || std::strstr(copy, "cursive") ||
             std::strstr(copy, "fantasy")) {
    spec.face = 0;
  } else if (std::strstr(copy, "monospace")) {
    spec.face = 4;
  } else {
    return;
  }
  mask.face = 1;
}

// The longest face name of the table found anywhere in the upper-cased copy.
// Returns where it was found (null when none) and its length.
const char* ParseFaceName(const char* copy, const FontTable* fonts, ParsedFontSpec& spec,
                          FontSpecMask& mask, std::size_t* foundLength) {
  *foundLength = 0;
  if (fonts == nullptr) return nullptr;
  const char* found = nullptr;
  const std::size_t count = fonts->count < kFontTableSize ? fonts->count : kFontTableSize;
  for (std::size_t i = 0; i < count; ++i) {
    char name[kFontFaceNameSize] = {};
    std::strncpy(name, fonts->faces[i].name.data(), kFontFaceNameSize - 1);
    AsciiUppercaseInPlace(name);
    const std::size_t length = std::strlen(name);
    const char* hit = StrFindNoCase(copy, name);
    if (hit != nullptr && length > *foundLength) {
      found = hit;
      *foundLength = length;
      spec.face = fonts->faces[i].id;
      mask.face = 1;
    }
  }
  return found;
}

// Start of an "RGB"/"RGBA" word that introduces the number at q, directly
// ("RGB255,0,0") or through a parenthesis ("RGB(12, 0, 0)"); else null.
const char* RgbWordBefore(const char* start, const char* q) {
  const char* p = q;
  while (p > start && p[-1] == ' ') --p;
  if (p > start && p[-1] == '(') {
    --p;
    while (p > start && p[-1] == ' ') --p;
  }
  if (p - start >= 4 && AsciiStartsWithNoCase(std::string_view(p - 4, 4), "RGBA")) return p - 4;
  if (p - start >= 3 && AsciiStartsWithNoCase(std::string_view(p - 3, 3), "RGB")) return p - 3;
  return nullptr;
}

// End of the colour triple that starts at the RGB word: after the closing
// parenthesis, or after comma-joined numbers when there is none.
const char* RgbTokenEnd(const char* word) {
  const char* p = word + 3;
  if (*p == 'A' || *p == 'a') ++p;
  const char* open = p;
  while (*open == ' ') ++open;
  if (*open == '(') {
    const char* close = std::strchr(open, ')');
    return close ? close + 1 : open + std::strlen(open);
  }
  p = open;
  while (IsAsciiDigit(*p) || *p == ',' || *p == '.' || *p == '%') ++p;
  return p;
}

const char* SkipDigits(const char* p) {
  while (IsAsciiDigit(*p)) ++p;
  return p;
}

void TakeColor(const std::string& text, ParsedFontSpec& spec, FontSpecMask& mask) {
  std::uint16_t index = 0;  // WINDOWTEXT in a specification means palette colour 0
  std::uint32_t rgb = 0;
  if (!text.empty() && ParseColor(text.c_str(), &index, &rgb, nullptr) == 0) {
    spec.color = static_cast<std::uint8_t>(index);
    spec.rgb = rgb;
    mask.color = 1;
  }
}

void ParseOne(const char* text, const FontTable* fonts, ParsedFontSpec& spec, FontSpecMask& mask) {
  char copy[kSpecCopyMax + 1] = {};
  std::strncpy(copy, text, kSpecCopyMax);
  ParseGenericFamily(copy, spec, mask);
  AsciiUppercaseInPlace(copy);
  std::size_t faceLength = 0;
  const char* face = ParseFaceName(copy, fonts, spec, mask, &faceLength);

  // Numbers: point sizes, COLOR n, and the start of "#" and RGB colours. A
  // colour token is set aside and the scan goes on, so a size after the
  // colour (as DescribeFontAttributes writes it) is read too.
  std::string colorToken;
  const char* firstNumber = nullptr;
  const char* p = copy;
  for (;;) {
    const char* q = p + std::strcspn(p, "0123456789#");
    if (*q == '\0') break;
    if (firstNumber == nullptr) firstNumber = q;
    if (const char* word = RgbWordBefore(copy, q)) {
      const char* end = RgbTokenEnd(word);
      if (colorToken.empty()) colorToken.assign(word, end);
      if (firstNumber == q) firstNumber = word;
      p = end > q ? end : q + 1;  // the scan always moves forward
      continue;
    }
    if (*q == '#') {
      const char* end = q + 1;
      while (IsHexDigitChar(*end)) ++end;
      if (colorToken.empty()) colorToken.assign(q, end);
      p = end;
      continue;
    }
    if (q > copy && q[-1] == ',') {
      p = SkipDigits(q);
      continue;
    }
    if (q - copy >= 5 && std::strncmp(q - 5, "COLOR", 5) == 0) {
      spec.color = static_cast<std::uint8_t>(std::atol(q));
      mask.color = 1;
      p = SkipDigits(q);
      continue;
    }
    long size = std::atol(q);
    if (size >= 1 && size <= 200) {
      spec.pointSize = static_cast<std::uint8_t>(size);
      mask.pointSize = 1;
    }
    p = SkipDigits(q);
  }

  if (!mask.color && !colorToken.empty()) TakeColor(colorToken, spec, mask);
  if (!mask.color && *p != '\0') TakeColor(p, spec, mask);
  // A colour word before the numbers ("Black Plain 10pt ..."), the face name
  // left out so that "Arial Black" names no colour.
  if (!mask.color && firstNumber != nullptr && firstNumber > copy) {
    std::string before(static_cast<const char*>(copy), firstNumber);
    if (face != nullptr && face < firstNumber) {
      const std::size_t at = static_cast<std::size_t>(face - copy);
      const std::size_t n = std::min(faceLength, before.size() - at);
      std::fill_n(before.begin() + static_cast<std::ptrdiff_t>(at), n, ' ');
    }
    TakeColor(before, spec, mask);
  }

  spec.attributes = 0;
  for (const StyleWord& w : kStyleWords) {
    const char* hit =
        w.finder == Finder::WholeWord ? FindWholeWord(copy, w.word) : FindWordStart(copy, w.word);
    if (hit == nullptr) continue;
    const char sign = hit > copy ? hit[-1] : '\0';
    if (w.colorFlags == 0) {
      if (sign == '+') {
        spec.attributesToAdd |= w.attributes;
        mask.attributesToAdd = 1;
        if (w.attributes == kAttrSuperscript || w.attributes == kAttrSubscript) {
          spec.attributesToRemove |= kAttrEffect;
          mask.attributesToRemove = 1;
        }
      } else if (sign == '-') {
        spec.attributesToRemove |= w.attributes;
        mask.attributesToRemove = 1;
      } else {
        spec.attributes |= w.attributes;
        mask.attributesExact = 1;
      }
      continue;
    }
    if (sign == '-') {
      spec.colorFlagsToRemove |= w.colorFlags;
      spec.colorValue.flags &= static_cast<std::uint16_t>(
          ~(w.colorFlags == (kColorRgb | kColorSystem) ? kColorSystem : w.colorFlags));
      mask.colorFlagsToRemove = 1;
    } else {
      spec.colorFlagsToAdd |= w.colorFlags;
      spec.colorValue.flags |= w.colorFlags;
      if (sign == '+') {
        mask.colorFlagsToAdd = 1;
      } else {
        mask.colorFlagsExact = 1;
      }
    }
  }

  if (FindWholeWord(copy, "PLAIN")) {
    spec.attributes = 0;
    mask.attributesExact = 1;
    spec.colorValue.flags &= static_cast<std::uint16_t>(~0xE000);
    mask.colorFlagsExact = 1;
    spec.colorFlagsToRemove |= 0xE000;
    mask.colorFlagsToRemove = 1;
  }
}

}  // namespace

FontId ReadFontId(const std::uint8_t* p) { return FontId{p[0], p[1], p[2], p[3]}; }

void WriteFontId(std::uint8_t* p, const FontId& font) {
  p[0] = font.face;
  p[1] = font.attributes;
  p[2] = font.color;
  p[3] = font.pointSize;
}

Status ParseFontSpec(const char* first, const char* second, const FontTable* fonts,
                     FontSpecPair& specs, FontSpecMaskPair& masks) {
  if (first == nullptr) return st::kNotFound;
  specs = FontSpecPair{};
  masks = FontSpecMaskPair{};
  const char* texts[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    if (texts[i] != nullptr && *texts[i] != '\0') ParseOne(texts[i], fonts, specs[i], masks[i]);
  }
  return 0;
}

}  // namespace vorta
