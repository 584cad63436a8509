#include "export/install.h"

#include "export/delimited_html.h"
#include "export/epub_export.h"
#include "export/html_export.h"
#include "export/ics_export.h"
#include "richtext/chunk/chunk_html.h"
#include "richtext/item/export_backends.h"

namespace vorta {

void InstallDocumentExport() {
  ExportBackends backends;
  backends.convertToHTML = &ConvertToHTMLBackend;
  backends.exportToHTML = &ExportToHTMLBackend;
  backends.exportToEPub = &ExportToEPubBackend;
  backends.exportDocumentToICS = &ExportToICSBackend;
  InstallExportBackends(backends);
  InstallDelimitedHtmlMarker(&MarkDelimitedHtmlRuns);
}

}  // namespace vorta
