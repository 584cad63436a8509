// Matching runs against what they cannot avoid: RegexLink over an item of
// about 1 MB beside the pattern matcher alone over the same texts, and key
// matching with 1,000 keys over a text and over ten times that text. Each
// reports its ratio as a counter, measured in the same run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "bench/engine/stored_body.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/session_channels.h"
#include "platform/core/memory.h"
#include "platform/store/content/textlist.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/scan/regex_pattern.h"
#include "script/session/match_state.h"

namespace vorta {
namespace {

std::string Paragraph(int i) {
  return "Paragraph " + std::to_string(i) + " holds the words alpha beta key" + std::to_string(i % 2000) +
         " and the order " + std::to_string(i * 7919 % 100000) + ".";
}

// Paragraphs of text runs stored as "Body" items of about 60,000 bytes.
Status Fill(NewBody& body, int count) { return StoreParagraphs(body.note, count, &Paragraph); }

// RegexLink of every order number: the whole run, then the matcher alone
// over the same paragraph texts.
void RegexOverOneMegabyte(benchmark::State& state, const char* expression) {
  BenchStore store;
  NewBody body(store);
  constexpr int kParagraphs = 14000;  // about 1 MB of text and records
  if (!store.ready() || Fill(body, kParagraphs) != 0) {
    state.SkipWithError("no item");
    return;
  }
  char message[256];
  MatchPattern* pattern = CompileMatchPattern(expression, message, sizeof message);
  std::vector<std::string> texts;
  for (int i = 0; i < kParagraphs; ++i) texts.push_back(Paragraph(i));
  // One round: the whole run, then the matcher alone; false when the run failed.
  auto round = [&](double& run, double& alone) {
    DropChain(body.item);
    body.chunk.side->compiledRegex = pattern;
    std::strcpy(ResultText3(store.session()), "http://vorta.example/order/$1");
    Status status = 0;
    run += CpuSeconds([&] {
      status = RunOperationOverItem(&body.chunk, body.note, chunk_member::kRegexLink, chunk_member::kRegexLink, 0, 0, 0,
                                    nullptr, nullptr, nullptr, nullptr);
    });
    body.chunk.side->compiledRegex = nullptr;
    if (status != 0) return false;
    alone += CpuSeconds([&] {
      std::int32_t offsets[kPatternOffsets];
      for (const std::string& t : texts) {
        int pairs = 0;
        for (std::uint32_t at = 0; at < t.size();) {
          if (MatchPatternAt(pattern, t.data(), static_cast<std::uint32_t>(t.size()), at, offsets, &pairs) != 0 ||
              pairs == 0)
            break;
          at = static_cast<std::uint32_t>(offsets[1]) + 1;
        }
        benchmark::DoNotOptimize(pairs);
      }
    });
    // The links are there now: the next round starts from the plain text.
    Fill(body, kParagraphs);
    return true;
  };
  // The first run in a process also takes its memory fresh from the system,
  // a cost of the process rather than of the run: it is reported on its own
  // and left out of the ratio.
  double firstRun = 0;
  double firstAlone = 0;
  if (!round(firstRun, firstAlone)) {
    state.SkipWithError("the run failed");
    FreeMatchPattern(pattern);
    return;
  }
  double run = 0;
  double alone = 0;
  for (auto _ : state) {
    if (!round(run, alone)) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  FreeMatchPattern(pattern);
  state.counters["run_vs_matcher"] = alone > 0 ? run / alone : 0;
  state.counters["run_ms"] = 1000 * run / static_cast<double>(state.iterations());
  state.counters["matcher_ms"] = 1000 * alone / static_cast<double>(state.iterations());
  state.counters["first_run_ms"] = 1000 * firstRun;
}
// A link for each of the 14,000 order numbers.
void BM_RegexLinkOverOneMegabyte(benchmark::State& state) { RegexOverOneMegabyte(state, "order (\\d+)"); }
BENCHMARK(BM_RegexLinkOverOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(5);
// A pattern that matches nowhere: the item is read, searched and kept.
void BM_RegexSearchOverOneMegabyte(benchmark::State& state) { RegexOverOneMegabyte(state, "order (\\d+)x"); }
BENCHMARK(BM_RegexSearchOverOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(5);

// A match state of `count` keys "keyN" (each key's note the body's note).
MatchState* Keys(KeldoSession* session, int count, NoteId note) {
  auto* ms = new MatchState();
  ms->session = session;
  ms->matchMode = kMatchWholeWord;
  ms->shortestKey = 4;
  MemAlloc(1, static_cast<std::uint32_t>(4 * count), &ms->lookup);
  ms->keyBuffer = KeldoAllocate(session, __LINE__, "bench", static_cast<std::uint32_t>(count), 1);
  ms->keyBuffer2 = KeldoAllocate(session, __LINE__, "bench", static_cast<std::uint32_t>(4 * count), 1);
  {
    MemLockGuard ids(ms->lookup);
    for (int i = 0; i < count; ++i) ids.as<std::uint32_t>()[i] = note;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    keys.push_back("key" + std::to_string(i));
    static_cast<std::uint8_t*>(ms->keyBuffer)[i] = 'k';
  }
  TextListFromEntries(true, std::vector<std::string_view>(keys.begin(), keys.end()), &ms->keyTables[0]);
  return ms;
}

double KeyRun(BenchStore& store, int paragraphs) {
  NewBody body(store);
  if (Fill(body, paragraphs) != 0) return 0;
  store.session()->state->matchState = Keys(store.session(), 1000, NoteGetId(body.note));
  LinkMatchDatabase match;
  match.db = store.db();
  LinkMatchScope scope(&match);
  DropChain(body.item);
  const double seconds = CpuSeconds([&] {
    RunOperationOverItem(&body.chunk, body.note, chunk_member::kLinkMatching, chunk_member::kLinkMatching, 0, 0, 0,
                         nullptr, nullptr, nullptr, nullptr);
  });
  ReleaseMatchState(store.session());
  return seconds;
}

void BM_KeyMatchingIsLinearInTheText(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  double small = 0;
  double large = 0;
  for (auto _ : state) {
    small += KeyRun(store, 500);
    large += KeyRun(store, 5000);
  }
  state.counters["ten_times_text"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_KeyMatchingIsLinearInTheText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta


