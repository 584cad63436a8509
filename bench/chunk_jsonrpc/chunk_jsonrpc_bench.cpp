// A batch of 1,000 AppendText requests through the JSON-RPC service
// against the same 1,000 AppendText calls of the body the script method
// runs, each over a new note: the service's framing, dispatch and argument
// binding should cost at most twice the calls themselves (a ratio of 3).
// The ratio is reported as a counter, measured in the same run.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
}  // namespace vorta
