// Reports of a stretch of the data export that failed while it rendered an
// item's rich text: to the platform log, the user, the log file, and the
// collection's status; the temporary item is cleaned up and the export
// goes on after the stretch.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorta {

class KeldoCollection;

enum class ExportStretch : std::uint8_t {
  kGeneratingHtml,   // generating HTML for an item
  kRepeatingChunks,  // repeating chunks inside an item
  kExportingHtml,    // exporting an item to HTML
};

constexpr std::uint32_t kExportErrorMarker = 42;

// What the handler reads and cleans up; null members are skipped.
struct ExportFailure {
  KeldoCollection* collection = nullptr;
  std::uint32_t* errorMarker = nullptr;  // the run's marker, read by its per-document lines
  std::FILE* logFile = nullptr;
  std::uint16_t logLevel = 0;
  const char* unid = "";
  const char* itemName = "";
  std::string* renderedHtml = nullptr;   // released by the HTML handler
  // Destroys the temporary item's default chunk, then the item, and
  // forgets it; it may fail by throwing.
  void (*releaseItem)(void* context) = nullptr;
  void* releaseContext = nullptr;
};

// Never fails: each report goes where it can, a failing clean-up is logged.
// The collection's status becomes 257 unless it already holds one.
void ReportDataExportFailure(ExportStretch stretch, const ExportFailure& failure);

}  // namespace vorta
