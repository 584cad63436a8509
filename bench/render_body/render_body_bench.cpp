// Whole bodies through the renderer, hidden paragraphs respected: a body of
// styled paragraphs with 40 tables (each with a definition of its own and
// one per cell), rendered with the tables at its start and at its end, at
// 1 MB and at 10 MB of text. Where the tables stand should not matter (at
// most 1.3 times), and ten times the text should take at most twelve
// times as long. The ratios are counters of thread processor time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>

#include "bench/support/render_chain.h"

namespace vorta {
namespace {

using bench::Chain;

constexpr int kTables = 40;
constexpr int kRows = 3;
constexpr int kColumns = 4;
constexpr std::size_t kMegabyte = 1u << 20;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Cell(Chain& c, int row, int column) {
  std::string b(16, '\0');
  b[0] = static_cast<char>(row), b[1] = static_cast<char>(column);
  b.replace(2, 2, Chain::Word(static_cast<std::uint16_t>(1440 * column)));
  b.replace(4, 2, Chain::Word(static_cast<std::uint16_t>(1440 * (column + 1))));
  b[12] = b[13] = 1;
  c.Add(164, b, true);
}

// A table whose definition and cell definitions take new ids from `*id`.
void Table(Chain& c, std::uint16_t* id) {
  c.Add(0x81, "", true);
  c.Definition(++*id, 0, 0);
  c.Add(0x83, Chain::Word(*id), true);
  c.Add(163, std::string(12, '\0'), true);
  for (int r = 0; r < kRows; ++r)
    for (int k = 0; k < kColumns; ++k) {
      Cell(c, r, k);
      c.Definition(++*id, 0, 0, static_cast<std::uint16_t>(k % 2 == 0 ? 0 : 3));
      c.Add(0x83, Chain::Word(*id), true);
      c.Text("Cell " + std::to_string(r) + "," + std::to_string(k));
    }
  c.Add(165, std::string(6, '\0'), true);
}

// Paragraphs in three styles up to `bytes` of text, the tables before or
// after them.
void Body(Chain& c, std::size_t bytes, bool tablesFirst) {
  c.Add(0x81, "", true);
  c.Definition(1, 1440, 0);
  c.Definition(2, 1440, 0, 3);
  c.Definition(3, 2160, 0, 1);
  std::uint16_t id = 3;
  if (tablesFirst)
    for (int t = 0; t < kTables; ++t) Table(c, &id);
  const std::string words = " of the quarterly report, with its figures & <notes>, as measured in the field.";
  for (std::size_t i = 0, written = 0; written < bytes; ++i) {
    c.Add(0x81, "", true);
    c.Add(0x83, Chain::Word(static_cast<std::uint16_t>(1 + i % 3)), true);
    const std::string text = "Paragraph " + std::to_string(i) + words;
    c.Text(text, 1, i % 4 == 0 ? 1 : 0);
    written += text.size();
  }
  if (!tablesFirst)
    for (int t = 0; t < kTables; ++t) Table(c, &id);
}

constexpr char kOptions[] = "RespectHiddenFormulas=Yes";

// The processor time of one rendering run of the body.
double RenderSeconds(KeldoSession* session, std::size_t bytes, bool tablesFirst, std::FILE* sink) {
  Chain chain;
  Body(chain, bytes, tablesFirst);
  std::string buffer(65407, '\0');
  const double start = ThreadSeconds();
  const Status s = bench::RenderToSink(session, chain, kOptions, buffer, sink);
  const double seconds = ThreadSeconds() - start;
  return s == 0 ? seconds : -1;
}

void BM_RenderBodyTablePlaceAndSize(benchmark::State& state) {
  InstallRenderer();
  KeldoSession session;
  SessionInit(&session);
  std::FILE* sink = std::fopen("/dev/null", "w");
  double small = 0, first = 0, last = 0;
  for (auto _ : state) {
    const double a = RenderSeconds(&session, kMegabyte, true, sink);
    const double b = RenderSeconds(&session, 10 * kMegabyte, true, sink);
    const double c = RenderSeconds(&session, 10 * kMegabyte, false, sink);
    if (a < 0 || b < 0 || c < 0) {
      state.SkipWithError("a rendering run failed");
      break;
    }
    small += a, first += b, last += c;
  }
  std::fclose(sink);
  SessionTeardown(&session);
  state.counters["tables_at_end_ratio"] = first > 0 ? last / first : 0;
  state.counters["ten_times_text_ratio"] = small > 0 ? first / small : 0;
  state.counters["ten_mb_ms"] = first * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderBodyTablePlaceAndSize)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
