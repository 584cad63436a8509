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
// The fragments the links of the tree name ("x" of "#x" and of "page#x"),
// into the context's link targets.
void CollectLinkTargets(ImportHtmlContext* context, const HtmlNode* root);
// An element's id that a link targets becomes a named anchor at the
// place the import has reached, unless the item holds that name already.
Status WriteTargetAnchor(OperationState* state, ImportHtmlContext* context, const HtmlNode* node);
Status ConvertHtmlImage(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t sequence);

}  // namespace vorta
