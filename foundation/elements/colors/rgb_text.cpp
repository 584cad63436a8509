/*
 * Reads a colour text by its form, tested in the order rgba() or rgb(), '#' with six digits, '#'
 * with three, and six bare digits, and packs the three components into one value. Anything else
 * goes to ParseColor, which may replace the kind with its flags. Components that cannot be read
 * count as 0.
 */
#include "foundation/elements/colors/rgb_text.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/elements/colors/colors.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Value of up to two hexadecimal digits at p; stops at the first non-digit.
std::uint32_t HexPair(const char* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 2 && IsHexDigitChar(p[i]); ++i) {
    char c = AsciiLower(p[i]);
    v = v * 16 + static_cast<std::uint32_t>(IsAsciiDigit(c) ? c - '0' : c - 'a' + 10);
  }
  return v;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// Moves past a number and the blanks after it, to the next separator or the end.
const char* ToSeparator(const char* p) {
  while (*p && *p != ',' && *p != ' ') ++p;
  return SkipBlanks(p);
}

bool AllHex(std::string_view s) {
  for (char c : s) {
    if (!IsHexDigitChar(c)) return false;
  }
  return true;
}

// Components are clamped to 0-255, so that one cannot spill into the next.
std::uint32_t Component(long v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// 255, 128 and 0 give 255 + 32768 = 33023, that is 0x80FF with red lowest.
std::uint32_t Combine(long r, long g, long b) { return Component(r) + Component(g) * 256u + Component(b) * 65536u; }

}  // namespace

std::uint32_t ParseRgbColor(const char* text, std::uint16_t* kind) {
  if (kind) *kind = kRgbKindColor;
  if (text == nullptr) return 0;
  std::string_view s(text);
  long r = 0, g = 0, b = 0;

  // RGBA is tested first, as its texts also begin with RGB.
  bool rgba = AsciiStartsWithNoCase(s, "RGBA");
  if (rgba || AsciiStartsWithNoCase(s, "RGB")) {
    const char* p = SkipBlanks(text + (rgba ? 4 : 3));
    if (*p == '(') p = SkipBlanks(p + 1);
    r = std::atol(p);
    p = ToSeparator(p);
    // A missing comma ends the reading: "rgb(10,20)" gives 10, 20 and 0.
    if (*p == ',') {
      p = SkipBlanks(p + 1);
      g = std::atol(p);
      p = ToSeparator(p);
      if (*p == ',') {
        p = SkipBlanks(p + 1);
        b = std::atol(p);
        p = ToSeparator(p);
        if (rgba && *p == ',') {
          p = SkipBlanks(p + 1);
          // Alpha is taken in percent: "5%" and "0.05" both give 5 and count as transparent.
          // Without a kind pointer the alpha has no effect and the colour is returned.
          double alpha =
              std::strchr(p, '%') ? static_cast<double>(std::atol(p)) : std::atof(p) * 100.0;
          if (kind && alpha < 10.0) {
            *kind = kRgbKindTransparent;
            return 0;
          }
        }
      }
    }
  } else if (s.size() > 6 && s[0] == '#') {
    r = HexPair(text + 1);
    g = HexPair(text + 3);
    b = HexPair(text + 5);
  } else if (s.size() == 4 && s[0] == '#') {
    // HexPair reads at most two characters, so these arrays need no NUL. "#f80" gives 255, 136 and
    // 0.
    const char d1[2] = {s[1], s[1]}, d2[2] = {s[2], s[2]}, d3[2] = {s[3], s[3]};
    r = HexPair(d1);
    g = HexPair(d2);
    b = HexPair(d3);
  } else if (s.size() == 6 && AllHex(s)) {
    r = HexPair(text);
    g = HexPair(text + 2);
    b = HexPair(text + 4);
  } else {
    std::uint16_t index = 0;
    std::uint32_t rgb = 0;
    ParseColor(text, &index, &rgb, kind);
    return rgb;
  }

  if (kind && *kind == kRgbKindColor && r == 240 && g == 240 && b == 240) *kind = kRgbKindF0F0F0;
  return Combine(r, g, b);
}

}  // namespace vorta
