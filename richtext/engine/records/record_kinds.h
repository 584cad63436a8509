// richtext/engine/records/:
// The records the engine reads and writes, named once: record kinds and
// layouts, the field record, and the field-record builder that fills the
// chunk's five field buffers from a field definition. Needs none of the
// operation walk.
//
// Record kinds that several parts of the engine and the element builders
// handle, under one name each. Kinds the record layer already names
// (richtext/records/chain/core/signatures.h,
// foundation/elements/properties/record_signatures.h) keep their constant;
// where the engine's name differs it is an alias of it.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/scan/scan_signatures.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/record_passes.h"  // IsHotspotBeginRecord, IsHotspotRecord

namespace vorta {

// Image data.
constexpr std::uint16_t SigImageHeaderExtension = SigTwoValue;  // 82: follows a PNG image header
constexpr std::uint16_t SigBitmapSegment = 150;   // data segment of a native bitmap
constexpr std::uint16_t SigColorTable = 151;      // colour table of a bitmap
constexpr std::uint16_t SigPatternTable = 152;    // pattern table of a bitmap
constexpr std::uint16_t SigMetafileSegment = 155;
constexpr std::uint16_t SigMetafileHeader = 159;

// Paragraphs and styles.
constexpr std::uint16_t SigStyleName = SigNamedStyle;         // 166: named paragraph style
constexpr std::uint16_t SigPabFormulaRef = 188;               // a definition uses another's hide formula
constexpr std::uint16_t SigPabHideFormula = SigParagraphStyle;  // 0xFFBB: hide formula of a definition

// Colours and fonts.
constexpr std::uint16_t SigTextColor = SigColor;    // 0xD2: RGB colour of the preceding text run
constexpr std::uint16_t SigCellColor = SigColor2;   // 0xD3: RGB background of a table cell
constexpr std::uint16_t SigTextFontEx = SigFontOverride;  // 0xFFC3: extended font before a text run

// Tables.
constexpr std::uint16_t SigTableTabStyle = SigTableTabData;  // 0xFF5C: tab style of a tabbed table

// Scripts and events.
constexpr std::uint16_t SigClientBlobPart = 0xFF65;    // data part carrying client script
constexpr std::uint16_t SigCommonJavaScript = 0xFF66;  // client copy of an event record
constexpr std::uint16_t SigBlobPart = 0xFFDC;          // data part carrying the preceding event's script
constexpr std::uint32_t kBlobPartMaximum = 16000;

// Fields.
constexpr std::uint16_t SigFieldExtension = 0xFFB0;
constexpr std::uint16_t SigFieldExtension2 = 0xFFFE;

// Pictures, hotspots and links.
constexpr std::uint16_t SigAlternateText = SigAltText;    // 0xFFCA
constexpr std::uint16_t SigSection = SigSectionBar;       // 0xFFAC
constexpr std::uint16_t SigEmbeddedElement = 0xFFED;      // named-element hotspot
constexpr std::uint16_t SigTargetFrame = 0xFFF2;
constexpr std::uint16_t SigLinkAction = SigResourceRef5;  // 0xFFF6: URL or document-link action

// Layers: the size and background records after the position (107).
constexpr std::uint16_t SigLayerSize = 106;       // 0x6A
constexpr std::uint16_t SigLayerBackground = 99;  // 0x63, also the construct of its group

// The resource reference records in memory form share one layout.
constexpr std::uint32_t kResourceReferenceFixed = 28;
constexpr std::uint32_t kResourceFlagFormula = 0x1;
constexpr std::uint16_t kResourceTypeUrl = 1;
constexpr std::uint16_t kResourceTypeNoteLink = 2;
constexpr std::uint16_t kResourceTypeNamedElement = 3;
constexpr std::uint16_t kResourceClassImage = 19;

// Hide-formula records: the compiled formula follows from here.
constexpr std::uint32_t kHideFormulaFixed = 14;

// The version word of the BEGIN and END records of the groups the engine
// writes round pictures, text runs and table extensions.
constexpr std::uint16_t kGroupVersion = 1;

// HTML attribute records: six value lengths, then the values from here.
constexpr std::uint32_t kHtmlAttributesFixed = 26;
// The value an attribute code addresses (1 NAME, 2 ID, 3 CLASS, 4 STYLE,
// 5 TITLE, any other OTHER), as its place among the values ID, CLASS,
// STYLE, TITLE, OTHER, NAME; its length word is at 4 + 2 * place.
constexpr std::uint32_t HtmlAttributeIndex(std::uint32_t code) {
  constexpr std::uint32_t kIndex[] = {5, 0, 1, 2, 3};
  return code >= 1 && code <= 5 ? kIndex[code - 1] : 4;
}
constexpr std::uint32_t kHtmlAttributeCount = 6;

// Link data held in doclink records or the note's link table.
constexpr std::uint32_t kLinkDataSize = 40;

// Record marks in a node's flags.
constexpr std::uint16_t kNodeMatchedMark = NodeMarkedNew;       // 4
constexpr std::uint16_t kNodeRemovalMark = NodeMarkedAtReference;  // 1
// A record a builder already wrote again (an image map's records): the
// copies and the processor pass over it. Cleared at the end of the run.
constexpr std::uint16_t kNodeConsumedMark = 0x0010;

}  // namespace vorta
