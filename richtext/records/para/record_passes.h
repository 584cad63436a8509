// Record passes of the operation engine: hotspot record tests, the natural
// size of graphics, and the merging of equivalent paragraph definitions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct ParsedItem;
struct RecordNode;

bool IsHotspotBeginRecord(std::uint16_t signature);
bool IsHotspotEndRecord(std::uint16_t signature);
bool IsHotspotRecord(std::uint16_t signature);

// Width and height of the graphic whose records start at `node`, from its
// graphic, placement and image-header records or the image data (GIF,
// JPEG). A zero width or height becomes 100 first. lib::kMissing for a missing
// output, else 0.
Status GetGraphicDimensions(const RecordNode* node, std::uint16_t* width, std::uint16_t* height);
// The same from GIF data alone.
Status GetGifDimensions(const std::uint8_t* data, std::size_t length, std::uint16_t* width,
                        std::uint16_t* height);

// Points every paragraph reference of the chain at the earliest of a set of
// equivalent definitions; the definitions stay. lib::kNoMemory without memory.
Status MergeEquivalentParagraphDefinitions(ParsedItem* records);

}  // namespace vorta
