/*
 * Fills two tables of function pointers with the exporter's entry points and hands them to the
 * rich text code, which can then start an HTML, EPUB, calendar, MIME or JSON conversion through a
 * pointer instead of naming the exporter's functions. One call does all of it, and no result is
 * reported.
 */
#include "export/install.h"

#include "export/delimited_html.h"
#include "export/epub_export.h"
#include "export/html_export.h"
#include "export/ics_export.h"
#include "export/item_copy.h"
#include "export/item_fields.h"
#include "export/json_backends.h"
#include "export/mail_import.h"
#include "export/mime_export.h"
#include "export/json_fields.h"
#include "export/mime_convert.h"
#include "export/mime_text.h"
#include "export/render_note.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/item/export_backends.h"
#include "richtext/item/item_hooks.h"

namespace vorta {

void InstallDocumentExport() {
  ExportBackends backends;
  backends.convertToHTML = &ConvertToHTMLBackend;
  backends.exportToHTML = &ExportToHTMLBackend;
  backends.exportToEPub = &ExportToEPubBackend;
  backends.exportDocumentToICS = &ExportToICSBackend;
  backends.renderNote = &RenderNote;
  backends.getJSON = &GetJSONBackend;
  backends.updateWithJSON = &UpdateWithJSONBackend;
  backends.jsonScript = &JSONScriptBackend;
  backends.exportOneDocumentToMIME = &ExportToMimeBackend;
  backends.appendFieldsWithJSON = &AppendFieldsWithJSONBackend;
  // A new back end has to be assigned above this line: the table is handed over here and is a
  // local that ends with the function.
  InstallExportBackends(backends);
  InstallDelimitedHtmlMarker(&MarkDelimitedHtmlRuns);
  ItemHooks hooks;
  hooks.getNoteFormName = &GetNoteFormName;
  hooks.listRichTextFieldNames = &ListRichTextFieldNames;
  hooks.scanItemForOleObjects = &ScanItemForOleObjects;
  hooks.createMimeFromMailFile = &CreateMimeFromMailFile;
  hooks.readMimeTextPart = &ReadMimeTextPart;
  hooks.mimeImportKeywords = &MimeImportKeywords;
  hooks.convertFromMime = &ConvertFromMIMEBackend;
  hooks.convertFromHtml = &ConvertFromHTMLBackend;
  InstallItemHooks(hooks);
}

}  // namespace vorta
