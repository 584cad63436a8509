// The three catastrophic-error handlers of the data export, one table row
// each.
#include "collection/dataexport/engine/export_failures.h"

#include <cstdarg>
#include <cstdio>

#include "collection/core/object/coll.h"
#include "foundation/base/datetext.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

struct StretchTexts {
  int line;
  const char* platformLog;
  const char* shown;
  const char* logFileWithTime;
  const char* logFile;
  bool lineInShown;  // the shown text carries the line number
  bool unidInLog;    // the platform log line carries the universal id
};

constexpr StretchTexts kTexts[] = {
    {1101, "%s: Catastrophic error while generating HTML for %s field. Operation aborted. [Line %d]",
     "Catastrophic error while generating HTML for  %s field. UNID: %s",
     "%s (%s): Catastrophic error while generating HTML for %s field at %d",
     "%s: Catastrophic error while generating HTML for %s field at %d", false, false},
    {1102, "%s: Catastrophic error while repeating chunks inside %s field.  [Line %d] UNID: %s. Operation aborted.",
     "Catastrophic error while repeating chunks inside %s field.  [Line %d] UNID: %s",
     "%s (%s): Catastrophic error while repeating chunks inside %s field",
     "%s: Catastrophic error while repeating chunks inside %s field", true, true},
    {1103, "%s: Catastrophic error while exporting %s field to HTML.  [Line %d] UNID: %s. Operation aborted.",
     "Catastrophic error while exporting %s field to HTML.  [Line %d] UNID: %s",
     "%s (%s): Catastrophic error exporting %s field to HTML",
     "%s: Catastrophic error exporting %s field to HTML", true, true},
};

const char* Label(const KeldoCollection* collection) {
  const KeldoSession* s = collection != nullptr ? collection->session() : nullptr;
  return s != nullptr ? s->productName : "Vorta";
}

void WriteLogFile(const StretchTexts& t, const ExportFailure& f, bool hasLineNumber) {
  if (f.logFile == nullptr || f.logLevel == 0) return;
  const TimeDate now = TimeNow();
  char time[64] = {};
  const bool timed = FormatDateTimeHundredths(&now, time) != 0;
  if (timed && hasLineNumber) std::fprintf(f.logFile, t.logFileWithTime, f.unid, time, f.itemName, t.line);
  else if (timed) std::fprintf(f.logFile, t.logFileWithTime, f.unid, time, f.itemName);
  else if (hasLineNumber) std::fprintf(f.logFile, t.logFile, f.unid, f.itemName, t.line);
  else std::fprintf(f.logFile, t.logFile, f.unid, f.itemName);
  std::fputc('\n', f.logFile);
}

void CleanUp(const ExportFailure& f) {
  MessageSuppression = 0;
  if (f.releaseItem == nullptr) return;
  try {
    f.releaseItem(f.releaseContext);
  } catch (...) {
    LogMessage(0, "[INF]Unable to clean up rich text item");
  }
}

}  // namespace

void ReportDataExportFailure(ExportStretch stretch, const ExportFailure& f) {
  const StretchTexts& t = kTexts[static_cast<int>(stretch)];
  const char* unid = f.unid != nullptr ? f.unid : "";
  const char* item = f.itemName != nullptr ? f.itemName : "";
  if (f.errorMarker != nullptr) *f.errorMarker = kExportErrorMarker;
  if (t.unidInLog) LogMessage(lib::kInvalid, t.platformLog, Label(f.collection), item, t.line, unid);
  else LogMessage(lib::kInvalid, t.platformLog, Label(f.collection), item, t.line);
  KeldoSession* session = f.collection != nullptr ? f.collection->session() : nullptr;
  char local[kSessionTextSize];
  char* message = session != nullptr ? session->OptionText : local;
  if (t.lineInShown) std::snprintf(message, kSessionTextSize, t.shown, item, t.line, unid);
  else std::snprintf(message, kSessionTextSize, t.shown, item, unid);
  LogMessage(message);
  LogMessage(0, "[INF]UNID: %s", unid);
  ExportFailure named = f;
  named.unid = unid;
  named.itemName = item;
  WriteLogFile(t, named, stretch == ExportStretch::kGeneratingHtml);
  if (stretch == ExportStretch::kGeneratingHtml) {
    HostPeriodic();
    if (f.renderedHtml != nullptr) std::string().swap(*f.renderedHtml);
  }
  CleanUp(f);
  if (f.collection != nullptr && f.collection->status == 0) f.collection->status = lib::kInvalid;
}

}  // namespace vorta
