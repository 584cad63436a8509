// Colour records and colour values as CSS text, and how well two colours
// contrast. A colour value holds red in bits 0-7, green in 8-15 and blue in
// 16-23; a colour record is a flags word then red, green and blue bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorta {

namespace colour_flag {
constexpr std::uint16_t kNone = 0x0004;    // no colour of its own: the caller's fallback
constexpr std::uint16_t kSystem = 0x0008;  // the system colour, 240/240/240
}  // namespace colour_flag

struct ColourRecord {
  std::uint16_t flags = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
};

// The record at `bytes` (5 bytes needed; fewer give a no-colour record).
ColourRecord ReadColourRecord(const std::uint8_t* bytes, std::size_t available);
// The record resolved to a colour value.
std::uint32_t ResolveColour(const ColourRecord& record, std::uint32_t fallback);

void SplitColorValue(std::uint32_t value, std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue);
// "rgb(r,g,b)", or "rgba(r,g,b,0)" for a no-colour record when `transparent`.
std::string FormatCssColor(const ColourRecord& record, bool transparent, std::uint32_t fallback);

double ContrastRatio(std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2, std::int32_t g2,
                     std::int32_t b2);
double ContrastOfColorRecords(const ColourRecord& a, const ColourRecord& b, std::uint32_t fallback);
double ContrastOfColorAndRecord(std::uint32_t value, const ColourRecord& record, std::uint32_t fallback);
double ContrastOfColorValues(std::uint32_t a, std::uint32_t b);
double ContrastOfColorValueAndRgb(std::uint32_t value, std::int32_t r, std::int32_t g, std::int32_t b);

bool IsReddishRgb(std::int32_t r, std::int32_t g, std::int32_t b);
bool IsReddishColor(std::uint32_t value);
bool IsBluishRgb(std::int32_t r, std::int32_t g, std::int32_t b);
bool IsBluishColor(std::uint32_t value);

}  // namespace vorta
