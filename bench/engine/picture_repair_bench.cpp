// VerifyGraphics and FixupGraphics over an item of 500 pictures of about
// 20 KB each (10 MB), against one read of its record chain; and the same
// over ten times the pictures. Each benchmark reports its ratios as
// counters, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "bench/engine/bench_store.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/record_convert.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSegmentBytes = 10000;
constexpr std::uint32_t kValueLimit = 60000;

// Writes a buffer larger than the processor's caches, so that the run that
// follows reads its item from memory as a first read of a note would, not
// from caches the run before left warm.
void EvictCaches() {
  static std::vector<std::uint8_t> sweep(256u << 20);
  static std::uint8_t round = 0;
  ++round;
  for (std::size_t at = 0; at < sweep.size(); at += 64) sweep[at] = round;
  benchmark::DoNotOptimize(sweep.data());
}

Bytes Long(std::uint16_t signature, std::uint32_t length) {
  Bytes b(length, 0);
  PutU16(b.data(), 0, signature);
  PutU32(b.data(), 4, length);
  return b;
}
Bytes Edge(std::uint8_t signature) {
  Bytes b = {signature, 6, 0, 0, 0, 0};
  PutU16(b.data(), 4, 153);
  return b;
}

// One sound GIF picture of two segments, and a text run after it.
std::vector<Bytes> PictureRecords() {
  std::vector<Bytes> out = {Edge(221), Long(153, 32)};
  out[1][26] = 2;
  Bytes header = Long(125, 32);
  PutU16(header.data(), 8, 1);
  PutU16(header.data(), 10, 64);
  PutU16(header.data(), 12, 48);
  PutU32(header.data(), 16, 2 * kSegmentBytes);
  PutU32(header.data(), 20, 2);
  out.push_back(header);
  for (int i = 0; i < 2; ++i) {
    Bytes segment = Long(124, 12 + kSegmentBytes);
    PutU16(segment.data(), 8, kSegmentBytes);
    PutU16(segment.data(), 10, kSegmentBytes);
    for (std::uint32_t at = 0; at < kSegmentBytes; ++at) segment[12 + at] = static_cast<std::uint8_t>(at * 7);
    if (i == 0) {
      std::memcpy(segment.data() + 12, "GIF89a", 6);
      PutU16(segment.data(), 18, 64);
      PutU16(segment.data(), 20, 48);
    }
    out.push_back(segment);
  }
  out.push_back(Edge(222));
  Bytes run = {0x85, 0xFF, 10, 0, 1, 0, 0, 10, 'p', '.'};
  out.push_back(run);
  return out;
}

// The note's "Body": `pictures` pictures, in item values of at most 60 KB.
Status StorePictures(NewBody& body, int pictures) {
  KeldoRTItem converter(body.item.ItemBase::session, nullptr);
  const std::vector<Bytes> records = PictureRecords();
  Bytes value;
  auto flush = [&]() -> Status {
    if (value.empty()) return 0;
    const Status s = ItemAppend(body.note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
    value.clear();
    return s;
  };
  for (int p = 0; p < pictures; ++p)
    for (const Bytes& r : records) {
      std::uint32_t length = static_cast<std::uint32_t>(r.size());
      const std::uint16_t signature = r[1] == 0xFF ? GetU16(r.data(), 0) : r[0];
      const std::uint8_t* stored = RecordToCanonical(&converter, r.data(), signature, &length);
      if (stored == nullptr) return 1;
      if (value.size() + length + 1 > kValueLimit)
        if (Status s = flush(); s != 0) return s;
      value.insert(value.end(), stored, stored + length);
      if (length % 2 != 0) value.push_back(0);
    }
  return flush();
}

Status ReadChain(KeldoRTItem& item) {
  ParsedItem* chain = CreateParsedItem(&item, 0, 0, nullptr, 1, 0, 0, nullptr);
  if (chain == nullptr) return 1;
  const Status status = chain->lossStatus;
  FreeParsedItem(item.ItemBase::session, chain);
  KeldoFree(item.ItemBase::session, __LINE__, "bench", chain);
  return status;
}

struct Timing {
  double read = 0, verify = 0, fixup = 0;
  std::uint32_t defects = 0;
};

// The note's "Body" as stored, with its "Everything" chunk.
struct StoredBody {
  StoredBody(const BenchStore& store, NoteHandle note) : item(store.session(), nullptr), chunk(store.session(), nullptr) {
    ConnectItemToNote(&item, note, "Body", 0);
    chunk.item = &item;
    chunk.side->compiledDefinition =
        ParseElementSpec(store.session(), nullptr, "Everything", &chunk.side->singleTarget);
  }
  ~StoredBody() { chunk.item = nullptr; }
  KeldoRTItem item;
  KeldoRTChunk chunk;
};

// The fastest of five in processor time, each over a freshly connected item
// (so that a run reads the chain itself): on a shared machine the minimum
// is the cost. Cold: each from a cold cache.
constexpr int kRepeats = 5;
double Fastest(BenchStore& store, NoteHandle note, const std::function<Status(StoredBody&)>& run, Status* failed,
               bool cold) {
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    StoredBody body(store, note);
    if (cold) EvictCaches();
    const double seconds = CpuSeconds([&] { *failed |= run(body); });
    if (i == 0 || seconds < best) best = seconds;
  }
  return best;
}

// One read of the chain, VerifyGraphics and FixupGraphics.
bool Measure(BenchStore& store, int pictures, bool cold, Timing* t) {
  NewBody body(store);
  if (StorePictures(body, pictures) != 0) return false;
  Status failed = 0;
  t->read = Fastest(store, body.note, [](StoredBody& b) { return ReadChain(b.item); }, &failed, cold);
  t->verify = Fastest(store, body.note, [t](StoredBody& b) {
    t->defects += KeldoRTChunk::VerifyGraphics(&b.chunk, 1);
    return Status{0};
  }, &failed, cold);
  t->fixup = Fastest(store, body.note, [t](StoredBody& b) {
    t->defects += KeldoRTChunk::FixupGraphics(&b.chunk, 1, "");
    return b.chunk.status;
  }, &failed, cold);
  return failed == 0;
}

// Argument 0: each run after the one before (caches warm); 1: each run
// from a cold cache. A 10 MB item and its chain stay in the processor's
// caches and a 100 MB one does not, so that warm runs of the large item
// read memory the small one never waits for: only the cold figures
// compare like with like.
void BM_PictureRepair(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) return state.SkipWithError("no store");
  const bool cold = state.range(0) != 0;
  Timing small, large;
  for (auto _ : state) {
    if (!Measure(store, 500, cold, &small) || !Measure(store, 5000, cold, &large))
      return state.SkipWithError("a run failed");
  }
  if (small.defects + large.defects != 0) return state.SkipWithError("sound pictures were found faulty");
  state.counters["read_500_ms"] = small.read * 1e3;
  state.counters["verify_500_ms"] = small.verify * 1e3;
  state.counters["fixup_500_ms"] = small.fixup * 1e3;
  state.counters["read_5000_ms"] = large.read * 1e3;
  state.counters["verify_5000_ms"] = large.verify * 1e3;
  state.counters["fixup_5000_ms"] = large.fixup * 1e3;
  state.counters["read_10x"] = large.read / small.read;
  state.counters["verify_to_read"] = small.verify / small.read;  // target: at most 3
  state.counters["fixup_to_read"] = small.fixup / small.read;    // target: at most 3
  state.counters["verify_to_read_5000"] = large.verify / large.read;
  state.counters["fixup_to_read_5000"] = large.fixup / large.read;
  state.counters["verify_10x"] = large.verify / small.verify;    // target: at most 12
  state.counters["fixup_10x"] = large.fixup / small.fixup;       // target: at most 12
}
BENCHMARK(BM_PictureRepair)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
