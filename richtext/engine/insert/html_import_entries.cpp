/*
 * Holds the process-wide table of HTML import functions that the insertion steps call through. It
 * starts out filled with functions that log a message and fail, so callers can call an entry
 * without testing it for null.
 */
#include "richtext/engine/insert/html_import_entries.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

// Logs which import was asked for and returns the status that the three default entries pass on.
Status Missing(const char* what) {
  LogMessage(lib::kNotBuilt, "%s needs the HTML import, which is not installed", what);
  return lib::kNotBuilt;
}
Status NoFileImport(const char*, const char*, OperationState*) { return Missing("Importing an HTML file"); }
Status NoTextImport(const char*, std::uint32_t, const char*, OperationState*, ImportHtmlContext*, std::uint16_t) {
  return Missing("Importing HTML text");
}
Status NoItemImport(ParsedItem*, std::uint32_t, const char*, OperationState*) {
  return Missing("Importing the HTML of an item");
}

constexpr HtmlImportEntries kDefaults{&NoFileImport, &NoTextImport, &NoItemImport};
HtmlImportEntries gEntries = kDefaults;

}  // namespace

void InstallHtmlImportEntries(const HtmlImportEntries& entries) {
  // Entries are replaced one at a time, so a partial table can be installed without putting a null
  // into the one in force.
  if (entries.importFile != nullptr) gEntries.importFile = entries.importFile;
  if (entries.importText != nullptr) gEntries.importText = entries.importText;
  if (entries.importItem != nullptr) gEntries.importItem = entries.importItem;
}

const HtmlImportEntries& CurrentHtmlImportEntries() { return gEntries; }

}  // namespace vorta
