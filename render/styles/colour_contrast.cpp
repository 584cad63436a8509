#include "render/styles/colour_contrast.h"

#include <cstdio>

namespace vorta {
namespace {

double Luminance(std::int32_t r, std::int32_t g, std::int32_t b) {
  return (299.0 * r + 587.0 * g + 114.0 * b) / 1000.0 + 1.0;
}
std::int32_t Red(std::uint32_t v) { return static_cast<std::int32_t>(v & 0xFF); }
std::int32_t Green(std::uint32_t v) { return static_cast<std::int32_t>(v >> 8 & 0xFF); }
std::int32_t Blue(std::uint32_t v) { return static_cast<std::int32_t>(v >> 16 & 0xFF); }

}  // namespace

ColourRecord ReadColourRecord(const std::uint8_t* bytes, std::size_t available) {
  ColourRecord r;
  if (bytes == nullptr || available < 5) {
    r.flags = colour_flag::kNone;
    return r;
  }
  r.flags = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  r.red = bytes[2], r.green = bytes[3], r.blue = bytes[4];
  return r;
}

std::uint32_t ResolveColour(const ColourRecord& record, std::uint32_t fallback) {
  if ((record.flags & colour_flag::kNone) != 0) return fallback & 0xFFFFFF;
  if ((record.flags & colour_flag::kSystem) != 0) return 0xF0F0F0;
  return static_cast<std::uint32_t>(record.red) | static_cast<std::uint32_t>(record.green) << 8 |
         static_cast<std::uint32_t>(record.blue) << 16;
}

void SplitColorValue(std::uint32_t value, std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue) {
  if (red != nullptr) *red = value & 0xFF;
  if (green != nullptr) *green = value >> 8 & 0xFF;
  if (blue != nullptr) *blue = value >> 16 & 0xFF;
}

std::string FormatCssColor(const ColourRecord& record, bool transparent, std::uint32_t fallback) {
  std::uint32_t r, g, b;
  SplitColorValue(ResolveColour(record, fallback), &r, &g, &b);
  char text[32];
  if ((record.flags & colour_flag::kNone) != 0 && transparent)
    std::snprintf(text, sizeof text, "rgba(%u,%u,%u,0)", r, g, b);
  else
    std::snprintf(text, sizeof text, "rgb(%u,%u,%u)", r, g, b);
  return text;
}

double ContrastRatio(std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2, std::int32_t g2,
                     std::int32_t b2) {
  const double first = Luminance(r1, g1, b1), second = Luminance(r2, g2, b2);
  return second < first ? first / second : second / first;
}

double ContrastOfColorValues(std::uint32_t a, std::uint32_t b) {
  return ContrastRatio(Red(a), Green(a), Blue(a), Red(b), Green(b), Blue(b));
}
double ContrastOfColorValueAndRgb(std::uint32_t value, std::int32_t r, std::int32_t g, std::int32_t b) {
  return ContrastRatio(Red(value), Green(value), Blue(value), r, g, b);
}
double ContrastOfColorRecords(const ColourRecord& a, const ColourRecord& b, std::uint32_t fallback) {
  return ContrastOfColorValues(ResolveColour(a, fallback), ResolveColour(b, fallback));
}
double ContrastOfColorAndRecord(std::uint32_t value, const ColourRecord& record, std::uint32_t fallback) {
  return ContrastOfColorValues(value, ResolveColour(record, fallback));
}

bool IsReddishRgb(std::int32_t r, std::int32_t g, std::int32_t b) {
  return r >= g + b && g <= 150 && b <= 150 && r + 10 >= 2 * g && r + 10 >= 2 * b;
}
bool IsReddishColor(std::uint32_t v) { return IsReddishRgb(Red(v), Green(v), Blue(v)); }
bool IsBluishRgb(std::int32_t r, std::int32_t g, std::int32_t b) {
  return b >= r + g && r <= 150 && g <= 150 && b + 10 >= 2 * r && b + 10 >= 2 * g;
}
bool IsBluishColor(std::uint32_t v) { return IsBluishRgb(Red(v), Green(v), Blue(v)); }

}  // namespace vorta
