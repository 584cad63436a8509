// Runs that cost what they change: single appends against the size of the
// item, the chain read and write-back against a copy of the bytes, the
// item's text against ICU's conversion, and the peak memory of a large body.
// Each benchmark reports its ratio as a counter, measured in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unicode/ucnv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/engine/walk/engine_seams.h"
#include "richtext/engine/walk/op_splice.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "richtext/records/scan/chunk_definition.h"
#include "bench/engine/bench_store.h"

namespace vorta {
namespace {

// The thread's processor time: the ratios then do not depend on what else
// the machine runs.
double Seconds(const std::function<void()>& work) { return CpuSeconds(work); }

using Store = BenchStore;
using Body = NewBody;

Status Append(Body& body, const std::string& text) {
  return KeldoRTChunk::AppendText(&body.chunk, text.data(), static_cast<std::uint16_t>(text.size()), nullptr);
}

Status AppendParagraphs(Body& body, int count) {
  for (int i = 0; i < count; ++i)
    if (Status s = Append(body, "Paragraph " + std::to_string(i) + " of the benchmark text."); s != 0) return s;
  return UpdateItemNote(&body.item);
}

std::size_t StoredBytes(NoteHandle note) {
  std::size_t total = 0;
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status status = ItemInfo(note, "Body", 4, &item, &type, &value, &length);
  while (status == 0) {
    total += length;
    const BlockId previous = item;
    status = ItemInfoNext(note, previous, "Body", 4, &item, &type, &value, &length);
  }
  return total;
}

Status InsertParagraphs(Body& body, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string text = "Paragraph " + std::to_string(i) + " of the benchmark text.";
    if (Status s = KeldoRTChunk::InsertText(&body.chunk, text.data(), static_cast<std::uint16_t>(text.size()), nullptr);
        s != 0)
      return s;
  }
  return UpdateItemNote(&body.item);
}

// N single runs and a Save, for N = 1,000 and 10,000, and one read and
// write-back of the final item (the best of five).
struct Tenfold {
  double small = 0, large = 0, roundTrip = 0;
};
bool MeasureTenfold(Store& store, Status (*build)(Body&, int), Tenfold* out) {
  Status failed = 0;
  {
    Body body(store);
    out->small = Seconds([&] { failed |= build(body, 1000); });
  }
  Body body(store);
  out->large = Seconds([&] { failed |= build(body, 10000); });
  // The best of a few round trips: the first one after the build meets
  // cold memory, which would flatter the ratio.
  for (int i = 0; i < 5; ++i) {
    const double t = Seconds([&] { failed |= ReadAndWriteBack(body.item); });
    if (i == 0 || t < out->roundTrip) out->roundTrip = t;
  }
  return failed == 0;
}

// N single appends and a Save against one read and write-back of the
// final item.
void BM_SingleAppends(benchmark::State& state) {
  Store store;
  if (!store.ready()) return state.SkipWithError("no store");
  Tenfold t;
  for (auto _ : state)
    if (!MeasureTenfold(store, &AppendParagraphs, &t)) return state.SkipWithError("an append or the save failed");
  state.counters["appends_1000_ms"] = t.small * 1e3;
  state.counters["appends_10000_ms"] = t.large * 1e3;
  state.counters["ratio_10x_appends"] = t.large / t.small;                 // target: at most 12
  state.counters["ratio_to_read_and_write_back"] = t.large / t.roundTrip;  // target: at most 50
}
BENCHMARK(BM_SingleAppends)->Unit(benchmark::kMillisecond)->Iterations(1);

// N single InsertText calls before the whole item ("Everything") and a
// Save: each insert writes its text and takes the rest of the item as it
// is (the spliced tail).
void BM_SingleInsertsAtStart(benchmark::State& state) {
  Store store;
  if (!store.ready()) return state.SkipWithError("no store");
  Tenfold t;
  const std::uint64_t splicedBefore = SplicedRunCount.load();
  for (auto _ : state)
    if (!MeasureTenfold(store, &InsertParagraphs, &t)) return state.SkipWithError("an insert or the save failed");
  state.counters["inserts_1000_ms"] = t.small * 1e3;
  state.counters["inserts_10000_ms"] = t.large * 1e3;
  state.counters["spliced_runs"] = static_cast<double>(SplicedRunCount.load() - splicedBefore);
  state.counters["ratio_10x_inserts"] = t.large / t.small;                 // target: at most 12
  state.counters["ratio_to_read_and_write_back"] = t.large / t.roundTrip;  // target: at most 50
}
BENCHMARK(BM_SingleInsertsAtStart)->Unit(benchmark::kMillisecond)->Iterations(1);

// A body of about `bytes` of text in runs of 60,000 bytes.
Status AppendBody(Body& body, std::size_t bytes) {
  std::string piece;
  for (int i = 0; piece.size() < 60000; ++i) piece += "Line " + std::to_string(i) + " of a long plain text body.\n";
  piece.resize(60000);
  for (std::size_t done = 0; done < bytes; done += piece.size())
    if (Status s = Append(body, piece); s != 0) return s;
  return UpdateItemNote(&body.item);
}

// About `bytes` of text in single appends of a line each, as scripts write
// reports: many small records.
Status AppendLines(Body& body, std::size_t bytes) {
  std::size_t done = 0;
  for (int i = 0; done < bytes; ++i) {
    const std::string line = "Line " + std::to_string(i) + " of the report, long enough to look like a sentence.";
    if (Status s = Append(body, line); s != 0) return s;
    done += line.size();
  }
  return UpdateItemNote(&body.item);
}

// Reading a 1 MB item of many small records into its chain and writing it
// back, against a copy of the same bytes.
void BM_ReadAndWriteBack1MB(benchmark::State& state) {
  Store store;
  if (!store.ready()) return state.SkipWithError("no store");
  Body body(store);
  if (AppendLines(body, 1 << 20) != 0) return state.SkipWithError("the body failed");
  const std::size_t size = StoredBytes(body.note);
  // What the connected item's chain holds in its arena blocks, beside its
  // stored size.
  std::size_t held = 0;
  const ParsedItem* kept = body.item.state->records;
  for (const NodeArena* block = kept != nullptr ? kept->arena : nullptr; block != nullptr; block = block->next)
    held += block->capacity;
  state.counters["chain_memory_to_stored"] = static_cast<double>(held) / static_cast<double>(size);
  std::vector<char> from(size, 'x'), to(size);
  double chain = 0, copy = 0;
  for (auto _ : state) {
    chain += Seconds([&] { benchmark::DoNotOptimize(ReadAndWriteBack(body.item)); });
    copy += Seconds([&] {
      std::memcpy(to.data(), from.data(), size);
      benchmark::ClobberMemory();
    });
  }
  double read = 0, write = 0, release = 0;
  for (int i = 0; i < 20; ++i) {
    ParsedItem* parsed = nullptr;
    read += Seconds([&] { parsed = CreateParsedItem(&body.item, 0, 0, nullptr, 1, 0, 0, nullptr); });
    write += Seconds([&] { benchmark::DoNotOptimize(WriteRecordChainToItem(parsed, &body.item)); });
    release += Seconds([&] {
      FreeParsedItem(body.item.ItemBase::session, parsed);
      KeldoFree(body.item.ItemBase::session, __LINE__, "bench", parsed);
    });
  }
  state.counters["read_ms"] = read * 1e3 / 20;
  state.counters["write_ms"] = write * 1e3 / 20;
  state.counters["free_ms"] = release * 1e3 / 20;
  state.counters["stored_bytes"] = static_cast<double>(size);
  state.counters["chain_ms"] = chain * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio_to_memcpy"] = chain / copy;  // target: at most 20
}
BENCHMARK(BM_ReadAndWriteBack1MB)->Unit(benchmark::kMillisecond)->Iterations(200);

// GetAsText of a 1 MB ASCII item, against ICU's conversion of the same
// bytes from the platform set to UTF-8.
void BM_GetAsText1MB(benchmark::State& state) {
  Store store;
  if (!store.ready()) return state.SkipWithError("no store");
  Body body(store);
  if (AppendLines(body, 1 << 20) != 0) return state.SkipWithError("the body failed");
  char* text = nullptr;
  std::uint32_t length = 0;
  if (ReadItemPlainText(&body.item, "", &text, &length) != 0) return state.SkipWithError("no text");
  const std::string platform(text, length);
  std::free(text);
  std::vector<char> utf8(platform.size() * 3 + 16);
  double ours = 0, icu = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      char* t = nullptr;
      std::uint32_t n = 0;
      benchmark::DoNotOptimize(ReadItemPlainText(&body.item, "", &t, &n));
      std::free(t);
    });
    icu += Seconds([&] {
      UErrorCode error = U_ZERO_ERROR;
      benchmark::DoNotOptimize(ucnv_convert("UTF-8", "LMBCS-1", utf8.data(), static_cast<std::int32_t>(utf8.size()),
                                            platform.data(), static_cast<std::int32_t>(platform.size()), &error));
    });
  }
  state.counters["text_bytes"] = static_cast<double>(platform.size());
  state.counters["ratio_to_icu"] = ours / icu;  // target: at most 2
}
BENCHMARK(BM_GetAsText1MB)->Unit(benchmark::kMillisecond)->Iterations(20);

long MaxRssKilobytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// A 50 MB body appended and read back, in a process of its own so that
// the peak is this work's alone.
void BM_PeakMemory50MB(benchmark::State& state) {
  constexpr std::size_t kBody = 50u << 20;
  double ratio = 0;
  for (auto _ : state) {
    int pipes[2];
    if (pipe(pipes) != 0) return state.SkipWithError("no pipe");
    const pid_t child = fork();
    if (child == 0) {
      close(pipes[0]);
      long result[2] = {0, 0};
      {
        Store store;
        const long before = MaxRssKilobytes(RUSAGE_SELF);
        Status failed = store.ready() ? 0 : 1;
        {
          Body body(store);
          if (failed == 0) failed = AppendBody(body, kBody);
          char* text = nullptr;
          std::uint32_t length = 0;
          if (failed == 0) failed = ReadItemPlainText(&body.item, "", &text, &length);
          std::free(text);
        }
        result[0] = failed;
        result[1] = MaxRssKilobytes(RUSAGE_SELF) - before;
      }
      if (write(pipes[1], result, sizeof result) != sizeof result) _exit(2);
      _exit(0);
    }
    close(pipes[1]);
    long result[2] = {1, 0};
    const bool read_ = read(pipes[0], result, sizeof result) == sizeof result;
    close(pipes[0]);
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
    if (!read_ || result[0] != 0) return state.SkipWithError("the body failed");
    ratio = static_cast<double>(result[1]) * 1024.0 / static_cast<double>(kBody);
  }
  state.counters["peak_rss_to_body"] = ratio;  // target: at most 4
}
BENCHMARK(BM_PeakMemory50MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
