// htmlparse/lexer/:
// The lexer and what it runs on every token: the message reporter, the
// constructs read again when they never close, the stack of open inline
// elements, the lexer record with its token buffer, the readers of entity
// references, attribute lists and raw script and style content, the tree
// operations, document types, the attribute and element checks, the
// tokenizer itself, and the generated style rules a lexer keeps. Its
// sources join vorta_htmlparse_parser (tree/).
//
// The lexer's readers of what is not a plain token: entity references,
// the attribute list of a start tag with its server blocks, and the raw
// content of script and style elements.
#pragma once

#include <cstdint>

#include "htmlparse/tree/html_node.h"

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
// After "<%" (ASP) or "<?" (PHP) among the attributes: the block up to
// "%>" or "?>" without its delimiters, as a node of its kind over its text
// in the buffer (null when no node can be had).
HtmlNode* ReadAspBlock(HtmlLexer* lexer);
HtmlNode* ReadPhpBlock(HtmlLexer* lexer);
HtmlNode* ReadRawContent(HtmlLexer* lexer, HtmlNode* container);
// How the content of an element whose content HTML reads as text ends and
// whether references are read in it: up to the element's end tag (xmp),
// the same with references (textarea), or up to the input's end
// (plaintext, whose end tag is text too).
enum class RawText { kToEndTag, kToEndTagWithReferences, kToEndOfInput };
// That content as a text node (null when empty); the end tag is read.
HtmlNode* ReadRawText(HtmlLexer* lexer, HtmlNode* container, RawText kind);

}  // namespace vorta
