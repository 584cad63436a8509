// JSON into designs and text, each growth measured in one run on the
// thread's CPU clock: placeholders of 1,000 members against 100 over the
// same 20 KB text, and a view of 100 columns against one of 10 (each at
// most 12 times as long).
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <string>

#include "bench/engine/bench_store.h"
#include "bench/support/ratio.h"
#include "json/delimited_text.h"
#include "json/view_from_json.h"

namespace vorta {
namespace {

std::string Record(int members) {
  std::string json = "{";
  for (int i = 0; i < members; ++i) {
    if (i > 0) json += ',';
    json += "\"Field" + std::to_string(i) + "\":\"value " + std::to_string(i) + "\"";
  }
  return json + "}";
}

// About 20 KB of text with a placeholder of the first ten members in every
// line.
std::string Letter() {
  std::string text;
  for (int line = 0; text.size() < 20000; ++line)
    text += "Line " + std::to_string(line) + " holds {{Field" + std::to_string(line % 10) + "}} and more words. ";
  return text;
}

double FillSeconds(const BenchStore& store, const std::string& letter, int members) {
  NewBody body(store);
  if (KeldoRTChunk::AppendText(&body.chunk, letter.data(), static_cast<std::uint32_t>(letter.size()), nullptr) != 0)
    return -1;
  cJSON* root = cJSON_Parse(Record(members).c_str());
  const double start = bench::CpuSeconds();
  const Status s = ReplaceDelimitedTextWithJSON(&body.chunk, root, "", 1);
  const double seconds = bench::CpuSeconds() - start;
  cJSON_Delete(root);
  return s == 0 ? seconds : -1;
}

void BM_PlaceholdersTenTimesTheMembers(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const std::string letter = Letter();
  bench::TenTimesRatio(state, 100, "ratio", "a replacement failed",
                       [&](int n) { return FillSeconds(store, letter, n); });
}
BENCHMARK(BM_PlaceholdersTenTimesTheMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

double ViewSeconds(const BenchStore& store, int columns) {
  static int serial = 0;
  const std::string name = "View " + std::to_string(++serial);
  cJSON* root = cJSON_Parse(Record(columns).c_str());
  const double start = bench::CpuSeconds();
  const Status s = JsonToView(store.session(), store.db(), name.c_str(), root, "Form='Order'");
  const double seconds = bench::CpuSeconds() - start;
  cJSON_Delete(root);
  return s == 0 ? seconds : -1;
}

void BM_ViewTenTimesTheColumns(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  bench::TenTimesRatio(state, 10, "ratio", "a view was not made", [&](int n) { return ViewSeconds(store, n); });
}
BENCHMARK(BM_ViewTenTimesTheColumns)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vorta
