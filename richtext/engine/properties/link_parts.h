// richtext/engine/properties/:
// Properties of single elements: links, anchors, buttons and sections,
// targets and tables, HTML and encoded values, file names, scripts and
// hide formulas, fonts and paragraph definitions with their renumbering.
//
// The parts of link records as the link reads and the doclink changes
// find them: doclinks (0xFF92, ids in the record), links by index (0xFF91,
// ids in the note's link table) and action hotspots (0xFFF6, 0xFF71,
// 0xFF78, 0xFF5A: two texts, then the link data or its index, then the
// anchor text).
#pragma once

#include <cstdint>

#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

constexpr std::uint32_t kDoclinkTexts = 44;       // a doclink's texts start here
constexpr std::uint32_t kLinkByIndexTexts = 6;    // a link by index's texts start here
constexpr std::uint32_t kResourceLinkWhole = 0x2;  // link data held whole, not by index
constexpr std::uint32_t kLinkIndexSize = 2;

constexpr bool IsActionHotspot(std::uint16_t sig) {
  return sig == SigLinkAction || sig == SigResourceRef3 || sig == SigResourceRef4 || sig == SigResourceRef1;
}

// The parts of an action hotspot in memory form, cut to its length word.
// A link (kind 2) holds its link data, or its index, after the two texts;
// the data part (the anchor text of a link, the URL or formula otherwise)
// follows, as long as the data length word says.
struct ActionParts {
  std::uint32_t flags = 0;
  std::uint16_t kind = 0;
  std::uint32_t firstText = 0, firstLength = 0;
  std::uint32_t secondText = 0, secondLength = 0;
  std::uint32_t link = 0, linkLength = 0;
  std::uint32_t data = 0, dataLength = 0;
};
// False when the frame holds no action hotspot.
bool ReadActionParts(const ProcessorFrame& frame, ActionParts* parts);

// The 40 bytes of link data of a doclink, a link by index or an action
// hotspot, from the record or through the note's link table; false when
// the record is too short or an index does not resolve.
bool LinkData(const ProcessorFrame& frame, const OperationState* state, std::uint8_t data[kLinkDataSize]);

}  // namespace vorta
