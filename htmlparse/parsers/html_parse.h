// htmlparse/parsers/:
// The element parsers: what they share (placing a token with the depth
// bound, inferring a container), the document, XML, element and table
// parsers that the tag dictionary names, and one parse of markup into a
// node tree (html_parse.h). Its sources join vorta_htmlparse_parser
// (tree/).
//
// One parse of markup into a node tree: the lexer over an input stream and
// the tree it made. A failed allocation leaves nothing behind.
#pragma once

#include "htmlparse/tree/html_node.h"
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
