#include "export/install.h"

#include "export/delimited_html.h"
#include "export/epub_export.h"
#include "export/html_export.h"
#include "export/mail_import.h"
#include "richtext/chunk/chunk_html.h"
#include "richtext/item/export_backends.h"
#include "richtext/item/item_hooks.h"

namespace vorta {

void InstallDocumentExport() {
  ExportBackends backends;
  backends.convertToHTML = &ConvertToHTMLBackend;
  backends.exportToHTML = &ExportToHTMLBackend;
  backends.exportToEPub = &ExportToEPubBackend;
  InstallExportBackends(backends);
  InstallDelimitedHtmlMarker(&MarkDelimitedHtmlRuns);
  ItemHooks mailImport;
  mailImport.createMimeFromMailFile = &CreateMimeFromMailFile;
  InstallItemHooks(mailImport);
}

}  // namespace vorta
