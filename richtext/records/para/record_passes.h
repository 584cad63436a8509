// Record passes of the operation engine: hotspot record tests and the
// size in a GIF header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

bool IsHotspotBeginRecord(std::uint16_t signature);
bool IsHotspotEndRecord(std::uint16_t signature);
bool IsHotspotRecord(std::uint16_t signature);

// Width and height from GIF data; a zero width or height becomes 100
// first. lib::kMissing for a missing output, else 0.
Status GetGifDimensions(const std::uint8_t* data, std::size_t length, std::uint16_t* width,
                        std::uint16_t* height);

}  // namespace vorta
