// The import's two calls into the sibling image library (the icon
// annotator of platform/annotate and the URL measure of platform/assist),
// made the one way their callers rely on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// The block the captioned icon is drawn into, and the capacity handed to
// the annotator: the difference stays free behind the GIF.
constexpr std::uint32_t kIconBlockSize = 65406;
constexpr std::uint32_t kIconCapacity = 65342;
constexpr std::uint32_t kIconPointSize = 12;

// A file icon captioned with `caption` (UTF-8): drawn over `customIcon`
// ("CUSTOM," + base64 of an image resource), or, when that is null, the
// library's icon of `extension` (from the caption's last "."; may be
// null). `font` is the import's icon font (null or empty: none). 0 only
// with a GIF of gif->size() bytes and its pixel size; otherwise the
// library's status (or lib::kInvalid for a result that is not a GIF of the
// size returned) with `gif` empty and both sizes 0.
Status DrawCaptionedFileIcon(const char* customIcon, const char* caption, const char* extension, const char* font,
                             std::vector<std::uint8_t>* gif, std::uint16_t* width, std::uint16_t* height);

// The pixel size of the picture at `url`. Both are zeroed first; a size
// that stays 0 is unknown.
void MeasureUrlImage(const char* url, std::uint16_t* width, std::uint16_t* height);

}  // namespace vorta
