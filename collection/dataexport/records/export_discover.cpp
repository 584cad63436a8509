// The item pre-scan of a data export run: the first documents name the
// items of an all-items export, mark the listed items they hold, and show
// early when a form-restricted view range matches nothing.
#include <cstdio>
#include <string>

#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "foundation/base/entry_guard.h"
#include "platform/text/ascii_case.h"
#include "script/session/rsxapplx.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

const char* RangeForm(const CollectionEntry* entry) {
  if (entry == nullptr || (entry->kind & entry_kind::kViewRange) == 0 || entry->cursor == nullptr) return nullptr;
  return entry->cursor->formName[0] != '\0' ? entry->cursor->formName : nullptr;
}

bool ScanNeeded(const ExportRun& run) {
  const CollectionEntry* first = run.collection->entries.first;
  if (first == nullptr) return false;
  if (!run.records.listGiven) return true;
  return run.singleDocument == nullptr && run.directNote == 0 && RangeForm(first) != nullptr;
}

// The note's Form equals the restriction, any case, same length.
bool FormMatches(NoteHandle note, const char* form) {
  char text[64] = {};
  const std::uint16_t n = ItemGetText(note, "Form", text, 63);
  return AsciiEqualNoCase(std::string_view(text, n), form);
}

void SampleEntries(ExportRun& run) {
  ExportRecordState& r = run.records;
  KeldoCollection* c = run.collection;
  for (CollectionEntry* entry = NextCollectionEntry(c->entries.first, 1, 0); entry != nullptr;
       entry = NextCollectionEntry(entry, 0, 0)) {
    if (CollectionSelectDatabase(c, entry->identity.replica, 1) == 0) continue;
    const DbHandle db = CurrentCollectionDatabase(c);
    if (db == 0) continue;
    run.databaseHandle = db;
    if (IsExcludedUnid(run, entry->identity.note)) continue;
    ++r.documentsChecked;
    if (run.documentsProcessed >= kExportSampleMax || (run.singleObject && run.documentsProcessed >= 1) ||
        r.documentsChecked > kExportCheckMax)
      break;
    NoteHandle note = 0;
    if (NoteOpenByUnid(db, entry->identity.note, 0x2000000, &note) != 0 || note == 0) continue;
    const char* form = RangeForm(entry);
    if (form != nullptr && !FormMatches(note, form)) {
      NoteClose(note);
      continue;
    }
    if (r.listGiven) MarkItemsPresentInNote(note, run.optionBlock);
    else ItemScan(note, PlatformCallback<&CollectItemNamesCallback>, run.optionBlock);
    ++run.documentsProcessed;
    NoteClose(note);
  }
}

void ShowScanProgress(const ExportRun& run) {
  const ExportRecordState& r = run.records;
  const KeldoCollection* c = run.collection;
  if (run.reportInterval == 0 || r.documentsChecked % run.reportInterval != 0) return;
  const CollectionEntry* first = c->entries.first;
  const ViewCursor* range = first != nullptr && (first->kind & entry_kind::kViewRange) != 0 ? first->cursor : nullptr;
  char text[512];
  if (r.documentsChecked % 1000 == 0 && range != nullptr && (range->matchKey[0] != '\0' || range->formName[0] != '\0'))
    std::snprintf(text, sizeof text, "%ld of %ld rows in view, %ld documents processed, %ld rows written (only those matching %s).",
                  static_cast<long>(r.documentsChecked), static_cast<long>(c->count),
                  static_cast<long>(run.documentsProcessed), static_cast<long>(run.rowsWritten),
                  range->matchKey[0] != '\0' ? "key" : "form");
  else
    std::snprintf(text, sizeof text, "%ld of %ld documents, %ld checked, %ld rows written.",
                  static_cast<long>(r.documentsChecked), static_cast<long>(c->count),
                  static_cast<long>(run.documentsProcessed), static_cast<long>(run.rowsWritten));
  LogMessage(text);
}

Status EndScanInterrupted(ExportRun& run) {
  LogMessage("VORTA: Interrupted by user!");
  KeldoCollection* c = run.collection;
  if (c->exportLog != nullptr) {
    std::fputs("Interrupted by user.\n", c->exportLog);
    std::fclose(c->exportLog);
    c->exportLog = nullptr;
  }
  EndRunEarly(run, lib::kInvalid, "");
  return lib::kInvalid;
}

Status EndNoDocuments(ExportRun& run) {
  char text[kSessionTextSize];
  if (run.outputFileName.empty())
    std::snprintf(text, sizeof text, "No documents found to add to %s file", run.label);
  else
    std::snprintf(text, sizeof text, "No documents found to add to %s file '%s'", run.label, run.outputFileName.c_str());
  KeldoCollection* c = run.collection;
  LogMessage(text);
  LogMessage(walk::kEnd, "%s", text);
  if (c->exportLog != nullptr) {
    std::fprintf(c->exportLog, "%s\n", text);
    std::fclose(c->exportLog);
    c->exportLog = nullptr;
  }
  EndRunEarly(run, walk::kEnd, "");
  return walk::kEnd;
}

}  // namespace

Status DiscoverExportItems(ExportRun& run) {
  ExportRecordState& r = run.records;
  run.documentsProcessed = 0;
  r.documentsChecked = 0;
  if (ScanNeeded(run)) {
    SampleEntries(run);
    ShowScanProgress(run);
    if (r.documentsChecked % 1000 == 0 && UserBreakCheck != nullptr && UserBreakCheck()) return EndScanInterrupted(run);
    const CollectionEntry* first = run.collection->entries.first;
    if (first == nullptr || (RangeForm(first) != nullptr && run.documentsProcessed == 0)) return EndNoDocuments(run);
  }
  run.documentsProcessed = 0;
  r.documentsChecked = 0;
  ReadExportRecordOptions(run);
  return 0;
}

}  // namespace vorta
