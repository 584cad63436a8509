// The merge of equal paragraph definitions before a changed item renders:
// 2,048 definitions in eight groups of equal ones, then paragraphs that
// refer to them in turn, over an item of about 1 MB and of about 10 MB.
// Every iteration merges and rewrites the ids; between iterations, outside
// the timing, the ids are put back and the caches are filled with other
// data, so that each merge meets the item cold, as the one merge before a
// render does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/render_chain.h"
#include "render/para/pab_merge.h"

namespace vorta {
namespace {

using bench::Chain;

constexpr int kDefinitions = 2048;

// Paragraphs until the records hold about `megabytes` MB.
void Build(Chain& c, std::vector<RecordNode*>* refs, int megabytes) {
  std::size_t bytes = 0;
  for (int id = 1; id <= kDefinitions; ++id) {
    c.Definition(static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(720 * (id % 8)), 0);
    bytes += 92;
  }
  const std::string text(90, 'x');
  for (std::uint32_t i = 0; bytes < static_cast<std::size_t>(megabytes) * 1024 * 1024; ++i) {
    c.Add(0x81, "", true);
    refs->push_back(c.Add(0x83, Chain::Word(static_cast<std::uint16_t>(1 + i % kDefinitions)), true));
    c.Text(text);
    bytes += 2 + 4 + 8 + text.size();
  }
}

void BM_MergePabDefinitions(benchmark::State& state) {
  KeldoSession session;
  SessionInit(&session);
  Chain chain;
  std::vector<RecordNode*> refs;
  Build(chain, &refs, static_cast<int>(state.range(0)));
  std::vector<std::uint16_t> ids;
  for (const RecordNode* r : refs) ids.push_back(static_cast<std::uint16_t>(r->data[2] | (r->data[3] << 8)));
  RenderContext context;
  context.run.session = &session;
  std::vector<std::uint8_t> other(64u << 20, 1);
  std::uint64_t sum = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MergePabDefinitionsOf(&session, &chain.nodes.front(), &context));
    state.PauseTiming();
    for (std::size_t i = 0; i < refs.size(); ++i) {
      refs[i]->data[2] = static_cast<std::uint8_t>(ids[i]);
      refs[i]->data[3] = static_cast<std::uint8_t>(ids[i] >> 8);
    }
    for (std::size_t i = 0; i < other.size(); i += 64) sum += ++other[i];
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["merged"] = context.run.paragraphIdCount;
  ResetRenderState(&session, &context);
  SessionTeardown(&session);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_MergePabDefinitions)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
