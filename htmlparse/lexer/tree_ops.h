// Operations on the node tree: linking, unlinking, discarding, retagging,
// moving misplaced head content and doctypes, dropping empty elements and
// trimming the spaces at the edges of an element's text.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlparse/tree/html_node.h"

namespace vorta {

bool VerifyTreeLinks(const HtmlNode* node);
void PrependChild(HtmlNode* element, HtmlNode* node);
void AppendChild(HtmlNode* element, HtmlNode* node);
void InsertBeforeSibling(HtmlNode* element, HtmlNode* node);
void InsertAfterSibling(HtmlNode* element, HtmlNode* node);
void WrapNodeInParent(HtmlNode* element, HtmlNode* node);
void UnlinkNode(HtmlNode* node);
HtmlNode* DiscardElement(HtmlNode* node);
HtmlNode* DiscardContainerKeepChildren(HtmlNode* node);
// A new implicit start tag of the name, found in the tag dictionary.
HtmlNode* MakeImpliedElement(HtmlLexer* lexer, const char* name);
void RetagNode(HtmlLexer* lexer, HtmlNode* node, const TagDef* tag);
bool AdoptMiscNode(HtmlNode* element, HtmlNode* node);
void ParseElementContent(HtmlLexer* lexer, HtmlNode* node, std::uint32_t mode);
void MoveIntoHead(HtmlLexer* lexer, HtmlNode* element, HtmlNode* node);
void PlaceDocTypeNode(HtmlLexer* lexer, HtmlNode* element, HtmlNode* doctype);
bool HasAncestorTag(const HtmlNode* node, const TagDef* tag);
bool IsPrunable(const HtmlNode* element);
void DropEmptyElement(HtmlLexer* lexer, HtmlNode* element);
void StripEdgeSpaces(HtmlLexer* lexer, HtmlNode* element, bool beforeBreak);
void StripLeadingSpace(HtmlLexer* lexer, HtmlNode* element, HtmlNode* text);
// Bytes of the space or no-break space that ends `text` (a span of the
// lexer's buffer), 0 when it ends in another character.
std::uint32_t TrailingSpaceBytes(const HtmlLexer* lexer, std::string_view text);
void StripTrailingSpace(HtmlLexer* lexer, HtmlNode* element, HtmlNode* text, bool beforeBreak);
void FixAnchorNameId(HtmlLexer* lexer, HtmlNode* node);
bool IsAddedElement(const HtmlNode* node);
void AddClassName(HtmlNode* element, const char* name);

// Whether no further element may be added (the depth bound, or memory gone).
bool AtDepthLimit(const HtmlLexer* lexer);

}  // namespace vorta
