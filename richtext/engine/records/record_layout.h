// Offsets, fixed lengths, kinds and flags of the stored records that
// several files of the engine read or write, under one name each.
#pragma once

#include <cstdint>

#include "foundation/data/link_refs.h"

namespace vorta {

// Hotspot begin record: a 16-byte fixed part, type at 4, flags at 8, data
// length at 12, data from 16 (build_hotspot.h names its kinds and value
// flags).
constexpr std::uint32_t kHotspotFixed = 16;
constexpr std::uint32_t kHotspotType = 4;
constexpr std::uint32_t kHotspotFlags = 8;
constexpr std::uint32_t kHotspotDataLength = 12;
constexpr std::uint32_t kHotspotData = 16;
constexpr std::uint32_t kHotspotHoldsUrl = 0x1000;
constexpr std::uint32_t kHotspotSigned = 0x00010000;

// Doclink record: a 4-byte header, then the link target.
constexpr std::uint32_t kDocLinkFixed = 4 + kLinkTargetSize;

// BEGIN record's version word for an opened group.
constexpr std::uint16_t kGroupOpen = 0;

// Action, event and script records the builders write.
constexpr std::uint32_t kLinkActionFixed = 28;
constexpr std::uint32_t kEventSize = 32;
constexpr std::uint32_t kBlobFixed = 18;
constexpr std::uint16_t kJavaScriptAction = 4;

// The field's slots, in the order a field's records are written.
constexpr int kSlotField = 0;
constexpr int kSlotExtension = 1;
constexpr int kSlotExtension2 = 2;
constexpr int kSlotControl = 3;
constexpr int kSlotHtml = 4;
constexpr std::uint32_t kExtension2Fixed = 88;
constexpr std::uint16_t kDataTypeRichText = 1;
constexpr std::uint16_t kDataTypeConvertible = 25;

// Cell record (memory form).
constexpr std::uint32_t kCellLength = 18;
constexpr std::uint32_t kCellColumn = 3;
constexpr std::uint32_t kCellFlags = 11;
constexpr std::uint32_t kCellRowSpan = 14;
constexpr std::uint8_t kCellCentred = 0x20;
constexpr std::uint8_t kCellBottom = 0x80;

// Element kinds of a target, and the fixed parts of the records around them.
constexpr std::uint32_t kGraphicKind = 15;
constexpr std::uint32_t kLayerKind = 29;
constexpr std::uint32_t kAltTextFixed = 12;
constexpr std::uint32_t kCaptionFixed = 32;
constexpr std::uint32_t kFrameFixed = 12;
constexpr std::uint32_t kBorderLength = 60;
constexpr std::uint32_t kBackgroundRefFixed = 36;  // the fixed part, then 8 bytes of replica id
constexpr std::uint32_t kAnchorFixed = 12;
constexpr std::uint32_t kNamedElementName = 4;

// Paragraph definition: its id and its flags word.
constexpr std::uint32_t kPabIdOffset = 4;
constexpr std::uint32_t kPabFlagsOffset = 62;

// Font faces 0 to 4 are the standard ones and never renumbered.
constexpr std::uint8_t kStandardFaces = 5;

}  // namespace vorta
