// The record writers of the data export. (The document's repetitions and
// fields are not built yet: they answer lib::kNotBuilt, so a run that
// reaches them goes through its loop and finish and then fails with that
// status and a script error rather than reporting an export it did not
// make.)
#include "collection/export_run.h"
#include "collection/export_view.h"
#include "foundation/base/status.h"

namespace vorta {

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
