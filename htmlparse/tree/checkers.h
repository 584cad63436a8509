// The attribute and element checks the lexer runs for every start tag
// (attribute_checks.cpp). They are declared apart from the dictionaries,
// whose tables name them, because the checks themselves use the tree
// operations and the reporter, which come after the dictionaries.
#pragma once

#include "htmlparse/tree/html_node.h"

namespace vorta {

void CheckDuplicateAttribute(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckDuplicateAttributes(HtmlLexer* lexer, HtmlNode* node);
const AttributeDef* CheckAttribute(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckAttributes(HtmlLexer* lexer, HtmlNode* node);

// Value checkers.
void CheckUrl(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckScriptAttr(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckName(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckId(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckBool(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckAlign(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);
void CheckValign(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);

// Element checkers.
void CheckHtml(HtmlLexer* lexer, HtmlNode* node);
void CheckHr(HtmlLexer* lexer, HtmlNode* node);
void CheckImage(HtmlLexer* lexer, HtmlNode* node);
void CheckAnchor(HtmlLexer* lexer, HtmlNode* node);
void CheckMap(HtmlLexer* lexer, HtmlNode* node);
void CheckTableCell(HtmlLexer* lexer, HtmlNode* node);
void CheckCaption(HtmlLexer* lexer, HtmlNode* node);
void CheckArea(HtmlLexer* lexer, HtmlNode* node);
void CheckTable(HtmlLexer* lexer, HtmlNode* node);
void CheckScript(HtmlLexer* lexer, HtmlNode* node);
void CheckStyle(HtmlLexer* lexer, HtmlNode* node);
void CheckLink(HtmlLexer* lexer, HtmlNode* node);

}  // namespace vorta
