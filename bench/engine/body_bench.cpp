// Appending another document's body N times (N = 1,000 and 10,000): each
// call copies a one-paragraph note into the growing item, so that the cost
// of one append can be compared across item sizes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_run.h"

namespace vorta {
namespace {

// A note whose "Body" is one paragraph: a paragraph start and a text run.
NoteHandle OneParagraphNote(const BenchStore& store) {
  NoteHandle note = 0;
  if (NoteCreate(store.db(), &note) != 0) return 0;
  const std::string text = "One paragraph of the appended note.";
  std::vector<std::uint8_t> value{129, 2};
  const std::size_t at = value.size();
  value.resize(at + 8 + text.size() + text.size() % 2, 0);
  PutU16(value.data(), at, 0xFF85);
  PutU16(value.data(), at + 2, static_cast<std::uint16_t>(8 + text.size()));
  value[at + 4] = 1;
  value[at + 7] = 10;
  std::memcpy(value.data() + at + 8, text.data(), text.size());
  ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
  return note;
}

void AppendBodies(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  NoteHandle source = OneParagraphNote(store);
  const auto calls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    NewBody body(store);
    ChunkSessionState* handOver = ChunkSessionOf(store.session());
    handOver->sourceDatabase = store.db();
    handOver->sourceNote = source;
    state.ResumeTiming();
    for (int i = 0; i < calls; ++i) {
      const Status status = RunOperationOverItem(&body.chunk, body.note, op::kAppendRTItem, 0, 0, 0, 0, "Body", nullptr,
                                                 nullptr, nullptr);
      if (status != 0) {
        state.SkipWithError("append failed");
        break;
      }
    }
  }
  NoteClose(source);
  state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(AppendBodies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
