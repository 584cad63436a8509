// One document of the data export's loop: opening it, the filters that
// drop it, its ids, the log trace, the CSV file split, counting, the
// record heads and the progress report.
#include <cstdio>
#include <string>

#include "collection/core/object/coll_entries.h"
#include "collection/dataexport/items/export_chunk_refs.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/docexport/export_log_rule.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/fields/formula_eval.h"
#include "richtext/records/para/unid_text.h"
#include "script/session/rsxapplx.h"

namespace vorta {

namespace {

constexpr int kOpenErrorLocation = 10028;

void DropDocument(ExportRun& run) {
  NoteClose(run.noteHandle);
  run.noteHandle = 0;
  run.documentDropped = true;
}

bool OpenDocument(ExportRun& run) {
  const Unid& unid = run.currentEntry->identity.note;
  Status s = OpenCollectionEntryNote(run.databaseHandle, run.currentEntry, run.includeResponses ? 0x2001000 : 0x2000000,
                                     &run.noteHandle);
  if (s == 0 && run.noteHandle != 0) return true;
  run.noteHandle = 0;
  if (run.debugLevel > 2) {
    char text[33] = {};
    FormatUnid(&unid, text);
    LogMessage(s, "%s: Error opening UNID '%s' to iterate at %d", run.session->productName, text, kOpenErrorLocation);
  }
  run.lastStatus = s != 0 ? s : lib::kInvalid;
  return false;
}

bool PassesFormFilter(const ExportRun& run) {
  const CollectionEntry* e = run.currentEntry;
  if ((e->kind & entry_kind::kViewRange) == 0 || e->cursor == nullptr || e->cursor->formName[0] == '\0') return true;
  char form[64] = {};
  const std::uint16_t n = ItemGetText(run.noteHandle, "Form", form, 63);
  return AsciiEqualNoCase(std::string_view(form, n), e->cursor->formName);
}

// The formula's result as an id, or empty when it fails or gives nothing.
std::string FormulaId(ExportRun& run, const std::string& formula) {
  char result[256] = {};
  const Status s = EvaluateFormula(run.session, run.noteHandle, formula.data(), static_cast<std::uint16_t>(formula.size()),
                                   0, nullptr, result, sizeof result, 0, 0, 0);
  if (s != 0 || result[0] == '\0') return {};
  return UniqueIdFromResult(result);
}

void SetDocumentIds(ExportRun& run) {
  ExportRecordState& r = run.records;
  char unid[33] = {};
  FormatNoteUnid(run.noteHandle, unid);
  r.unidText = unid;
  r.uniqueId = r.unidText;
  r.uniqueIdCalculated = false;
  std::string formula;
  if (RunOption(run, "UniqueIDFormula=", &formula) && !formula.empty()) {
    std::string id = FormulaId(run, formula);
    if (!id.empty()) {
      r.uniqueId = std::move(id);
      r.uniqueIdCalculated = true;
      if (r.xmlDocTag.empty()) {
        std::string tag;
        if (RunOption(run, "DocTag=", &tag)) r.xmlDocTag = CleanExportName(tag);
        if (r.xmlDocTag.empty()) r.xmlDocTag = "@unid";
      }
    }
  }
  r.uniqueFieldId = r.uniqueId;
  if (run.toFile && RunOption(run, "UniqueFieldFormula=", &formula) && !formula.empty()) {
    std::string id = FormulaId(run, formula);
    if (!id.empty()) r.uniqueFieldId = std::move(id);
  }
}

void TraceDocument(const ExportRun& run) {
  const ExportRecordState& r = run.records;
  std::FILE* log = run.collection->exportLog;
  if (log == nullptr || run.collection->exportLogLevel < 2) return;
  if (r.unidText == r.uniqueId) std::fprintf(log, "%s: About to process\n", r.unidText.c_str());
  else std::fprintf(log, "%s: About to process as '%s'\n", r.unidText.c_str(), r.uniqueId.c_str());
  std::fflush(log);
}

bool PassesViewSelection(const ExportRun& run) {
  if ((run.mode & export_mode::kViewTable) == 0 || run.viewFormula == 0) return true;
  return EvaluateFormulaToNumber(run.session, run.noteHandle, run.viewFormula) != 0;
}

// A failed split ends the run at once, without its finish; the part files
// written so far stay.
Status FailSplit(ExportRun& run, const char* format, const std::string& name) {
  char text[kSessionTextSize];
  std::snprintf(text, sizeof text, format, run.label, name.c_str());
  ShowAndLog(lib::kInvalid, text);
  KeldoCollection* c = run.collection;
  if (c->exportLog != nullptr) {
    std::fprintf(c->exportLog, "%s%s\n", kExportLogRule, text);
    std::fclose(c->exportLog);
    c->exportLog = nullptr;
  }
  c->status = lib::kNoMemory;
  FreeOutputConverter(run.session);
  run.endLoop = run.records.runEnded = true;
  return lib::kNoMemory;
}

bool SplitDue(const ExportRun& run) {
  const std::uint32_t done = run.collection->entriesProcessed;
  return run.toFile && (run.mode & export_mode::kCsv) != 0 && run.maxRowsPerFile > 0 && done > 0 &&
         done % run.maxRowsPerFile == 0;
}

Status SplitOutputFile(ExportRun& run) {
  if (!CloseWholeOutputFile(run)) return lib::kNoMemory;
  const std::string& first = run.outputFileName;
  // The extension's dot is in the file's own name, not in a folder's.
  std::size_t dot = first.rfind('.');
  const std::size_t folder = first.find_last_of("\\/");
  if (folder != std::string::npos && dot != std::string::npos && dot < folder) dot = std::string::npos;
  if (dot == std::string::npos) return FailSplit(run, "Problem opening %s file '%s'", first);
  const std::string name =
      first.substr(0, dot) + std::to_string(run.collection->entriesProcessed / run.maxRowsPerFile + 1) + first.substr(dot);
  // A resumed run appends to the part files of the run it continues.
  if (OsOpenFile(name, OutputFileMode(run), &run.outputFile) != 0 || run.outputFile == nullptr) {
    run.outputFile = nullptr;
    return FailSplit(run, "Failed to open %s file '%s'", name);
  }
  run.openFileName = name;
  if (!run.titleText.empty() && !run.resuming) AppendOutput(run, run.titleText);
  return 0;
}

const char* RangeWord(const ExportRun& run) {
  const KeldoCollection* c = run.collection;
  const CollectionEntry* first = c->entries.first;
  if (first == nullptr || (first->kind & entry_kind::kViewRange) == 0 || first->cursor == nullptr ||
      c->entriesProcessed >= c->count)
    return nullptr;
  if (first->cursor->matchKey[0] != '\0') return "key";
  return first->cursor->formName[0] != '\0' ? "form" : nullptr;
}

void ReportExportProgress(ExportRun& run) {
  KeldoCollection* c = run.collection;
  if (run.reportInterval == 0 || c->entries.first == nullptr) return;
  if (run.documentsProcessed % run.reportInterval != 0 && run.documentsProcessed < c->count) return;
  const char* word = RangeWord(run);
  const long done = run.documentsProcessed, count = c->count, entries = c->entriesProcessed, rows = run.rowsWritten;
  char text[512];
  if (run.repeatByChunk || run.valueListCount > 0) {
    if (word != nullptr)
      std::snprintf(text, sizeof text, "%ld of %ld rows in view, %ld documents processed. %ld rows written to %s (only those matching %s).",
                    done, count, entries, rows, run.label, word);
    else
      std::snprintf(text, sizeof text, "%ld of %ld processed. %ld rows written to %s", done, count, rows, run.label);
  } else if (word != nullptr) {
    std::snprintf(text, sizeof text, "%ld of %ld rows in view, %ld documents written to %s. Only those matching %s were exported.",
                  done, count, entries, run.label, word);
  } else {
    const TimeDate now = TimeNow();
    const double total = (TimeTicks(now) - TimeTicks(run.startTime)) / 100.0;
    const double interval = (TimeTicks(now) - TimeTicks(run.records.intervalTime)) / 100.0;
    std::snprintf(text, sizeof text, "%ld of %ld written to %s after %3.2f total seconds, %3.2f seconds this interval",
                  done, count, run.label, total, interval);
    run.records.intervalTime = now;
  }
  ShowAndLog(0, text);
}

}  // namespace

Status ExportDocumentRecords(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (run.documentsProcessed == 0) r.intervalTime = run.startTime;
  ++run.documentsProcessed;
  run.secondNoteHandle = 0;
  if (run.documentsProcessed % 1000 == 0) KeldoFreeUpExcess(run.session, 0, 4096);
  if (!OpenDocument(run)) return 0;
  if (!PassesFormFilter(run)) {
    DropDocument(run);
    return 0;
  }
  SetDocumentIds(run);
  TraceDocument(run);
  if (!PassesViewSelection(run)) {
    DropDocument(run);
    return 0;
  }
  if (run.documentsProcessed % 100 == 0 && UserBreakCheck != nullptr && UserBreakCheck()) {
    DropDocument(run);
    run.documentDropped = false;
    run.endLoop = true;
    return 0;
  }
  if (r.listGiven && r.markedDocuments < kExportSampleMax) {
    ++r.markedDocuments;
    MarkItemsPresentInNote(run.noteHandle, run.optionBlock);
  }
  if (SplitDue(run) && SplitOutputFile(run) != 0) return run.collection->status;
  FindFirstResponse(run);
  ++run.collection->entriesProcessed;
  run.collection->errorMarker = 0;
  WriteDocumentHead(run);
  ReportExportProgress(run);
  return WriteDocumentRepetitions(run);
}

}  // namespace vorta
