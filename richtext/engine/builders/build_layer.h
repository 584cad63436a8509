// The layer builder: a positioned layer at the run's current point
// (AppendLayer, InsertLayer, positioned elements of imported markup).
//
// BuildLayerRecords writes the layer group (BEGIN and END of 0x6C, version
// 2) around the layer record, its HTML attributes (LayerHTMLID= ...
// LayerName=, when the options name "LayerHTML"), its position (scheme,
// z-index, top, left, bottom, right, browser offsets), its size, the
// background group (image resource and repeat mode) and colour, a
// paragraph of its own (the run's paragraph settings, with the hide
// formula the conversion buffer holds) and its first text (Text=, in the
// item's current font changed by TextFont=).
//
// The position text is "top;left;width;height;paragraph options" or null;
// the options top=, left=, bottom=, right=, width=, height= replace its
// pieces (CSS lengths; a number without unit keeps the unit it replaces).
// Scheme= (else position=): static, relative, fixed, else absolute.
//
// 0, lib::kRefused for a background reference its record cannot hold
// (nothing written), or the first failing status of the writer.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;
struct CssLength;

Status BuildLayerRecords(std::uint16_t zIndex, OperationState* state, const char* options, const char* position);

// The option `key` of `options`, when present, replaces the length; a
// number without unit keeps the length's unit.
void OverrideLength(CssLength& length, const char* options, const char* key);
// A positioning scheme word (static 0, absolute 1, relative 2, fixed 3,
// whole words, case ignored); -1 for any other word.
int LayerSchemeCode(const char* word);
// A background repeat word (once 1, tile 4 as whole words; vert... 2,
// horiz... 3, cente... 6, size... 5 by their beginning; case ignored);
// 0 for any other word.
std::uint8_t LayerRepeatCode(const char* word);

}  // namespace vorta
