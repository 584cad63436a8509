// Doclinks: a link record (by index into the note's link table, inline,
// or a resource link to a document) written as an anchor to the linked
// database, view or document, with its title and icon.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// At the record under the cursor, which stays there. With `writeIcon` the
// icon and, when the anchor is kept, "</a>" follow; without it only the
// anchor's start tag is written. `currentNoteFlag` (may be null) is set
// when the link became an anchor inside the current note. Always 0.
Status ProcessXMLDoclink(RenderContext* c, std::uint16_t groupKind, std::uint16_t nesting,
                         std::uint32_t writeIcon, std::uint32_t* currentNoteFlag);

// True when the 40-byte link points at the note (its own id or the id it
// was sent as).
bool LinkTargetsThisNote(NoteHandle note, const std::uint8_t* link);

}  // namespace vorta
