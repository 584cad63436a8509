// The text run handler: a text run, or consecutive runs in one font, as
// styled and escaped HTML at the output position.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "render/base/render_work.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Entered with the cursor on a text run (or the BEGIN record of a group that
// starts with one); leaves it after the rendered runs. `groupKind` is the
// record loop's construct: within a text-run group the cursor moves on to
// the group's END. `blankParagraph` replaces a blank run's text by one line
// break.
Status ProcessXMLText(RenderContext* c, std::uint16_t groupKind, std::int32_t blankParagraph,
                      std::int32_t reserved);

// The same style written right after itself: the text written since
// `start` equals the bytes before it, so it is dropped with the tags it
// pushed above `mark`.
void DropRepeatedStyle(RenderContext* c, std::uint32_t start, const OpenTagEntry* mark);

// A run whose text is empty or only spaces and tabs.
bool IsBlankRun(const RecordNode* run);

}  // namespace vorta
