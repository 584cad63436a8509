// The table handler: turns the table records of the chain into an HTML or
// XHTML table, handing each cell's content back to the record loop. Nested
// tables reach it again through that loop.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// `nestedKind` is the kind of the group the caller renders (0: none);
// `nestingLevel` the caller's level plus one. The cursor is left on the
// first record not consumed.
Status ProcessXMLTable(RenderContext* c, std::uint16_t nestedKind, std::uint16_t nestingLevel);

}  // namespace vorta
