// The converter and the element handlers it calls for whole elements
// (links and images).
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/tables/section_markup.h"
#include "htmlimport/tables/table_markup.h"
#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct ParsedItem;
struct HtmlNode;
struct RecordNode;

// The converter: first and its following siblings, with their children,
// into the import's record chain. Records its status in the context.
void ConvertHtmlTree(OperationState* state, ImportHtmlContext* context, HtmlNode* first, std::uint16_t level);

// Element handlers.
Status ConvertHtmlAnchor(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);
Status ConvertHtmlImage(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t sequence);

}  // namespace vorta
