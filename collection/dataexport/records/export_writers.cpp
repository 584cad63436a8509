// The record writers of the data export.
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_view.h"
#include "foundation/base/status.h"

namespace vorta {

ExportRecordWriters BuiltExportRecordWriters() {
  ExportRecordWriters w;
  w.readItemLists = &ReadExportItemLists;
  w.discoverItems = &DiscoverExportItems;
  w.writeFormatHead = &WriteExportFormatHead;
  w.writeViewHead = &WriteExportViewHead;
  w.exportDocument = &ExportDocumentRecords;
  return w;
}

}  // namespace vorta
