// The a element of the HTML import (ConvertHtmlAnchor, declared with the
// converter's handlers in element_handlers.h): named anchors, links to them,
// document links, attachment hotspots and URL links.
//
// What the handler leaves in the context for the converter and the image
// handler:
//  - hotspotOpen: a hotspot the handler began is open; after the anchor's
//    content the converter closes it (signature 174 and an empty text run
//    in the item's default font) and clears the flag.
//  - skipNextImage: the next img element is not converted (a document link
//    drew its own icon).
//  - suppressAnchorText: the handler wrote the link's text itself; the
//    anchor's text nodes are not written again until the anchor ends.
//  - fontColourText: colour and style words for the runs of a URL link's
//    text; the converter empties it when the anchor ends.
//  - annotateFileIcon: set while an attachment link replaces its icon image
//    with a captioned icon of its own. When that icon was written, the
//    anchor's content has been discarded; when it could not be drawn the
//    flag is cleared again and the HTML's own icon image is converted by
//    the image handler, which writes no icon resource of its own while the
//    flag is set.
// Image documents whose attachment a link copied into the note are deleted
// only when the import ends (image_notes.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

namespace anchor_link {
constexpr std::size_t kDisplayNameMax = 255;
constexpr std::size_t kFontWordsMax = 63;
constexpr std::size_t kImageKeyMax = 31;
constexpr std::uint16_t kSigFileHotspot = 0xFFA9;
constexpr std::uint16_t kSigFileHotspotBegin = 0xFFAD;
constexpr std::uint16_t kFileHotspotType = 4;
constexpr std::uint16_t kFileHotspotFlags = 8;
}  // namespace anchor_link

}  // namespace vorta
