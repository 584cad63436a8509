// Scripts of many calls through the `vorta` host, in one run:
//   10,000 calls of the session's JSONScript, each one AppendText request
//   over a saved document that the call saves (the calls keep it open
//   between them while the file holds it as they saved it), within 12x
//   the time of 1,000 such calls;
//   the same 10,000 requests one a call against all of them in one batch
//   of one JSONScript call: within 5x (medians of five rounds).
// Times are this thread's CPU time (the machine is shared) of the whole
// script, the document's creation included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bench/support/ratio.h"
#include "platform/core/settings.h"
#include "tools/host_script.h"

namespace vorta {
namespace {

// One AppendText request, as a JSON text inside the script's JSON.
std::string Request(int i) {
  return "{\\\"jsonrpc\\\":\\\"2.0\\\",\\\"method\\\":\\\"rtc.AppendText\\\",\\\"params\\\":[\\\"line " +
         std::to_string(i) + " of the calls. \\\"],\\\"id\\\":" + std::to_string(i) + "}";
}

// A script that saves a document with a rich-text Body in `db` and sends
// it `calls` JSON-RPC requests, one a JSONScript call or, with `batch`, all
// of them in one.
std::string CallsScript(const std::string& db, int calls, bool batch = false) {
  std::string script = "{\"steps\": [\n"
                       "{\"document\": {\"db\": \"" + db + "\", \"create\": true, \"items\": {\"Subject\": \"Calls\"}}, \"as\": \"doc\"},\n"
                       "{\"create\": \"KeldoRTItem\", \"as\": \"item\"},\n"
                       "{\"call\": \"item.ConnectBackend\", \"args\": [\"$doc\", \"Body\", true]},\n"
                       "{\"call\": \"item.DefineChunk\", \"args\": [\"Everything\"], \"as\": \"all\"},\n"
                       "{\"call\": \"all.AppendText\", \"args\": [\"Calls: \"]},\n"
                       "{\"call\": \"item.Save\"},\n"
                       "{\"save\": \"doc\", \"as\": \"id\"},\n"
                       "{\"create\": \"KeldoSession\", \"as\": \"session\"}";
  const std::string call = ",\n{\"call\": \"session.JSONScript\", \"args\": [\"\", \"" + db + "\", \"$id\", \"";
  if (batch) {
    script += call + "[";
    for (int i = 0; i < calls; ++i) {
      if (i > 0) script += ",";
      script += Request(i);
    }
    script += "]\", true]}";
  } else {
    for (int i = 0; i < calls; ++i) script += call + Request(i) + "\", true]}";
  }
  return script + "\n]}\n";
}

class HostRun {
 public:
  HostRun() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorta-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    options_.library = VORTA_MODULE_PATH;
    options_.dataDir = (dir_ / "data").string();
  }
  ~HostRun() {
    SetDataDirectory({});
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // The seconds the script took, negative when it failed.
  double Seconds(const std::string& script) {
    if (dir_.empty()) return -1;
    std::ostringstream out, err;
    const double start = bench::CpuSeconds();
    const int status = RunHostScript("calls", script, options_, out, err);
    const double took = bench::CpuSeconds() - start;
    return status == 0 && out.str().find("error") == std::string::npos ? took : -1;
  }

 private:
  std::filesystem::path dir_;
  HostOptions options_;
};

void BM_JsonScriptCallsScaling(benchmark::State& state) {
  HostRun host;
  int round = 0;
  bench::TenTimesRatio(state, 1000, "ratio", "a call failed", [&](int calls) {
    const std::string script = CallsScript("calls" + std::to_string(++round) + ".rzd", calls);
    return host.Seconds(script);
  });
}
BENCHMARK(BM_JsonScriptCallsScaling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_JsonScriptCallsAgainstBatch(benchmark::State& state) {
  HostRun host;
  int round = 0;
  bench::MedianRounds rounds;
  for (auto _ : state) {
    for (int r = 0; r < 5; ++r) {
      const double batch = host.Seconds(CallsScript("batch" + std::to_string(++round) + ".rzd", 10000, true));
      const double calls = host.Seconds(CallsScript("calls" + std::to_string(++round) + ".rzd", 10000));
      if (batch < 0 || calls < 0) return state.SkipWithError("a call failed");
      rounds.Add(batch, calls);
    }
  }
  rounds.Report(state, {.ratio = "ratio_calls_to_batch", .first = "batch_ms", .second = "calls_ms"});
}
BENCHMARK(BM_JsonScriptCallsAgainstBatch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
