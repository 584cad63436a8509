// The repetitions of one document: the loop over its records, the
// collecting pass of repeated list entries, the record end, the timing
// line, the next attachment or related document, and the document's tail.
#include <cstdio>
#include <string>

#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "foundation/base/datetext.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// These runs draw their records from StartNextRepetition, while the others loop over rep.count.
bool RepeatsByKind(const ExportRun& run) { return run.repeatByChunk || run.repeatByAttachment || run.repeatByResponse; }

void WriteRecordEnd(ExportRun& run) {
  if (IsJsonRun(run)) {
    if (AnswerUnitsApply(run)) {
      const Status s = WriteAnswerUnits(run);
      if (s != 0 && run.recordStatus == 0) run.recordStatus = s;
      // Answer units take the place of the closing brace, and the return also skips the row count
      // below.
      return;
    }
    // The separator between records comes before the next one, so the
    // records form one array however they repeat.
    AppendOutput(run, run.prettyPrint ? "\n}" : "}");
  } else if (IsXmlRun(run)) {
    AppendOutput(run, "</" + run.records.xmlDocTag + ">\n");
  } else if (!IsViewTableRun(run)) {
    AppendOutput(run, CsvRowEnd(run));
  }
  // The other kinds count their own records, repeated entries their values.
  if (!IsViewTableRun(run) && !RepeatsByKind(run) && run.valueListCount == 0) ++run.rowsWritten;
}

void WriteTimingLine(ExportRun& run) {
  ExportRepetitionState& rep = run.repetition;
  KeldoCollection* c = run.collection;
  if (!rep.timingStarted) {
    // The first interval runs from the start of the run. This comes before the log checks, so the
    // starting point is fixed even when nothing is logged.
    rep.lastTiming = run.startTime;
    rep.timingStarted = true;
  }
  if (c->exportLog == nullptr || c->exportLogLevel < 1) return;
  if (c->exportLogLevel == 1 && c->errorMarker != 42) return;
  const TimeDate now = TimeNow();
  // Ticks are hundredths of a second: 250 give 2.5 and are reported, 150 give 1.5 and are not.
  const double elapsed = static_cast<std::uint32_t>(TimeTicks(now) - TimeTicks(rep.lastTiming)) / 100.0;
  char interval[64] = {};
  if (elapsed > 2.0) std::snprintf(interval, sizeof interval, " %3.2f seconds this interval", elapsed);
  const char* word = c->errorMarker != 0 ? "processed with errors" : "processed";
  char time[kDateTextSize] = {};
  if (FormatDateTimeHundredths(&now, time) != 0)
    std::fprintf(c->exportLog, "%s (%s): %s%s\n", run.records.unidText.c_str(), time, word, interval);
  else
    std::fprintf(c->exportLog, "%s: %s%s\n", run.records.unidText.c_str(), word, interval);
  std::fflush(c->exportLog);
  // The clock is read again, so the time spent writing this line is not charged to the next
  // interval.
  rep.lastTiming = TimeNow();
}

void DocumentTail(ExportRun& run) {
  if (IsViewTableRun(run)) {
    // The cell has to be closed before the row around it.
    CloseViewCell(run);
    if (run.viewRowOpen) {
      AppendOutput(run, "</tr>");
      // WriteRecordEnd leaves view tables out of its count, so their rows are counted here as they
      // close.
      ++run.rowsWritten;
      run.viewRowOpen = false;
    }
    const std::uint32_t n = PendingOutput(run);
    if (run.outputFile != nullptr) {
      // Smaller output stays in the buffer and goes out together with a later document's.
      if (n > 2048) {
        WritePendingOutput(run);
        std::fflush(run.outputFile);
        ClearOutput(run);
      }
    } else if (run.outputToEvent && n > 0 && (run.eventThreshold == 0 || n >= run.eventThreshold)) {
      RaiseCollectionActOnText(run.collection, run.outputBuffer, n);
      ClearOutput(run);
    }
  }
  // This runs even when SetUpRepetitions failed.
  if (RepeatsByKind(run)) EndDocumentRepetitions(run);
  for (ExportValueList& list : run.repetition.lists) list = ExportValueList();
}

void StartRepetitions(ExportRun& run) {
  ExportRepetitionState& rep = run.repetition;
  const TimeDate lastTiming = rep.lastTiming;
  const bool timingStarted = rep.timingStarted;
  rep.number = 1;
  rep.count = 1;
  // Pass 0 asks WriteRecordFields to collect the lists first; without lists the fields are written
  // at once.
  rep.itemPass = run.valueListCount > 0 ? 0 : 1;
  rep.largestCount = 0;
  // Taken before any field is written, this tells whether the document's head already holds
  // members. OpenRepeatedRecord restores it for every record.
  rep.savedHeadMembers = run.records.memberWritten;
  rep.lastTiming = lastTiming;
  rep.timingStarted = timingStarted;
}

// One repetition after its head: fields, record end, timing line.
void WriteRepetition(ExportRun& run) {
  // Repeated entries open their records in the field loop.
  if (run.valueListCount == 0) WriteCsvClosingColumns(run);
  if (WriteRecordFields(run)) WriteRecordEnd(run);
  WriteTimingLine(run);
}

}  // namespace

void WriteCsvClosingColumns(ExportRun& run) {
  if ((run.mode & (export_mode::kJson | export_mode::kXml | export_mode::kViewTable)) != 0) return;
  const ExportRecordState& r = run.records;
  std::string columns;
  // Each column brings its own separator, so the first field can follow directly. Attachment runs
  // have the ID column even without includeUnid.
  if (run.includeUnid || run.repeatByAttachment) columns += r.unidText + run.csvSeparator;
  if (run.includeParentUnid) {
    char parent[33] = {};
    const std::uint16_t n = ItemGetTextJoined(run.noteHandle, "$REF", parent, sizeof parent, ',');
    // A document without $REF gets 32 zeros, so the column is never empty.
    columns += (n > 0 ? std::string(parent, n) : std::string(32, '0')) + run.csvSeparator;
  }
  if (!r.linkFileExtension.empty() || !r.linkUrlDirectory.empty())
    columns += r.linkUrlDirectory + r.uniqueId + r.linkFileExtension + run.csvSeparator;
  AppendOutput(run, columns);
}

Status WriteDocumentRepetitions(ExportRun& run) {
  ExportRepetitionState& rep = run.repetition;
  StartRepetitions(run);
  Status status = 0;
  if (RepeatsByKind(run)) {
    status = SetUpRepetitions(run);
    if (status == 0) {
      while (StartNextRepetition(run)) {
        WriteRepetition(run);
        StepRepetitionSource(run);
        if (run.lastStatus != 0) break;
      }
    }
  } else {
    if (run.valueListCount > 0) WriteRecordFields(run);  // the collecting pass
    // The collecting pass has replaced rep.count by now; without lists it is still 1.
    for (rep.number = 1; rep.number <= rep.count; ++rep.number) {
      WriteRepetition(run);
      // All cursors move together, also after a row that gave no record, so record number n reads
      // entry n - 1 of every list.
      for (ExportValueList& list : rep.lists) ++list.cursor;
    }
  }
  DocumentTail(run);
  // Only a failed setup is returned here; errors within records stay in the run's own status
  // fields.
  return status;
}

}  // namespace vorta
