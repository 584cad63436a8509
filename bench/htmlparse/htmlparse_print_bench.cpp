// The printer's growth and its cost beside libxml2, each ratio measured
// within one run: the XML printer over the cleaned 1 and 10 MB pages into a
// buffer large enough and into a small buffer that spills into a file;
// against libxml2's HTML dump of its own tree of the same page; and the
// peak resident size that printing adds against the size of its output.
#include <libxml/HTMLtree.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/htmlparse/bench_pages.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/print/tree_printers.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/streams/cleaner_output.h"
#include "tests/htmlparse/clean_support.h"
#include "tests/support/cleaner_seams.h"

namespace vorta {
namespace {

using bench_pages::CpuSeconds;
using bench_pages::kMegabyte;
using bench_pages::Markup;
using bench_pages::Prepare;
using bench_pages::Ratio;

constexpr std::uint32_t kSmallBuffer = 64 * 1024;

// A parsed and cleaned page, freed with the object.
struct CleanedPage {
  explicit CleanedPage(const std::string& page) {
    Prepare();
    gCleanerOptions.clean = 1;
    ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
    if (parse.root != nullptr) test_support::RunTextImportPasses(parse.lexer, parse.root);
  }
  ~CleanedPage() { FreeParse(&parse); }
  HtmlParse parse;
};

const std::string& SpillDirectory() {
  static const std::string dir = [] {
    char name[] = "/tmp/vorta-print-bench-XXXXXX";
    const char* made = mkdtemp(name);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return dir;
}

// Seconds of one print into a buffer of `capacity` bytes (a spill file
// beyond it); negative when the sink failed.
double PrintSeconds(const CleanedPage& page, char* buffer, std::uint32_t capacity,
                    std::uint32_t* written = nullptr) {
  SetCleanerTempDirectory(SpillDirectory());
  PrinterSink sink;
  sink.outputEncoding = static_cast<std::uint16_t>(gCleanerOptions.charEncoding);
  OpenCleanerOutput(&sink, buffer, capacity);
  const double start = CpuSeconds();
  PPrintXMLTree(&sink, PrintNormal, 0, page.parse.lexer, page.parse.root);
  CondFlushPrintLine(&sink, 0);
  if (sink.file != nullptr) std::fflush(sink.file);
  const double seconds = CpuSeconds() - start;
  if (sink.file != nullptr) std::fclose(sink.file);
  if (sink.tempPath[0] != '\0') std::remove(sink.tempPath);
  if (written != nullptr) *written = sink.written;
  return sink.status == 0 ? seconds : -1;
}

void GrowthInto(benchmark::State& state, bool spill) {
  const CleanedPage small(Markup(kMegabyte));
  const CleanedPage large(Markup(10 * kMegabyte));
  std::vector<char> buffer(spill ? kSmallBuffer : 40 * kMegabyte);
  const auto capacity = static_cast<std::uint32_t>(buffer.size());
  Ratio(state, [&] { return PrintSeconds(small, buffer.data(), capacity); },
        [&] { return PrintSeconds(large, buffer.data(), capacity); });
}

void BM_PrintGrowthIntoBuffer(benchmark::State& state) { GrowthInto(state, false); }
BENCHMARK(BM_PrintGrowthIntoBuffer)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PrintGrowthSpilling(benchmark::State& state) { GrowthInto(state, true); }
BENCHMARK(BM_PrintGrowthSpilling)->Iterations(3)->Unit(benchmark::kMillisecond);

double Libxml2DumpSeconds(const std::string& page) {
  htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (doc == nullptr) return -1;
  xmlChar* out = nullptr;
  int size = 0;
  const double start = CpuSeconds();
  htmlDocDumpMemory(doc, &out, &size);
  const double seconds = CpuSeconds() - start;
  xmlFree(out);
  xmlFreeDoc(doc);
  return size > 0 ? seconds : -1;
}

void BM_PrintAgainstLibxml2Dump(benchmark::State& state) {
  const std::string text = Markup(static_cast<std::size_t>(state.range(0)) * kMegabyte);
  const CleanedPage page(text);
  std::vector<char> buffer(4 * text.size());
  const auto capacity = static_cast<std::uint32_t>(buffer.size());
  Ratio(state, [&] { return Libxml2DumpSeconds(text); }, [&] { return PrintSeconds(page, buffer.data(), capacity); });
}
BENCHMARK(BM_PrintAgainstLibxml2Dump)->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The resident size now: the print only adds, so after it this is its peak.
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// In a child: the resident size before and after printing the cleaned 10 MB page
// into a buffer that is allocated, untouched, before the first reading.
void BM_PrintPeakResidentSize(benchmark::State& state) {
  long added = 0, output = 0;
  for (auto _ : state) {
    int pipes[2];
    if (pipe(pipes) != 0) return state.SkipWithError("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
      const CleanedPage page(Markup(10 * kMegabyte));
      constexpr std::uint32_t kCapacity = 40 * kMegabyte;
      // Fresh pages: a heap block could reuse pages the parse touched.
      void* block = mmap(nullptr, kCapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (block == MAP_FAILED) _exit(1);
      const long before = ResidentKilobytes();
      std::uint32_t written = 0;
      PrintSeconds(page, static_cast<char*>(block), kCapacity, &written);
      const long result[2] = {ResidentKilobytes() - before, static_cast<long>(written / 1024)};
      if (write(pipes[1], result, sizeof result) != sizeof result) _exit(1);
      _exit(0);
    }
    close(pipes[1]);
    long result[2] = {0, 0};
    const bool read_ok = read(pipes[0], result, sizeof result) == sizeof result;
    close(pipes[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!read_ok) return state.SkipWithError("child failed");
    added = result[0];
    output = result[1];
  }
  state.counters["added_kb"] = static_cast<double>(added);
  state.counters["output_kb"] = static_cast<double>(output);
  state.counters["ratio"] = output > 0 ? static_cast<double>(added) / static_cast<double>(output) : 0;
}
BENCHMARK(BM_PrintPeakResidentSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
