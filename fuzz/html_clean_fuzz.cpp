// The cleaning of parsed trees: any page, parsed, goes through every
// cleaning pass and the presentational cleaning with `clean` and
// `drop-font-tags` on and off, and its tree stays linked; every attribute
// value goes whole through the declaration parser and merge. The first
// byte chooses encoding and options; the rest is the page, read from an
// exact copy.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "htmlparse/clean/clean_tree.h"
#include "htmlparse/clean/import_passes.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"

using namespace vorta;

namespace {

void Check(const HtmlNode* root) {
  if (!VerifyTreeLinks(root)) std::abort();
}

void ParseAttributeValues(const HtmlNode* node) {
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    for (const HtmlAttrValue* a = n->attributes; a != nullptr; a = a->next) {
      if (a->value == nullptr) continue;
      FreeStyleProperties(ParseStyleProperties(nullptr, a->value));
      CleanerFree(MergeStyleText(a->value, "color: red; margin: 0"));
    }
    ParseAttributeValues(n->content);
  }
}

void RunEveryPass(HtmlLexer* lexer, HtmlNode* root) {
  StripNestedEmphasis(root);
  Check(root);
  DiscardBareDivs(root);
  Check(root);
  ConvertListsToBlockquotes(root);
  Check(root);
  ConvertBlockquotesToDivs(root);
  Check(root);
  ConvertToStrongEm(root);
  Check(root);
  DropConditionalSections(lexer, root);
  Check(root);
  CleanWord2000Markup(lexer, root);
  Check(root);
  DiscardRowGroups(root);
  Check(root);
  DiscardTrailingBreaks(lexer, root);
  Check(root);
  FixRowspan(lexer, root);
  Check(root);
  StripFormElements(lexer, root);
  Check(root);
  CleanDocumentTree(lexer, root);
  Check(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  BeginCleanerRun();
  InitCleaner(1);
  gCleanerOptions.charEncoding = choice % 6;
  gCleanerOptions.clean = (choice >> 3) & 1;
  gCleanerOptions.dropFontTags = (choice >> 4) & 1;
  gCleanerOptions.logicalEmphasis = (choice >> 5) & 1;
  gCleanerOptions.word2000 = (choice >> 6) & 1;
  auto page = fuzz::Exact(data + 1, size - 1);
  HtmlParse parse;
  const Status status =
      ParseMarkup(OpenInputFromString(reinterpret_cast<const char*>(page.get()), static_cast<std::uint32_t>(size - 1)),
                  false, &parse);
  if (status == 0) {
    ParseAttributeValues(parse.root);
    RunEveryPass(parse.lexer, parse.root);
    ParseAttributeValues(parse.root);
  }
  FreeParse(&parse);
  return 0;
}
