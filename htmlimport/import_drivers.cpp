#include "htmlimport/import_drivers.h"

#include "htmlimport/css_parse.h"
#include "htmlimport/driver_entries.h"
#include "foundation/base/hook_slot.h"

namespace vorta {

namespace {

constexpr ImportDrivers kBuilt{&ParseHtmlFileForImport, &ParseHtmlTextForImport, &ParseHtmlRichTextForImport,
                               &ParseXmlTextForImport,  &ParseXmlFileForImport,  &ImportParsedHtml,
                               &ImportParsedXPage,      &ParseCssText};
ImportDrivers gDrivers = kBuilt;

}  // namespace

void InstallImportDrivers(const ImportDrivers& d) {
  TakeHook(gDrivers.parseFile, d.parseFile);
  TakeHook(gDrivers.parseText, d.parseText);
  TakeHook(gDrivers.parseRichText, d.parseRichText);
  TakeHook(gDrivers.parseXmlText, d.parseXmlText);
  TakeHook(gDrivers.parseXmlFile, d.parseXmlFile);
  TakeHook(gDrivers.importParsed, d.importParsed);
  TakeHook(gDrivers.importParsedXPage, d.importParsedXPage);
  TakeHook(gDrivers.parseCss, d.parseCss);
}

void ResetImportDrivers() { gDrivers = kBuilt; }

const ImportDrivers& CurrentImportDrivers() { return gDrivers; }

}  // namespace vorta
