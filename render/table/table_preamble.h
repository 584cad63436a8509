// What the record loop writes before a table in the font-tag form: the
// paragraph is closed, then a division aligns the table like its paragraph,
// or a line break starts it on a line of its own.
#pragma once

#include "script/rendering/render_context.h"

namespace vorta {

void WriteTablePreamble(RenderContext* c);

}  // namespace vorta
