// Rendering list paragraphs three levels deep, bullets and numbers mixed,
// with a plain paragraph between groups and a collapsible section every 50
// paragraphs: 1,000 and 10,000 paragraphs.
#include <benchmark/benchmark.h>

#include "bench/support/render_chain.h"
#include "render/install.h"

namespace vorta {
namespace {

using bench::Chain;

// A section as the section builder writes it: the hotspot's section record
// with its title and colour record, the content, the hotspot end.
void Section(Chain& c, int n) {
  c.Add(0xFFAC, Chain::Long((2u << 28) | 0x2) + std::string{1, 0, 2, 10} + "Section " + std::to_string(n) + '\0');
  c.Add(210, Chain::Word(1) + std::string{'\xff', 0, 0, 0}, true);
}

// Definitions: 1 plain, 2-4 bullets at three margins, 5-7 numbers.
void Build(Chain& c, int paragraphs) {
  c.Add(0x81, "", true);
  c.Definition(1, 1440, 0);
  for (std::uint16_t level = 0; level < 3; ++level) {
    c.Definition(static_cast<std::uint16_t>(2 + level), static_cast<std::uint16_t>(1440 + 720 * level), 0x0400);
    c.Definition(static_cast<std::uint16_t>(5 + level), static_cast<std::uint16_t>(1440 + 720 * level), 0x1000);
  }
  for (int i = 0; i < paragraphs; ++i) {
    const int level = (i / 3) % 3;
    const bool numbered = (i / 9) % 2 != 0;
    const std::uint16_t id = i % 30 == 0 ? 1 : static_cast<std::uint16_t>((numbered ? 5 : 2) + level);
    if (i % 50 == 0) Section(c, i / 50);
    c.Add(0x81, "", true);
    c.Add(0x83, Chain::Word(id), true);
    c.Text("List item text " + std::to_string(i));
    if (i % 50 == 49) c.Add(0xAA, "", true);
  }
}

void BM_RenderLists(benchmark::State& state) {
  bench::RenderBenchmark(state, Build, "SectionsInCSS=Yes");
}
BENCHMARK(BM_RenderLists)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
