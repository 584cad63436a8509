// Native bitmap records in stored form, as the import filters write them
// (layouts in bitmap_layout.h), each followed by a pad byte when its
// length is odd, as CD files hold them (platform/ods/cd_file.h).
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/status.h"
#include "platform/store/base/bytes.h"

namespace vorta {

// The graphic record (153) that leads a picture: version 1, natural size.
void AppendGraphicRecord(store::ByteWriter* out);

// Bitmap header (149), colour table (151) and segments (150) of at most
// 10,240 pixel bytes for an 8-bit palette image: `rgb` holds 3 bytes per
// colour (1-256), `pixels` width x height indices.
Status AppendBitmapRecords(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> rgb,
                           std::span<const std::uint8_t> pixels, store::ByteWriter* out);

}  // namespace vorta
