// richtext/engine/builders/:
// The element builders: sections, layers, pictures, hotspots and buttons,
// attachments, pop-ups, image maps and the tab-switch script, over the
// pieces they share.
//
// The hotspot, button and embedded-control builder (AppendHotspot,
// InsertHotspot, form fields rendered as controls, pop-ups of imported
// markup).
//
// BuildButtonRecords writes one active element of a kind: the hotspot
// group, the element reference (kind 19 by name, kind 34 by UNID=,
// VIEWID=, REPID=), the hotspot record with the data the conversion buffer
// holds (compiled formula, script, pop-up text or element name), the
// visible part (label text, button face, control frame, embedded view,
// element or control), HTML attributes (HotspotHTML... keys) and the end
// of the hotspot. The value flags say what the data is.
//
// Hotspot data is signed only on request (Sign=Yes): code handed in from
// outside must not carry the running user's signature by default. An
// action or button without a formula, script or JavaScript is refused
// (lib::kMissing) rather than written as an empty shell. The key that turns a
// time-zone control's value into GMT text is xTimeZoneCtl=.
//
// 0, lib::kMissing, lib::kNoMemory without its work block, lib::kRefused
// for data its records cannot hold (nothing written), or the first failing
// status of the writer.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

// Hotspot kinds.
constexpr std::uint16_t kHotspotPopup = 1;  // also computed text
constexpr std::uint16_t kHotspotAction = 2;
constexpr std::uint16_t kHotspotButton = 3;
constexpr std::uint16_t kHotspotSubform = 14;
constexpr std::uint16_t kHotspotEmbeddedElement = 19;
constexpr std::uint16_t kHotspotMouseOver = 22;
constexpr std::uint16_t kHotspotFileUpload = 24;
constexpr std::uint16_t kHotspotControl = 28;
constexpr std::uint16_t kHotspotEmbeddedView = 34;
constexpr std::uint16_t kHotspotTimeZoneControl = 35;  // time-zone or colour control

// Value flags.
constexpr std::uint32_t kHotspotFormula = 0x10;
constexpr std::uint32_t kHotspotScript = 0x100;
constexpr std::uint32_t kHotspotJavaScript = 0x200000;
constexpr std::uint32_t kHotspotComputedText = 0x40000;

// The most hotspot data the builder's work block takes beside its fixed
// part and room for a signature.
constexpr std::uint32_t kHotspotDataLimit = 65406 - 16 - 2 - 1024;

Status BuildButtonRecords(std::uint16_t kind, std::uint32_t valueFlags, const char* text, std::uint16_t textLength,
                          const char* options, OperationState* state);

}  // namespace vorta
