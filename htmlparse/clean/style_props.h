// Declaration lists: CSS declarations as a list sorted by name, owned by
// nodes and CSS rules, with their parser, printer and merge, and the
// helpers that turn font, size, colour and alignment attributes into CSS.
#pragma once

#include "htmlparse/tree/html_node.h"

namespace vorta {

StyleProp* ParseStyleProperties(StyleProp* list, const char* text);
char* FormatStyleProperties(const StyleProp* list);
StyleProp* InsertStyleProperty(StyleProp* list, const char* name, const char* value);
char* MergeStyleText(const char* first, const char* second);
void AddStyleDeclaration(HtmlNode* element, const char* declaration);
void MergeChildStyle(HtmlNode* element, const HtmlNode* child);
void FontAttributesToStyle(HtmlNode* element, const HtmlAttrValue* attributes);
void AlignAttributeToStyle(HtmlNode* element);
// Null when the size gives no declaration; the text is static.
const char* FontSizeToCss(const char* value);
void AddFontFamilyStyle(HtmlNode* element, const char* value);
void AddFontSizeStyle(HtmlNode* element, const char* value);
void AddFontColorStyle(HtmlNode* element, const char* value);
void AddTextAlignStyle(HtmlNode* element, const char* value);

}  // namespace vorta
