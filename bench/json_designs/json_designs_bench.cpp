// JSON into designs and text, each growth measured in one run on the
// thread's CPU clock: placeholders of 1,000 members against 100 over the
// same 20 KB text, and a view of 100 columns against one of 10 (each at
// most 12 times as long); and a 254-row vertical table laid out from JSON on
// a document against the same table built with the same chunk operations
// called directly (at most 3 times as long).
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/engine/bench_store.h"
#include "bench/support/ratio.h"
#include "json/delimited_text.h"
#include "json/field_design.h"
#include "json/view_from_json.h"
#include "platform/runtime/rsx.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsxsess.h"

namespace vorta {
namespace {

// Two members give {"Field0":"value 0","Field1":"value 1"}; none give {}. The names and values
// need no JSON escaping, and TableDirectSeconds repeats them by hand.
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

// Each call fills a new body, because a replacement uses up the placeholders. Appending the letter
// and parsing the JSON happen before the clock starts, and a failure is returned as -1.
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
  // The counter lives across calls and gives every view a name of its own, so no run meets a view
  // left by an earlier one.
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

// The check in TableFromJsonSeconds names Row 254 in a string, so a change here must be made there
// too.
constexpr int kTableRows = 254;

// The layout makes chunks over the item as script objects, so the table
// is built under a script session: a runtime that only hands out memory.
class ScriptSession {
 public:
  // Allocation and release go to malloc and free, resolveClass hands back the id it was given, and
  // the other callbacks do nothing. An error raised through this runtime is therefore silent, and
  // callers have to check status values and results instead.
  ScriptSession() {
    services_.size = sizeof services_;
    services_.resolveClass = [](RsxContext*, const RsxClassId* id) { return id; };
    services_.allocObject = [](RsxContext*, std::size_t size) { return std::malloc(size); };
    services_.freeObject = [](RsxContext*, void* block) { std::free(block); };
    services_.objectEnded = [](RsxContext*, const RsxClassId*, void*) {};
    services_.release = [](RsxContext*, const void*) {};
    services_.raiseError = [](RsxContext*, RsxStatus, const char*) {};
    services_.raiseEvent = [](RsxContext*, void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus { return 0; };
    context_.size = sizeof context_;
    context_.version = kRsxInterfaceVersion;
    // The context points at a member of this object, so a ScriptSession must not be copied or
    // moved. The table has to be complete before the allocation below, which goes through the
    // context.
    context_.services = &services_;
    void* memory = RsxNewWithSession(&context_, sizeof(RSXRsiSession));
    if (memory != nullptr) object_ = new (memory) RSXRsiSession(&context_);
    // A session whose construction failed is destroyed at once, and session() then returns null,
    // which is the one thing callers have to test.
    if (object_ != nullptr && object_->constructionStatus() != 0) {
      object_->Destroy(1);
      object_ = nullptr;
    }
  }
  // Runs before the members are destroyed, so the context and its services are still there while
  // the session object shuts down.
  ~ScriptSession() {
    if (object_ != nullptr) object_->Destroy(1);
  }
  KeldoSession* session() const { return object_ != nullptr ? object_->data() : nullptr; }
  RsxContext* context() { return &context_; }

 private:
  RsxServices services_{};
  RsxContext context_{};
  RSXRsiSession* object_ = nullptr;
};

// A document's empty rich-text body under the script session.
struct EmptyBody {
  // Stops at the first step that fails and leaves the later pointers null. `chunk` is set last, so
  // a non-null chunk means that the note and item are ready as well.
  EmptyBody(ScriptSession& script, DbHandle db) {
    KeldoSession* session = script.session();
    if (session == nullptr || NoteCreate(db, &note) != 0) return;
    void* memory = RsxNewWithSession(script.context(), sizeof(KeldoRTItem));
    if (memory == nullptr) return;
    item = new (memory) KeldoRTItem(session, nullptr);
    if (ConnectOrCreateRichTextItem(item, note, "Body", 1) != 0) return;
    chunk = CreateItemChunk(item, "Everything");
  }
  // Takes things down in reverse order, since the chunk works on the item and the item on the
  // note. The null checks let it clean up a body that was only partly built.
  ~EmptyBody() {
    if (chunk != nullptr) chunk->Destroy(1);
    if (item != nullptr) item->Destroy(1);
    if (note != 0) NoteClose(note);
  }
  NoteHandle note = 0;
  KeldoRTItem* item = nullptr;
  KeldoRTChunk* chunk = nullptr;
};

double TableFromJsonSeconds(ScriptSession& script, DbHandle db, const cJSON* root) {
  EmptyBody body(script, db);
  if (body.chunk == nullptr) return -1;
  const double start = bench::CpuSeconds();
  JsonToFieldDesign(body.chunk, root, "AsTable=Yes", "", "");
  const double seconds = bench::CpuSeconds() - start;
  // Whether the layout succeeded is found out off the clock: the value cell of the last row must
  // exist and the chunk must report no error. A layout that stopped after 100 rows would fail here
  // instead of looking fast.
  KeldoRTChunk* last = CreateItemChunk(body.item, "Table 1; Row 254; Column 2");
  const bool whole = last != nullptr && body.chunk->status == 0;
  if (last != nullptr) last->Destroy(1);
  return whole ? seconds : -1;
}

// The same table, rows, labels, values and commits as the JSON layout makes.
double TableDirectSeconds(ScriptSession& script, DbHandle db) {
  EmptyBody body(script, db);
  if (body.chunk == nullptr) return -1;
  // Two empty column entries; the remaining 18 are null pointers.
  const std::array<const char*, 20> columns{"", ""};
  const double start = bench::CpuSeconds();
  // The table starts with its first row, so the loop below appends rows from the second on, 253 in
  // all.
  Status s = KeldoRTChunk::AppendTable(body.chunk, 1, 2, 0, "AsTable=Yes", columns.data(), 1);
  KeldoRTChunk* table = CreateItemChunk(body.item, "Table 1");
  if (table == nullptr) return -1;
  KeldoRTChunk::GetLastTarget(table);
  char cell[64];
  for (int row = 1; row <= kTableRows && s == 0; ++row) {
    if (row > 1) s = KeldoRTChunk::AppendRow(table, 0, static_cast<std::uint16_t>(row - 1), columns.data(), 1);
    // Row 1 gets "Field0:" and "value 0", row 254 "Field253:" and "value 253", matching the
    // members that Record makes.
    std::string label = "Field" + std::to_string(row - 1) + ":";
    std::snprintf(cell, sizeof cell, "Row %d; Column 1", row);
    if (s == 0)
      s = KeldoRTChunk::SetTextValue(table, cell, label.data(), static_cast<std::uint16_t>(label.size()), "Bold 10pt");
    std::snprintf(cell, sizeof cell, "Row %d; Inside Column 2", row);
    // Zooming narrows the chunk to the value cell for the append. The ZoomOut below undoes it even
    // when the append failed, so that the next row's positions are again looked up from the whole
    // table.
    KeldoRTChunk::ZoomIn(table, cell);
    const std::string value = "value " + std::to_string(row - 1);
    if (s == 0)
      s = KeldoRTChunk::AppendText(table, value.data(), static_cast<std::uint32_t>(value.size()), "-Bold 10pt");
    KeldoRTChunk::ZoomOut(table);
    // One commit per row, inside the clock. A failed step leaves `s` nonzero, which skips the rest
    // of the row's writes and ends the loop.
    if (s == 0) s = KeldoRTItem::Commit(body.item);
  }
  const double seconds = bench::CpuSeconds() - start;
  table->Destroy(1);
  return s == 0 ? seconds : -1;
}

void BM_VerticalTableFromJsonAgainstDirect(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  // Declared after the store, so it is destroyed first and the script session ends before the
  // database goes away.
  ScriptSession script;
  if (script.session() == nullptr) {
    state.SkipWithError("no script session");
    return;
  }
  // Parsed once and passed as const to every JSON run, so parsing is not part of the measured
  // time. It is deleted after the last run.
  cJSON* root = cJSON_Parse(Record(kTableRows).c_str());
  // The direct build comes first and the JSON layout second, so the ratio tells how many times as
  // long the layout takes.
  bench::Ratio(
      state, [&] { return TableDirectSeconds(script, store.db()); },
      [&] { return TableFromJsonSeconds(script, store.db(), root); },
      {.ratio = "ratio", .first = "direct_ms", .second = "json_ms", .failure = "a table was not built"});
  cJSON_Delete(root);
}
BENCHMARK(BM_VerticalTableFromJsonAgainstDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
