// CSS lengths in inches and pixels, HTML and CSS font sizes in points, by
// the unit factors and the point-size table of the import context.
// Single-precision rounding is kept where stored option values rely on it.
#pragma once

#include <cstdint>

namespace vorta {

struct ImportHtmlContext;

namespace css_units {
constexpr float kPixelMultiplier = 15.0f;  // twips per pixel
constexpr float kEmMultiplier = 0.15f;     // inches per em
constexpr float kInchesPerCm = 0.39370078f;
constexpr float kInchesPerMm = 0.03937008f;
constexpr float kInchesPerPoint = 0.013888889f;
constexpr double kTwipsPerInch = 1440.0;
}  // namespace css_units

// The factors above into the context (the import driver's defaults).
void SetDefaultUnitFactors(ImportHtmlContext* context);

// Null text: the fallback.
double CssLengthToInches(const ImportHtmlContext* context, const char* text, double fallback);
// 0 for negative lengths, 65,535 above it (no wrap).
std::uint16_t CssLengthToPixels(const ImportHtmlContext* context, const char* text, std::uint16_t fallback);
// `sign` '+' or '-': `size` is a step from the current size; else an index 1-7.
std::uint8_t HtmlFontSizeToPoints(const ImportHtmlContext* context, std::uint16_t size, char sign,
                                  std::uint8_t current);
// The CSS size keywords; anything else (lengths too) gives the current size.
std::uint8_t CssFontSizeToPoints(const ImportHtmlContext* context, const char* text, std::uint8_t current);

}  // namespace vorta
