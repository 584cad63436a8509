// Tree edits shared by the cleaning rules and the import's cleaning passes:
// unwrapping an element, hoisting an only child's children, renaming an
// element to another tag, and the body finder.
#pragma once

#include "htmlparse/tree/html_node.h"

namespace vorta {

// Removes the element, its children taking its place; the continuation is
// its first former child, or its next sibling when it had none.
void UnwrapElement(HtmlNode* element, HtmlNode** continuation);
// The element takes the children of its only child, which is freed.
void HoistOnlyChild(HtmlNode* element);
// Points the node's neighbours, its parent's end links and its children's
// parent links at the node.
void RelinkNode(HtmlNode* node);
bool HasSingleChild(const HtmlNode* element);
void DiscardChildren(HtmlNode* element);
// Element name and tag of the definition; false (unchanged) without memory.
bool RenameElement(HtmlNode* element, const TagDef* tag);
// The body child of the root's html child.
HtmlNode* FindDocumentBody(HtmlNode* root);
// Removes and frees the attribute with any server block it holds.
void DropAttribute(HtmlNode* element, HtmlAttrValue* attribute);
bool IsElementNode(const HtmlNode* node);
// The element's only child when it is an element of that tag, else null.
HtmlNode* OnlyChildTagged(const HtmlNode* element, const TagDef* tag);

}  // namespace vorta
