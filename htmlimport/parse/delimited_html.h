// The delimited stretches of the HTML held in a rich-text item: text
// between the import's two delimiters is kept as text by the cleaner
// (brackets for the delimiters, markup characters escaped) and cut out of
// the item's pass-through regions by an end record before it and a begin
// record after it.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ParsedItem;
struct ImportHtmlContext;

// Reads the context's passthruStart and passthruEnd (both non-empty, else
// nothing is done). A rebuilt text longer than one record becomes several
// text records of the same header. 0, or lib::kNoMemory when a record could
// not be made (the records before it are rebuilt, the chain stays whole).
Status MarkDelimitedTextAsHtml(ParsedItem* item, ImportHtmlContext* context);

}  // namespace vorta
