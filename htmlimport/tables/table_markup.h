// What the import recognises of the tables the system's own renderer
// writes (caption, tabbed and click tables), the record of a cell's
// content, ancestor helpers, and the text extractor that these and the
// section recogniser share.
#pragma once

#include <cstdint>

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;
struct RecordNode;

// Title buffers of the recognisers hold this many bytes.
constexpr std::uint16_t kTableTitleSize = 128;

// The text node's text converted from the document's character set into
// `buffer` (always terminated, cut to fit), after `skip` bytes when that
// is shorter than the text, with blanks, CR and LF trimmed from both ends
// when `trim` is set. `defaultText` (null: "") for a missing, non-text or
// empty node. Returns the length written.
std::uint16_t ExtractNodeText(ImportHtmlContext* context, HtmlNode* textNode, char* buffer, std::uint16_t size,
                              const char* defaultText, std::uint32_t trim, std::uint16_t skip);

// The last record of the content of a td, th or tr element's cell record in
// the import chain, counted with colspan and rowspan over the current
// level's grid; none when not found. With `row` or `column` given it fills
// them with the grid position instead and returns none.
RecordNode* FindCellRecordForNode(HtmlNode* cell, ImportHtmlContext* context, std::uint8_t* row,
                                  std::uint8_t* column, std::uint32_t skipTabbedRows, std::uint32_t skipCaptionRows);

// Recognisers; each output may be null.
bool IsCaptionTable(ImportHtmlContext* context, HtmlNode* node, char* title, HtmlNode** span);
bool IsTabbedTable(ImportHtmlContext* context, HtmlNode* node, char* title, HtmlNode** span);
bool LooksLikeTabbedTable(ImportHtmlContext* context, HtmlNode* node, char* title);
bool GetTabbedTableTitle(ImportHtmlContext* context, HtmlNode* node, char* title);
bool IsClickTable(ImportHtmlContext* context, HtmlNode* node);

// The cell element at a 1-based row and column, or none.
HtmlNode* FindCellNodeAt(HtmlNode* table, std::uint8_t row, std::uint8_t column);

// Start-tag ancestors (from the parent up) named `name` or `secondName`
// (may be null), ignoring case: how many, and the nearest.
std::uint16_t CountAncestorsNamed(const HtmlNode* node, const char* name, const char* secondName);
HtmlNode* FindAncestorNamed(const HtmlNode* node, const char* name, const char* secondName);

}  // namespace vorta
