// Entries of the HTML import that are not built yet: the parse and
// finishing drivers, and the element handlers and
// recognisers that the converter calls. Each has its real signature and
// fails with lib::kNotBuilt (or answers "not found"), so nothing reports an
// import it did not make. They move to their own files as they are built.
#pragma once

#include <cstdint>

#include "foundation/elements/fontspec.h"
#include "htmlimport/form_fields.h"
#include "htmlimport/linked_sheets.h"
#include "htmlimport/section_markup.h"
#include "htmlimport/table_markup.h"
#include "htmlimport/text_fonts.h"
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

// The converter: first and its following siblings, with their children,
// into the import's record chain. Records its status in the context.
void ConvertHtmlTree(OperationState* state, ImportHtmlContext* context, HtmlNode* first, std::uint16_t level);

// Element handlers.
Status ConvertHtmlAnchor(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);
Status ConvertHtmlImage(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t sequence);

}  // namespace vorta
