#include "htmlimport/import_drivers.h"

#include "htmlimport/pending.h"

namespace vorta {

namespace {

constexpr ImportDrivers kBuilt{&ParseHtmlFileForImport, &ParseHtmlTextForImport, &ParseHtmlRichTextForImport,
                               &ParseXmlTextForImport,  &ParseXmlFileForImport,  &ImportParsedHtml,
                               &ImportParsedXPage,      &ParseCssText};
ImportDrivers gDrivers = kBuilt;

template <typename Fn>
void Take(Fn& slot, Fn given) {
  if (given != nullptr) slot = given;
}

}  // namespace

void InstallImportDrivers(const ImportDrivers& d) {
  Take(gDrivers.parseFile, d.parseFile);
  Take(gDrivers.parseText, d.parseText);
  Take(gDrivers.parseRichText, d.parseRichText);
  Take(gDrivers.parseXmlText, d.parseXmlText);
  Take(gDrivers.parseXmlFile, d.parseXmlFile);
  Take(gDrivers.importParsed, d.importParsed);
  Take(gDrivers.importParsedXPage, d.importParsedXPage);
  Take(gDrivers.parseCss, d.parseCss);
}

void ResetImportDrivers() { gDrivers = kBuilt; }

const ImportDrivers& CurrentImportDrivers() { return gDrivers; }

}  // namespace vorta
