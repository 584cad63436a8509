// The installed entries of the subsystems above the item class, and the
// back ends of its export, rendering and JSON methods.
#include "richtext/item/object/item_hooks.h"

#include "richtext/item/object/export_backends.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "richtext/item/object/rtitem.h"
#include "foundation/base/hook_slot.h"

namespace vorta {

namespace {

// Until the chunk class installs its entries, which it does when the
// library starts: each fails and says why.
Status ChunkClassMissing(const char* what) {
  LogMessage(lib::kNotBuilt, "%s needs the chunk class, which is not installed", what);
  return lib::kNotBuilt;
}
Status ChunkHtmlMissing(KeldoRTChunk*, const char*, std::uint32_t) { return ChunkClassMissing("Chunk HTML"); }
Status AppendHtmlMissing(KeldoRTChunk*, const char*, const char*, const char*) {
  return ChunkClassMissing("Inserting HTML at a chunk");
}
void LinkMatchingMissing(KeldoRTItem* item, RsxMethodCall*) {
  const Status status = ChunkClassMissing("Link matching over an item");
  if (item != nullptr) item->lastStatus = status;
}
Status DesignGraphicMissing(KeldoRTItem*, const char*, const char*, bool) {
  return ChunkClassMissing("The graphic of an image resource");
}

// Until the HTML import installs its XPage dependency walk.
Status XPageImportMissing(KeldoSession*, DbHandle, DbHandle, const ReplicaId*, const DbId*, const ReplicaId*,
                          const char*, std::uint32_t, const char*) {
  LogMessage(lib::kNotBuilt, "Importing XPage dependencies needs the HTML import, which is not installed");
  return lib::kNotBuilt;
}

// Until the document exporter installs its back ends: each fails in the
// item's lastStatus and says why.
Status ExportMissing(KeldoRTItem* item, const char* what) {
  LogMessage(lib::kNotBuilt, "%s needs the document exporter, which is not installed", what);
  if (item != nullptr) item->lastStatus = lib::kNotBuilt;
  return lib::kNotBuilt;
}
Status ConvertToHtmlMissing(KeldoRTItem* item, const char*, const char*, const char*, std::uint32_t, std::uint32_t) {
  return ExportMissing(item, "Converting a document to HTML");
}
Status ExportToHtmlMissing(KeldoRTItem* item, const char*, const char*, const char*, std::uint32_t, std::uint32_t) {
  return ExportMissing(item, "Exporting a document to HTML");
}
Status ExportToEpubMissing(KeldoRTItem* item, const char*, const char*, const char*, std::uint32_t, std::uint32_t) {
  return ExportMissing(item, "Exporting a document to EPUB");
}
Status ExportToIcsMissing(KeldoRTItem* item, const char*, const char*, const char*, std::uint32_t, const char*,
                          std::uint32_t, const IcsExportWords&) {
  return ExportMissing(item, "Exporting a document to iCalendar");
}

Status RenderNoteMissing(KeldoRTItem* item, NoteHandle, NoteHandle, const char*) {
  return ExportMissing(item, "Rendering a note with its form");
}
Status UpdateWithJsonMissing(KeldoRTItem* item, const char*, const char*, const char*) {
  return ExportMissing(item, "Updating a document from JSON");
}
char* GetJsonMissing(KeldoRTItem* item, const char*, const char*, Status* status) {
  *status = ExportMissing(item, "A document as JSON");
  return nullptr;
}
char* JsonScriptMissing(KeldoRTItem* item, const char*, std::uint32_t, const char*, Status* status) {
  *status = ExportMissing(item, "JSON-RPC over an item");
  return nullptr;
}
// The item hooks of the document exporter.
Status FormNameMissing(KeldoRTItem* item, char* name, std::uint32_t* defaultUsed) {
  if (name != nullptr) name[0] = '\0';
  if (defaultUsed != nullptr) *defaultUsed = 0;
  return ExportMissing(item, "The form name of a note");
}
Status FieldNamesMissing(KeldoSession*, NoteHandle, std::uint32_t, std::uint32_t, char* out, std::size_t capacity) {
  if (out != nullptr && capacity != 0) out[0] = '\0';
  return ExportMissing(nullptr, "The list of rich-text fields");
}
Status ItemCopyMissing(KeldoRTItem*, KeldoRTItem*, std::uint32_t, std::uint32_t) {
  return ExportMissing(nullptr, "Copying rich text with its objects");
}

// Until the document exporter installs the mail import.
Status MailImportMissing(KeldoSession*, DbHandle, NoteHandle, const char* fileName) {
  LogMessage(lib::kNotBuilt, "Cannot import mail file %s: the mail import is not installed",
             fileName != nullptr ? fileName : "");
  return lib::kNotBuilt;
}

// Until the document exporter installs the MIME export.
Status ExportToMimeMissing(KeldoRTItem* item, const char*, const char*, const char*, const char*, const char*,
                           std::uint32_t, const char*, std::uint32_t, const MimeExportWords&) {
  return ExportMissing(item, "Exporting a document as MIME");
}

// Until the document exporter installs the MIME reading and conversion.
Status MimeReadMissing(NoteHandle, const char* itemName, const char* wantedType, std::uint32_t, std::uint32_t,
                       char** text, std::uint32_t* length) {
  if (text != nullptr) *text = nullptr;
  if (length != nullptr) *length = 0;
  LogMessage(lib::kNotBuilt, "Cannot read the %s part of MIME item %s: MIME reading is not available",
             wantedType != nullptr ? wantedType : "", itemName != nullptr ? itemName : "");
  return lib::kNotBuilt;
}
Status MimeConvertMissing(KeldoRTItem*, NoteHandle, const char* fieldName, const char*, std::uint32_t,
                          const char*, std::uint32_t) {
  LogMessage(lib::kNotBuilt, "Cannot convert MIME item %s: MIME conversion is not available",
             fieldName != nullptr ? fieldName : "");
  return lib::kNotBuilt;
}
Status HtmlConvertMissing(KeldoRTItem*, NoteHandle, const char* fieldName, const char*, std::uint32_t,
                          const char*, std::uint32_t) {
  LogMessage(lib::kNotBuilt, "Cannot convert field %s from HTML: the HTML import is not available",
             fieldName != nullptr ? fieldName : "");
  return lib::kNotBuilt;
}
char* FieldsFromJsonMissing(KeldoRTItem* item, const char*, const char*, const char*, const char*) {
  ExportMissing(item, "Fields from JSON");
  return nullptr;
}

// Without the MIME reader no text of it is imported: the keywords stay.
std::string KeywordsAsGiven(const char* keywords) { return keywords != nullptr ? keywords : ""; }

constexpr ItemHooks kDefaults = {
    &FormNameMissing,        &FieldNamesMissing,       &ItemCopyMissing,
    &MailImportMissing,      &XPageImportMissing,      &ChunkHtmlMissing,
    &AppendHtmlMissing,      &LinkMatchingMissing,     &DesignGraphicMissing,
    &MimeReadMissing,        &KeywordsAsGiven,         &MimeConvertMissing,
    &HtmlConvertMissing,
};

ItemHooks gHooks = kDefaults;

constexpr ExportBackends kBackendDefaults = {
    &ConvertToHtmlMissing,    &ExportToHtmlMissing, &ExportToEpubMissing,   &ExportToIcsMissing,
    &ExportToMimeMissing,     &RenderNoteMissing,   &UpdateWithJsonMissing, &GetJsonMissing,
    &JsonScriptMissing,       &FieldsFromJsonMissing,
};

ExportBackends gBackends = kBackendDefaults;

}  // namespace

void InstallItemHooks(const ItemHooks& hooks) {
  TakeHook(gHooks.getFormName, hooks.getFormName);
  TakeHook(gHooks.listRichTextFieldNames, hooks.listRichTextFieldNames);
  TakeHook(gHooks.scanItemForOleObjects, hooks.scanItemForOleObjects);
  TakeHook(gHooks.createMimeFromMailFile, hooks.createMimeFromMailFile);
  TakeHook(gHooks.importXPageDependencies, hooks.importXPageDependencies);
  TakeHook(gHooks.generateChunkHTMLBuffer, hooks.generateChunkHTMLBuffer);
  TakeHook(gHooks.appendHtmlAtChunk, hooks.appendHtmlAtChunk);
  TakeHook(gHooks.linkMatching, hooks.linkMatching);
  TakeHook(gHooks.loadDesignGraphic, hooks.loadDesignGraphic);
  TakeHook(gHooks.readMimeTextPart, hooks.readMimeTextPart);
  TakeHook(gHooks.mimeImportKeywords, hooks.mimeImportKeywords);
  TakeHook(gHooks.convertFromMime, hooks.convertFromMime);
  TakeHook(gHooks.convertFromHtml, hooks.convertFromHtml);
}

const ItemHooks& CurrentItemHooks() { return gHooks; }

void InstallExportBackends(const ExportBackends& b) {
  TakeHook(gBackends.convertToHTML, b.convertToHTML);
  TakeHook(gBackends.exportToHTML, b.exportToHTML);
  TakeHook(gBackends.exportToEPub, b.exportToEPub);
  TakeHook(gBackends.exportDocumentToICS, b.exportDocumentToICS);
  TakeHook(gBackends.exportOneDocumentToMIME, b.exportOneDocumentToMIME);
  TakeHook(gBackends.renderNote, b.renderNote);
  TakeHook(gBackends.updateWithJSON, b.updateWithJSON);
  TakeHook(gBackends.getJSON, b.getJSON);
  TakeHook(gBackends.jsonScript, b.jsonScript);
  TakeHook(gBackends.appendFieldsWithJSON, b.appendFieldsWithJSON);
}

const ExportBackends& CurrentExportBackends() { return gBackends; }

}  // namespace vorta
