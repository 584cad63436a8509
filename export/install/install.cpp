/*
 * Connects the rich text item code to the exporter: one table carries the export and JSON back
 * ends, a second the helpers for form names, field lists, object copying and MIME or HTML import,
 * and a single function marks delimited HTML. The three installations do not depend on each
 * other's results, and none reports a failure to the caller.
 */
#include "export/install/install.h"

#include "export/html/delimited_html.h"
#include "export/epub/epub_export.h"
#include "export/html/html_export.h"
#include "export/ics/ics_export.h"
#include "export/item/item_copy.h"
#include "export/item/item_fields.h"
#include "export/item/json_backends.h"
#include "export/mimeread/mail_import.h"
#include "export/mime/mime_export.h"
#include "export/item/json_fields.h"
#include "export/mimeread/mime_convert.h"
#include "export/mimeread/mime_text.h"
#include "export/item/render_note.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/item/object/item_hooks.h"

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
  InstallExportBackends(backends);
  InstallDelimitedHtmlMarker(&MarkDelimitedHtmlRuns);
  ItemHooks hooks;
  hooks.getFormName = &GetFormName;
  hooks.listRichTextFieldNames = &ListRichTextFieldNames;
  hooks.scanItemForOleObjects = &ScanItemForOleObjects;
  hooks.createMimeFromMailFile = &CreateMimeFromMailFile;
  hooks.readMimeTextPart = &ReadMimeTextPart;
  hooks.mimeImportKeywords = &MimeImportKeywords;
  hooks.convertFromMime = &ConvertFromMIMEBackend;
  hooks.convertFromHtml = &ConvertFromHTMLBackend;
  // The hooks are handed over as one finished table, so an assignment placed after this call would
  // come too late for the installation.
  InstallItemHooks(hooks);
}

}  // namespace vorta
