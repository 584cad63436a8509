// Read-only searches of the parsed tree that the import handlers share:
// attributes, text nodes and elements in the orders the handlers rely on.
// None changes the tree or allocates. Names compare ignoring case unless
// a function says otherwise.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

struct HtmlNode;
struct HtmlLexer;
struct HtmlAttrValue;
struct TagDef;
struct ImportHtmlContext;

HtmlAttrValue* FindNodeAttributeNoCase(const HtmlNode* node, std::string_view name);
// The attribute's value; "" for one without a value; null when missing.
const char* GetNodeAttributeValue(const HtmlNode* node, std::string_view name);
// The node's own value, else that of its nearest start-tag ancestor named
// `firstAncestor`, else that of the next one above it named `secondAncestor`.
const char* GetAttributeValueInherited(const HtmlNode* node, std::string_view name, const char* firstAncestor,
                                       const char* secondAncestor);
// The node or a descendant with the tag, at most `depth` levels down: with
// `depthFirst` each child's subtree before the next child, else the
// children first, then their subtrees.
HtmlNode* FindDescendantWithTag(HtmlNode* node, const TagDef* tag, std::uint32_t depth, std::uint32_t depthFirst);
// The next text node in document order after `pass` (ending beyond
// `minimumEnd`); callers step through an element's text with the previous
// result and its end.
HtmlNode* FindTextNodeAfter(HtmlNode* node, const HtmlNode* pass, std::uint32_t minimumEnd);
// The same for a text holding a byte other than space, CR and LF.
HtmlNode* FindNonBlankTextNode(const HtmlLexer* lexer, HtmlNode* node, const HtmlNode* pass,
                               std::uint32_t minimumEnd);
// The first non-blank text of the subtree when it is `text` (prefix 0) or
// begins with it (prefix 1), compared case-sensitively.
HtmlNode* FindLeadingTextNode(const HtmlLexer* lexer, HtmlNode* node, const HtmlNode* pass, std::string_view text,
                              std::uint32_t prefix);
// An element of the name among the siblings from `start`, then their
// subtrees, whose attribute equals `value` (with `substring`: contains it,
// ignoring case).
HtmlNode* FindElementWithAttribute(const ImportHtmlContext* context, HtmlNode* start, std::string_view element,
                                   std::string_view attribute, std::string_view value, std::uint32_t substring);
// The next element of either name among the siblings from `node`, then
// their subtrees; with `pass`, only after that node was met (*passed,
// shared through the search, records it).
HtmlNode* FindNextElementByName(HtmlNode* node, const char* first, const char* second, const HtmlNode* pass,
                                std::uint32_t* passed);
// A div whose class begins with "sctnc" (case-sensitive).
bool IsSectionContentDiv(const HtmlNode* node);
// Every attribute is dir ("" or "ltr") or align ("" or "left"), compared
// case-sensitively; no attributes: true.
bool HasOnlyDefaultAlignAttrs(const HtmlNode* node);

// Element tests the queries share.
bool IsElement(const HtmlNode* node);
bool ElementNamed(const HtmlNode* node, std::string_view name);

}  // namespace vorta
