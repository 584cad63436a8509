// What the element parsers share: placing a token with the depth bound,
// inferring a container for a token pushed back, and small token tests.
#pragma once

#include <cstdint>

#include "htmlparse/tree/html_node.h"

namespace vorta {

// Appends the node and parses its content. Past the depth bound an element
// that would take content is not added: it is dropped with warning 3.
void AppendAndParse(HtmlLexer* lexer, HtmlNode* parent, HtmlNode* node, std::uint32_t mode);
// For the token just pushed back: a new inferred element (not yet linked),
// or null past the depth bound (the token is then taken back: text is
// appended to the parent, a tag dropped with warning 3) or without memory.
HtmlNode* InferFor(HtmlLexer* lexer, HtmlNode* parent, const char* name);
// For the token just read: pushes it back and adds an inferred element of
// the name to the parent (prepared by `prepare` when given, reported with
// `warning` when not 0) and parses it in `mode`; a token that parse leaves
// unread is dropped with warning 3 instead of being inferred for again.
// Whether an element was added (its parse may have dropped it again).
bool InferAround(HtmlLexer* lexer, HtmlNode* parent, const char* name, std::uint32_t mode, std::uint32_t warning,
                      void (*prepare)(HtmlLexer*, HtmlNode*) = nullptr);
// A preparer for InferAround: the element gets the class "noindent".
void AddClassNoIndent(HtmlLexer* lexer, HtmlNode* node);
// After a parse that was handed the pushed-back token of `serial`: the
// token, when still unread, is dropped with warning 3.
void DropIfStalled(HtmlLexer* lexer, const HtmlNode* element, std::uint64_t serial);

// A caption, col or colgroup outside any table starts none: HTML ignores
// the tag, and a caption's content stays where it stands. True when the
// token was such a tag and is dropped with warning 3.
bool DropStrayTablePart(HtmlLexer* lexer, const HtmlNode* element, HtmlNode* token);
// Reports the code (0: none) and frees the token.
void DropToken(HtmlLexer* lexer, const HtmlNode* element, HtmlNode* token, std::uint32_t code);
// Text of at most one byte that is a space.
bool IsWhiteNode(const HtmlLexer* lexer, const HtmlNode* node);
bool IsStartOrEmpty(const HtmlNode* node);
inline bool IsEndTag(const HtmlNode* node) { return node->type == NodeEndTag; }
inline bool IsElementToken(const HtmlNode* node) {
  return node->type == NodeStartTag || node->type == NodeEndTag || node->type == NodeStartEndTag;
}
// An end tag whose tag is that of an ancestor of the element.
bool IsAncestorEndTag(const HtmlNode* element, const HtmlNode* token);
// Whether the token has the element's own tag (its tag or old tag).
bool IsOwnTag(const HtmlNode* element, const HtmlNode* token);
// Trims an element that a token ends: before-break when it is a br.
void TrimBefore(HtmlLexer* lexer, HtmlNode* element, const HtmlNode* token);
// Turns an end tag into a start tag of the same element (br end tags).
void MakeStartTag(HtmlNode* token);

}  // namespace vorta
