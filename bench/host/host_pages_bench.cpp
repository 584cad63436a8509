// Every saved real web page through the `vorta` host, as a user imports
// one: a script that imports the page's file with AppendHTML into a new
// document's Body and saves it, against `xmllint --html --noout` reading
// the same file, both run as programs, one process a page on either side,
// in the same rounds. Each page's median of five rounds is kept; reported:
// the corpus's ratio (sum of the host's medians over xmllint's) with the
// rounds' min and max, each side's sum, each side's start-up (the host's
// script without the page, xmllint over an empty page) and the ratio of
// what the pages cost beyond starting, each side's sum less a start-up
// for each page. Times are the processor time of each process (the
// machine is shared).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/host/page_script.h"
#include "bench/support/child_process.h"
#include "bench/support/ratio.h"
#include "bench/support/web_pages.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;

void BM_HostPagesAgainstXmllint(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "vorta-host-pages-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return state.SkipWithError("no scratch folder");
  const fs::path dir = pattern, data = dir / "data";
  // The pages lie in the data directory, where the scripts name them.
  const std::vector<bench::SavedPage> pages = bench::LoadPages(data.string());
  if (pages.empty()) return state.SkipWithError("no pages in the web-pages corpus");
  std::vector<std::string> scripts;
  bool written = true;
  for (std::size_t i = 0; i <= pages.size(); ++i) {
    scripts.push_back((dir / ("page" + std::to_string(i) + ".json")).string());
    const std::string source = i < pages.size() ? fs::path(pages[i].path).filename().string() : std::string();
    written &= bench::WriteFile(scripts.back(), bench::PageScript("pages.rzd", source));
  }
  if (!written) return state.SkipWithError("a script could not be written");
  const std::string dataDir = data.string();
  auto host = [&](const std::string& script) {
    const bench::ChildRun run = bench::RunChild(
        {VORTA_HOST_PROGRAM, "--library", VORTA_MODULE_PATH, "--data", dataDir.c_str(), script.c_str()});
    // Each page goes into a new store, as the first import of a page does.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(data / (std::string("pages.rzd") + suffix), ignored);
    return run;
  };
  std::vector<std::vector<double>> runs(pages.size()), lints(pages.size());
  const fs::path empty = dir / "empty.html";
  if (!bench::WriteEmptyPage(empty.string()))
    return state.SkipWithError("the empty page could not be written");
  std::vector<double> roundRatios, starts, lintStarts;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      double hostSum = 0, lintSum = 0;
      for (std::size_t i = 0; i < pages.size(); ++i) {
        const bench::ChildRun lint = bench::RunChild({"xmllint", "--html", "--noout", "--nonet", pages[i].path.c_str()});
        const bench::ChildRun run = host(scripts[i]);
        if (lint.seconds < 0 || run.seconds < 0 || run.exitCode != 0)
          return state.SkipWithError(("xmllint or the host failed on " + pages[i].name).c_str());
        lints[i].push_back(lint.seconds);
        runs[i].push_back(run.seconds);
        hostSum += run.seconds;
        lintSum += lint.seconds;
      }
      const bench::ChildRun start = host(scripts.back());
      const bench::ChildRun lintStart = bench::RunChild({"xmllint", "--html", "--noout", "--nonet", empty.c_str()});
      if (start.seconds < 0 || start.exitCode != 0 || lintStart.seconds < 0)
        return state.SkipWithError("the host's empty script or xmllint's empty page failed");
      starts.push_back(start.seconds);
      lintStarts.push_back(lintStart.seconds);
      roundRatios.push_back(hostSum / lintSum);
    }
  }
  double hostTotal = 0, lintTotal = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    hostTotal += bench::Median(runs[i]);
    lintTotal += bench::Median(lints[i]);
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["host_ms"] = hostTotal * 1e3;
  state.counters["xmllint_ms"] = lintTotal * 1e3;
  state.counters["corpus_ratio"] = hostTotal / lintTotal;
  state.counters["corpus_ratio_min"] = *std::min_element(roundRatios.begin(), roundRatios.end());
  state.counters["corpus_ratio_max"] = *std::max_element(roundRatios.begin(), roundRatios.end());
  const double count = static_cast<double>(pages.size());
  const double hostStart = bench::Median(starts), lintStart = bench::Median(lintStarts);
  state.counters["host_start_ms"] = hostStart * 1e3;
  state.counters["xmllint_start_ms"] = lintStart * 1e3;
  const double lintWork = lintTotal - count * lintStart;
  state.counters["corpus_ratio_beyond_start"] = lintWork > 0 ? (hostTotal - count * hostStart) / lintWork : 0;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
BENCHMARK(BM_HostPagesAgainstXmllint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
