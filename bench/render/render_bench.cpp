// The renderer's main road: 1,000 and 10,000 styled paragraphs (faces,
// sizes, colours and attributes changing within and between paragraphs),
// and the output encodings of 1 MB next to Base64Encode of the same bytes.
#include <benchmark/benchmark.h>

#include "bench/support/render_chain.h"
#include "files/codecs/base64.h"
#include "render/install.h"
#include "render/base/output_text.h"

namespace vorta {
namespace {

using bench::Chain;

// Definitions 1-3: left, centred and right-aligned paragraphs.
void Build(Chain& c, int paragraphs) {
  c.Add(0x81, "", true);
  c.Definition(1, 1440, 0);
  c.Definition(2, 1440, 0, 3);
  c.Definition(3, 2160, 0, 1);
  for (int i = 0; i < paragraphs; ++i) {
    c.Add(0x81, "", true);
    c.Add(0x83, Chain::Word(static_cast<std::uint16_t>(1 + i % 3)), true);
    c.Text("Paragraph " + std::to_string(i) + " starts plain, ");
    c.Text("then bold", 1, 0x01);
    c.Text(" and italic red", 1, 0x02, 2, 12);
    c.Text(", in another face \x80 & <more>", static_cast<std::uint8_t>(i % 4), 0x04, static_cast<std::uint8_t>(i % 8),
           static_cast<std::uint8_t>(9 + i % 5));
    c.Text(" and plain again.");
  }
}

void BM_RenderStyledParagraphs(benchmark::State& state) {
  bench::RenderBenchmark(state, Build, "");
}
BENCHMARK(BM_RenderStyledParagraphs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr std::size_t kMegabyte = 1 << 20;

// Text with the bytes every encoding treats specially: quotes, commas,
// line ends, control bytes and bytes of 0x80 and more.
std::string Input() {
  const std::string line = "Text, with \"quotes\", a tab\tand = signs; caf\xE9 \x01 \\ end of line\r\n";
  std::string text;
  while (text.size() < kMegabyte) text += line;
  text.resize(kMegabyte);
  return text;
}

void BM_Base64Encode(benchmark::State& state) {
  const std::string input = Input();
  std::string output(Base64EncodedLength(kMegabyte, 0, 1) + 1, '\0');
  for (auto _ : state)
    benchmark::DoNotOptimize(Base64Encode(output.data(), static_cast<std::uint32_t>(output.size()), input.data(),
                                          kMegabyte, nullptr, 0, 1));
  state.SetBytesProcessed(state.iterations() * kMegabyte);
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

// The megabyte through the output protocol with an encoding option, in the
// pieces the record loop writes, into /dev/null.
void Encode(benchmark::State& state, const char* options) {
  InstallRenderer();
  KeldoSession session;
  SessionInit(&session);
  const std::string input = Input();
  const std::string opts = options;
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::string buffer(65407, '\0');
  int collection = 0;
  for (auto _ : state) {
    RenderContext c;
    ParseRenderOptions(&session, &c, 0, 0, "HTML", opts.c_str(), static_cast<std::uint16_t>(opts.size()), 0, nullptr);
    c.dataFlags &= ~render_data::kCsvFieldLimit;
    c.run.session = &session;
    c.run.outputBuffer = c.run.outputPosition = buffer.data();
    c.run.outputCapacity = c.run.outputLimit = 65406;
    c.run.outputFile = sink;
    c.run.exportCollection = &collection;
    c.run.valueStartPending = 1;
    for (std::size_t at = 0; at < kMegabyte; at += 512) {
      Emit(&c, std::string_view(input).substr(at, 512));
      if (FlushDue(&c)) RunOutputProtocol(&c, 0);
    }
    benchmark::DoNotOptimize(RunOutputProtocol(&c, 1));
    FreeRenderContext(&session, &c);
  }
  std::fclose(sink);
  SessionTeardown(&session);
  state.SetBytesProcessed(state.iterations() * kMegabyte);
}
void BM_EncodeQuotedPrintable(benchmark::State& state) { Encode(state, "ContentTransferEncoding=quoted-printable"); }
void BM_EncodeJson(benchmark::State& state) { Encode(state, "JSON=Yes"); }
void BM_EncodeCsv(benchmark::State& state) { Encode(state, "CSV=Yes"); }
BENCHMARK(BM_EncodeQuotedPrintable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
