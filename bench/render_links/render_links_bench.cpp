// Links and hotspots through the renderer: 1,000 and 10,000 of them, mixed
// (URL links with targets and attributes, pop-ups, action events, doclinks
// by record and as hotspot targets, wiki links). The tenfold run should
// take about ten times as long: no hotspot walks past its own group.
#include <benchmark/benchmark.h>

#include "bench/support/render_chain.h"

namespace vorta {
namespace {

using bench::Chain;

// The body is 12 fixed bytes and then `data`. With the 4-byte header the whole record must fit a
// 16-bit length, so `data` can hold at most 65,519 bytes.
void Hotspot(Chain& c, std::uint16_t signature, std::uint16_t type, std::uint32_t flags, const std::string& data) {
  c.Add(signature, Chain::Word(type) + Chain::Word(0) + Chain::Long(flags) +
                       Chain::Word(static_cast<std::uint16_t>(data.size())) + Chain::Word(0) + data);
}

// Ten longs, 40 bytes in all. Only the first and the seventh depend on `i` (item 3 carries 3 and
// 4), so no two items of a run hold the same link.
std::string Link(int i) {
  std::string b;
  for (std::uint32_t w : {static_cast<std::uint32_t>(i), 0x11110000u, 0xBEEu, 0x22220000u, 0x33330001u, 0x44440000u,
                          static_cast<std::uint32_t>(i + 1), 0x55550000u, 0x66660001u, 0x77770000u})
    b += Chain::Long(w);
  return b;
}

// The kinds take turns by `i % 6`, so both sizes have nearly the same mix: 1,000 items give 167 of
// each of the first four kinds and 166 of the other two, 10,000 give 1,667 and 1,666.
void Build(Chain& c, int count) {
  c.Add(0x81, "", true);
  c.Definition(1, 0, 0);
  for (int i = 0; i < count; ++i) {
    c.Add(0x83, Chain::Word(1), true);
    c.Text("Item " + std::to_string(i) + " ");
    switch (i % 6) {
      case 0:
        Hotspot(c, 0xFFAD, 11, 0x1000, "http://example.com/page?id=" + std::to_string(i) + "&x=\"y\"");
        c.Add(0xFFF2, Chain::Word(6) + std::string(6, '\0') + "_blank");
        break;
      case 1: Hotspot(c, 0xFFA9, 1, 0, "Pop-up text " + std::to_string(i)); break;
      case 2: {
        Hotspot(c, 0xFFAD, 2, 0x200000, "");
        const std::string script = "alert(" + std::to_string(i) + ");";
        // The script's length is written here as a long and again as a word in the next record;
        // both come from `script.size()` and must agree.
        c.Add(0xFFF9, Chain::Long(0) + Chain::Word(1) + Chain::Word(4) +
                          Chain::Long(static_cast<std::uint32_t>(script.size())));
        c.Add(0xFFDC, Chain::Word(0) + Chain::Word(static_cast<std::uint16_t>(script.size())) + std::string(10, '\0') +
                          script);
        break;
      }
      case 3:
        Hotspot(c, 0xFFAD, 11, 0x1, "");
        c.Add(0xFF92, Link(i) + "comment" + std::string(1, '\0') + std::string(1, '\0'));
        break;
      case 4:
        c.Text("doclink ");
        c.Add(0xFF92, Link(i) + "c" + std::string(1, '\0') + "CN=Srv/O=Org" + std::string(1, '\0') + "Anchor " +
                          std::to_string(i) + std::string(1, '\0'));
        // No hotspot was opened here, so this skips the hot text, the end record and the closing
        // 0x81; the next item follows straight on.
        continue;
      default:
        Hotspot(c, 0xFF7E, 0, 0, "");
        c.Add(0xFFF6, Chain::Long(0) + Chain::Word(2) + Chain::Word(0) + Chain::Word(0) + Chain::Word(0) +
                          Chain::Word(0) + std::string(10, '\0') + Link(i));
        break;
    }
    c.Text("hot text " + std::to_string(i));
    // The end record has to match the opener: 0xFF7E is closed by 0xAE, while 0xFFAD and 0xFFA9
    // are closed by 0xAA.
    c.Add(i % 6 == 5 ? 0xAE : 0xAA, "", true);
    c.Add(0x81, "", true);
  }
}

void BM_RenderLinks(benchmark::State& state) {
  bench::RenderBenchmark(state, Build, "WAICompliant=Yes ResolveWiki=//wiki/ DataImages=2000");
}
BENCHMARK(BM_RenderLinks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
