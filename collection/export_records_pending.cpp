// The record writers of the data export, with the view table head that is
// not built yet: it writes nothing and answers lib::kNotBuilt, so a run
// that reaches it goes through its loop and finish and then fails with
// that status and a script error rather than reporting an export it did
// not make.
#include "collection/export_run.h"
#include "foundation/base/status.h"

namespace vorta {

namespace {

// Opens the view table (`envelope` kViewTable) unless the view is written whole.
Status WriteExportViewHead(ExportRun&) { return lib::kNotBuilt; }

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
