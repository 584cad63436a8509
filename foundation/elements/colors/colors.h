// foundation/elements/colors/:
// The colour vocabulary: palette indexes, RGB values and the 6-byte
// colour values of the records, their texts (colour names, web colours,
// "#rrggbb", "rgb(r,g,b)"), the fixed palette, and a form's background
// colour. The choice of base colour names is process-wide: 0 (web names) when the
// library loads; the item class and the engine set it, the last writer
// wins, and it stays until the process ends.
//
// Colours: palette indexes, RGB values and colour values, and their texts.
//
// An RGB value holds red in bits 0-7, green in 8-15 and blue in 16-23. A
// ColorValue is the 6-byte colour of rich-text records. ParseColor turns a
// colour text into a palette index and an RGB value; ColorIndexToText turns
// an index back into a name, "#rrggbb" or "rgb(r,g,b)" text.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/base/status.h"

namespace vorta {

// Colour flags of a ColorValue.
constexpr std::uint16_t kColorRgb = 0x0001;   // red, green and blue hold the colour
constexpr std::uint16_t kColorNone = 0x0004;  // no colour (transparent)
constexpr std::uint16_t kColorSystem = 0x0008;
constexpr std::uint16_t kColorGradient = 0x0010;  // a gradient colour follows (colour record)
constexpr std::uint16_t kHighlightBlue = 0x2000;
constexpr std::uint16_t kHighlightPink = 0x4000;
constexpr std::uint16_t kHighlightYellow = 0x8000;
constexpr std::uint16_t kHighlightBits = 0xF000;

struct ColorValue {
  std::uint16_t flags = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t unused = 0;
  friend bool operator==(const ColorValue&, const ColorValue&) = default;
};
constexpr std::size_t kColorValueSize = 6;

ColorValue ReadColorValue(const std::uint8_t* p);
void WriteColorValue(std::uint8_t* p, const ColorValue& value);
inline std::uint32_t RgbOf(const ColorValue& v) {
  return static_cast<std::uint32_t>(v.red) | (static_cast<std::uint32_t>(v.green) << 8) |
         (static_cast<std::uint32_t>(v.blue) << 16);
}
// Sets red, green and blue from an RGB value (the unused byte to 0).
void SetRgb(ColorValue& v, std::uint32_t rgb);

// Palette entry of an index below 240 (0 for others), and the first index
// whose entry equals an RGB value (0 when none does).
std::uint32_t PaletteRgb(std::uint16_t index);
std::uint16_t PaletteIndexOfRgb(std::uint32_t rgb);

// Forms of ColorIndexToText.
constexpr std::uint32_t kColorTextName = 0;
constexpr std::uint32_t kColorTextRgb = 1;  // any value other than 0 and 2
constexpr std::uint32_t kColorTextHex = 2;
constexpr std::size_t kColorTextSize = 17;  // the longest text and its NUL

// The process-wide choice of base colour names: 1 client names ("Green" is
// index 3), 0 web names ("Green" is index 9). 0 at load; the item class and
// the engine write it, the last writer wins.
std::uint32_t GetUseClientColorNames();
void SetUseClientColorNames(std::uint32_t client);

// Reads a colour text. `index` holds the caller's current colour on entry
// (only WINDOWTEXT uses it); index and RGB value are 0 before anything else.
// `flags`, when given, receives the flags of the hex and rgb() forms and 4
// for "transparent". 0 when recognised (a null or empty text too), lib::kMissing when
// the text is no colour.
Status ParseColor(const char* text, std::uint16_t* index, std::uint32_t* rgb, std::uint16_t* flags);

// Text of a palette index; `out` must hold kColorTextSize bytes. Returns 0.
Status ColorIndexToText(std::uint16_t index, std::span<char> out, std::uint32_t form);
// The text beside a colour record: the same text as ColorIndexToText.
Status TextColorToText(std::uint16_t index, const ColorValue* record, std::span<char> out,
                       std::uint32_t form);

// The first occurrence of `word` in `text` (case ignored), when it stands as
// a whole word (FindWholeWord) or at the start of a word (FindWordStart);
// letters are A-Z and a-z. Only the first occurrence is examined.
const char* FindWholeWord(const char* text, const char* word);
const char* FindWordStart(const char* text, const char* word);

}  // namespace vorta
