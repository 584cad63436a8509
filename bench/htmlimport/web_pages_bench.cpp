// The import of every saved real web page (../shared/corpora/web-pages, or
// the folder named by VORTA_WEB_PAGES) against `xmllint --html` and `tidy`
// reading the same pages, in one run. Each page is timed five times on each
// side and its median kept; reported: the corpus's ratio (sum of the
// import's medians over xmllint's) with the min-max of the five rounds, the
// worst page's ratio, how many pages pass 5x, how many imports failed, and
// the corpus's ratio to tidy's reading (`tidy -q -e`: parsed and checked,
// nothing written, as xmllint's --noout). Limits: the corpus under 3x
// xmllint, no page over 5x. The import's time is this thread's CPU time,
// the tools' the CPU time of their processes (the machine is shared).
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
#include "htmlimport/css/css_rules.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/print/tree_printers.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;

struct SavedPage {
  std::string name;
  std::string path;  // the unpacked page, for xmllint
  std::string text;
};

std::string CorpusFolder() {
  if (const char* named = std::getenv("VORTA_WEB_PAGES")) return named;
  for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
    const fs::path candidate = at / "shared" / "corpora" / "web-pages";
    if (fs::is_directory(candidate)) return candidate.string();
    if (at == at.parent_path()) break;
  }
  return "/work/shared/corpora/web-pages";
}

std::string ReadAll(std::FILE* f) {
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

// The pages unpacked into a scratch folder, in name order.
std::vector<SavedPage> LoadPages(const std::string& scratch) {
  std::vector<SavedPage> pages;
  std::error_code ignored;
  fs::create_directories(scratch, ignored);
  std::vector<fs::path> packed;
  for (const auto& entry : fs::directory_iterator(CorpusFolder(), ignored))
    if (entry.path().string().ends_with(".html.gz")) packed.push_back(entry.path());
  std::sort(packed.begin(), packed.end());
  for (const fs::path& p : packed) {
    std::FILE* f = popen(("gzip -dc '" + p.string() + "'").c_str(), "r");
    if (f == nullptr) continue;
    SavedPage page{p.filename().string(), scratch + "/" + p.stem().string(), ReadAll(f)};
    if (pclose(f) != 0 || page.text.empty()) continue;
    if (std::FILE* out = std::fopen(page.path.c_str(), "wb")) {
      std::fwrite(page.text.data(), 1, page.text.size(), out);
      std::fclose(out);
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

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
  const std::vector<SavedPage> pages = LoadPages(scratch);
  if (!store.ready() || pages.empty()) {
    state.SkipWithError(pages.empty() ? "no pages in the web-pages corpus" : "no store");
    return;
  }
  std::vector<std::vector<double>> imports(pages.size()), lints(pages.size()), tidies(pages.size());
  std::vector<double> roundRatios;
  int refused = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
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
      roundRatios.push_back(importSum / lintSum);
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
  std::printf("worst page: %s at %.2fx xmllint\n", pages[worstAt].name.c_str(), worst);
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["import_ms"] = importTotal * 1000;
  state.counters["xmllint_ms"] = lintTotal * 1000;
  state.counters["tidy_ms"] = tidyTotal * 1000;
  state.counters["corpus_ratio"] = importTotal / lintTotal;
  state.counters["corpus_ratio_to_tidy"] = importTotal / tidyTotal;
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
