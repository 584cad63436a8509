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

// Width and height from the GIF, PNG or JPEG header of the URL's bytes. The
// outputs are left alone on failure (a size left 0 means unknown).
Status GetImageSizeFromURL(const char* url, std::uint16_t* width, std::uint16_t* height);

// The bytes of a URL, from the sources above.
Status FetchUrlBytes(std::string_view url, std::vector<std::uint8_t>* out);

}  // namespace vorta
