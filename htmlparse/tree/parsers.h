// The element parsers: each reads the content of one element from the
// lexer until the element ends, and is chosen through the tag dictionary.
// The document and XML parsers are the two entries of a parse.
#pragma once

#include <cstdint>

#include "htmlparse/tree/html_node.h"

namespace vorta {

HtmlNode* ParseDocument(HtmlLexer* lexer);
HtmlNode* ParseXMLDocument(HtmlLexer* lexer);

void ParseHtmlElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseHeadElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseTitleElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseScriptContent(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseBodyElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseFramesetElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseNoFramesElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseXMLElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);

void ParseBlockElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseInlineElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseListElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseDefinitionList(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParsePreformatted(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseSelectElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseOptionGroup(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseTextContent(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);

void ParseTableElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseColumnGroup(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseRowGroupElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
void ParseRowElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);

bool IsJavaScriptElement(const HtmlNode* element);
bool IsXmlSpacePreserved(const HtmlNode* element);

// Inserts the node before the nearest table above the element; without one,
// before the element itself (or, for an element without parent, frees it).
void InsertBeforeEnclosingTable(HtmlNode* element, HtmlNode* node);
void FillEmptyRow(HtmlLexer* lexer, HtmlNode* row);

}  // namespace vorta
