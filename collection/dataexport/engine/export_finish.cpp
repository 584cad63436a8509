// The finish of a data export run: the close of what the format head
// opened, the summary line, the last write or hand-over, and the log
// file's completion lines.
#include <cstdio>
#include <string>

#include "collection/dataexport/items/export_items.h"
#include "collection/docexport/export_log_rule.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/core/object/coll_events.h"
#include "foundation/base/datetext.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"

namespace vorta {

namespace {

// A view that was not rendered whole may stop inside a cell or row, so the end tags go out inner
// first: cell, row, table. A view rendered whole skips that step and gets only the table's
// closing.
void CloseViewTable(ExportRun& run) {
  if (!run.viewRenderedWhole) {
    if (run.viewCellOpen) AppendOutput(run, "</td>");
    if (run.viewRowOpen) {
      AppendOutput(run, "</tr>");
      // A row still open here is counted as it is closed, so rowsWritten is complete only after
      // this call.
      ++run.rowsWritten;
    }
    run.viewCellOpen = run.viewRowOpen = false;
  }
  AppendOutput(run, "</table>");
  if (!run.embeddedView) AppendOutput(run, "</html>");
}

// A view range kept to a key or a form, of which not every row was
// exported, gets a summary of its own.
void ReportSummary(ExportRun& run) {
  const KeldoCollection* c = run.collection;
  const CollectionEntry* first = c->entries.first;
  char text[512];
  // Only the first entry is looked at, and its cursor may be null; either way without a usable
  // range the plain summary is used.
  const ViewCursor* range = first != nullptr && (first->kind & entry_kind::kViewRange) != 0 ? first->cursor : nullptr;
  if (range != nullptr && (range->matchKey[0] != '\0' || range->formName[0] != '\0') && c->entriesProcessed < c->count)
    std::snprintf(text, sizeof text,
                  "%ld of %ld rows in view, %ld documents processed. %ld rows written to %s (only those matching %s).",
                  static_cast<long>(run.documentsProcessed), static_cast<long>(c->count),
                  static_cast<long>(c->entriesProcessed), static_cast<long>(run.rowsWritten), run.label,
                  range->matchKey[0] != '\0' ? "key" : "form");
  else
    std::snprintf(text, sizeof text, "%ld of %ld processed. %ld rows written to %s",
                  static_cast<long>(run.documentsProcessed), static_cast<long>(c->count),
                  static_cast<long>(run.rowsWritten), run.label);
  ShowAndLog(0, text);
}

// Does nothing when the log was never opened or an early end has already closed it.
void CloseLogCompleted(ExportRun& run) {
  KeldoCollection* c = run.collection;
  if (c->exportLog == nullptr) return;
  run.stampTime = TimeNow();
  char date[80] = {};
  // A zero result means no date text was made, and the line is written without one.
  if (FormatRfc822Date(&run.stampTime, date) != 0)
    std::fprintf(c->exportLog, "%sCompleted processing: %s\n", kExportLogRule, date);
  else
    std::fprintf(c->exportLog, "%sCompleted processing\n", kExportLogRule);
  std::fclose(c->exportLog);
  c->exportLog = nullptr;
}

}  // namespace

// The mode bits are tested in a fixed order, JSON, then XML, then view table, so a mode with
// several of them set takes the first.
ExportEnvelope ChooseExportEnvelope(const ExportRun& run) {
  if ((run.mode & export_mode::kJson) != 0) {
    const JsonFlavour f = run.flavour;
    // Must come before the array test: a single object of these two flavours goes out bare, while
    // Mongo and Watson keep their array even for one object.
    if ((f == JsonFlavour::kSalesforce || f == JsonFlavour::kZuzudu) && run.singleObject) return ExportEnvelope::kNone;
    if (f == JsonFlavour::kZuzudu || f == JsonFlavour::kMongo || f == JsonFlavour::kSalesforce ||
        f == JsonFlavour::kWatson)
      return ExportEnvelope::kJsonArray;
    if (run.singleObject) return ExportEnvelope::kJsonObject;
    return f == JsonFlavour::kCloudant ? ExportEnvelope::kJsonCloudant : ExportEnvelope::kJsonPlain;
  }
  if ((run.mode & export_mode::kXml) != 0) return run.singleObject ? ExportEnvelope::kNone : ExportEnvelope::kXml;
  if ((run.mode & export_mode::kViewTable) != 0) return ExportEnvelope::kViewTable;
  return ExportEnvelope::kNone;
}

void WriteExportFooter(ExportRun& run) {
  const ExportEnvelope e = run.envelope;
  const bool json = e == ExportEnvelope::kJsonArray || e == ExportEnvelope::kJsonObject ||
                    e == ExportEnvelope::kJsonCloudant || e == ExportEnvelope::kJsonPlain;
  if (json && run.prettyPrint) AppendOutput(run, "\n");
  switch (e) {
    case ExportEnvelope::kJsonArray:
      AppendOutput(run, "]");
      break;
    case ExportEnvelope::kJsonCloudant:
      AppendOutput(run, "] }");
      break;
    case ExportEnvelope::kJsonPlain: {
      // With chunk repetition one entry can give several rows, so rows are counted instead of
      // entries: 3 entries that gave 12 rows end with "Count":12, otherwise with 3.
      const std::uint32_t count = run.repeatByChunk ? run.rowsWritten : run.collection->entriesProcessed;
      AppendOutput(run, "],\n \"Count\":" + std::to_string(count) + "\n}}");
      break;
    }
    case ExportEnvelope::kJsonObject:
      AppendOutput(run, " }");
      break;
    case ExportEnvelope::kXml:
      // The group lies inside the root element and closes first; an empty group tag means there is
      // none to close.
      if (!run.xmlGroupTag.empty()) AppendOutput(run, "</" + run.xmlGroupTag + ">\n");
      AppendOutput(run, "</" + run.xmlRootTag + ">\n");
      break;
    case ExportEnvelope::kViewTable:
      CloseViewTable(run);
      break;
    case ExportEnvelope::kNone:
      break;
  }
}

// The order matters: footer, then the final write or hand-over, then the log's completion lines,
// so that the log reports completion only after the output file has closed without error.
void FinishExportRun(ExportRun& run) {
  // The view table's footer is written ahead of the summary because closing an open row raises
  // rowsWritten, which the summary prints.
  if (run.envelope == ExportEnvelope::kViewTable) {
    WriteExportFooter(run);
    // Keeps the second footer call below from closing the table again.
    run.envelope = ExportEnvelope::kNone;
  }
  if (run.viewCursorActive) CloseViewCursor(&run.viewCursor);
  run.viewCursorActive = false;
  if (run.reportInterval > 0) ReportSummary(run);
  // A hand-over before the footer, by the threshold rule.
  if (run.outputFile == nullptr) FlushOutput(run, false);
  WriteExportFooter(run);
  if (run.outputFile != nullptr) {
    // On failure EndRunEarly has already set the collection's status and closed the log with the
    // error, so the completion messages are skipped.
    if (!CloseWholeOutputFile(run)) return;
  } else {
    // Comes after the footer so that the closing text is handed over too.
    FlushOutput(run, true);
  }
  if (run.debugLevel > 0) {
    char text[kSessionTextSize];
    if (run.outputFileName.empty())
      std::snprintf(text, sizeof text, "Finished generating %s stream.", run.label);
    else
      std::snprintf(text, sizeof text, "Finished with %s file '%s'.", run.label, run.outputFileName.c_str());
    ShowAndLog(0, text);
  }
  CloseLogCompleted(run);
}

}  // namespace vorta
