// The icon annotator of the sibling library: draws a file icon or a given
// base image with a caption and writes it as a GIF into the caller's buffer.
//
// Arguments, in order:
//  1 base image: null or empty for the icon of the caption's extension;
//    "CUSTOM," + base64 of a GIF, JPEG or PNG image resource; "GIF," or
//    "JPEG," + base64 of an image of that kind (whitespace in the base64 is
//    skipped). At most 2048 x 2048 pixels.
//  2 caption, UTF-8 (only its first 255 bytes are drawn); empty or null
//    draws the image alone. A caption of printable ASCII is printed in a
//    built-in font; one with other characters is set in DejaVu Sans at the
//    same pixel size, left to right as stored (a character the face lacks
//    shows as its empty box; a control character or a malformed byte as
//    "?"), or, when the face cannot be read, in the built-in font with "?"
//    for each of them.
//  3 output buffer, 4 size: the capacity in, the GIF's length out (0 on
//    failure; nothing is written past the capacity).
//  5 caption flag: 0 puts the caption centred below the image, any other
//    value to its right, centred in height.
//  6 point size, which picks one of the library's built-in fonts: up to 8
//    tiny (5 x 8 pixels), up to 10 small (6 x 13), up to 12 (and 0) medium
//    bold (7 x 13), up to 15 large (8 x 16), above that giant (9 x 15).
//  7 extension of the caption from its last "." (the dot included), or
//    null: chooses the drawn icon when there is no base image.
//  8 background colour "rgba(r,g,b,a)" (components 0-255, a from 0 to 1;
//    a = 0 gives a transparent background), or null for opaque white. The
//    caption is black, or white on a dark opaque background.
//  9 font face or font file: accepted and not used (no file it names is
//    opened).
// 10, 11 width and height out, or null.
// Returns 0 when the buffer holds the GIF, else a status of the range below
// (or kBadArgument); the outputs are then 0. Output is deterministic.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

namespace st {
constexpr Status kAnnotateBadBase = kAnnotateBase + 1;    // not one of the base forms, or bad base64
constexpr Status kAnnotateBadImage = kAnnotateBase + 2;   // the image does not decode, or is of another kind
constexpr Status kAnnotateBadColour = kAnnotateBase + 3;  // the colour is not "rgba(r,g,b,a)"
constexpr Status kAnnotateTooLarge = kAnnotateBase + 4;   // base image or result over the size limits
constexpr Status kAnnotateNoRoom = kAnnotateBase + 5;     // the GIF is longer than the capacity
constexpr Status kAnnotateDrawFailed = kAnnotateBase + 6; // the drawing or the GIF encoder failed
}  // namespace st

std::uint32_t AnnotateGifToBuffer(const char* baseImage, const char* caption, void* buffer, std::uint32_t* size,
                                  std::uint32_t captionFlag, std::uint32_t pointSize, const char* extension,
                                  const char* colour, const char* font, std::uint16_t* width,
                                  std::uint16_t* height);

}  // namespace vorta
