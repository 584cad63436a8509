// The file names of a collection export: the path base and relative base
// name formed from the target, the output extension, each document's base
// name, and the names of the document files and tables of contents with
// the links that reach them. One function forms a file name and its link,
// so a link always names a file written.
#pragma once

#include <string>

#include "collection/docexport/coll_html_run.h"

namespace vorta {

// The output extension, the path base and the relative base name; with
// `UseSubdirectory=` the subdirectory is created.
void FormRunNames(HtmlExportRun& run, const char* collectionPrefix, bool prefixGiven);

// The document's base name: its universal id text, or the last path
// component of the `UniqueIDFormula=` result (at most 63 characters).
std::string DocumentBaseName(HtmlExportRun& run, NoteHandle note, const char* unidText);

// A document's file, or the link to it from a table of contents (relative,
// "/" into the subdirectory).
std::string DocumentFileName(const HtmlExportRun& run, const std::string& baseName);
std::string DocumentLink(const HtmlExportRun& run, const std::string& baseName);
// What a link to one of the run's document files puts before the file's
// base name: the relative base name and its separator.
std::string DocumentLinkPrefix(const HtmlExportRun& run);
// The category table of contents `number` and the link to it.
std::string TocFileName(const HtmlExportRun& run, std::uint32_t number);
std::string TocLink(const HtmlExportRun& run, std::uint32_t number);

// The target without its extension and without a trailing separator.
std::string OutputBaseName(const std::string& target);
// The log file beside the target: its base name, then ".log".
std::string LogFileName(const std::string& target);

}  // namespace vorta
