// HTML attribute records (0xFF7A for the next element, 0xFF7B for a table
// cell) written inside a start tag that a handler has begun: id, name,
// class, style, title, then the free other attributes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/base/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The texts of an attribute record, each within the record (a length
// that runs past its end is cut there).
struct HtmlAttributeTexts {
  std::string_view id, cls, style, title, other, name;
};
HtmlAttributeTexts ReadHtmlAttributes(const RecordNode* record);

// Unquoted values quoted: "=" not followed by a quote opens a value that a
// blank or the end closes; quotes inside it become "&quot;"; "<" and ">"
// are always written as entities.
std::string AutoQuoteAttributes(std::string_view text);

// Writes the record's attributes at the output position. `other`: the
// caller's own NUL-terminated copy of the other attributes (modified in
// place), or null for the record's. `style`: a buffer of `styleCapacity`
// bytes that receives the converted style text instead of the output, or
// null. The style is written only in web mode. Without `withTitle` the
// record's title is left out (the tag has one already). Returns 0.
Status WriteHtmlAttributes(const RecordNode* record, RenderContext* c, char* other, char* style,
                           std::size_t styleCapacity, bool withTitle = true);

}  // namespace vorta
