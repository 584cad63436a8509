// The 10 MB styled page of the import benchmarks through the `vorta` host,
// as a user runs it: a script that imports the page's file into a new
// document's Body with AppendHTML and saves it, against `xmllint --html
// --noout` reading the same file, both run as programs in the same rounds.
//   the host's run        within 3x xmllint's
// Each side is the processor time of its process (the machine is shared);
// reported: the ratio of the medians of five rounds with the rounds' min
// and max, each side's median, and each side's peak resident size. The
// host's start-up alone (the same script without the page) is reported
// beside it, so that what the page costs can be told from what starting
// costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/host/page_script.h"
#include "bench/support/child_process.h"
#include "bench/support/ratio.h"
#include "bench/support/styled_page.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;
constexpr std::size_t kOneMb = 1u << 20;

void BM_HostPageAgainstXmllint(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "vorta-host-page-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return state.SkipWithError("no scratch folder");
  const fs::path dir = pattern, data = dir / "data";
  fs::create_directories(data);
  const std::string page = bench::StyledPage(10 * kOneMb);
  const std::string pagePath = (data / "page.html").string();
  bool written = bench::WriteFile(pagePath, page);
  std::vector<std::string> scripts;
  for (int i = 0; i < 2 * kRounds; ++i) {
    const bool withPage = i % 2 == 0;
    scripts.push_back((dir / ("round" + std::to_string(i) + ".json")).string());
    written &= bench::WriteFile(scripts.back(), bench::PageScript("page" + std::to_string(i) + ".rzd", withPage ? "page.html" : ""));
  }
  if (!written) return state.SkipWithError("the page or a script could not be written");
  const std::string dataDir = data.string();
  auto host = [&](const std::string& script) {
    return bench::RunChild({VORTA_HOST_PROGRAM, "--library", VORTA_MODULE_PATH, "--data", dataDir.c_str(),
                            script.c_str()});
  };
  bench::MedianRounds rounds;
  std::vector<double> starts;
  long hostPeak = 0, lintPeak = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const bench::ChildRun lint = bench::RunChild({"xmllint", "--html", "--noout", "--nonet", pagePath.c_str()});
      const bench::ChildRun run = host(scripts[2 * round]);
      const bench::ChildRun start = host(scripts[2 * round + 1]);
      if (lint.seconds < 0 || run.seconds < 0 || run.exitCode != 0 || start.seconds < 0 || start.exitCode != 0)
        return state.SkipWithError("xmllint or a host script failed");
      rounds.Add(lint.seconds, run.seconds);
      starts.push_back(start.seconds);
      hostPeak = std::max(hostPeak, run.peakKilobytes);
      lintPeak = std::max(lintPeak, lint.peakKilobytes);
    }
  }
  state.counters["page_mb"] = static_cast<double>(page.size()) / kOneMb;
  rounds.Report(state, {.ratio = "ratio_to_xmllint", .first = "xmllint_ms", .second = "host_ms"});
  state.counters["host_start_ms"] = bench::Median(starts) * 1e3;
  state.counters["host_peak_mb"] = static_cast<double>(hostPeak) / 1024;
  state.counters["xmllint_peak_mb"] = static_cast<double>(lintPeak) / 1024;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
BENCHMARK(BM_HostPageAgainstXmllint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
