// GIF encoding of an 8-bit palette image, through libgd.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// `rgb` holds 3 bytes per colour (at most 256); `pixels` width x height
// indices, each below the colour count.
Status EncodePaletteGif(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> rgb,
                        std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>* gif);

}  // namespace vorta
