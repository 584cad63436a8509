// htmlparse/clean/:
// Cleaning a parsed tree: CSS declaration lists owned by nodes and rules,
// the tree edits the cleaning shares, the presentational cleaning walk
// with its rules and generated style classes, and the small passes the
// HTML import runs before converting (word-processor markup among them).
// The class counter is a run object of cleaner_state.h.
//
// Presentational cleaning of a parsed document: font and center become
// spans and divs with CSS, bold and italic only children become their
// parent's style, nested lists and divs are flattened, equal adjacent
// spans merge and "-moz" declarations go; with `clean` every style
// attribute becomes a generated class written into a style element.
#pragma once

#include "htmlparse/tree/html_node.h"

namespace vorta {

void CleanDocumentTree(HtmlLexer* lexer, HtmlNode* root);
// Cleans the node's children depth-first, then the chain from the node;
// returns the node now standing in its place.
HtmlNode* CleanSubtree(HtmlLexer* lexer, HtmlNode* node);

}  // namespace vorta
