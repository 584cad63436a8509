// The import's drivers: a parse driver reads one input into the context's
// tree under its keyword text; a finishing driver converts that tree into
// records, rewrites a MIME body's image references, or copies what an
// XPage depends on.
//
// Parse drivers: 0; 257 when the tree lost its integrity; 259 without
// input; 263 when memory ran short; 14409 for tables nested more than nine
// deep. Finishing drivers: a lost record or a failed append first (263 or
// the writer's status); then 2 after parse errors, 1 after warnings, else
// the status of the conversion.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct ParsedItem;
struct HtmlNode;
struct MimeImageNode;

Status ParseHtmlFileForImport(const char* fileName, const char* keywords, ImportHtmlContext* context);
// `checks`: the remote-image marking and the table-nesting limit.
Status ParseHtmlTextForImport(const char* text, std::uint32_t length, const char* keywords, std::uint32_t checks,
                              ImportHtmlContext* context, OperationState* state);
Status ParseHtmlRichTextForImport(ParsedItem* source, std::uint32_t position, const char* keywords,
                                  ImportHtmlContext* context);
Status ParseXmlTextForImport(const char* text, std::uint32_t length, const char* keywords,
                             ImportHtmlContext* context);
Status ParseXmlFileForImport(const char* fileName, const char* keywords, ImportHtmlContext* context);

Status ImportParsedHtml(const char* fallbackOptions, OperationState* state, ImportHtmlContext* context);
Status ImportParsedXPage(const char* fallbackOptions, ImportHtmlContext* context);

// A parsed MIME body's image references pointed at files of `directory`,
// where the message's images are written. The tree is `parse`'s and stays
// there; `conversion` takes the unit factors and the flag linksChanged.
struct MimeBodyLinks {
  std::uint16_t importKind = 6;
  const char* directory = nullptr;
  const MimeImageNode* images = nullptr;
};
Status RewriteParsedHtml(std::uint32_t zero, ImportHtmlContext* conversion, ImportHtmlContext* parse,
                         const MimeBodyLinks& links);

// True when an img of the chain at `node` or below loads from http: or https:.
bool HasRemoteImages(const HtmlNode* node);
// True when table elements nest deeper than `limit` (0: 8) below the chain at `node`.
bool TablesNestedDeeperThan(const HtmlNode* node, std::uint16_t limit, std::uint16_t depth);

// Drops the doclink text the text parse kept for the anchors.
void ReleaseDoclinkText(ImportHtmlContext* context);

// Ends the cleaner's run: its report, its error stream and the tags it
// declared. The cleaner's tables stay for the next import. A finishing driver ends it; an import
// that ends without one (a refused parse) ends it while cleaning up.
void CloseCleaner();

}  // namespace vorta
