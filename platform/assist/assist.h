// Stand-in for the sibling library: URL data and image sizes.
//
// URLs are served from two sources and never from the network:
//   - "data:[<type>][;base64],<data>" (percent escapes, or base64);
//   - "file:" URLs ("file:///path", "file:/path", "file://localhost/path",
//     "file:///c:/path"), whose path goes through the platform's path
//     mapping, so only files inside the mapped roots are read.
// Network schemes (http:, https:, ftp:, ...) give st::kAssistNoNetwork;
// any other URL gives st::kAssistUnknownUrl. A failing URL hands no bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// Takes size x count bytes; returns the number it took.
using AssistWriteFn = std::size_t (*)(const void* data, std::size_t size, std::size_t count, void* context);

// Hands the URL's bytes to `write` in blocks, synchronously. A callback
// that takes fewer bytes than offered stops the transfer
// (st::kAssistWriteShort).
Status GetDataFromURL(const char* url, AssistWriteFn write, void* context);

// Width and height from the GIF, PNG or JPEG header of the URL's bytes. The
// outputs are left alone on failure (a size left 0 means unknown).
Status GetImageSizeFromURL(const char* url, std::uint16_t* width, std::uint16_t* height);

// The bytes of a URL, from the same sources.
Status FetchUrlBytes(std::string_view url, std::vector<std::uint8_t>* out);

}  // namespace vorta
