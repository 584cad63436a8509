// Sorting through the chunk class: the paragraphs of an item (N = 1,000 and
// 10,000) and the rows of one table (N = 200 and 2,000), each against one
// tenth of its size and against one read and write-back of the same item.
// Every sort starts from a freshly stored, unsorted body.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "bench/engine/stored_body.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/write_back.h"

namespace vorta {
namespace {

// A key in no particular order, the same in every run.
std::string Key(int i) {
  const auto scrambled = static_cast<std::uint32_t>(i) * 2654435761u;
  return "Entry " + std::to_string(scrambled % 1000003u) + " of the sort";
}

StoredBody Paragraphs(int count) {
  StoredBody body;
  for (int i = 0; i < count; ++i) {
    body.Paragraph();
    body.Run(Key(i));
  }
  return body;
}

// One table of two columns: the key, then the row's number. Row numbers
// are kept in their byte; the sort finds rows by their first column.
StoredBody Table(int rows) {
  StoredBody body;
  body.Paragraph();
  body.Run("Before the table");
  body.ByteRecord(163, 14);
  for (int r = 0; r < rows; ++r)
    for (std::uint8_t c = 0; c < 2; ++c) {
      body.ByteRecord(164, 18, [&](Bytes& b) {
        b[2] = static_cast<std::uint8_t>(r);
        b[3] = c;
        PutU16(b.data(), 4, static_cast<std::uint16_t>(1440 * c));
        PutU16(b.data(), 6, static_cast<std::uint16_t>(1440 * (c + 1)));
        b[14] = 1;
        b[15] = 1;
      });
      body.Run(c == 0 ? Key(r) : std::to_string(r));
    }
  body.ByteRecord(165, 8);
  body.Paragraph();
  body.Run("After the table");
  return body;
}

// A note holding `body`, its connected "Body" and a chunk of `definition`.
struct SortTarget {
  SortTarget(const BenchStore& store, const StoredBody& body, const char* definition)
      : item(store.session(), nullptr), chunk(store.session(), nullptr) {
    if (NoteCreate(store.db(), &note) != 0 || body.Store(note) != 0 || ConnectItemToNote(&item, note, "Body", 0) != 0)
      return;
    chunk.item = &item;
    target = KeldoRTChunk::DefineChunk(&chunk, &item, definition);
  }
  ~SortTarget() {
    chunk.item = nullptr;
    NoteClose(note);
  }
  NoteHandle note = 0;
  KeldoRTItem item;
  KeldoRTChunk chunk;
  KeldoRTChunk* target = nullptr;
};

// The page faults the thread has taken so far: the sorts and the read and
// write-back are compared in time, and fresh pages can weigh more than the
// work itself.
long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// What one run of a size cost.
struct RunCost {
  double seconds = 0;
  long faults = 0;
};

RunCost Cost(const std::function<void()>& work) {
  const long faults = ThreadFaults();
  RunCost cost;
  cost.seconds = CpuSeconds(work);
  cost.faults = ThreadFaults() - faults;
  return cost;
}

// One sort over a new note holding `body`.
using SortCall = Status (*)(KeldoRTChunk*);
bool TimeSort(const BenchStore& store, const StoredBody& body, const char* definition, SortCall sort,
              RunCost* cost, RunCost* roundTrip = nullptr) {
  SortTarget t(store, body, definition);
  if (t.target == nullptr) return false;
  Status status = 0;
  *cost = Cost([&] { status = sort(t.target); });
  if (status != 0) return false;
  if (roundTrip != nullptr) *roundTrip = Cost([&] { status = ReadAndWriteBack(t.item); });
  return status == 0;
}

void Measure(benchmark::State& state, const StoredBody& small, const StoredBody& large, const char* definition,
             SortCall sort) {
  BenchStore store;
  if (!store.ready()) return state.SkipWithError("no store");
  // The best of three runs of each, in the thread's processor time: the
  // first run of a size also pays for the pages mapped for the first time.
  // The faults are those of the best runs.
  double smallSeconds = 1e9, largeSeconds = 1e9, roundTrip = 1e9;
  long largeFaults = 0, roundTripFaults = 0;
  for (auto _ : state)
    for (int run = 0; run < 3; ++run) {
      RunCost s, l, r;
      if (!TimeSort(store, small, definition, sort, &s) || !TimeSort(store, large, definition, sort, &l, &r))
        return state.SkipWithError("a sort failed");
      smallSeconds = std::min(smallSeconds, s.seconds);
      if (l.seconds < largeSeconds) largeSeconds = l.seconds, largeFaults = l.faults;
      if (r.seconds < roundTrip) roundTrip = r.seconds, roundTripFaults = r.faults;
    }
  state.counters["small_ms"] = smallSeconds * 1e3;
  state.counters["large_ms"] = largeSeconds * 1e3;
  state.counters["large_faults"] = static_cast<double>(largeFaults);
  state.counters["read_and_write_back_faults"] = static_cast<double>(roundTripFaults);
  state.counters["ratio_10x"] = largeSeconds / smallSeconds;                 // target: at most 12
  state.counters["ratio_to_read_and_write_back"] = largeSeconds / roundTrip;  // target: at most 5
}

Status SortByText(KeldoRTChunk* chunk) { return KeldoRTChunk::Sort(chunk, nullptr, 0, 0); }
Status SortRowsByFirstColumn(KeldoRTChunk* chunk) { return KeldoRTChunk::SortByRow(chunk, 1, 0, 0, 0, nullptr); }

void BM_SortParagraphs(benchmark::State& state) {
  Measure(state, Paragraphs(1000), Paragraphs(10000), "Paragraph *", &SortByText);
}
BENCHMARK(BM_SortParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortTableRows(benchmark::State& state) {
  Measure(state, Table(200), Table(2000), "Table 1", &SortRowsByFirstColumn);
}
BENCHMARK(BM_SortTableRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
