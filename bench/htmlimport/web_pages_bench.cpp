// The import of every saved real web page (../shared/corpora/web-pages, or
// the folder named by VORTA_WEB_PAGES) against `xmllint --html` and `tidy`
// reading the same pages, in one run. Each page is timed five times on each
// side and its median kept. The import runs in this process, the tools as
// processes: their start-up (a run over an empty page, the median of each
// round's five) is taken off their time, so that the corpus's ratio sets
// the page work against the page work. Reported: the corpus's ratio (sum of
// the import's medians over xmllint's less its start-ups) with the min-max
// of the five rounds, the ratio to tidy's reading (`tidy -q -e`: parsed and
// checked, nothing written, as xmllint's --noout) on the same basis, each
// tool's start-up, and, against the tools' whole runs, the worst page's
// ratio, how many pages pass 5x and how many imports failed. Limits: the
// corpus under 3x xmllint, no page over 5x. The import's time is this
// thread's CPU time, the tools' the CPU time of their processes (the
// machine is shared). The same pages through the `vorta` host, both sides
// whole processes, are bench/host/host_pages_bench.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "bench/support/child_process.h"
#include "bench/support/ratio.h"
#include "bench/support/web_pages.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/print/tree_printers.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;

using bench::SavedPage;

// The CPU seconds of one `xmllint --html --noout` over the file, or -1.
double XmllintSeconds(const std::string& path) {
  return bench::RunChild({"xmllint", "--html", "--noout", "--nonet", path.c_str()}).seconds;
}

// The CPU seconds of one `tidy -q -e` over the file (its exit status tells
// what it found in the page), or -1.
double TidySeconds(const std::string& path) { return bench::RunChild({"tidy", "-q", "-e", path.c_str()}).seconds; }

// The seconds of one import into a new item; *refused counts the imports
// that failed, so that a quick failure is not taken for speed.
double ImportSeconds(const BenchStore& store, const SavedPage& page, int* refused) {
  NewBody body(store);
  const double start = bench::CpuSeconds();
  if (KeldoRTChunk::AppendHTML(&body.chunk, "Inline", page.text.c_str(), "") != 0) ++*refused;
  return bench::CpuSeconds() - start;
}

void BM_WebPagesAgainstXmllint(benchmark::State& state) {
  InstallCssRuleStore();
  InstallHtmlPrinter();
  InstallHtmlImport();
  BenchStore store;
  const std::string scratch = fs::temp_directory_path().string() + "/vorta-web-pages-" + std::to_string(getpid());
  const std::vector<SavedPage> pages = bench::LoadPages(scratch);
  if (!store.ready() || pages.empty()) {
    state.SkipWithError(pages.empty() ? "no pages in the web-pages corpus" : "no store");
    return;
  }
  std::vector<std::vector<double>> imports(pages.size()), lints(pages.size()), tidies(pages.size());
  const std::string empty = scratch + "/empty.html";
  if (!bench::WriteEmptyPage(empty)) return state.SkipWithError("the empty page could not be written");
  std::vector<double> roundRatios, lintStarts, tidyStarts;
  int refused = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::vector<double> lintStart, tidyStart;
      for (int k = 0; k < 5; ++k) {
        lintStart.push_back(XmllintSeconds(empty));
        tidyStart.push_back(TidySeconds(empty));
      }
      if (*std::min_element(lintStart.begin(), lintStart.end()) < 0 ||
          *std::min_element(tidyStart.begin(), tidyStart.end()) < 0)
        return state.SkipWithError("xmllint or tidy could not be run");
      lintStarts.push_back(bench::Median(lintStart));
      tidyStarts.push_back(bench::Median(tidyStart));
      double importSum = 0, lintSum = 0;
      for (std::size_t i = 0; i < pages.size(); ++i) {
        const double lint = XmllintSeconds(pages[i].path);
        if (lint < 0) {
          state.SkipWithError(("xmllint failed on " + pages[i].name).c_str());
          return;
        }
        const double tidy = TidySeconds(pages[i].path);
        if (tidy < 0) {
          state.SkipWithError(("tidy failed on " + pages[i].name).c_str());
          return;
        }
        const double import = ImportSeconds(store, pages[i], &refused);
        lints[i].push_back(lint);
        tidies[i].push_back(tidy);
        imports[i].push_back(import);
        importSum += import;
        lintSum += lint;
      }
      roundRatios.push_back(importSum / (lintSum - static_cast<double>(pages.size()) * lintStarts.back()));
    }
  }
  double importTotal = 0, lintTotal = 0, tidyTotal = 0, worst = 0;
  int overFive = 0;
  std::size_t worstAt = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const double import = bench::Median(imports[i]), lint = bench::Median(lints[i]);
    importTotal += import;
    lintTotal += lint;
    tidyTotal += bench::Median(tidies[i]);
    const double ratio = import / lint;
    if (ratio > 5) ++overFive;
    if (ratio > worst) worst = ratio, worstAt = i;
  }
  // The tools' page work: their whole runs less a start-up for each page.
  const double count = static_cast<double>(pages.size());
  const double lintStart = bench::Median(lintStarts), tidyStart = bench::Median(tidyStarts);
  const double lintWork = lintTotal - count * lintStart, tidyWork = tidyTotal - count * tidyStart;
  std::printf("worst page: %s at %.2fx xmllint\n", pages[worstAt].name.c_str(), worst);
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["import_ms"] = importTotal * 1000;
  state.counters["xmllint_ms"] = lintWork * 1000;
  state.counters["tidy_ms"] = tidyWork * 1000;
  state.counters["xmllint_start_ms"] = lintStart * 1000;
  state.counters["tidy_start_ms"] = tidyStart * 1000;
  state.counters["corpus_ratio"] = lintWork > 0 ? importTotal / lintWork : 0;
  state.counters["corpus_ratio_to_tidy"] = tidyWork > 0 ? importTotal / tidyWork : 0;
  state.counters["corpus_ratio_to_whole_xmllint"] = importTotal / lintTotal;
  state.counters["corpus_ratio_min"] = *std::min_element(roundRatios.begin(), roundRatios.end());
  state.counters["corpus_ratio_max"] = *std::max_element(roundRatios.begin(), roundRatios.end());
  state.counters["worst_page_ratio"] = worst;
  state.counters["pages_over_5x"] = overFive;
  state.counters["imports_refused"] = refused;
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
}
BENCHMARK(BM_WebPagesAgainstXmllint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
