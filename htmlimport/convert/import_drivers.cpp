/*
 * Binds the built parsers and converters into one table and hands out a changeable copy of it.
 */
#include "htmlimport/convert/import_drivers.h"

#include "htmlimport/convert/import_seams.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlimport/styles/css_parse.h"

namespace vorta {

// Entries are matched by position, so they must keep the field order of ImportDrivers. The extern
// declaration in import_seams.h gives this constant external linkage.
constexpr ImportDrivers kBuiltImportDrivers{&ParseHtmlFileForImport, &ParseHtmlTextForImport,
                                            &ParseHtmlRichTextForImport, &ParseXmlTextForImport,
                                            &ParseXmlFileForImport,  &ImportParsedHtml,
                                            &ImportParsedXPage,      &ParseCssText};
// Copied from a constant expression, so it is filled before any dynamic initializer runs.
ImportDrivers gImportDrivers = kBuiltImportDrivers;

const ImportDrivers& CurrentImportDrivers() { return gImportDrivers; }

}  // namespace vorta
