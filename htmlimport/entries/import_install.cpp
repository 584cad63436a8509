// The HTML import's entries in the layers below it.
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/handlers/text_fonts.h"
#include "richtext/engine/insert/html_import_entries.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/records/chain/hooks/import_sink.h"

namespace vorta {

namespace {

// The writer keeps the context as an untyped pointer; WriterImportContext gives it its type back
// before the record joins that context's chain.
Status AppendWriterRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                          void* importContext) {
  return AppendImportRecord(record, signature, length, WriterImportContext(importContext));
}

}  // namespace

void InstallHtmlImport() {
  // The entries are matched by position: file, text, item.
  InstallHtmlImportEntries({&ImportHtmlFileToRichText, &ImportHtmlTextToRichText, &ImportHtmlItemToRichText});
  InstallImportRecordSink(&AppendWriterRecord);
  InstallImportTextFont();
  // Only the XPage hook is set here; the others go in with the values a new ItemHooks has.
  ItemHooks hooks;
  hooks.importXPageDependencies = &ImportXPageDependencies;
  InstallItemHooks(hooks);
}

}  // namespace vorta
