/*
 * Turns colour texts into a palette index and an RGB value and back, and moves the 6-byte colour
 * value between bytes and struct. ParseColor searches a text with a blank, a leading '#' or a
 * leading RGB for a usable form, and tries a single word also as bare hex digits and as a web
 * colour name. Digits go to ParseRgbColor, which calls ParseColor for texts outside its own forms,
 * so a change to either must keep the two from calling each other without end. The process-wide
 * name choice decides what "Green" parses to and which name is printed.
 */
#include "foundation/elements/colors/colors.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/colors/palette_table.h"
#include "foundation/elements/colors/rgb_text.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/webcolor_table.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// SetUseClientColorNames stores only 0 or 1 here. The value is read on each parse and print, so a
// change applies from the next call.
std::uint32_t g_useClientColorNames = 0;

enum class NameSet : std::uint8_t { Any, WebOnly, ClientOnly };

struct BaseColorWord {
  const char* word;
  std::uint16_t index;
  NameSet set;
};

// "Green" is index 9 with web names and index 3 with client names; "Lime"
// is 3 with either. The order decides, not the place in the text: "RED
// BLUE" is red.
constexpr BaseColorWord kBaseColorWords[] = {
    {"BLACK", 0, NameSet::Any},        {"WHITE", 1, NameSet::Any},
    {"DARKBLUE", 10, NameSet::Any},    {"NAVY", 10, NameSet::Any},
    {"DARKCYAN", 13, NameSet::Any},    {"TEAL", 13, NameSet::Any},
    {"DARKGREEN", 9, NameSet::Any},    {"GREEN", 9, NameSet::WebOnly},
    {"DARKMAGENTA", 11, NameSet::Any}, {"PURPLE", 11, NameSet::Any},
    {"DARKRED", 8, NameSet::Any},      {"MAROON", 8, NameSet::Any},
    {"DARKYELLOW", 12, NameSet::Any},  {"OLIVE", 12, NameSet::Any},
    {"RED", 2, NameSet::Any},          {"GREEN", 3, NameSet::ClientOnly},
    {"LIME", 3, NameSet::Any},         {"BLUE", 4, NameSet::Any},
    {"MAGENTA", 5, NameSet::Any},      {"FUCHSIA", 5, NameSet::Any},
    {"CYAN", 7, NameSet::Any},         {"AQUA", 7, NameSet::Any},
    {"YELLOW", 6, NameSet::Any},       {"LIGHTGRAY", 15, NameSet::Any},
    {"LIGHTGREY", 15, NameSet::Any},   {"SILVER", 15, NameSet::Any},
    {"GRAY", 14, NameSet::Any},        {"GREY", 14, NameSet::Any},
};

// The first base colour word of the chosen name set standing as a whole
// word in the text.
bool FindBaseColorWord(const char* text, std::uint16_t* index) {
  const bool client = g_useClientColorNames != 0;
  for (const BaseColorWord& w : kBaseColorWords) {
    if (w.set == NameSet::WebOnly && client) continue;
    if (w.set == NameSet::ClientOnly && !client) continue;
    // "LightBlue" does not count as BLUE, because a letter stands before the hit, so ParseColor
    // can still look it up among the web names. The index is written only on a hit.
    if (FindWholeWord(text, w.word)) {
      *index = w.index;
      return true;
    }
  }
  return false;
}

bool IsHexText(std::string_view s, std::size_t length) {
  if (s.size() != length) return false;
  for (char c : s) {
    if (!IsHexDigitChar(c)) return false;
  }
  return true;
}

}  // namespace

ColorValue ReadColorValue(const std::uint8_t* p) {
  return ColorValue{GetU16(p, 0), p[2], p[3], p[4], p[5]};
}

void WriteColorValue(std::uint8_t* p, const ColorValue& v) {
  PutU16(p, 0, v.flags);
  p[2] = v.red;
  p[3] = v.green;
  p[4] = v.blue;
  p[5] = v.unused;
}

// The flags are left alone, so a caller that wants the RGB to count sets kColorRgb itself.
// 0x804020 gives red 0x20, green 0x40 and blue 0x80.
void SetRgb(ColorValue& v, std::uint32_t rgb) {
  v.red = static_cast<std::uint8_t>(rgb);
  v.green = static_cast<std::uint8_t>(rgb >> 8);
  v.blue = static_cast<std::uint8_t>(rgb >> 16);
  v.unused = 0;
}

// 0 is also the RGB of black, so a caller that must tell an index outside the palette from black
// compares it with kPaletteSize first.
std::uint32_t PaletteRgb(std::uint16_t index) {
  return index < kPaletteSize ? kColorPalette[index] : 0;
}

std::uint32_t GetUseClientColorNames() { return g_useClientColorNames; }
void SetUseClientColorNames(std::uint32_t client) { g_useClientColorNames = client != 0 ? 1 : 0; }

std::uint16_t PaletteIndexOfRgb(std::uint32_t rgb) {
  for (std::uint16_t i = 0; i < kPaletteSize; ++i) {
    if (kColorPalette[i] == rgb) return i;
  }
  return 0;
}

const char* FindWholeWord(const char* text, const char* word) {
  const char* hit = StrFindNoCase(text, word);
  if (hit == nullptr) return nullptr;
  if (hit != text && IsAsciiLetter(hit[-1])) return nullptr;
  // Only letters extend a word: COLOR is found in "color12" but not in "colors". At the end of the
  // text this reads the NUL, which is no letter.
  if (IsAsciiLetter(hit[std::char_traits<char>::length(word)])) return nullptr;
  return hit;
}

const char* FindWordStart(const char* text, const char* word) {
  const char* hit = StrFindNoCase(text, word);
  if (hit == nullptr) return nullptr;
  if (hit != text && IsAsciiLetter(hit[-1])) return nullptr;
  return hit;
}

// For base colour words, COLOR and WINDOWTEXT the flags are not written, so the caller's own value
// stays.
Status ParseColor(const char* text, std::uint16_t* index, std::uint32_t* rgb,
                  std::uint16_t* flags) {
  std::uint16_t indexSink = 0;
  std::uint32_t rgbSink = 0;
  if (index == nullptr) index = &indexSink;
  if (rgb == nullptr) rgb = &rgbSink;
  // Saved before the outputs are cleared, since WINDOWTEXT hands the caller's own index back.
  const std::uint16_t current = *index;
  *index = 0;
  *rgb = 0;
  if (text == nullptr || *text == '\0') return 0;

  std::string t(text);
  // "#f80" becomes "#ff8800", long enough for the seven-character test in the compound part.
  if (t.size() == 4 && t[0] == '#') {
    t = std::string{'#', t[1], t[1], t[2], t[2], t[3], t[3]};
  } else if (AsciiEqualNoCase(t, "transparent")) {
    if (flags) *flags = kColorNone;
    return 0;
  }

  const bool compound =
      t.find(' ') != std::string::npos || AsciiStartsWithNoCase(t, "RGB") || t[0] == '#';
  if (!compound) {
    if (IsHexText(t, 3)) t = std::string{t[0], t[0], t[1], t[1], t[2], t[2]};
    if (IsHexText(t, 6)) {
      *rgb = ParseRgbColor(t.c_str(), flags);
      *index = PaletteIndexOfRgb(*rgb);
      return 0;
    }
    if (FindBaseColorWord(t.c_str(), index)) {
      *rgb = PaletteRgb(*index);
      return 0;
    }
    if (FindWholeWord(t.c_str(), "WINDOWTEXT")) {
      *index = current;
      if (current < kPaletteSize) *rgb = PaletteRgb(current);
      return 0;
    }
    // A web name must equal the whole text, unlike a base word. The index comes from the row,
    // because a palette search would give 0 for a colour with no exact entry.
    for (const WebColorRow& row : kWebColors) {
      if (AsciiEqualNoCase(t, row.name)) {
        const std::string digits(row.color);
        *index = row.paletteIndex;
        *rgb = ParseRgbColor(digits.c_str(), flags);
        return 0;
      }
    }
    return lib::kMissing;
  }

  if (t[0] == '#' && t.size() >= 7) {
    *rgb = ParseRgbColor(t.c_str(), flags);
    *index = PaletteIndexOfRgb(*rgb);
    return 0;
  }
  if (FindBaseColorWord(t.c_str(), index)) {
    *rgb = PaletteRgb(*index);
    return 0;
  }
  // strtol skips blanks and stops after the digits: "COLOR 12 Bold" gives 12, and a text without
  // digits gives 0.
  if (const char* word = FindWholeWord(t.c_str(), "COLOR")) {
    *index = static_cast<std::uint16_t>(std::strtol(word + 5, nullptr, 10));
    if (*index < kPaletteSize) *rgb = PaletteRgb(*index);
    return 0;
  }
  const char* word = FindWholeWord(t.c_str(), "RGB");
  // The first search rejects "rgba(...)" because a letter follows RGB, so RGBA needs its own.
  if (word == nullptr) word = FindWholeWord(t.c_str(), "RGBA");
  if (word != nullptr) {
    *rgb = ParseRgbColor(word, flags);
    *index = PaletteIndexOfRgb(*rgb);
    return 0;
  }
  return lib::kMissing;
}

Status ColorIndexToText(std::uint16_t index, std::span<char> out, std::uint32_t form) {
  if (out.empty()) return 0;
  const bool rgbForm = form != kColorTextName && form != kColorTextHex;
  // Only the base indexes have prepared texts. A later index has no name, so the name form prints
  // it as hex too.
  if (index < kBaseColorTexts.size()) {
    const BaseColorText& base = kBaseColorTexts[index];
    std::string_view text = rgbForm                      ? base.rgbText
                            : form == kColorTextHex      ? base.hexText
                            : g_useClientColorNames != 0 ? base.clientName
                                                         : base.webName;
    std::snprintf(out.data(), out.size(), "%.*s", static_cast<int>(text.size()), text.data());
    return 0;
  }
  // Red is the low byte of a palette entry, as ParseColor reads it, so a
  // printed colour parses back to the same entry.
  std::uint32_t v = PaletteRgb(index);
  // 0x0080FF gives red 255, green 128 and blue 0: "rgb(255,128,0)" or "#ff8000".
  unsigned red = v & 0xFF, green = (v >> 8) & 0xFF, blue = (v >> 16) & 0xFF;
  if (rgbForm) {
    std::snprintf(out.data(), out.size(), "rgb(%u,%u,%u)", red, green, blue);
  } else {
    std::snprintf(out.data(), out.size(), "#%02x%02x%02x", red, green, blue);
  }
  return 0;
}

Status TextColorToText(std::uint16_t index, const ColorValue* /*record*/, std::span<char> out,
                       std::uint32_t form) {
  return ColorIndexToText(index, out, form);
}

}  // namespace vorta
