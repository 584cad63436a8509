// The stack of open inline elements, re-opened as inferred start tags
// inside each new block (the lexer hands them out before the token due).
#pragma once

#include <cstdint>

#include "htmlparse/tree/html_node.h"

namespace vorta {

void PushInlineElement(HtmlLexer* lexer, const HtmlNode* node);
void PopInlineElement(HtmlLexer* lexer, const HtmlNode* node);
bool IsInlineOpen(const HtmlLexer* lexer, const HtmlNode* node);
std::uint32_t ReopenInlineElements(HtmlLexer* lexer, HtmlNode* node);
// The place of the last open link at or above `from` on the stack, plus
// one; 0 when none is open there.
std::uint32_t OpenLinkAbove(const HtmlLexer* lexer, std::uint32_t from);
// Pushes a copy of the entry at `index` (a link a table carries into a cell).
void PushInlineCopy(HtmlLexer* lexer, std::uint32_t index);
void CancelPendingReopen(HtmlLexer* lexer);
HtmlNode* NextReopenedInline(HtmlLexer* lexer);
// A deep copy (server blocks copied too, so each list owns its own); null
// for an empty list or when memory is short.
HtmlAttrValue* CopyAttributes(NodeStore* store, const HtmlAttrValue* list);

}  // namespace vorta
