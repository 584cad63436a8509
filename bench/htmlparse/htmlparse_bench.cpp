// The parser's growth and its speed against libxml2's HTML parser, each
// ratio measured within one run: 1 and 10 MB of markup, 10,000 and 100,000
// flat paragraphs, 10,000 and 100,000 attributes on one element, a page
// 10,000 levels deep against a flat page of its size, and the heap a
// parse of 10 MB holds against the input.
#include <malloc.h>

#include <string>

#include "bench/htmlparse/bench_pages.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/streams/cleaner_input.h"

namespace vorta {
namespace {

using bench_pages::CpuSeconds;
using bench_pages::kMegabyte;
using bench_pages::Libxml2Seconds;
using bench_pages::Markup;
using bench_pages::Prepare;
using bench_pages::Ratio;

std::string FlatParagraphs(int n) {
  std::string page;
  for (int i = 0; i < n; ++i) page += "<p>paragraph " + std::to_string(i) + "</p>\n";
  return page;
}

std::string Attributes(int n) {
  std::string page = "<p";
  for (int i = 0; i < n; ++i) page += " a" + std::to_string(i) + "=\"v\"";
  return page + ">x</p>";
}

std::string Deep(int levels) {
  std::string page;
  for (int i = 0; i < levels; ++i) page += "<div>";
  return page + "text";
}

std::string FlatOfSize(std::size_t bytes) {
  std::string page;
  while (page.size() < bytes) page += "<div>x</div>";
  return page;
}

double ParseSeconds(const std::string& page) {
  Prepare();
  const double start = CpuSeconds();
  HtmlParse parse;
  ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
  benchmark::DoNotOptimize(VerifyTreeLinks(parse.root));
  FreeParse(&parse);
  return CpuSeconds() - start;
}

void BM_MarkupGrowth(benchmark::State& state) {
  const std::string small = Markup(kMegabyte), large = Markup(10 * kMegabyte);
  Ratio(state, [&] { return ParseSeconds(small); }, [&] { return ParseSeconds(large); });
}
BENCHMARK(BM_MarkupGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FlatParagraphGrowth(benchmark::State& state) {
  const std::string small = FlatParagraphs(10000), large = FlatParagraphs(100000);
  Ratio(state, [&] { return ParseSeconds(small); }, [&] { return ParseSeconds(large); });
}
BENCHMARK(BM_FlatParagraphGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AttributeGrowth(benchmark::State& state) {
  const std::string small = Attributes(10000), large = Attributes(100000);
  Ratio(state, [&] { return ParseSeconds(small); }, [&] { return ParseSeconds(large); });
}
BENCHMARK(BM_AttributeGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DeepAgainstFlat(benchmark::State& state) {
  const std::string deep = Deep(10000), flat = FlatOfSize(deep.size());
  Ratio(state, [&] { return ParseSeconds(flat); }, [&] { return ParseSeconds(deep); });
}
BENCHMARK(BM_DeepAgainstFlat)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_AgainstLibxml2(benchmark::State& state) {
  const std::string page = Markup(static_cast<std::size_t>(state.range(0)) * kMegabyte);
  Ratio(state, [&] { return Libxml2Seconds(page); }, [&] { return ParseSeconds(page); });
}
BENCHMARK(BM_AgainstLibxml2)->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The heap a parse of 10 MB holds at its end (the tree and the token
// buffer only grow, so that is its peak) against the input's size.
void BM_HeapFor10MB(benchmark::State& state) {
  const std::string page = Markup(10 * kMegabyte);
  double ratio = 0;
  for (auto _ : state) {
    Prepare();
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    HtmlParse parse;
    ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
    const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    ratio = static_cast<double>(after - before) / static_cast<double>(page.size());
    FreeParse(&parse);
  }
  state.counters["heap_per_input_byte"] = ratio;
}
BENCHMARK(BM_HeapFor10MB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
