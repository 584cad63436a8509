// Width and height from the first bytes of a GIF, PNG or JPEG file.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/status.h"

namespace vorta {

enum class ImageKind : std::uint8_t { Gif = 1, Jpeg = 2, Png = 3 };

// Reads only the header; never past `bytes`. st::kAssistNotImage when no
// known signature starts the bytes, st::kAssistCutHeader when they end
// before the size, st::kTooLarge for a side over 65,535. The outputs are
// written only on success.
Status ImageSizeFromBytes(std::span<const std::uint8_t> bytes, ImageKind* kind, std::uint16_t* width,
                          std::uint16_t* height);

}  // namespace vorta
