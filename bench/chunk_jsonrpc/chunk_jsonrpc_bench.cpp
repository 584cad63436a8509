// A batch of 1,000 AppendText requests through the JSON-RPC service
// against the same 1,000 AppendText calls of the body the script method
// runs, each over a new note: the service's framing, dispatch and argument
// binding should cost at most twice the calls themselves (a ratio of 3).
// The ratio is reported as a counter, measured in the same run.
//
// Scaling: a batch of 10,000 read-only requests with ids against one of
// 1,000 over the same item: at most 12 times as long.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ratio.h"
#include "bench/engine/bench_store.h"
#include "foundation/base/memory.h"
#include "json/rpc_request.h"

namespace vorta {
namespace {

constexpr int kRequests = 1000;

std::string Text(int i) { return "Line " + std::to_string(i) + " of the batch. "; }

std::string Batch() {
  std::string batch = "[";
  for (int i = 0; i < kRequests; ++i) {
    if (i > 0) batch += ',';
    batch += "{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"" + Text(i) + "\"],\"id\":" +
             std::to_string(i) + "}";
  }
  return batch + "]";
}

void BM_AppendTextBatchAgainstCalls(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  InstallJsonServices();
  const std::string batch = Batch();
  double requests = 0;
  double calls = 0;
  for (auto _ : state) {
    {
      NewBody body(store);
      calls += CpuSeconds([&] {
        for (int i = 0; i < kRequests; ++i) {
          const std::string text = Text(i);
          KeldoRTChunk::AppendText(&body.chunk, text.data(), static_cast<std::uint32_t>(text.size()), nullptr);
        }
      });
    }
    {
      NewBody body(store);
      char* reply = nullptr;
      requests += CpuSeconds([&] {
        reply = RunJsonRpcRequest(store.session(), store.db(), body.note, nullptr, &body.item, &body.chunk,
                                  batch.c_str(), nullptr);
      });
      if (reply == nullptr || body.chunk.status != 0) {
        state.SkipWithError("the batch failed");
        return;
      }
      KeldoFree(store.session(), __LINE__, "bench", reply);
    }
  }
  state.counters["calls_s"] = calls / static_cast<double>(state.iterations());
  state.counters["requests_s"] = requests / static_cast<double>(state.iterations());
  state.counters["ratio"] = calls > 0 ? requests / calls : 0;
}
BENCHMARK(BM_AppendTextBatchAgainstCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string ReadOnlyBatch(int requests) {
  std::string batch = "[";
  for (int i = 0; i < requests; ++i) {
    if (i > 0) batch += ',';
    batch += "{\"jsonrpc\":\"2.0\",\"method\":\"rtc.GetCount\",\"params\":[\"Paragraph\"],\"id\":" +
             std::to_string(i) + "}";
  }
  return batch + "]";
}

void BM_ReadOnlyBatchScaling(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  InstallJsonServices();
  NewBody body(store);
  const std::string line = Text(1);
  KeldoRTChunk::AppendText(&body.chunk, line.data(), static_cast<std::uint32_t>(line.size()), nullptr);
  const std::string few = ReadOnlyBatch(1000);
  const std::string many = ReadOnlyBatch(10000);
  bench::TenTimesRatio(state, 1000, "ratio", "the batch failed", [&](int n) {
    const std::string& batch = n == 1000 ? few : many;
    char* reply = nullptr;
    const double seconds = CpuSeconds([&] {
      reply = RunJsonRpcRequest(store.session(), store.db(), body.note, nullptr, &body.item, &body.chunk,
                                batch.c_str(), nullptr);
    });
    if (reply == nullptr) return -1.0;
    KeldoFree(store.session(), __LINE__, "bench", reply);
    return seconds;
  });
}
BENCHMARK(BM_ReadOnlyBatchScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
