// The lexer's readers of what is not a plain token: entity references,
// the attribute list of a start tag with its server blocks, and the raw
// content of script and style elements.
#pragma once

#include <cstdint>

#include "htmlparse/html_node.h"

namespace vorta {

void ReadEntityReference(HtmlLexer* lexer, std::uint32_t mode);
HtmlAttrValue* ReadAttributeList(HtmlLexer* lexer, bool* emptyFlag);
char* ReadAttributeName(HtmlLexer* lexer, bool* emptyFlag, HtmlNode** aspOut, HtmlNode** phpOut, bool* endList);
char* ReadAttributeValue(HtmlLexer* lexer, const char* name, bool foldCase, bool* emptyFlag, std::int32_t* quoteOut);
bool IsValidAttributeName(const char* name);
HtmlNode* ReadRawContent(HtmlLexer* lexer, HtmlNode* container);

}  // namespace vorta
