// Adding document entries with the duplicate check, and finding the last
// entry by UNID, at two sizes measured in one run; each reports the ratio
// of the larger size to the smaller.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <new>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "foundation/base/session.h"

namespace vorta {
namespace {

Unid UnidOf(std::uint32_t n) { return Unid{{n * 2654435761u, n, ~n, n ^ 0x5A5A5A5Au}}; }

struct Collection {
  Collection() {
    SessionInit(&session);
    c = new (memory) KeldoCollection(&session, nullptr);
  }
  ~Collection() {
    c->~KeldoCollection();
    SessionTeardown(&session);
  }
  KeldoSession session;
  alignas(KeldoCollection) unsigned char memory[sizeof(KeldoCollection)];
  KeldoCollection* c = nullptr;
};

// Adds `n` documents as an add operation does: only those not held yet.
void AddDocuments(KeldoCollection* c, std::uint32_t n) {
  // An add knows how many documents it reads, and makes room for them.
  ReserveCollectionEntries(c, n);
  EntryIdentity id;
  for (std::uint32_t i = 0; i < n; ++i) {
    id.note = UnidOf(i);
    if (FindCollectionEntryByUnid(c, id.note) != nullptr) continue;
    InitCollectionEntry(NewCollectionEntry(c), c, &id, false);
  }
}

double SecondsToAdd(std::uint32_t n) {
  Collection collection;
  const auto start = std::chrono::steady_clock::now();
  AddDocuments(collection.c, n);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  benchmark::DoNotOptimize(collection.c->count);
  return took.count();
}

void BM_AddDocumentsRatio(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small += SecondsToAdd(10000);
    large += SecondsToAdd(100000);
  }
  state.counters["add_10k_ms"] = small * 1e3 / static_cast<double>(state.iterations());
  state.counters["add_100k_ms"] = large * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio_100k_to_10k"] = large / small;
}
BENCHMARK(BM_AddDocumentsRatio)->Unit(benchmark::kMillisecond);

double SecondsToFindLast(KeldoCollection* c, std::uint32_t n, int rounds) {
  const Unid last = UnidOf(n - 1);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(FindCollectionEntryByUnid(c, last));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / rounds;
}

void BM_FindLastRatio(benchmark::State& state) {
  Collection small, large;
  AddDocuments(small.c, 1000);
  AddDocuments(large.c, 100000);
  double a = 0, b = 0;
  for (auto _ : state) {
    a += SecondsToFindLast(small.c, 1000, 100000);
    b += SecondsToFindLast(large.c, 100000, 100000);
  }
  state.counters["find_1k_ns"] = a * 1e9 / static_cast<double>(state.iterations());
  state.counters["find_100k_ns"] = b * 1e9 / static_cast<double>(state.iterations());
  state.counters["ratio_100k_to_1k"] = b / a;
}
BENCHMARK(BM_FindLastRatio)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
