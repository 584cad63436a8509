// The installed back ends of the item's export, rendering and JSON methods.
#include "richtext/item/export_backends.h"

#include "richtext/item/pending.h"

namespace vorta {

namespace {

constexpr ExportBackends kDefaults = {
    &ConvertToHTMLBackend, &ExportToHTMLBackend,   &ExportToEPubBackend, &ExportDocumentToICS,
    &ExportOneDocumentToMIME, &RenderNote,         &UpdateWithJSONBackend, &GetJSONBackend,
    &JSONScriptBackend,    &AppendFieldsWithJSONBackend,
};

ExportBackends gBackends = kDefaults;

template <typename Fn>
void Take(Fn& slot, Fn given) {
  if (given != nullptr) slot = given;
}

}  // namespace

void InstallExportBackends(const ExportBackends& b) {
  Take(gBackends.convertToHTML, b.convertToHTML);
  Take(gBackends.exportToHTML, b.exportToHTML);
  Take(gBackends.exportToEPub, b.exportToEPub);
  Take(gBackends.exportDocumentToICS, b.exportDocumentToICS);
  Take(gBackends.exportOneDocumentToMIME, b.exportOneDocumentToMIME);
  Take(gBackends.renderNote, b.renderNote);
  Take(gBackends.updateWithJSON, b.updateWithJSON);
  Take(gBackends.getJSON, b.getJSON);
  Take(gBackends.jsonScript, b.jsonScript);
  Take(gBackends.appendFieldsWithJSON, b.appendFieldsWithJSON);
}

void ResetExportBackends() { gBackends = kDefaults; }

const ExportBackends& CurrentExportBackends() { return gBackends; }

}  // namespace vorta
