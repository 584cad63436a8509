/*
 * Times conversion of text to and from the platform's character set, conversion from there to a
 * second set, and two kinds of comparison. The conversion benchmarks start from the same mixed
 * sample, and inputs needed in platform form are converted before the timed loop. Where throughput
 * is given, it counts input bytes, so the two directions are measured on different byte counts.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/compare.h"
#include "platform/text/converter.h"
#include "platform/text/xlate.h"

namespace vorta {
namespace {

// About 4 KB of mixed text: mostly ASCII with accents, symbols and CJK.
std::string MixedHost() {
  std::string s;
  // Whole phrases are added, so no multi-byte character is cut: 106 phrases of 39 bytes make 4,134
  // bytes.
  while (s.size() < 4096) {
    s += "The caf\xC3\xA9 costs 5 \xE2\x82\xAC \xE2\x80\xA6 \xE4\xB8\xAD\xE6\x96\x87 text. ";
  }
  return s;
}

void BM_ToPlatform(benchmark::State& state) {
  const std::string host = MixedHost();
  for (auto _ : state) benchmark::DoNotOptimize(ToPlatform(host));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * host.size()));
}
BENCHMARK(BM_ToPlatform);

void BM_FromPlatform(benchmark::State& state) {
  const std::string platform = ToPlatform(MixedHost());
  for (auto _ : state) benchmark::DoNotOptimize(FromPlatform(platform));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * platform.size()));
}
BENCHMARK(BM_FromPlatform);

void BM_ConvertToLatin1(benchmark::State& state) {
  const std::string platform = ToPlatform(MixedHost());
  CharsetConverter conv;
  CharsetConverterOpen(32, &conv);
  std::string out(platform.size() * 2, '\0');
  for (auto _ : state) {
    // Set again for each call, because the converter receives the room in the output through len
    // and writes to the same variable.
    std::uint32_t len = static_cast<std::uint32_t>(out.size());
    CharsetConvert(conv, kConvFromPlatform, platform.data(),
                   static_cast<std::uint32_t>(platform.size()), out.data(), &len);
    benchmark::DoNotOptimize(len);
  }
}
BENCHMARK(BM_ConvertToLatin1);

// The matchers compare character by character.
void BM_CompareCharsCaseless(benchmark::State& state) {
  const std::string a = ToPlatform("\xC3\xA9"), b = ToPlatform("E"), c = "x", d = "X";
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextCompareChars(a, b, 0));
    benchmark::DoNotOptimize(TextCompareChars(c, d, 0));
  }
}
BENCHMARK(BM_CompareCharsCaseless);

void BM_Collate(benchmark::State& state) {
  // The strings differ in case, in accents and in a final "s", so they are alike in their base
  // letters until the very end.
  const std::string a = ToPlatform("R\xC3\xA9sum\xC3\xA9 of the year"), b = ToPlatform("resume of the years");
  for (auto _ : state) benchmark::DoNotOptimize(TextCollate(a, b, 0));
}
BENCHMARK(BM_Collate);

}  // namespace
}  // namespace vorta
