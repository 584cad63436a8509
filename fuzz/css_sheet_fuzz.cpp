// The linked style-sheet loader's cleaning and feeding: arbitrary bytes as
// a package entry's data and as a file's lines go through the real
// style-sheet parser into a rule store. No piece handed to the parser may
// pass the 2,047 characters the accumulation buffer holds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/convert/linked_sheets.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/styles/css_parse.h"
#include "tests/support/import_seams.h"

using namespace vorta;

namespace {

Status CheckedParse(ImportHtmlContext* context, RenderContext* render, const char* text, std::uint32_t length) {
  if (length > 2047 || text[length] != '\0') std::abort();
  return ParseCssText(context, render, text, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    InstallImportDrivers({.parseCss = &CheckedParse});
    return true;
  }();
  (void)installed;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (SheetSource source : {SheetSource::Package, SheetSource::File}) {
    ImportHtmlContext context;
    FeedStyleSheetText(&context, text, source);
    if (context.ruleStore != nullptr) DeleteCssRuleStore(context.ruleStore, css::kFreeObject);
  }
  return 0;
}
