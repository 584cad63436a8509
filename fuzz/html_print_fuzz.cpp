// The printers over parsed and cleaned trees: any page, parsed as HTML or
// XML, goes through the cleaning passes and is printed by both printers
// into a 256-byte buffer that spills into a file of the harness's own
// temporary directory. Output goes only into the buffer or the file. The
// first two bytes choose the encoding and the options; the rest is the
// page, read from an exact copy.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/cleaner_scope.h"
#include "fuzz/fuzz_support.h"
#include "htmlparse/clean/clean_tree.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/streams/cleaner_output.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/clean/import_passes.h"
#include "htmlparse/run/option_rules.h"
#include "htmlparse/print/tree_printers.h"
#include "tests/support/cleaner_seams.h"

using namespace vorta;

namespace {

constexpr std::uint32_t kBufferSize = 256;

void SetOptions(std::uint8_t first, std::uint8_t second) {
  CleanerOptions& o = gCleanerOptions;
  o.charEncoding = first % 6;
  o.clean = (first >> 3) & 1;
  o.word2000 = (first >> 4) & 1;
  o.outputXml = (first >> 5) & 1;
  o.numericEntities = (first >> 6) & 1;
  o.quoteMarks = (first >> 7) & 1;
  constexpr std::uint32_t kWraps[] = {0, 1, 8, 68};
  o.wrap = kWraps[second & 3];
  o.indent = (second >> 2) & 1;
  o.smartIndent = (second >> 3) & 1;
  o.upperCaseTags = o.upperCaseAttributes = (second >> 4) & 1;
  o.wrapAttributes = o.wrapScriptLiterals = (second >> 5) & 1;
  o.addXmlSpace = o.hideEndTags = (second >> 6) & 1;
  o.quoteNbsp = o.wrapSections = o.wrapAsp = ((second >> 7) & 1) ^ 1;
  ReconcileOptions();
}

void RunPasses(HtmlLexer* lexer, HtmlNode* root) {
  StripNestedEmphasis(root);
  DiscardBareDivs(root);
  ConvertListsToBlockquotes(root);
  ConvertBlockquotesToDivs(root);
  DropConditionalSections(lexer, root);
  CleanWord2000Markup(lexer, root);
  DiscardRowGroups(root);
  DiscardTrailingBreaks(lexer, root);
  CleanDocumentTree(lexer, root);
}

void PrintBoth(const HtmlParse& parse) {
  for (int html = 0; html < 2; ++html) {
    auto buffer = std::make_unique<char[]>(kBufferSize);
    PrinterSink sink;
    sink.outputEncoding = static_cast<std::uint16_t>(gCleanerOptions.charEncoding);
    sink.pendingText = "<div>insert \xC3\xA9\n</div>";
    OpenCleanerOutput(&sink, buffer.get(), kBufferSize);
    if (html != 0) PrintHtmlTree(&sink, PrintNormal, 0, parse.lexer, parse.root);
    else PPrintXMLTree(&sink, PrintNormal, 0, parse.lexer, parse.root);
    FlushPrintLine(&sink, 0);
    if (sink.written > kBufferSize) std::abort();
    if (sink.file != nullptr) std::fclose(sink.file);
    if (sink.tempPath[0] != '\0') std::remove(sink.tempPath);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const fuzz::CleanerRunScope run;
  if (size < 2) return 0;
  static const std::string& directory = fuzz::DataDirectory();
  SetCleanerTempDirectory(directory);
  BeginCleanerRun();
  InitCleaner(1);
  SetOptions(data[0], data[1]);
  const bool xml = (data[1] & 0x80) != 0 && (data[0] & 0x20) != 0;
  gCleanerOptions.inputXml = xml ? 1 : 0;
  auto page = fuzz::Exact(data + 2, size - 2);
  HtmlParse parse;
  const Status status = ParseMarkup(
      OpenInputFromString(reinterpret_cast<const char*>(page.get()), static_cast<std::uint32_t>(size - 2)), xml,
      &parse);
  if (status == 0) {
    if (!xml) RunPasses(parse.lexer, parse.root);
    PrintBoth(parse);
  }
  FreeParse(&parse);
  return 0;
}
