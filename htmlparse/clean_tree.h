// Presentational cleaning of a parsed document: font and center become
// spans and divs with CSS, bold and italic only children become their
// parent's style, nested lists and divs are flattened, equal adjacent
// spans merge and "-moz" declarations go; with `clean` every style
// attribute becomes a generated class written into a style element.
#pragma once

#include "htmlparse/html_node.h"

namespace vorta {

void CleanDocumentTree(HtmlLexer* lexer, HtmlNode* root);
// Cleans the node's children depth-first, then the chain from the node;
// returns the node now standing in its place.
HtmlNode* CleanSubtree(HtmlLexer* lexer, HtmlNode* node);

}  // namespace vorta
