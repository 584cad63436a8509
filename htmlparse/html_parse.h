// One parse of markup into a node tree: the lexer over an input stream and
// the tree it made. A failed allocation leaves nothing behind.
#pragma once

#include "htmlparse/html_node.h"
#include "platform/core/status.h"

namespace vorta {

struct HtmlParse {
  CleanerInput* input = nullptr;
  HtmlLexer* lexer = nullptr;
  HtmlNode* root = nullptr;
};

// Parses the stream (owned by the parse from now on) as HTML, or as XML.
// 0 with the tree; 263 when memory ran short, everything freed.
Status ParseMarkup(CleanerInput* input, bool xml, HtmlParse* out);
// Frees the tree, the lexer and the stream.
void FreeParse(HtmlParse* parse);

}  // namespace vorta
