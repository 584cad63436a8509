// Element-kind scans over the stored values of a note's rich text, without
// building a record chain: each record is tested where it lies, at fixed
// positions of its stored form.
//
// ContainsElementKinds tells whether the item holds an element of chosen
// kinds (the collection export's Convertible test is kinds "+" giving 0);
// CountElements adds up 25 rendering features over every rich-text item of
// a note (RenderingImproved). The first walks the item's values with
// WalkItemRecords (content_walk.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ItemBase;


constexpr std::size_t kElementLabelSize = 25;  // "Tabbed or Animated table" and its NUL
constexpr std::uint32_t kKindsFound = 1;

// 1 when the connected item holds an element of a chosen kind, 0 when it
// does not (also for an item of another data type: *errorToRaise then
// becomes 20026), lib::kInvalid for a missing item, kinds text or first character.
// Kinds: "*" every kind, "+" OLE objects, buttons
// and action hotspots, else one digit per kind (4 OLE, 9 layout region,
// 2 tabbed or animated table, 3 button and action hotspot, 6 section,
// 7 pop-up, 8 computed text). The label of the first kind found goes into
// nameOut (may be null), cut to nameCapacity. Callers test for 1: the other
// non-zero answers are failures, not finds.
std::uint32_t ContainsElementKinds(ItemBase* item, const char* kinds, char* nameOut, std::size_t nameCapacity,
                                   std::uint16_t* errorToRaise);

// Counters of RenderingImproved, by index: Doclinks, CellBorders,
// TabbedTables, HorizontalRules, StoredForm, LayoutRegions, HotspotButtons,
// HotspotText, ImagePadding, ImageBorder, TableBorder, ImageResources,
// Popups, Highlighteds, SimpleSection, FancySection, ComputedText,
// Checkmarks, RadioChecks, HideFlags, HideFormulas, DeferredImages,
// CaptionTables, Gradients, RowHeights.
constexpr std::size_t kRenderingFeatureCount = 25;
using RenderingFeatureCounts = std::array<std::uint32_t, kRenderingFeatureCount>;

// Adds the note's features to `counts`. `filter`: one character per index,
// "N" keeps that counter unchanged (null, or a shorter text, counts the
// rest). lib::kInvalid for a zero note (counts untouched), else 0.
Status CountElements(NoteHandle note, const char* filter, RenderingFeatureCounts& counts);

}  // namespace vorta
