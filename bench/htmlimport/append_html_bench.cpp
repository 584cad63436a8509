// AppendHTML of a 10 MB page (paragraphs with inline styles, headings,
// tables, lists and links) into a new item, against libxml2's HTML parser
// reading the same page, in one run:
//   the import                        within 3x the parser's time
//   the peak memory the import adds   within 150 MB
// Times are this thread's CPU time (the machine is shared). The peak is the
// process's, started again from its present size just before each side
// (with the freed heap given back first), the larger of the iterations.
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/engine/bench_store.h"
#include "bench/support/ratio.h"
#include "bench/support/styled_page.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/print/tree_printers.h"

namespace vorta {
namespace {

constexpr std::size_t kOneMb = 1u << 20;

// The peak starts again from the present size (Linux: clear_refs 5).
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w"); f != nullptr) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The process's peak resident size in bytes.
double PeakBytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtod(line + 6, nullptr);
  std::fclose(f);
  return kb * 1024;
}

// The seconds `work` took; *added keeps the largest peak it added, in bytes.
template <typename Work>
double Measured(Work work, double* added) {
  malloc_trim(0);
  ResetPeak();
  const double before = PeakBytes();
  const double start = bench::CpuSeconds();
  const bool ok = work();
  const double took = bench::CpuSeconds() - start;
  *added = std::max(*added, PeakBytes() - before);
  return ok ? took : -1;
}

void BM_AppendHtmlAgainstLibxml2(benchmark::State& state) {
  InstallCssRuleStore();
  InstallHtmlPrinter();
  InstallHtmlImport();
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const std::string page = bench::StyledPage(10 * kOneMb);
  double libxmlPeak = 0, importPeak = 0;
  bench::Ratio(
      state,
      [&] {
        return Measured(
            [&] {
              htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "utf-8",
                                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
              xmlFreeDoc(doc);
              return doc != nullptr;
            },
            &libxmlPeak);
      },
      [&] {
        NewBody body(store);
        return Measured(
            [&] { return KeldoRTChunk::AppendHTML(&body.chunk, "Inline", page.c_str(), "") == 0; }, &importPeak);
      },
      {.ratio = "ratio_to_libxml2", .first = "libxml2_ms", .second = "import_ms", .failure = "a side failed"});
  state.counters["page_mb"] = static_cast<double>(page.size()) / kOneMb;
  state.counters["libxml2_peak_mb"] = libxmlPeak / kOneMb;
  state.counters["import_peak_mb"] = importPeak / kOneMb;
}
BENCHMARK(BM_AppendHtmlAgainstLibxml2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
