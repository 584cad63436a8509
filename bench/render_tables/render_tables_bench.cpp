// Tables through the renderer: a 20 x 10 table and a 200 x 10 table, with a
// merged 2 x 2 cell every four rows and a nested table in some cells. The
// tenfold table should take about ten times as long: cell navigation walks
// rows, never the whole table per cell.
#include <benchmark/benchmark.h>

#include "bench/support/render_chain.h"

namespace vorta {
namespace {

using bench::Chain;

constexpr int kColumns = 10;

void Cell(Chain& c, int row, int column, std::uint8_t flags, std::uint8_t rowSpan, std::uint8_t columnSpan) {
  std::string b(16, '\0');
  b[0] = static_cast<char>(row), b[1] = static_cast<char>(column);
  const std::string left = Chain::Word(static_cast<std::uint16_t>(1440 * column));
  const std::string right = Chain::Word(static_cast<std::uint16_t>(1440 * (column + 1)));
  b.replace(2, 2, left), b.replace(4, 2, right);
  b[8] = 0x55;  // single borders all round
  b[9] = static_cast<char>(flags);
  b[12] = static_cast<char>(rowSpan), b[13] = static_cast<char>(columnSpan);
  c.Add(164, b, true);
}

void Nested(Chain& c) {
  c.Add(163, std::string(12, '\0'), true);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      Cell(c, i, j, 0, 1, 1);
      c.Text("n");
    }
  c.Add(165, std::string(6, '\0'), true);
}

void Build(Chain& c, int rows) {
  c.Add(0x81, "", true);
  c.Definition(1, 0, 0);
  c.Add(163, std::string(12, '\0'), true);
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < kColumns; ++k) {
      const bool merged = r % 4 < 2 && (k == 2 || k == 3);
      const bool holder = merged && r % 4 == 1 && k == 3;
      Cell(c, r, k, merged && !holder ? 0x0C : 0, holder ? 2 : 1, holder ? 2 : 1);
      if (merged && !holder) continue;
      c.Add(0x83, Chain::Word(1), true);
      c.Text("Cell " + std::to_string(r) + "," + std::to_string(k));
      if (k == 7 && r % 3 == 0) Nested(c);
    }
  c.Add(165, std::string(6, '\0'), true);
}

void BM_RenderTable(benchmark::State& state) { bench::RenderBenchmark(state, Build, "CSSBorders=Yes"); }
BENCHMARK(BM_RenderTable)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
