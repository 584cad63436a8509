// Loading the key list of a view: a view of 10,000 key documents beside
// one of 1,000 (linear: at most 12x), and a call that reuses the kept list
// beside a loading call (at most 1/10). Each reports its ratio as a
// counter, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "collection/core/object/view_selection.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/matching/match_keys.h"
#include "script/session/match_state.h"
#include "tests/support/temp_store.h"
#include "tests/support/view_note.h"

namespace vorta {
namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A database of `count` key documents (two keys each) and the view "Keys".
class KeyStore {
 public:
  explicit KeyStore(int count) : path_("keys" + std::to_string(count) + ".rzd") {
    DbHandle db = 0;
    if (DbCreate(path_, "Keys") != 0 || DbOpen(path_, &db) != 0) return;
    for (int i = 0; i < count; ++i) {
      NoteHandle note = 0;
      if (NoteCreate(db, &note) != 0) break;
      ItemSetText(note, "Form", "Key");
      ItemAppendTextEntry(note, "Subject", "key" + std::to_string(i));
      ItemAppendTextEntry(note, "Subject", "term " + std::to_string(i));
      NoteUpdate(note, 0);
      NoteClose(note);
    }
    ready_ = ViewNoteWrite(db, {"Keys", R"(SELECT Form = "Key")", "Subject", "", true, false}, nullptr) == 0;
    DbClose(db);
  }
  bool ready() const { return ready_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ready_ = false;
};

// One key-list call: load or reuse, then the end-of-call rules.
Status KeyListCall(KeldoSession* session, const std::string& path, MatchCache* cache, bool keep) {
  KeyListRequest r;
  r.filePath = path.c_str();
  r.viewName = "Keys";
  r.fieldName = "Subject";
  r.cacheOn = keep;
  r.cache = cache;
  KeyListRun run;
  const Status s = BeginKeyList(session, r, &run);
  if (s == 0) EndKeyList(session, r, &run);
  return s;
}

void BM_KeyListLoading(benchmark::State& state) {
  const std::string dir = test_support::OpenTempStore("keys-bench");
  InstallCollectionServices();
  std::unique_ptr<KeldoSession> session = test_support::NewSession();
  KeyStore small(1000);
  KeyStore large(10000);
  if (session == nullptr || !small.ready() || !large.ready()) {
    state.SkipWithError("no store");
    return;
  }
  double smallTime = 0;
  double largeTime = 0;
  double loadTime = 0;
  double reuseTime = 0;
  MatchCache cache;
  for (auto _ : state) {
    smallTime += Seconds([&] { KeyListCall(session.get(), small.path(), nullptr, false); });
    largeTime += Seconds([&] { KeyListCall(session.get(), large.path(), nullptr, false); });
    loadTime += Seconds([&] { KeyListCall(session.get(), large.path(), &cache, true); });
    reuseTime += Seconds([&] { KeyListCall(session.get(), large.path(), &cache, true); });
  }
  state.counters["large_vs_small"] = smallTime > 0 ? largeTime / smallTime : 0;
  state.counters["reuse_vs_load"] = loadTime > 0 ? reuseTime / loadTime : 0;
  ReleaseMatchState(session.get());
  SessionTeardown(session.get());
  test_support::CloseTempStore(dir);
}
BENCHMARK(BM_KeyListLoading)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta

