// The element handlers of the import over a page of styled paragraphs
// (spans, 200 style-sheet rules, a 100-row table every 1,000 paragraphs),
// each ratio measured within one run: 10,000 paragraphs against 1,000, and
// the whole (parse, clean, the sheet and the handlers over every text node,
// table, row and div) against the parse and clean alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/styles/css_parse.h"
#include "htmlimport/tables/section_markup.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/parsers/html_parse.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

// Times the parse and clean of a styled page, with or without the style sheet and the element
// handlers. TextImportSeconds does both under one clock, and its flag leaves the sheet and the
// handlers out, which gives the base of the second ratio. Handle walks the cleaned tree and picks
// the calls by the kind of node. StyledPage numbers its ids and classes modulo 200 to meet the 200
// rules written here, and the benchmarks build sheet and pages once, outside the clock.
std::string ClassSheet() {
  std::string css;
  for (int i = 0; i < 200; ++i) {
    switch (i % 4) {
      // 10 + i % 80 stays between 10 and 89, so the colour has six digits in every case: i = 84
      // gives #121456.
      case 0: css += ".s" + std::to_string(i) + " { color: #12" + std::to_string(10 + i % 80) + "56; font-size: 12px }\n"; break;
      case 1: css += "#p" + std::to_string(i) + " { font-weight: bold }\n"; break;
      // StyledPage writes no div, so these rules add to the sheet that is searched without styling
      // its spans.
      case 2: css += "div .s" + std::to_string(i) + " { font-family: Arial, sans-serif }\n"; break;
      default: css += "td.c" + std::to_string(i) + " { background-color: yellow }\n"; break;
    }
  }
  return css;
}

std::string StyledPage(int paragraphs) {
  std::string page = "<html><head><style></style></head><body>";
  for (int i = 0; i < paragraphs; ++i) {
    // Paragraph 201 gets k = 1 again, so ids repeat on a page. A k divisible by four has a rule
    // for its span, and a k such as 1 or 5 has one for its paragraph.
    const std::string k = std::to_string(i % 200);
    page += "<p id=p" + k + ">Some text <span class=s" + k + ">styled</span> <b>bold</b> and <span style='font-size:"
            "14pt;color:red'>more</span> words.</p>";
    // One table for 1,000 paragraphs and ten for 10,000, so tables grow in step with the text. k
    // is 199 at each of these points, and td.c199 is among the sheet's rules.
    if (i % 1000 == 999) {
      page += "<table>";
      for (int r = 0; r < 100; ++r) page += "<tr><td class=c" + k + ">cell</td><td><i>x</i></td></tr>";
      page += "</table>";
    }
  }
  return page + "</body></html>";
}

void Prepare() {
  test_support::FreshCleaner();
}

// The handlers the converter calls over the tree.
void Handle(ImportHtmlContext* context, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == NodeText) {
      CalcFontFromHTML(nullptr, context, n);
      // A text node is done after its font; the walk does not go into its content.
      continue;
    }
    if (IsTag(n, gTags.table)) {
      IsClickTable(context, n);
      LooksLikeTabbedTable(context, n, nullptr);
      // The null arguments are results this walk has no use for; only the work of finding them is
      // timed.
      ParseSectionMarkup(context, n, nullptr, nullptr, nullptr, nullptr, nullptr);
    } else if (IsTag(n, gTags.tr)) {
      IsTabbedTable(context, n, nullptr, nullptr);
      IsCaptionTable(context, n, nullptr, nullptr);
    } else if (IsTag(n, gTags.div)) {
      char title[kSectionTitleSize];
      ParseSectionMarkup(context, n, nullptr, title, nullptr, nullptr, nullptr);
    }
    // Children are reached by recursion and siblings by the loop, so the stack depth follows the
    // nesting of the page.
    Handle(context, n->content);
  }
}

double TextImportSeconds(const std::string& page, const std::string& sheet, bool handlers) {
  Prepare();
  // The clock also covers freeing the chain, the rules and the tree, but not the fresh start of
  // the cleaner above.
  const double start = CpuSeconds();
  HtmlParse parse;
  ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
  test_support::RunTextImportPasses(parse.lexer, parse.root);
  if (handlers) {
    auto context = std::make_unique<ImportHtmlContext>();
    context->lexer = parse.lexer;
    context->basePtSize = 10;
    ParseCssText(context.get(), nullptr, sheet.data(), static_cast<std::uint32_t>(sheet.size()));
    Handle(context.get(), parse.root);
    benchmark::DoNotOptimize(context->chainTail);
    // The chain and the rules are freed while the context is alive, and the parse after it,
    // because the context points to the parse's lexer.
    FreeImportChain(context.get());
    DeleteCssRuleStore(context->ruleStore, css::kFreeObject);
  }
  FreeParse(&parse);
  return CpuSeconds() - start;
}

void BM_ImportGrowth(benchmark::State& state) {
  const std::string sheet = ClassSheet(), small = StyledPage(1000), large = StyledPage(10000);
  Ratio(state, [&] { return TextImportSeconds(small, sheet, true); }, [&] { return TextImportSeconds(large, sheet, true); });
}
BENCHMARK(BM_ImportGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ImportOverParse(benchmark::State& state) {
  const std::string sheet = ClassSheet(), page = StyledPage(10000);
  // Both runs use the same page. The one without handlers stands where the smaller page stands in
  // the growth ratio.
  Ratio(state, [&] { return TextImportSeconds(page, sheet, false); }, [&] { return TextImportSeconds(page, sheet, true); });
}
BENCHMARK(BM_ImportOverParse)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
