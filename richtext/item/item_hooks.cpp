// The installed entries of the subsystems above the item class, and the
// back ends of its export, rendering and JSON methods.
#include "richtext/item/item_hooks.h"

#include "richtext/item/export_backends.h"

#include "foundation/base/status.h"
#include "richtext/item/pending.h"

namespace vorta {

namespace {

// Until the chunk class installs its HTML run.
Status ChunkHtmlMissing(KeldoRTChunk*, const char*, std::uint32_t) { return lib::kNotBuilt; }

constexpr ItemHooks kDefaults = {
    &GetNoteFormName,        &ListRichTextFieldNames,  &ScanItemForOleObjects,
    &CreateMimeFromMailFile, &ImportXPageDependencies, &ChunkHtmlMissing,
    &AppendHtmlAtChunk,      &LinkMatchingPending,
};

ItemHooks gHooks = kDefaults;

constexpr ExportBackends kBackendDefaults = {
    &ConvertToHTMLBackend,    &ExportToHTMLBackend, &ExportToEPubBackend,   &ExportDocumentToICS,
    &ExportOneDocumentToMIME, &RenderNote,          &UpdateWithJSONBackend, &GetJSONBackend,
    &JSONScriptBackend,       &AppendFieldsWithJSONBackend,
};

ExportBackends gBackends = kBackendDefaults;

template <typename Fn>
void Take(Fn& slot, Fn given) {
  if (given != nullptr) slot = given;
}

}  // namespace

void InstallItemHooks(const ItemHooks& hooks) {
  Take(gHooks.getNoteFormName, hooks.getNoteFormName);
  Take(gHooks.listRichTextFieldNames, hooks.listRichTextFieldNames);
  Take(gHooks.scanItemForOleObjects, hooks.scanItemForOleObjects);
  Take(gHooks.createMimeFromMailFile, hooks.createMimeFromMailFile);
  Take(gHooks.importXPageDependencies, hooks.importXPageDependencies);
  Take(gHooks.generateChunkHTMLBuffer, hooks.generateChunkHTMLBuffer);
  Take(gHooks.appendHtmlAtChunk, hooks.appendHtmlAtChunk);
  Take(gHooks.linkMatching, hooks.linkMatching);
}

void ResetItemHooks() { gHooks = kDefaults; }

const ItemHooks& CurrentItemHooks() { return gHooks; }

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

void ResetExportBackends() { gBackends = kBackendDefaults; }

const ExportBackends& CurrentExportBackends() { return gBackends; }

}  // namespace vorta
