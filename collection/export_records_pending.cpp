// The record writers of the data export that are not built yet: the item
// lists and view options, the item pre-scan, the format heads, the view
// table head and the document with its records, repetitions and fields.
// Each writes nothing and answers lib::kNotBuilt, so a run that reaches
// one goes through its loop and finish and then fails with that status
// and a script error rather than reporting an export it did not make.
#include "collection/export_run.h"
#include "foundation/base/status.h"

namespace vorta {

namespace {

Status ReadExportItemLists(ExportRun&) { return lib::kNotBuilt; }

Status DiscoverExportItems(ExportRun&) { return lib::kNotBuilt; }

// Opens the envelope of ChooseExportEnvelope and records it in `envelope`.
Status WriteExportFormatHead(ExportRun&) { return lib::kNotBuilt; }

// Opens the view table (`envelope` kViewTable) unless the view is written whole.
Status WriteExportViewHead(ExportRun&) { return lib::kNotBuilt; }

// One entry past the loop head: the buffer guard is done; counts
// `documentsProcessed`, opens the note into `noteHandle`, sets
// `documentDropped` or `endLoop` when the document is passed over or the
// loop ends, writes its records and flushes at record boundaries.
Status ExportDocumentRecords(ExportRun&) { return lib::kNotBuilt; }

}  // namespace

ExportRecordWriters PendingExportRecordWriters() {
  ExportRecordWriters w;
  w.readItemLists = &ReadExportItemLists;
  w.discoverItems = &DiscoverExportItems;
  w.writeFormatHead = &WriteExportFormatHead;
  w.writeViewHead = &WriteExportViewHead;
  w.exportDocument = &ExportDocumentRecords;
  return w;
}

}  // namespace vorta
