// The cid: references of a MIME HTML body pointed at files of the export
// directory: img sources (the message's image part written there once),
// and the background attributes and style urls of table, th, tr, td, div
// and p elements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;

// Reads the context's exportDirectory and mimeImageParts; sets
// linksChanged when a value was rewritten, and lastStatus to the status of
// an image file that could not be made or fully written (removed again).
// Names from the message become one path component; a part whose name
// reduces to nothing is not written, and no file is written without a
// directory. A value whose new form passes 4,095 characters is kept.
void RecurseAlter(ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);

// The last path component of a name from a message, with no drive, no
// "." or ".." and no separator: empty when nothing is left.
std::string SafeFileComponent(std::string_view name);

}  // namespace vorta
