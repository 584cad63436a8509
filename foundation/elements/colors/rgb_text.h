// RGB colour text: "rgb(r,g,b)", "rgba(r,g,b,a)", "#rrggbb", "#rgb" and
// "rrggbb", else whatever ParseColor recognises.
#pragma once

#include <cstdint>

namespace vorta {

// Kinds reported through ParseRgbColor's optional output.
constexpr std::uint16_t kRgbKindColor = 1;        // an ordinary colour
constexpr std::uint16_t kRgbKindTransparent = 5;  // rgba() with alpha below 10 percent
constexpr std::uint16_t kRgbKindF0F0F0 = 9;       // all three components 240

// The colour as red + green x 256 + blue x 65536 (components are not
// clamped). `kind`, when given, is set to 1 first; texts of none of the RGB
// forms go to ParseColor, which sets it as its colour flags. Never fails: an
// unknown text gives 0.
std::uint32_t ParseRgbColor(const char* text, std::uint16_t* kind);

}  // namespace vorta
