// The cleaning's growth and its cost beside the parse, each ratio measured
// within one run: parse, the text import's passes and the presentational
// cleaning with `clean` on over 1 and 10 MB of markup; the class rules of
// 1,000 and 10,000 distinct styles; parse plus cleaning against libxml2's
// HTML parser; and the peak resident size of parse plus cleaning against
// the parse alone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>
#include <string>

#include "bench/htmlparse/bench_pages.h"
#include "htmlparse/clean/style_classes.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/streams/cleaner_input.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using bench_pages::CpuSeconds;
using bench_pages::kMegabyte;
using bench_pages::Libxml2Seconds;
using bench_pages::Markup;
using bench_pages::Prepare;
using bench_pages::Ratio;

void ParseAndClean(const std::string& page, bool clean) {
  Prepare();
  gCleanerOptions.clean = clean ? 1 : 0;
  HtmlParse parse;
  ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
  if (clean && parse.root != nullptr) test_support::RunTextImportPasses(parse.lexer, parse.root);
  benchmark::DoNotOptimize(VerifyTreeLinks(parse.root));
  FreeParse(&parse);
}

double CleanSeconds(const std::string& page) {
  const double start = CpuSeconds();
  ParseAndClean(page, true);
  return CpuSeconds() - start;
}

void BM_CleanGrowth(benchmark::State& state) {
  const std::string small = Markup(kMegabyte), large = Markup(10 * kMegabyte);
  Ratio(state, [&] { return CleanSeconds(small); }, [&] { return CleanSeconds(large); });
}
BENCHMARK(BM_CleanGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

double StyleRuleSeconds(int styles) {
  Prepare();
  HtmlLexer* lexer = NewLexer(nullptr);
  std::vector<std::string> values;
  for (int i = 0; i < styles; ++i) values.push_back("color: #" + std::to_string(100000 + i));
  const double start = CpuSeconds();
  // Each style made once and found again.
  for (int round = 0; round < 2; ++round)
    for (const std::string& value : values) benchmark::DoNotOptimize(FindOrAddStyleRule(lexer, "p", value.c_str()));
  const double seconds = CpuSeconds() - start;
  FreeLexer(lexer);
  return seconds;
}

void BM_StyleRuleGrowth(benchmark::State& state) {
  Ratio(state, [] { return StyleRuleSeconds(1000); }, [] { return StyleRuleSeconds(10000); });
}
BENCHMARK(BM_StyleRuleGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

std::string DistinctStyles(int n) {
  std::string page;
  for (int i = 0; i < n; ++i) page += "<p style=\"color: #" + std::to_string(100000 + i) + "\">p</p>\n";
  return page;
}

void BM_DistinctStylePageGrowth(benchmark::State& state) {
  const std::string small = DistinctStyles(1000), large = DistinctStyles(10000);
  Ratio(state, [&] { return CleanSeconds(small); }, [&] { return CleanSeconds(large); });
}
BENCHMARK(BM_DistinctStylePageGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CleanAgainstLibxml2(benchmark::State& state) {
  const std::string page = Markup(static_cast<std::size_t>(state.range(0)) * kMegabyte);
  Ratio(state, [&] { return Libxml2Seconds(page); }, [&] { return CleanSeconds(page); });
}
BENCHMARK(BM_CleanAgainstLibxml2)->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The peak resident size of a child process that builds the 10 MB page
// and parses it, with or without the cleaning.
long ChildPeakKilobytes(bool clean) {
  const pid_t pid = fork();
  if (pid == 0) {
    ParseAndClean(Markup(10 * kMegabyte), clean);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 0;
  return usage.ru_maxrss;
}

void BM_PeakResidentSize(benchmark::State& state) {
  long parse = 0, cleaned = 0;
  for (auto _ : state) {
    parse = ChildPeakKilobytes(false);
    cleaned = ChildPeakKilobytes(true);
  }
  state.counters["parse_kb"] = static_cast<double>(parse);
  state.counters["clean_kb"] = static_cast<double>(cleaned);
  state.counters["ratio"] = parse > 0 ? static_cast<double>(cleaned) / static_cast<double>(parse) : 0;
}
BENCHMARK(BM_PeakResidentSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
