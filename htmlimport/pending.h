// Entries of the HTML import that are not built yet: the parse and
// finishing drivers, and the element handlers and
// recognisers that the converter calls. Each has its real signature and
// fails with lib::kNotBuilt (or answers "not found"), so nothing reports an
// import it did not make. They move to their own files as they are built.
#pragma once

#include <cstdint>

#include "foundation/elements/fontspec.h"
#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct ParsedItem;
struct HtmlNode;
struct RecordNode;
struct MimeImageNode;

// Drivers (reached through import_drivers.h).
Status ParseHtmlFileForImport(const char* fileName, const char* keywords, ImportHtmlContext* context);
Status ParseHtmlTextForImport(const char* text, std::uint32_t length, const char* keywords, std::uint32_t checks,
                              ImportHtmlContext* context, OperationState* state);
Status ParseHtmlRichTextForImport(ParsedItem* source, std::uint32_t position, const char* keywords,
                                  ImportHtmlContext* context);
Status ParseXmlTextForImport(const char* text, std::uint32_t length, const char* keywords,
                             ImportHtmlContext* context);
Status ParseXmlFileForImport(const char* fileName, const char* keywords, ImportHtmlContext* context);
// 0, 1 after warnings, 2 after errors, or a failing status.
Status ImportParsedHtml(const char* fallbackOptions, OperationState* state, ImportHtmlContext* context);
Status ImportParsedXPage(const char* fallbackOptions, ImportHtmlContext* context);
// A parsed MIME body's attachment and image links rewritten to what the
// document export wrote: the files under `directory` and the message's
// images. 0; 1 after warnings; 2 after errors; or a failing status.
struct MimeBodyLinks {
  std::uint16_t importKind = 6;
  const char* directory = nullptr;
  const MimeImageNode* images = nullptr;
};
Status RewriteParsedHtml(std::uint32_t zero, ImportHtmlContext* conversion, ImportHtmlContext* parse,
                         const MimeBodyLinks& links);
// Style-sheet text into the context's rule store.

// Element handlers.
Status CalcFontFromHTML(OperationState* state, ImportHtmlContext* context, HtmlNode* textNode);
void ApplyCssFontToFontId(OperationState* state, ImportHtmlContext* context, HtmlNode* element, FontId* font,
                          std::uint8_t* colour, std::uint32_t reset);
Status ConvertHtmlAnchor(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);
Status ConvertHtmlInputField(OperationState* state, ImportHtmlContext* context, HtmlNode* node,
                             std::uint16_t level);
Status ConvertHtmlImage(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t sequence);
Status ConvertHtmlLayer(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);
Status LoadLinkedStyleSheet(ImportHtmlContext* context, HtmlNode* link);

// Table and section recognisers.
std::uint16_t ExtractNodeText(ImportHtmlContext* context, HtmlNode* textNode, char* buffer, std::uint16_t size,
                              const char* defaultText, std::uint32_t trim, std::uint16_t skip);
RecordNode* FindCellRecordForNode(HtmlNode* cell, ImportHtmlContext* context, std::uint8_t* row,
                                  std::uint8_t* column, std::uint32_t skipTabbedRows, std::uint32_t skipCaptionRows);
bool IsCaptionTable(ImportHtmlContext* context, HtmlNode* node, char* title, HtmlNode** span);
bool IsTabbedTable(ImportHtmlContext* context, HtmlNode* node, char* title, HtmlNode** span);
bool LooksLikeTabbedTable(ImportHtmlContext* context, HtmlNode* node, char* title);
bool GetTabbedTableTitle(ImportHtmlContext* context, HtmlNode* node, char* title);
bool IsClickTable(ImportHtmlContext* context, HtmlNode* node);
HtmlNode* FindCellNodeAt(HtmlNode* table, std::uint8_t row, std::uint8_t column);
std::uint16_t CountAncestorsNamed(const HtmlNode* node, const char* name, const char* secondName);
HtmlNode* FindAncestorNamed(const HtmlNode* node, const char* name, const char* secondName);
bool ParseSectionMarkup(ImportHtmlContext* context, HtmlNode* node, char* firstText, char* title, char* thirdText,
                        std::uint32_t* titleFont, std::uint32_t* titleColour);
HtmlNode* FindEnclosingElement(const HtmlNode* node, const char* name);

}  // namespace vorta
