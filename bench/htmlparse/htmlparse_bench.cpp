// The parser's growth and its speed against libxml2's HTML parser, each
// ratio measured within one run: 1 and 10 MB of markup, 10,000 and 100,000
// flat paragraphs, 10,000 and 100,000 attributes on one element, a page
// 10,000 levels deep against a flat page of its size, and the heap a
// parse of 10 MB holds against the input.
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <malloc.h>

#include <string>

#include "bench/support/ratio.h"
#include "htmlparse/cleaner_input.h"
#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_runtime.h"
#include "htmlparse/html_parse.h"
#include "htmlparse/tree_ops.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

constexpr std::size_t kMegabyte = 1 << 20;

std::string Markup(std::size_t bytes) {
  const std::string block =
      "<div class=\"section\" id=\"s\"><h2>Heading &amp; title</h2>\n"
      "<p>Some <b>bold</b>, <i>italic</i> and <a href=\"http://example.com/page?a=1&amp;b=2\">linked</a> text, "
      "with an entity &copy; and a <span style=\"color: red\">span</span>.</p>\n"
      "<ul><li>first item<li>second <em>item</em></ul>\n"
      "<table border=1 summary=\"s\"><tr><td>cell</td><td align=right>42</td></tr><tr><td>row</td><td>two</td></tr>"
      "</table>\n<p>Unclosed paragraph<br>with a break\n</div>\n";
  std::string page = "<html><head><title>Bench</title></head><body>\n";
  while (page.size() < bytes) page += block;
  return page + "</body></html>\n";
}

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

void Prepare() {
  ResetCleanerOptions();
  InitCleaner(1);
  InitCleaner(0);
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

double Libxml2Seconds(const std::string& page) {
  const double start = CpuSeconds();
  htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  xmlFreeDoc(doc);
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
