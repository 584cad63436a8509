// The MIME export over an item of about 1 MB of text. Ten times the item
// should take at most twelve times as long, as an EML stream and as MIME
// part items. The EML export's time beyond the renderer's (the item
// rendered alone, same run) should be at most that of Python's email
// generator writing the same HTML part (quoted-printable where the export
// uses it), timed inside the interpreter. Ratios are counters of one run,
// in thread processor time (Python's own process time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/engine/bench_store.h"
#include "bench/engine/mixed_body.h"
#include "bench/engine/timed_renderer.h"
#include "export/install/install.h"
#include "export/mime/mime_export.h"
#include "foundation/base/memory.h"
#include "platform/core/settings.h"
#include "render/install.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_ops.h"

namespace vorta {
namespace {

constexpr std::size_t kItemBytes = 1u << 20;

Status Fill(NewBody& body, std::size_t bytes) {
  return FillMixedParagraphs(body, bytes, " before the plain words that end it.");
}

void Reconnect(NewBody& body) {
  ConnectItemToNote(&body.item, body.note, "Body", 0);
  body.chunk.item = &body.item;
  body.item.defaultChunk = &body.chunk;
}

double Export(NewBody& body, const char* name, std::uint32_t toFile, const char* options, Status* status) {
  Reconnect(body);
  MimeExport r;
  r.item = &body.item;
  r.outputName = name;
  r.htmlPartHeader = "Content-Type: text/html; charset=\"us-ascii\"";
  r.htmlDialect = "HTML";
  r.mimeOptions = options;
  r.fullExport = 1;
  r.toFile = toFile;
  return CpuSeconds([&] { *status = ExportOneDocumentToMIME(r); });
}

double RenderToMemory(NewBody& body) {
  Reconnect(body);
  InstallTimedRenderer();
  rendererSeconds = 0;
  char* text = GenerateChunkHTML(&body.chunk, nullptr, "HTML", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (text != nullptr) KeldoFree(body.item.ItemBase::session, __LINE__, __FILE_NAME__, text);
  InstallRenderer();
  return rendererSeconds;
}

struct Setup {
  BenchStore store;
  Setup() {
    InstallRenderer();
    InstallDocumentExport();
  }
};

void BM_MimeScaling(benchmark::State& state) {
  Setup setup;
  // Item output leaves its oversized parts as attachments of the note:
  // the stream exports get documents of their own.
  NewBody small(setup.store), large(setup.store), smallItems(setup.store), largeItems(setup.store);
  if (!setup.store.ready() || Fill(small, kItemBytes) != 0 || Fill(large, kItemBytes * 10) != 0 ||
      Fill(smallItems, kItemBytes) != 0 || Fill(largeItems, kItemBytes * 10) != 0) {
    state.SkipWithError("the items could not be made");
    return;
  }
  Status a = 0, b = 0;
  double fileFew = 0, fileMany = 0, itemFew = 0, itemMany = 0;
  for (auto _ : state) {
    fileFew += Export(small, "bench.eml", 1, "", &a);
    fileMany += Export(large, "bench.eml", 1, "", &b);
    itemFew += Export(smallItems, "MimeBody", 0, "Overwrite='Yes'", &a);
    itemMany += Export(largeItems, "MimeBody", 0, "Overwrite='Yes'", &b);
  }
  if (a != 0 || b != 0) state.SkipWithError(("an export failed: " + std::to_string(a) + " " + std::to_string(b)).c_str());
  state.counters["eml_ten_times_ratio"] = fileFew > 0 ? fileMany / fileFew : 0;
  state.counters["items_ten_times_ratio"] = itemFew > 0 ? itemMany / itemFew : 0;
  state.counters["eml_one_mb_ms"] = fileFew * 1e3 / static_cast<double>(state.iterations());
  state.counters["items_one_mb_ms"] = itemFew * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MimeScaling)->Unit(benchmark::kMillisecond)->Iterations(2);

// Python's generator over the HTML part the export wrote: its own process
// time for building and flattening the message, printed in seconds.
constexpr char kGenerator[] = R"(import sys, time, email.generator, io
from email.message import EmailMessage
from email import policy
html = open(sys.argv[1], encoding='utf-8', errors='replace').read()
cte = sys.argv[2]
start = time.process_time()
for _ in range(int(sys.argv[3])):
    m = EmailMessage(policy=policy.default)
    m['From'] = 'a@example.com'
    m['Subject'] = 'bench'
    m.set_content(html, subtype='html', cte=cte)
    out = io.BytesIO()
    email.generator.BytesGenerator(out, policy=policy.default).flatten(m)
print(time.process_time() - start)
)";

double PythonSeconds(const std::string& htmlPath, const char* cte, int runs) {
  const std::string script = DataDirectory() + "/generator.py";
  std::ofstream(script) << kGenerator;
  const std::string command = "/usr/bin/python3 " + script + " '" + htmlPath + "' " + cte + " " + std::to_string(runs);
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return 0;
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  return read ? std::atof(line) : 0;
}

void BM_EmlBeyondRendererOverPython(benchmark::State& state) {
  Setup setup;
  NewBody body(setup.store);
  if (!setup.store.ready() || Fill(body, kItemBytes) != 0) {
    state.SkipWithError("the item could not be made");
    return;
  }
  // The rendered HTML, as Python's message is to carry it.
  Reconnect(body);
  char* text = GenerateChunkHTML(&body.chunk, nullptr, "HTML", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  const std::string htmlPath = DataDirectory() + "/bench-part.html";
  if (text != nullptr) {
    std::ofstream(htmlPath, std::ios::binary) << text;
    KeldoFree(body.item.ItemBase::session, __LINE__, __FILE_NAME__, text);
  }
  Status status = 0;
  double exported = 0, rendered = 0, exportedQp = 0;
  int runs = 0;
  for (auto _ : state) {
    exported += Export(body, "bench.eml", 1, "", &status);
    exportedQp += Export(body, "bench-qp.eml", 1, "QuotedPrintable='Yes'", &status);
    rendered += RenderToMemory(body);
    ++runs;
  }
  if (status != 0) state.SkipWithError("an export failed");
  const double python = PythonSeconds(htmlPath, "8bit", runs);
  const double pythonQp = PythonSeconds(htmlPath, "quoted-printable", runs);
  state.counters["beyond_renderer_over_python"] = python > 0 ? (exported - rendered) / python : 0;
  state.counters["qp_beyond_renderer_over_python"] = pythonQp > 0 ? (exportedQp - rendered) / pythonQp : 0;
  state.counters["export_ms"] = exported * 1e3 / runs;
  state.counters["renderer_ms"] = rendered * 1e3 / runs;
  state.counters["python_ms"] = python * 1e3 / runs;
  state.counters["python_qp_ms"] = pythonQp * 1e3 / runs;
}
BENCHMARK(BM_EmlBeyondRendererOverPython)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
