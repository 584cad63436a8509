/*
 * Holds the table of parse and convert functions the entry points call through, as a changeable
 * copy of the built set.
 */
#include "htmlimport/import_drivers.h"

#include "htmlimport/css_parse.h"
#include "htmlimport/driver_entries.h"
#include "htmlimport/import_seams.h"

namespace vorta {

// The initialisers are positional, so their order must follow the members of ImportDrivers.
constexpr ImportDrivers kBuiltImportDrivers{&ParseHtmlFileForImport, &ParseHtmlTextForImport,
                                            &ParseHtmlRichTextForImport, &ParseXmlTextForImport,
                                            &ParseXmlFileForImport,  &ImportParsedHtml,
                                            &ImportParsedXPage,      &ParseCssText};
ImportDrivers gImportDrivers = kBuiltImportDrivers;

const ImportDrivers& CurrentImportDrivers() { return gImportDrivers; }

}  // namespace vorta
