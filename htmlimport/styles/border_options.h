// Border option texts from the HTML border attribute and the CSS border,
// margin and padding properties, in the form the border and table option
// readers take. Both append entries " Name='value'" and write no records.
#pragma once

#include <cstdint>
#include <string>

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;

namespace border_mode {
constexpr std::uint32_t kEverySide = 0;  // every side's thickness
constexpr std::uint32_t kDrawnSides = 1; // sides whose width begins with "0" are left out
}  // namespace border_mode

// Replaces `text` with the element's border set.
void CalcBorderSetFromHTML(ImportHtmlContext* context, HtmlNode* element, std::string* text, std::uint32_t mode);
// Appends the cell border colour and style that apply to a table's cells;
// true when `text` then holds both entries.
bool CalcCellBordersFromHTML(ImportHtmlContext* context, HtmlNode* element, std::string* text);

}  // namespace vorta
