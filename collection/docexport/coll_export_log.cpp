// Log file, progress, skipping, interruption and catastrophic errors of
// the collection's HTML, MHT and EML export.
#include "collection/docexport/coll_export_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "collection/core/object/coll_entries.h"
#include "collection/docexport/coll_export_names.h"
#include "collection/docexport/export_log_rule.h"
#include "foundation/base/datetext.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "richtext/records/para/unid_text.h"
#include "script/session/rsxapplx.h"

namespace vorta {
namespace {

// Seconds between two time values, from their hundredths-of-a-second ticks.
double Seconds(const TimeDate& from, const TimeDate& to) {
  // Only the tick words are compared, not the dates. Ticks 6000 and 6250 give 2.5 seconds. The
  // signed cast keeps a count that runs backwards a small negative number instead of a huge
  // positive one.
  return static_cast<double>(static_cast<std::int32_t>(to.w[0] - from.w[0])) / 100.0;
}

void Both(const char* text) {
  LogMessage(text);
  // The text is passed as an argument, not as the format, because it can hold file names with
  // percent signs.
  LogMessage(0, "%s", text);
}

}  // namespace

// Must run before OpenExportLog, which appends to the log of the earlier run when a resume is
// pending.
void ReadSkipOptions(HtmlExportRun& run) {
  std::string list;
  if (RunOption(run, "ExcludeUNIDs=", &list)) {
    std::size_t at = 0;
    // The bound includes the size itself, so a text after the last comma, even an empty one, is
    // handled as a piece. The loop ends because the last piece moves the position to size + 1.
    while (at <= list.size()) {
      std::size_t end = list.find(',', at);
      if (end == std::string::npos) end = list.size();
      const std::string piece = list.substr(at, end - at);
      Unid unid;
      // A nonzero result from ParseUnid means success. Empty pieces, as in "A,,B", and pieces that
      // do not parse are dropped without a message.
      if (!piece.empty() && ParseUnid(&unid, piece.c_str(), false, false, true) != 0) run.excluded.push_back(unid);
      at = end + 1;
    }
  }
  std::string resume;
  // An id that does not parse leaves resumePending as it was, so the run is not marked as a
  // resumed one.
  if (RunOption(run, "ResumeAfterUNID=", &resume) && !resume.empty() &&
      ParseUnid(&run.resumeAfter, resume.c_str(), false, false, true) != 0)
    run.resumePending = true;
}

bool IsExcluded(const HtmlExportRun& run, const Unid& unid) {
  return std::find(run.excluded.begin(), run.excluded.end(), unid) != run.excluded.end();
}

void OpenExportLog(HtmlExportRun& run) {
  KeldoCollection* c = run.collection;
  // Cleared before any test, so each early return below leaves the collection without a log, and
  // the other log functions then do nothing.
  c->exportLog = nullptr;
  c->exportLogLevel = 0;
  std::string logging;
  // A log is opened only for an export to files that has a target and was given the Logging
  // option.
  if (run.request->toFile == 0 || !run.hasTarget || !RunOption(run, "Logging=", &logging)) return;
  if (logging.empty() || AsciiEqualNoCase(logging, "None")) return;
  // Level 1 records errors only, level 2 every document as well. Any value that does not contain
  // "Error", in either case, selects level 2.
  const std::uint16_t level = StrFindNoCase(logging.c_str(), "Error") != nullptr ? 1 : 2;
  const std::string name = LogFileName(run.target);
  const bool append = RunOptionYes(run, "AppendLog=") || run.resumePending;
  char text[1024];
  std::FILE* f = nullptr;
  // A log that cannot be opened does not stop the export: the failure is reported and the run goes
  // on without a file.
  if (OsOpenFile(name, append ? "a" : "w", &f) != 0 || f == nullptr) {
    std::snprintf(text, sizeof text, "Failed to open log file '%s' for %s", name.c_str(), run.kindLabel);
    Both(text);
    return;
  }
  c->exportLog = f;
  c->exportLogLevel = level;
  std::snprintf(text, sizeof text, append ? "Re-Opened log file '%s' for %s" : "Opened log file '%s' for %s",
                name.c_str(), run.kindLabel);
  LogMessage(text);
  const TimeDate now = TimeNow();
  char date[80] = {};
  // Like ParseUnid, the formatter returns nonzero on success; without a date the heading is still
  // written, only without the time. An appended log gets this heading again for each run.
  if (FormatRfc822Date(&now, date) != 0)
    std::fprintf(f, "Opened log file '%s' for export to %s at %s\n%s", name.c_str(), run.kindLabel, date, kExportLogRule);
  else
    std::fprintf(f, "Opened log file '%s' for export to %s\n%s", name.c_str(), run.kindLabel, kExportLogRule);
}

void CloseExportLog(HtmlExportRun& run, bool closingLines) {
  KeldoCollection* c = run.collection;
  // Makes a second call harmless, together with the pointer being cleared after the close.
  if (c->exportLog == nullptr) return;
  if (closingLines) {
    const TimeDate now = TimeNow();
    char date[80] = {};
    if (FormatRfc822Date(&now, date) != 0)
      std::fprintf(c->exportLog, "%sCompleted processing: %s\n", kExportLogRule, date);
    else
      std::fprintf(c->exportLog, "%sCompleted processing\n", kExportLogRule);
  }
  std::fclose(c->exportLog);
  c->exportLog = nullptr;
}

void LogAboutToProcess(HtmlExportRun& run) {
  KeldoCollection* c = run.collection;
  if (c->exportLog == nullptr || c->exportLogLevel < 2) return;
  // The name is mentioned only when the document's base name differs from its UNID.
  if (run.baseName == run.unidText)
    std::fprintf(c->exportLog, "%s: About to process\n", run.unidText);
  else
    std::fprintf(c->exportLog, "%s: About to process as '%s'\n", run.unidText, run.baseName.c_str());
  // Pushes the line out before the document is worked on, so if the process dies there, the log
  // still names the document it was handling.
  std::fflush(c->exportLog);
}

void LogProcessed(HtmlExportRun& run) {
  KeldoCollection* c = run.collection;
  const bool failed = c->errorMarker != 0;
  // A failed document is written from level 1 on, a successful one only at level 2. The marker is
  // read here but not reset.
  if (c->exportLog == nullptr || c->exportLogLevel < (failed ? 1 : 2)) return;
  const TimeDate now = TimeNow();
  char interval[64] = {};
  const double seconds = Seconds(run.documentStart, now);
  // Short documents get no timing: 1.5 seconds adds nothing, 3.5 adds " 3.50 seconds this
  // interval".
  if (seconds > 2.0) std::snprintf(interval, sizeof interval, " %3.2f seconds this interval", seconds);
  const char* status = failed ? "processed with errors" : "processed";
  char time[80] = {};
  if (FormatDateTimeHundredths(&now, time) != 0)
    std::fprintf(c->exportLog, "%s (%s): %s%s\n", run.unidText, time, status, interval);
  else
    std::fprintf(c->exportLog, "%s: %s%s\n", run.unidText, status, interval);
  // Moves on only when a line was written; the early return above leaves the mark where it was.
  run.documentStart = now;
}

void LogTocCompleted(HtmlExportRun& run) {
  KeldoCollection* c = run.collection;
  if (c->exportLog != nullptr && c->exportLogLevel >= 2)
    std::fputs("Completed rendering table of contents.\n", c->exportLog);
}

namespace {

// The report of a view range kept to a key or a form, while not every row
// was exported; false when it does not apply.
bool ViewRangeReport(HtmlExportRun& run, char* text, std::size_t size) {
  // The buffer is filled only when the result is true; on false the caller writes its own text. It
  // applies when the first entry is a view range with a key or form to match and fewer documents
  // were processed than the collection counts.
  const KeldoCollection* c = run.collection;
  const CollectionEntry* first = c->entries.first;
  if (first == nullptr || (first->kind & entry_kind::kViewRange) == 0 || first->cursor == nullptr) return false;
  const bool key = first->cursor->matchKey[0] != '\0';
  if ((!key && first->cursor->formName[0] == '\0') || c->entriesProcessed >= c->count) return false;
  // If both a key and a form are set, the text names the key.
  std::snprintf(text, size, "%ld of %ld rows in view, %ld documents rendered to %s. Only those matching %s were exported.",
                static_cast<long>(run.considered), static_cast<long>(c->count),
                static_cast<long>(c->entriesProcessed), run.kindLabel, key ? "key" : "form");
  return true;
}

}  // namespace

void ReportProgress(HtmlExportRun& run) {
  const KeldoCollection* c = run.collection;
  const std::uint32_t n = run.reportInterval;
  // Zero turns reports off and must be tested first, as it would also be the divisor. With n 100
  // and a count of 250, reports come at 100 and 200, while 250 is left to ReportFinalProgress.
  // Past the count, each call reports.
  if (n == 0 || (run.considered % n != 0 && run.considered <= c->count)) return;
  char text[512];
  if (!ViewRangeReport(run, text, sizeof text)) {
    const TimeDate now = TimeNow();
    std::snprintf(text, sizeof text,
                  "%ld of %ld documents rendered to %s after %3.2f total seconds, %3.2f seconds this interval "
                  "[form: %s]",
                  static_cast<long>(run.considered), static_cast<long>(c->count), run.kindLabel,
                  Seconds(run.runStart, now), Seconds(run.lastReport, now), run.formForReports);
    // Moved only when the timed text was used, so the next interval runs from the last report that
    // showed one.
    run.lastReport = now;
  }
  Both(text);
}

// Reports whatever the position within the interval, but an interval of zero silences this line
// too.
void ReportFinalProgress(HtmlExportRun& run) {
  if (run.reportInterval == 0) return;
  char text[512];
  if (!ViewRangeReport(run, text, sizeof text))
    std::snprintf(text, sizeof text, "%ld of %ld documents rendered to %s", static_cast<long>(run.considered),
                  static_cast<long>(run.collection->count), run.kindLabel);
  Both(text);
}

bool ExportInterrupted(HtmlExportRun& run) {
  // Without an installed check the export cannot be interrupted here. A true result means the
  // collection has already been marked as failed, and the caller has to stop its loop.
  if (UserBreakCheck == nullptr || !UserBreakCheck()) return false;
  run.collection->status = lib::kInvalid;
  LogMessage("VORTA: Interrupted by user!");
  // A table of contents names pages that will not be written now.
  for (const std::string& toc : run.tocFiles) {
    // Only a successful deletion is logged; a file that cannot be removed is passed over.
    if (OsDeleteFile(toc) == 0) LogMessage(0, "VORTA: Removed the table of contents '%s' of the stopped export", toc.c_str());
  }
  // Forgets the files so that a later call does not try to delete them again.
  run.tocFiles.clear();
  FailCollectionCall(run.collection, run.hasTarget ? run.target : std::string(run.kindLabel),
                     "the export was stopped by a break after " + std::to_string(run.considered) + " of " +
                         std::to_string(run.collection->count) + " documents");
  return true;
}

void ReportCatastrophe(HtmlExportRun& run, Catastrophe where, int line) {
  KeldoCollection* c = run.collection;
  // Any nonzero marker makes LogProcessed record the document as processed with errors.
  c->errorMarker = where == Catastrophe::CategoryToc ? 1 : 42;
  const char* product = run.session->productName;
  const char* kind = run.kind == export_kind::kHtml ? "HTML" : "MIME";
  if (where == Catastrophe::Document) {
    LogMessage(lib::kInvalid,
               "%s: Catastrophic error while generating %s for rendered document. Operation aborted. [Line %d]",
               product, kind, line);
    LogMessage(lib::kInvalid, "[INF]UNID: %s", run.unidText);
  } else {
    LogMessage(lib::kInvalid, "%s: Catastrophic error while rendering table of contents. Operation aborted. [Line %d]",
               product, line);
  }
  // Written at level 1 and level 2 alike. The two kinds of table of contents share one message
  // above and differ only in the wording of this file.
  if (c->exportLog != nullptr && c->exportLogLevel > 0) {
    if (where == Catastrophe::Document)
      std::fprintf(c->exportLog, "%s: Catastrophic error while rendering %s.\n", run.unidText, kind);
    else if (where == Catastrophe::FlatToc)
      std::fputs("Catastrophic error while rendering table of contents.\n", c->exportLog);
    else
      std::fputs("Catastrophic error while rendering table of contents. Operation aborted.\n", c->exportLog);
  }
  // The run goes on, but it does not report a success it did not have.
  if (c->status == 0) c->status = lib::kInvalid;
}

}  // namespace vorta
