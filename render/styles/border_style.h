// A border record (0xFFFC) as CSS: border style, box shadow, colour,
// widths, margin and padding, left in the session's ScratchText.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/base/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The declarations for a border record in memory form (null: none), each
// ending in ";", after one leading blank. `box` and `rgba` are the CSS3
// features of those names; `shadows` counts the box shadows written.
std::string BorderStyleText(const std::uint8_t* record, std::uint32_t length, bool box, bool rgba,
                            std::uint32_t* shadows);

// The text above in the session's ScratchText (a null record leaves " ");
// box shadows raise the improvement count while improvements are logged.
// Always 0. The third argument is not read.
Status WriteBorderStyle(const RecordNode* border, RenderContext* c, std::uint32_t unused);

}  // namespace vorta
