// Pictures as img elements: the graphic handler the record loop calls on a
// picture record (153), and the image map written ahead of a picture.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/base/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Writes the picture group at the current record as one img element (with
// its map first). The cursor stays on the picture record, except when
// suppressed pictures are skipped. 0, or the last failing step's status
// (a map, a save, a resource); the element is completed all the same.
Status ProcessXMLGraphic(RenderContext* c, std::uint16_t nestedKind, std::uint16_t nestingLevel);

// The map element of the image map that `start` is (or that the BEGIN
// record `start` groups), with one area per map area. Writes nothing when
// there is no map there. Always 0.
Status RenderImageMap(RenderContext* c, const RecordNode* start, std::uint16_t nestedKind,
                      std::uint16_t nestingLevel);

// A picture whose source (platform text) lies outside the package: a link
// to it showing the picture's alternative text, else its address, when
// the source is an absolute URL and no link is open around it; the
// alternative text alone otherwise.
void WriteOutsidePicture(RenderContext* c, std::string_view source, std::string_view altText);

}  // namespace vorta
