// The style sheets that link elements name, read from the session's
// package archive or from a file, cleaned of comments and surplus white
// space and fed to the style-sheet parser in pieces that end at a rule's
// closing brace.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;

// 0 when done or when nothing is to be loaded (a rel other than
// "stylesheet", a missing package entry); 259 when no file can be opened
// or no path formed (web addresses outside a package among them); 263 when
// memory is short.
Status LoadLinkedStyleSheet(ImportHtmlContext* context, HtmlNode* link);

// The cleaning and feeding of one sheet's text, for each source.
enum class SheetSource { Package, File };
void FeedStyleSheetText(ImportHtmlContext* context, std::string_view text, SheetSource source);

}  // namespace vorta
