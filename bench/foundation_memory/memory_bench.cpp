// The tracked allocator against malloc/free on one request stream: mostly
// small texts and records, some kilobyte buffers, a few 64 KB work blocks
// and rare larger ones, held for a while and given back in mixed order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"

namespace vorta {
namespace {

struct Op {
  std::uint32_t size;  // 0: give back the block in `slot`
  std::uint32_t slot;
};

constexpr std::uint32_t kSlots = 512;  // live blocks at most

std::vector<Op> MakeStream() {
  std::mt19937 rng(2024);
  std::vector<Op> ops;
  std::vector<bool> live(kSlots, false);
  std::uint32_t liveCount = 0;
  auto size = [&rng]() -> std::uint32_t {
    const unsigned r = rng() % 1000;
    if (r < 600) return 8 + rng() % 120;       // names, option values, small records
    if (r < 850) return 128 + rng() % 900;     // records, texts
    if (r < 970) return 1024 + rng() % 7000;   // buffers
    if (r < 996) return 65406;                 // work blocks
    return 65407 + rng() % 200000;             // large images and exports
  };
  for (int i = 0; i < 200000; ++i) {
    const bool give = liveCount > 0 && (liveCount == kSlots || rng() % 100 < 50);
    if (give) {
      // Mostly the most recent blocks, sometimes any.
      std::uint32_t slot = rng() % kSlots;
      while (!live[slot]) slot = (slot + 1) % kSlots;
      ops.push_back({0, slot});
      live[slot] = false;
      --liveCount;
    } else {
      std::uint32_t slot = rng() % kSlots;
      while (live[slot]) slot = (slot + 1) % kSlots;
      ops.push_back({size(), slot});
      live[slot] = true;
      ++liveCount;
    }
  }
  for (std::uint32_t s = 0; s < kSlots; ++s)
    if (live[s]) ops.push_back({0, s});
  return ops;
}

const std::vector<Op>& Stream() {
  static const std::vector<Op> ops = MakeStream();
  return ops;
}

void Touch(void* p, std::uint32_t size) {
  // Callers write into what they get; touch the first and last byte.
  auto* b = static_cast<char*>(p);
  b[0] = 1;
  b[size - 1] = 2;
  benchmark::DoNotOptimize(b);
}

void BM_Malloc(benchmark::State& state) {
  const auto& ops = Stream();
  std::vector<void*> slots(kSlots, nullptr);
  for (auto _ : state) {
    for (const Op& op : ops) {
      if (op.size == 0) {
        std::free(slots[op.slot]);
      } else {
        slots[op.slot] = std::malloc(op.size);
        Touch(slots[op.slot], op.size);
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ops.size()));
}
BENCHMARK(BM_Malloc)->Unit(benchmark::kMillisecond);

void BM_KeldoAllocate(benchmark::State& state) {
  const auto& ops = Stream();
  auto session = std::make_unique<KeldoSession>();
  SessionInit(session.get());
  KeldoSession* s = session.get();
  std::vector<void*> slots(kSlots, nullptr);
  for (auto _ : state) {
    for (const Op& op : ops) {
      if (op.size == 0) {
        KeldoFree(s, __LINE__, "bench.cpp", slots[op.slot]);
      } else {
        slots[op.slot] = KeldoAllocate(s, __LINE__, "bench.cpp", op.size, 0);
        Touch(slots[op.slot], op.size);
      }
    }
  }
  std::uint32_t blocks = 0, bytes = 0;
  KeldoPoolStatistics(s, &blocks, &bytes, nullptr, nullptr);
  state.counters["pool_blocks"] = blocks;
  state.counters["pool_MB"] = bytes / 1048576.0;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ops.size()));
  SessionTeardown(s);
}
BENCHMARK(BM_KeldoAllocate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
