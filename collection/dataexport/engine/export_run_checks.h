// Small questions that the export phases ask of a run and of an item
// definition; one definition here so the phases agree on the answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/items/export_items.h"
#include "platform/store/core/item.h"

namespace vorta {

inline bool IsJsonRun(const ExportRun& run) { return (run.mode & export_mode::kJson) != 0; }
inline bool IsXmlRun(const ExportRun& run) { return (run.mode & export_mode::kXml) != 0; }
inline bool IsViewTableRun(const ExportRun& run) { return (run.mode & export_mode::kViewTable) != 0; }

// CSV is what is left when no other output kind is chosen.
inline bool IsCsvRun(const ExportRun& run) {
  return (run.mode & (export_mode::kJson | export_mode::kXml | export_mode::kViewTable)) == 0;
}

inline bool IsCommaSeparatedRun(const ExportRun& run) {
  return !run.csvSeparator.empty() && run.csvSeparator[0] == ',';
}

// A CSV file is written as it is (binary), so that a value keeps its line
// ends; its rows end in CR LF there, as RFC 4180 has them. Other files are
// text files, whose LF line ends become CR LF.
inline const char* OutputFileMode(const ExportRun& run) {
  if (IsCsvRun(run)) return run.resuming ? "ab" : "wb";
  return run.resuming ? "a" : "w";
}
inline const char* CsvRowEnd(const ExportRun& run) { return run.toFile ? "\r\n" : "\n"; }

// A CSV cell: quoted (quotes doubled) when it holds the separator, a quote
// or a line end.
std::string CsvCell(const ExportRun& run, std::string_view text);

inline bool HasExportFlag(const ExportItemDef& def, std::uint32_t flag) { return (def.flags & flag) != 0; }

// The name a field goes out under: its identifier when it has one.
inline const char* ExportFieldName(const ExportItemDef& d) {
  return d.identifier != nullptr && d.identifier[0] != '\0' ? d.identifier : d.name;
}

inline bool IsRichItemType(std::uint16_t type) {
  return type == item_type::kComposite || type == item_type::kMimePart;
}

}  // namespace vorta
