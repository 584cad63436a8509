// The converter over lists, headings and sections: each ratio measured
// within one run, the conversion alone timed (the page is parsed and
// cleaned before the clock starts): lists of 10,000 items nested three
// deep against 1,000, and 1,000 headings and sections against 100.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/ratio.h"
#include "foundation/base/session.h"
#include "htmlimport/import_chain.h"
#include "htmlimport/import_context.h"
#include "htmlimport/import_entries.h"
#include "htmlimport/pending.h"
#include "htmlparse/html_parse.h"
#include "htmlparse/tag_dictionary.h"
#include "richtext/engine/op_records.h"
#include "richtext/engine/op_state.h"
#include "richtext/item/rtitem.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

// Groups of four items: one at each of the first two levels, two at the
// third.
std::string Lists(int items) {
  std::string page = "<html><body><p>before</p><ul>";
  // 1,000 items make 250 groups and 10,000 make 2,500. The groups are siblings in the outer list,
  // so the depth stays at three. A count that is not a multiple of four is rounded down.
  for (int i = 0; i < items / 4; ++i)
    page += "<li>item<ul><li>inner<ul><li>third</li><li class='checked'>fourth</li></ul></li></ul></li>";
  return page + "</ul><p>after</p></body></html>";
}

// The level runs from 1 to 6 and starts again: heading 0 is an h1, heading 5 an h6 and heading 6
// an h1.
std::string Headings(int count) {
  std::string page = "<html><body>";
  for (int i = 0; i < count; ++i)
    page += "<h" + std::to_string(1 + i % 6) + ">Heading " + std::to_string(i) + "</h" + std::to_string(1 + i % 6) +
            "><p>Text under it.</p>";
  return page + "</body></html>";
}

// Each section is a div with a title div and a body div in it, followed by a paragraph that parts
// it from the next. The title's id is the section's with an h added: sctn3 and sctn3h. The three
// escaped bytes are the UTF-8 form of a down-pointing triangle.
std::string Sections(int count) {
  std::string page = "<html><body>";
  for (int i = 0; i < count; ++i)
    page += "<div class='RTSection1' id='sctn" + std::to_string(i) + "'><div id='sctn" + std::to_string(i) +
            "h' class='sctnh-0000ff1'>\xE2\x96\xBC Section " + std::to_string(i) +
            "</div><div class='sctnc1'>Body text.</div></div><p>between</p>";
  return page + "</body></html>";
}

// Made on the first call and kept until the process ends, so the import is installed once however
// many conversions run.
KeldoSession* Session() {
  static KeldoSession* session = [] {
    auto* s = new KeldoSession();
    SessionInit(s);
    InstallHtmlImport();
    return s;
  }();
  return session;
}

// Depth first: a node's content is searched before its next sibling, which gives the first body in
// document order, or null if there is none.
HtmlNode* Body(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->tag == gTags.body) return n;
    if (HtmlNode* b = Body(n->content)) return b;
  }
  return nullptr;
}

// Parses and cleans the page, links a new item, state and context, converts the body and takes it
// all down again. Only the session is kept from one call to the next, so no run starts with the
// records of another.
double ConvertSeconds(const std::string& page) {
  test_support::FreshCleaner();
  KeldoSession* session = Session();
  HtmlParse parse;
  ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
  test_support::RunTextImportPasses(parse.lexer, parse.root);
  KeldoRTItem item(session, nullptr);
  OperationState* state = CreateOperationState(session);
  state->item = &item;
  UseDefaultPab(state);
  auto context = std::make_unique<ImportHtmlContext>();
  context->session = session;
  context->lexer = parse.lexer;
  context->basePtSize = 10;
  context->basePabId = 1;
  const std::uint8_t sizes[7] = {8, 10, 12, 14, 18, 24, 32};
  std::copy(sizes, sizes + 7, context->sizeTable);
  context->fontStack[0] = FontId{1, 0, 0, 10};
  // The state and the context need each other during the conversion, so this link must be set
  // before ConvertHtmlTree is called.
  state->writer.importContext = context.get();
  const double start = CpuSeconds();
  ConvertHtmlTree(state, context.get(), Body(parse.root), 1);
  const double seconds = CpuSeconds() - start;
  benchmark::DoNotOptimize(context->chainTail);
  // The unique_ptr owns the context, so the state's pointer to it is cleared before the state is
  // freed. The parse goes last, because the context still holds its lexer.
  state->writer.importContext = nullptr;
  FreeImportChain(context.get());
  FreeOperationState(state);
  FreeParse(&parse);
  return seconds;
}

void BM_ListGrowth(benchmark::State& state) {
  // Both pages are built once, outside the measured calls, and the lambdas only refer to them.
  const std::string small = Lists(1000), large = Lists(10000);
  Ratio(state, [&] { return ConvertSeconds(small); }, [&] { return ConvertSeconds(large); });
}
BENCHMARK(BM_ListGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HeadingGrowth(benchmark::State& state) {
  const std::string small = Headings(100), large = Headings(1000);
  Ratio(state, [&] { return ConvertSeconds(small); }, [&] { return ConvertSeconds(large); });
}
BENCHMARK(BM_HeadingGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SectionGrowth(benchmark::State& state) {
  const std::string small = Sections(100), large = Sections(1000);
  Ratio(state, [&] { return ConvertSeconds(small); }, [&] { return ConvertSeconds(large); });
}
BENCHMARK(BM_SectionGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
