// The converter over pages of styled paragraphs (margins, alignment, fonts,
// font elements, line breaks), written through the operation's record
// writer into the import chain of an in-memory item; each ratio measured
// within one run: 10,000 paragraphs against 1,000, and the whole (parse,
// clean and convert) against the parse and clean alone. Peak memory is
// measured in a child process per side.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/htmlimport/import_bench_session.h"
#include "bench/support/ratio.h"
#include "foundation/base/session.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

std::string FormattedPage(int paragraphs) {
  static const char* const kAligns[] = {"left", "center", "right", "justify"};
  std::string page = "<html><body bgcolor='#ffffee'>";
  for (int i = 0; i < paragraphs; ++i) {
    page += "<p style='margin-left:" + std::to_string(i % 5) + "em;text-align:" + kAligns[i % 4] +
            ";font-size:" + std::to_string(10 + i % 4) + "pt'>Some text <font face='Arial' color='red'>in a font"
            "</font> and <b>bold</b><br>after a break.</p>";
  }
  return page + "</body></html>";
}

double PageImportSeconds(const std::string& page, bool convert) {
  test_support::FreshCleaner();
  KeldoSession* session = bench::ImportSession();
  const double start = CpuSeconds();
  HtmlParse parse;
  ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
  test_support::RunTextImportPasses(parse.lexer, parse.root);
  if (convert) {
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
    state->writer.importContext = context.get();
    ConvertHtmlTree(state, context.get(), bench::FindBodyElement(parse.root), 1);
    benchmark::DoNotOptimize(context->chainTail);
    state->writer.importContext = nullptr;
    FreeImportChain(context.get());
    FreeOperationState(state);
  }
  FreeParse(&parse);
  return CpuSeconds() - start;
}

// The peak resident memory of a child that does the work, in kilobytes.
long PeakKilobytes(const std::string& page, bool convert) {
  const pid_t child = fork();
  if (child == 0) {
    PageImportSeconds(page, convert);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  return usage.ru_maxrss;
}

void BM_ConvertGrowth(benchmark::State& state) {
  const std::string small = FormattedPage(1000), large = FormattedPage(10000);
  Ratio(state, [&] { return PageImportSeconds(small, true); }, [&] { return PageImportSeconds(large, true); });
}
BENCHMARK(BM_ConvertGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ConvertOverParse(benchmark::State& state) {
  const std::string page = FormattedPage(10000);
  Ratio(state, [&] { return PageImportSeconds(page, false); }, [&] { return PageImportSeconds(page, true); });
  state.counters["parse_peak_kb"] = static_cast<double>(PeakKilobytes(page, false));
  state.counters["import_peak_kb"] = static_cast<double>(PeakKilobytes(page, true));
}
BENCHMARK(BM_ConvertOverParse)->Iterations(3)->Unit(benchmark::kMillisecond);

// Lists of items nested three deep (groups of four items: one at each of
// the first two levels, two at the third), headings each with a paragraph
// under it, and the system's own sections: the whole import of 10 times
// the elements against the smaller page.
std::string Lists(int items) {
  std::string page = "<html><body><p>before</p><ul>";
  for (int i = 0; i < items / 4; ++i)
    page += "<li>item<ul><li>inner<ul><li>third</li><li class='checked'>fourth</li></ul></li></ul></li>";
  return page + "</ul><p>after</p></body></html>";
}

std::string Headings(int count) {
  std::string page = "<html><body>";
  for (int i = 0; i < count; ++i) {
    const std::string level = std::to_string(1 + i % 6);
    page += "<h" + level + ">Heading " + std::to_string(i) + "</h" + level + "><p>Text under it.</p>";
  }
  return page + "</body></html>";
}

std::string Sections(int count) {
  std::string page = "<html><body>";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    page += "<div class='RTSection1' id='sctn" + n + "'><div id='sctn" + n + "h' class='sctnh-0000ff1'>\xE2\x96\xBC Section " +
            n + "</div><div class='sctnc1'>Body text.</div></div><p>between</p>";
  }
  return page + "</body></html>";
}

void BM_ListGrowth(benchmark::State& state) {
  const std::string small = Lists(1000), large = Lists(10000);
  Ratio(state, [&] { return PageImportSeconds(small, true); }, [&] { return PageImportSeconds(large, true); });
}
BENCHMARK(BM_ListGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HeadingGrowth(benchmark::State& state) {
  const std::string small = Headings(100), large = Headings(1000);
  Ratio(state, [&] { return PageImportSeconds(small, true); }, [&] { return PageImportSeconds(large, true); });
}
BENCHMARK(BM_HeadingGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SectionGrowth(benchmark::State& state) {
  const std::string small = Sections(100), large = Sections(1000);
  Ratio(state, [&] { return PageImportSeconds(small, true); }, [&] { return PageImportSeconds(large, true); });
}
BENCHMARK(BM_SectionGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

// One page size alone, for instruction counts under callgrind when the
// machine's load makes the timed ratio noisy.
void BM_ConvertPage(benchmark::State& state) {
  const std::string page = FormattedPage(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PageImportSeconds(page, true));
}
BENCHMARK(BM_ConvertPage)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
