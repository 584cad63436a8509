// Document types and declarations: the HTML version a doctype names, the
// version the content fits, the doctype, namespace and XML declaration the
// options ask for, and the finders and node maker the parser uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "htmlparse/tree/html_node.h"

namespace vorta {

HtmlNode* FindDocTypeNode(HtmlNode* root);
HtmlNode* FindHtmlElement(HtmlNode* root);
HtmlNode* FindHeadElement(HtmlNode* root);
// The charset of a head meta element (http-equiv or name "content-type",
// or an HTML5 charset attribute), at most 32 characters, into out.
int FindMetaCharset(HtmlNode* root, char* out, std::size_t capacity);
bool ElementTakesContent(const HtmlNode* node);
std::uint32_t RecognizeDocTypeVersion(HtmlLexer* lexer, HtmlNode* doctype);
std::uint32_t HtmlVersionOf(const HtmlLexer* lexer);
std::uint32_t GuessHtmlVersion(HtmlLexer* lexer);
const char* HtmlVersionName(HtmlLexer* lexer);
// The doctype given, when there is one, and the version the content looks like.
void ReportDocumentVersion(std::FILE* stream, HtmlLexer* lexer, const char* inputName, const HtmlNode* doctype);
void SetXmlns(HtmlLexer* lexer, HtmlNode* root, const char* value);
int ApplyXhtmlDocType(HtmlLexer* lexer, HtmlNode* root);
int SettleDocType(HtmlLexer* lexer, HtmlNode* root);
int AddXmlDeclaration(HtmlLexer* lexer, HtmlNode* root);
int AddGeneratorMeta(HtmlLexer* lexer, HtmlNode* root);

}  // namespace vorta
