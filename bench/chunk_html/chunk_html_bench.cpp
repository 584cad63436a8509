// The chunk's HTML document over an item of about 1 MB of text, written to
// /dev/null: the document frame (options, preamble and head, the engine run
// that hands the item to the renderer, the conversion of the pending text,
// the closing pieces) should add at most a fifth to the renderer's own
// time, measured inside the same runs. The document written to a file
// against `cp` of it: at most 5x. The first render of a new 10 MB item (its
// records read from the note with it) against the first of a 1 MB one: at
// most 11x, for a body of styled paragraphs and for the styled page of the
// import benchmarks (headings, lists, tables) imported. WriteExportText: ten
// times the
// output should take at most about twelve times as long, into a chunk and
// into text items. Ratios are counters of thread processor time.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/support/child_process.h"
#include "bench/support/ratio.h"
#include "bench/support/styled_page.h"
#include "bench/engine/bench_store.h"
#include "bench/engine/mixed_body.h"
#include "bench/engine/timed_renderer.h"
#include "foundation/base/memory.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/print/tree_printers.h"
#include "render/install.h"
#include "render/loop/record_loop.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "script/rendering/render_hooks.h"

namespace vorta {
namespace {

constexpr std::size_t kItemBytes = 1u << 20;

// Paragraphs of a plain run with "&" and "<", a bold run and a plain one,
// up to about a megabyte of text.
Status FillMegabyte(NewBody& body) {
  return FillMixedParagraphs(body, kItemBytes, " before the plain words that end it, caf\xE9 included.");
}

void BM_DocumentFrameOverRenderer(benchmark::State& state) {
  InstallTimedRenderer();
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  NewBody body(store);
  if (FillMegabyte(body) != 0) {
    state.SkipWithError("the item could not be made");
    return;
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  KeldoSession* session = store.session();
  auto run = [&] {
    char* text = GenerateChunkHTML(&body.chunk, nullptr, "HTML", "", 0, nullptr, sink, nullptr, nullptr, nullptr);
    if (text != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, text);
    return body.chunk.status;
  };
  // The first run reads the item, into a file that tells the document's size.
  std::FILE* file = std::tmpfile();
  std::swap(sink, file);
  const Status first = file != nullptr ? run() : lib::kInvalid;
  std::swap(sink, file);
  const long documentBytes = file != nullptr ? std::ftell(file) : 0;
  if (file != nullptr) std::fclose(file);
  if (first != 0) {
    std::fclose(sink);
    state.SkipWithError(("the document run failed with status " + std::to_string(first)).c_str());
    return;
  }
  state.counters["document_bytes"] = static_cast<double>(documentBytes);
  double total = 0;
  rendererSeconds = 0;
  for (auto _ : state) total += CpuSeconds([&] { benchmark::DoNotOptimize(run()); });
  std::fclose(sink);
  state.counters["frame_over_renderer"] = rendererSeconds > 0 ? (total - rendererSeconds) / rendererSeconds : 0;
  state.counters["renderer_ms"] = rendererSeconds * 1e3 / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kItemBytes));
}
BENCHMARK(BM_DocumentFrameOverRenderer)->Unit(benchmark::kMillisecond)->Iterations(5);

// The chunk's HTML document of the 1 MB item written to a file, against
// `cp` of that file (the least that writing the document's bytes costs), in
// the same rounds: five of each, the ratio of the medians and the rounds'
// min and max. The render is this thread's processor time, cp's that of
// its process.
void BM_RenderMegabyteAgainstCp(benchmark::State& state) {
  InstallRenderer();
  BenchStore store;
  NewBody body(store);
  if (!store.ready() || FillMegabyte(body) != 0) return state.SkipWithError("the item could not be made");
  std::string folder = (std::filesystem::temp_directory_path() / "vorta-render-cp-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no scratch folder");
  const std::string document = folder + "/body.html", copy = folder + "/copy.html";
  KeldoSession* session = store.session();
  bench::MedianRounds rounds;
  long documentBytes = 0;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      std::FILE* out = std::fopen(document.c_str(), "wb");
      if (out == nullptr) return state.SkipWithError("the document file could not be made");
      const double render = CpuSeconds([&] {
        char* text = GenerateChunkHTML(&body.chunk, nullptr, "HTML", "", 0, nullptr, out, nullptr, nullptr, nullptr);
        if (text != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, text);
        std::fflush(out);
      });
      documentBytes = std::ftell(out);
      std::fclose(out);
      const bench::ChildRun cp = bench::RunChild({"cp", document.c_str(), copy.c_str()});
      if (body.chunk.status != 0 || cp.seconds <= 0 || cp.exitCode != 0)
        return state.SkipWithError("the render or cp failed");
      rounds.Add(cp.seconds, render);
    }
  }
  std::filesystem::remove_all(folder);
  state.counters["document_bytes"] = static_cast<double>(documentBytes);
  rounds.Report(state, {.ratio = "ratio_to_cp", .first = "cp_ms", .second = "render_ms"});
}
BENCHMARK(BM_RenderMegabyteAgainstCp)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the first render is of: a body of styled paragraphs, or the styled
// page imported.
enum class FirstBody { kParagraphs, kImportedPage };

// The first GenerateHTML of a new item of about `bytes` into /dev/null,
// the item read from its note in it; the processor time, or -1.
double FirstRenderSeconds(BenchStore& store, FirstBody kind, std::size_t bytes, std::FILE* sink) {
  NewBody body(store);
  if (kind == FirstBody::kParagraphs) {
    if (FillMixedParagraphs(body, bytes, " before the plain words that end it, caf\xE9 included.") != 0) return -1;
  } else {
    // Imported and saved, as a script does before it renders the page.
    const std::string page = bench::StyledPage(bytes);
    if (KeldoRTChunk::AppendHTML(&body.chunk, "Inline", page.c_str(), "") != 0 ||
        CommitAppendedRecords(&body.item) != 0 || NoteUpdate(body.note, 1) != 0)
      return -1;
  }
  const double seconds = CpuSeconds([&] {
    char* text = GenerateChunkHTML(&body.chunk, nullptr, "HTML", "", 0, nullptr, sink, nullptr, nullptr, nullptr);
    if (text != nullptr) KeldoFree(store.session(), __LINE__, __FILE_NAME__, text);
  });
  return body.chunk.status == 0 ? seconds : -1;
}

// Five rounds of the first render of a 1 MB and of a 10 MB item; the ratio
// of the medians (10 MB over 1 MB) with the rounds' min and max.
void FirstRenderTenMegabytesAgainstOne(benchmark::State& state, FirstBody kind) {
  InstallRenderer();
  InstallCssRuleStore();
  InstallHtmlPrinter();
  InstallHtmlImport();
  BenchStore store;
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (!store.ready() || sink == nullptr) return state.SkipWithError("no store");
  bench::MedianRounds rounds;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      const double one = FirstRenderSeconds(store, kind, kItemBytes, sink);
      const double ten = FirstRenderSeconds(store, kind, 10 * kItemBytes, sink);
      if (one < 0 || ten < 0) {
        std::fclose(sink);
        return state.SkipWithError("a render failed");
      }
      rounds.Add(one, ten);
    }
  }
  std::fclose(sink);
  rounds.Report(state, {.ratio = "ratio_10mb_to_1mb", .first = "one_mb_ms", .second = "ten_mb_ms"});
}
void BM_FirstRenderTenMegabytesAgainstOne(benchmark::State& state) {
  FirstRenderTenMegabytesAgainstOne(state, FirstBody::kParagraphs);
}
BENCHMARK(BM_FirstRenderTenMegabytesAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_FirstRenderOfImportedPageTenMegabytesAgainstOne(benchmark::State& state) {
  FirstRenderTenMegabytesAgainstOne(state, FirstBody::kImportedPage);
}
BENCHMARK(BM_FirstRenderOfImportedPageTenMegabytesAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(1);

// An item append costs too little for 1,000 of them to be timed on a
// shared machine: the text items are counted from 10,000.
constexpr int kFewChunkPieces = 1000;
constexpr int kFewItemPieces = 10000;
constexpr char kPiece[] =
    "<p class=\"export\">A piece of the export's output, as the renderer delivers it &amp; more.</p>";

// `pieces` pieces through the callback; the processor time, or a negative
// value when a write failed.
double ExportPieces(const BenchStore& store, int pieces, bool toChunk) {
  NewBody source(store);
  NewBody target(store);
  ChunkSessionState* cs = ChunkSessionOf(store.session());
  if (cs == nullptr) return -1;
  cs->exportOutputChunk = toChunk ? &target.chunk : nullptr;
  cs->exportItemName = toChunk ? nullptr : "Export";
  bool ok = true;
  const double seconds = CpuSeconds([&] {
    for (int i = 0; i < pieces && ok; ++i)
      ok = WriteExportText(&source.chunk, kPiece, static_cast<std::uint16_t>(sizeof kPiece - 1)) == 0;
  });
  cs->exportOutputChunk = nullptr;
  cs->exportItemName = nullptr;
  return ok ? seconds : -1;
}

void ExportScaling(benchmark::State& state, bool toChunk) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const int pieces = toChunk ? kFewChunkPieces : kFewItemPieces;
  // One untimed run of the larger size first: the allocator then holds
  // the memory of either size, and neither pays for pages the other reuses.
  if (ExportPieces(store, pieces * 10, toChunk) < 0) {
    state.SkipWithError("WriteExportText failed");
    return;
  }
  bench::TenTimesRatio(state, pieces, "ten_times_output_ratio", "WriteExportText failed",
                [&](int n) { return ExportPieces(store, n, toChunk); });
}
void BM_ExportTextToChunkScaling(benchmark::State& state) { ExportScaling(state, true); }
void BM_ExportTextToItemsScaling(benchmark::State& state) { ExportScaling(state, false); }
BENCHMARK(BM_ExportTextToChunkScaling)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportTextToItemsScaling)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vorta
