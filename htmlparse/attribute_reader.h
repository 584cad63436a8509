// The lexer's readers of what is not a plain token: entity references,
// the attribute list of a start tag with its server blocks, and the raw
// content of script and style elements.
#pragma once

#include <cstdint>

#include "htmlparse/html_node.h"

namespace vorta {

// `inAttribute`: the reference stands in an attribute value.
void ReadEntityReference(HtmlLexer* lexer, std::uint32_t mode, bool inAttribute = false);
HtmlAttrValue* ReadAttributeList(HtmlLexer* lexer, bool* emptyFlag);
// The name in the lexer's store; null when there is none.
const char* ReadAttributeName(HtmlLexer* lexer, bool* emptyFlag, HtmlNode** aspOut, HtmlNode** phpOut, bool* endList);
// The value at the buffer's end, zero-terminated (null without "="): the
// caller drops it from the buffer once done with it.
const char* ReadAttributeValue(HtmlLexer* lexer, const char* name, bool foldCase, bool* emptyFlag,
                               std::int32_t* quoteOut);
bool IsValidAttributeName(const char* name);
HtmlNode* ReadRawContent(HtmlLexer* lexer, HtmlNode* container);

}  // namespace vorta
