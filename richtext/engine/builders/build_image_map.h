// Image-map regions: one clickable region (default, rectangle, circle or
// polygon) added to the image map that follows a picture, with its HTML
// attributes, its URL link or click script and its target frame.
//
// BuildImageMapRecords starts a map group (BEGIN 0xFFF4, the map header) or
// adds to the map at or after the picture's node, then writes the region
// group (BEGIN 0xFFF5, the region, attributes, action, frame, END 0xFFF5)
// and, with endMap, the map's END. Records of an existing map that it
// writes again are marked consumed, so the walk does not copy them a
// second time. 0, lib::kMissing (1028) without a picture node,
// lib::kRefused for a URL, id, target or script its records cannot hold,
// or for a polygon without usable points (nothing written, the reason
// noted for the script error), or the first failing status of the writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct OperationState;

// One region of the image map after a graphic.
Status BuildImageMapRecords(const char* shape, const char* coordinates, const char* url, const char* id,
                            const char* target, std::uint32_t beginMap, std::uint32_t endMap, const char* options,
                            OperationState* state);

// The largest coordinate block: a polygon of 100 points.
constexpr std::size_t kMaxMapPoints = 100;
constexpr std::size_t kMapCoordinateRoom = 2 + 8 * kMaxMapPoints;

// The coordinate block of a region from its comma list (null: the
// options of the shape text): 16 bytes for a rectangle or a circle (left,
// top, right, bottom as u32), 2 + 8 x points for a polygon (0 when it has
// no usable points). `out` holds kMapCoordinateRoom bytes.
std::uint32_t ParseMapRegionCoords(KeldoSession* session, const char* shape, const char* coordinates,
                                   std::uint8_t* out);

// False for a polygon without usable points, which makes no region.
bool MapRegionHasPoints(const char* shape, const char* coordinates);

}  // namespace vorta
