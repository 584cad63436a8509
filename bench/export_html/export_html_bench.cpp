// The document export over an item of about 1 MB of text. To a file it
// should take at most 1.3 times the renderer alone on the same item into
// memory (its record loop, timed inside a run of the chunk's document
// kept as text), and ten times the item at most
// twelve times as long. The EPUB export should take at most 1.5 times the
// HTML export of the item plus `zip -q -X` packing the same package files.
// Ratios are counters of one run; the first two in thread processor time,
// the EPUB one in elapsed time (zip is a process of its own).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/engine/bench_store.h"
#include "bench/engine/mixed_body.h"
#include "bench/engine/timed_renderer.h"
#include "export/epub/epub_export.h"
#include "export/html/html_export.h"
#include "export/install/install.h"
#include "foundation/base/memory.h"
#include "platform/core/settings.h"
#include "render/install.h"
#include "render/loop/record_loop.h"
#include "script/rendering/render_hooks.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_ops.h"

namespace vorta {
namespace {

constexpr std::size_t kItemBytes = 1u << 20;

Status Fill(NewBody& body, std::size_t bytes) {
  return FillMixedParagraphs(body, bytes, " before the plain words that end it.");
}

// The item is read afresh by every run; its chunk is the bench's own
// (the item is not an object of a script runtime that could make one).
void Reconnect(NewBody& body) {
  ConnectItemToNote(&body.item, body.note, "Body", 0);
  body.chunk.item = &body.item;
  body.item.defaultChunk = &body.chunk;
}

// The renderer alone over the item, its document kept in memory.
double RenderToMemory(NewBody& body) {
  Reconnect(body);
  InstallTimedRenderer();
  rendererSeconds = 0;
  char* text = GenerateChunkHTML(&body.chunk, nullptr, "HTML", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (text != nullptr) KeldoFree(body.item.ItemBase::session, __LINE__, __FILE_NAME__, text);
  InstallRenderer();
  return rendererSeconds;
}

double ExportToFile(NewBody& body, Status* status) {
  Reconnect(body);
  return CpuSeconds([&] { *status = ExportToHTMLBackend(&body.item, "bench.html", "HTML", "", 0, 0); });
}

struct Setup {
  BenchStore store;
  Setup() {
    InstallRenderer();
    InstallDocumentExport();
  }
};

void BM_FileExportOverRenderer(benchmark::State& state) {
  Setup setup;
  NewBody body(setup.store);
  if (!setup.store.ready() || Fill(body, kItemBytes) != 0) {
    state.SkipWithError("the item could not be made");
    return;
  }
  Status status = 0;
  ExportToFile(body, &status);
  if (status != 0) {
    state.SkipWithError(("the export failed with status " + std::to_string(status)).c_str());
    return;
  }
  double renderer = 0, exported = 0;
  for (auto _ : state) {
    renderer += RenderToMemory(body);
    exported += ExportToFile(body, &status);
  }
  std::error_code ec;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(DataDirectory() + "/bench.html", ec));
  state.counters["export_over_renderer"] = renderer > 0 ? exported / renderer : 0;
  state.counters["export_ms"] = exported * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FileExportOverRenderer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FileExportScaling(benchmark::State& state) {
  Setup setup;
  NewBody small(setup.store), large(setup.store);
  if (!setup.store.ready() || Fill(small, kItemBytes) != 0 || Fill(large, kItemBytes * 10) != 0) {
    state.SkipWithError("the items could not be made");
    return;
  }
  Status a = 0, b = 0;
  ExportToFile(large, &b);
  double few = 0, many = 0;
  for (auto _ : state) {
    few += ExportToFile(small, &a);
    many += ExportToFile(large, &b);
  }
  if (a != 0 || b != 0) state.SkipWithError("an export failed");
  state.counters["ten_times_item_ratio"] = few > 0 ? many / few : 0;
  state.counters["one_mb_ms"] = few * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FileExportScaling)->Unit(benchmark::kMillisecond)->Iterations(2);

double Elapsed(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EpubOverHtmlAndZip(benchmark::State& state) {
  Setup setup;
  NewBody body(setup.store);
  if (!setup.store.ready() || Fill(body, kItemBytes) != 0) {
    state.SkipWithError("the item could not be made");
    return;
  }
  const std::string data = DataDirectory();
  const std::string unpacked = data + "/unpacked";
  Reconnect(body);
  if (ExportToEPubBackend(&body.item, "bench.epub", "EREADER", "", 0, 0) != 0 ||
      std::system(("rm -rf '" + unpacked + "' && mkdir -p '" + unpacked + "' && cd '" + unpacked +
                   "' && unzip -q ../bench.epub")
                      .c_str()) != 0) {
    state.SkipWithError("the package could not be made");
    return;
  }
  // The same files, mimetype first and stored, the rest deflated.
  const std::string zip = "cd '" + unpacked + "' && rm -f ../packed.zip && zip -q -X -0 ../packed.zip mimetype && " +
                          "zip -q -X -r ../packed.zip . -x mimetype";
  double epub = 0, html = 0, packed = 0;
  Status status = 0;
  for (auto _ : state) {
    Reconnect(body);
    epub += Elapsed([&] { status |= ExportToEPubBackend(&body.item, "bench.epub", "EREADER", "", 0, 0); });
    Reconnect(body);
    html += Elapsed([&] { status |= ExportToHTMLBackend(&body.item, "bench.html", "HTML", "", 0, 0); });
    packed += Elapsed([&] { status |= static_cast<Status>(std::system(zip.c_str()) != 0); });
  }
  if (status != 0) state.SkipWithError("a run failed");
  state.counters["epub_over_html_and_zip"] = html + packed > 0 ? epub / (html + packed) : 0;
  state.counters["epub_ms"] = epub * 1e3 / static_cast<double>(state.iterations());
  state.counters["zip_ms"] = packed * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EpubOverHtmlAndZip)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
