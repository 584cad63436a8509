// Inline XHTML fields of a JSON data export, each document's Body about
// 2 KB of text, over 1,000 and 10,000 stored documents in the same run:
// - the larger export may take at most 12 times as long;
// - the larger export may take at most 1.5 times as long as rendering the
//   same items with GenerateChunkHTML alone (open, connect, render, close).
// Times are this thread's processor time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/items/export_items.h"
#include "export/install/install.h"
#include "foundation/base/memory.h"
#include "platform/runtime/rsx.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/install.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/session/rsx_base.h"
#include "script/session/rsxsess.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr int kSmall = 1000;
// Ten times the smaller count, so strictly linear growth gives a ratio of 10 and the limit of 12
// leaves a fifth on top.
constexpr int kLarge = 10000;
constexpr std::size_t kBodyBytes = 2048;

// The runtime's object memory and nothing else: the export makes its item
// objects through it.
struct MiniRuntime {
  MiniRuntime() {
    services.size = sizeof services;
    services.resolveClass = [](RsxContext*, const RsxClassId* id) { return id; };
    // Blocks come from malloc, so freeObject below has to remain its counterpart, free.
    services.allocObject = [](RsxContext*, std::size_t size) { return std::malloc(size); };
    services.freeObject = [](RsxContext*, void* block) { std::free(block); };
    services.objectEnded = [](RsxContext*, const RsxClassId*, void*) {};
    services.raiseEvent = [](RsxContext*, void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus { return 0; };
    services.raiseError = [](RsxContext*, RsxStatus, const char*) {};
    context.size = sizeof context;
    context.version = kRsxInterfaceVersion;
    // Points into this same object: a copied or moved MiniRuntime would still refer to the
    // services of the one it came from.
    context.services = &services;
  }
  RsxServices services{};
  RsxContext context{};
};

// Text runs of up to 512 bytes, about 2 KB in all.
std::vector<std::uint8_t> Body(int n) {
  // Whole sentences are added until the limit is reached, so the text runs slightly over it: for
  // document 0 a sentence has 49 bytes, and 42 of them make 2058.
  std::string text;
  while (text.size() < kBodyBytes) text += "Paragraph text of document " + std::to_string(n) + " with words & signs. ";
  std::vector<std::uint8_t> value;
  for (std::size_t at = 0; at < text.size(); at += 512) {
    const std::string piece = text.substr(at, 512);
    // Each record is an 8-byte header, the piece and, after an odd piece, one pad byte that keeps
    // the next record at an even offset. A last piece of 43 bytes takes 8 + 43 + 1 = 52.
    const std::size_t length = 8 + piece.size() + (piece.size() & 1);
    const std::size_t start = value.size();
    value.resize(start + length, 0);
    value[start] = 0x85;
    value[start + 1] = 0xFF;
    // The length is stored low byte first and leaves out the pad: a full piece gives 520, stored
    // as 0x08, 0x02.
    value[start + 2] = static_cast<std::uint8_t>(8 + piece.size());
    value[start + 3] = static_cast<std::uint8_t>((8 + piece.size()) >> 8);
    value[start + 4] = 1;
    value[start + 7] = 10;
    std::memcpy(value.data() + start + 8, piece.data(), piece.size());
  }
  return value;
}

// Owns the store, the session and the stored documents that both timed paths read. The constructor
// returns early on failure and sets `ready` as its last step, so callers must test it first; the
// destructor releases what was reached.
struct Bench {
  std::string dir;
  MiniRuntime rt;
  RSXRsiSession* sessionObject = nullptr;
  DbHandle db = 0;
  std::vector<Unid> unids;
  bool ready = false;

  Bench() {
    dir = test_support::OpenTempStore("collection-export-richtext-bench");
    InstallChunkClass();
    InstallOperationEngine();
    InstallRenderer();
    InstallDocumentExport();
    void* memory = RsxNewWithSession(&rt.context, sizeof(RSXRsiSession));
    if (dir.empty() || memory == nullptr) return;
    sessionObject = new (memory) RSXRsiSession(&rt.context);
    if (sessionObject->constructionStatus() != 0 || DbCreate("rich.rzd", "Bench") != 0 || DbOpen("rich.rzd", &db) != 0)
      return;
    for (int i = 0; i < kLarge; ++i) {
      NoteHandle note = 0;
      if (NoteCreate(db, &note) != 0) return;
      const std::vector<std::uint8_t> body = Body(i);
      ItemAppend(note, 0, "Body", 4, 1, body.data(), static_cast<std::uint32_t>(body.size()));
      NoteUpdate(note, 0);
      OriginatorId oid;
      NoteGetHeader(note, NoteMember::Originator, &oid);
      // Position i holds document i's UNID, so Collection(n) and RenderAlone(n) both work on the
      // first n documents.
      unids.push_back(oid.unid);
      NoteClose(note);
    }
    ready = true;
  }
  ~Bench() {
    if (db != 0) DbClose(db);
    // The session was built on `rt.context`; members outlive the destructor's body, so the context
    // still exists here.
    if (sessionObject != nullptr) sessionObject->Destroy(1);
    test_support::CloseTempStore(dir);
  }
  KeldoSession* session() { return sessionObject->data(); }

  // The caller owns the result and must end it with Destroy(1) while this Bench and its session
  // still exist.
  KeldoCollection* Collection(int n) {
    void* memory = RsxNewWithSession(&rt.context, sizeof(KeldoCollection));
    auto* c = new (memory) KeldoCollection(session(), nullptr);
    for (int i = 0; i < n; ++i) {
      NoteHandle note = 0;
      if (NoteOpenByUnid(db, unids[i], 0, &note) != 0) continue;
      CollectionAddDocument(c, note);
      NoteClose(note);
    }
    return c;
  }
  double Export(KeldoCollection* c) {
    // The same collection is exported again in each iteration; clearing the status keeps an
    // earlier run's failure from being taken for this one's.
    c->status = 0;
    const double start = bench::CpuSeconds();
    // The temporary path string lives until the end of this full expression, so its c_str() stays
    // valid throughout the call.
    ExportCollectionData(c, {.path = (dir + "/bench.json").c_str(), .htmlType = "XHTML", .itemList = "Body",
        .mode = export_mode::kJson, .options = "", .toFile = true});
    const double seconds = bench::CpuSeconds() - start;
    return c->status == 0 ? seconds : -1;
  }
  // The renderer's own work over the same items.
  double RenderAlone(int n) {
    const double start = bench::CpuSeconds();
    std::size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
      NoteHandle note = 0;
      // A partial pass would make the baseline too small, so one unopened note fails the whole
      // measurement.
      if (NoteOpenByUnid(db, unids[i], 0, &note) != 0) return -1;
      void* memory = RsxNewWithSession(&rt.context, sizeof(KeldoRTItem));
      auto* item = new (memory) KeldoRTItem(session(), nullptr);
      ConnectItemToNote(item, note, "Body", 1);
      // Has to come before the render, which takes `item->defaultChunk`.
      EnsureDefaultChunk(item);
      char* text = GenerateChunkHTML(item->defaultChunk, "", "XHTML", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr);
      if (text != nullptr) {
        bytes += std::strlen(text);
        KeldoFree(session(), __LINE__, "bench", text);
      }
      // The item is connected to the note, so it ends before the note is closed.
      item->Destroy(1);
      NoteClose(note);
    }
    benchmark::DoNotOptimize(bytes);
    return bench::CpuSeconds() - start;
  }
};

void BM_DataExportInlineXhtml10kTo1k(benchmark::State& state) {
  Bench b;
  if (!b.ready) {
    state.SkipWithError("the store could not be set up");
    return;
  }
  KeldoCollection* small = b.Collection(kSmall);
  KeldoCollection* large = b.Collection(kLarge);
  double alone = 0;
  bench::Ratio(
      state, [&] { return b.Export(small); },
      [&] {
        const double a = b.RenderAlone(kLarge);
        // A failed baseline stands in for the export's time: the export is skipped and nothing is
        // added to `alone`.
        if (a < 0) return a;
        alone += a;
        return b.Export(large);
      },
      {.ratio = "ratio_10k_to_1k", .first = "run_1k_ms", .second = "run_10k_ms"});
  // `alone` sums all iterations, so this is the mean: 0.5 s and 0.7 s over two iterations give 600
  // ms. An export mean of 900 ms would then be a ratio of 1.5, just at the limit.
  const double aloneMs = alone * 1e3 / static_cast<double>(state.iterations());
  state.counters["render_alone_10k_ms"] = aloneMs;
  state.counters["ratio_to_render_alone"] = state.counters["run_10k_ms"] / aloneMs;
  // Both collections use the session that `b` destroys on leaving this function, so they must go
  // first.
  small->Destroy(1);
  large->Destroy(1);
}
BENCHMARK(BM_DataExportInlineXhtml10kTo1k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
