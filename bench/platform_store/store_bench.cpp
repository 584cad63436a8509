// Store speed: opening a note and reading its items, and storing a note
// that holds a 1 MB rich-text field.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

constexpr std::uint32_t kRichTextPart = 49022;  // record bytes per rich-text item

// Owns a temporary data directory with one open database. Each benchmark makes its own, so none
// sees the notes of another.
class Store {
 public:
  Store() {
    char tmpl[] = "/tmp/vorta-store-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    SetDataDirectory(dir_);
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db_);
  }
  ~Store() {
    // Databases are closed before their files are deleted.
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  DbHandle db() const { return db_; }

 private:
  std::string dir_;
  DbHandle db_ = 0;
};

// A document like the ones the library renders: a dozen summary items and
// a rich-text body of a few records.
NoteId MakeDocument(DbHandle db, int i) {
  NoteHandle note = 0;
  NoteCreate(db, &note);
  ItemSetText(note, "Form", "Memo");
  ItemSetText(note, "Subject", "Subject line of document " + std::to_string(i));
  ItemSetNumber(note, "SequenceNum", i);
  for (const char* to : {"CN=Ann Lee/O=Acme", "CN=Bob Roe/O=Acme", "carol@example.com"})
    ItemAppendTextEntry(note, "SendTo", to);
  for (int k = 0; k < 8; ++k) ItemSetText(note, "Field" + std::to_string(k), std::string(40, 'f'));
  std::string body(2000, 'b');
  // The 4 is the length of the name "Body", here and in the calls below; it must change together
  // with the name.
  ItemAppend(note, 0, "Body", 4, item_type::kComposite, body.data(),
             static_cast<std::uint32_t>(body.size()));
  NoteUpdate(note, 0);
  // The id is read while the handle is still open. Callers get only the id, so they have to open
  // the note again through the database.
  NoteId id = NoteGetId(note);
  NoteClose(note);
  return id;
}

void BM_NoteOpenAndItemRead(benchmark::State& state) {
  Store store;
  std::vector<NoteId> ids;
  for (int i = 0; i < 500; ++i) ids.push_back(MakeDocument(store.db(), i));
  std::size_t next = 0;
  char buf[256];
  for (auto _ : state) {
    NoteHandle note = 0;
    // Walks round the 500 ids, so successive iterations open different notes: iteration 500 is
    // back at the first one.
    NoteOpen(store.db(), ids[next++ % ids.size()], 0, &note);
    benchmark::DoNotOptimize(ItemGetText(note, "Subject", buf, sizeof buf));
    BlockId item, value;
    std::uint32_t len = 0;
    if (ItemInfo(note, "Body", 4, &item, nullptr, &value, &len) == 0) {
      // The value is locked and unlocked without reading its bytes, so this measures reaching the
      // body, not copying it. The unlock comes before the note is closed.
      benchmark::DoNotOptimize(ValueLock(value));
      ValueUnlock(value);
    }
    NoteClose(note);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoteOpenAndItemRead);

// A note whose "Body" spans 1 MB in rich-text items of 49,022 bytes.
NoteHandle MakeRichText(DbHandle db) {
  NoteHandle note = 0;
  NoteCreate(db, &note);
  ItemSetText(note, "Form", "Memo");
  std::string part(kRichTextPart, 'r');
  // 1,048,576 bytes make 21 full parts and a last one of 19,114, so 22 items share the name
  // "Body". The min keeps the last part from running over the total.
  for (std::uint32_t done = 0; done < (1u << 20); done += kRichTextPart) {
    std::uint32_t n = std::min(kRichTextPart, (1u << 20) - done);
    ItemAppend(note, 0, "Body", 4, item_type::kComposite, part.data(), n);
  }
  NoteUpdate(note, 0);
  // The note is returned open; closing it is up to the caller.
  return note;
}

void BM_UpdateNoteWith1MBRichText(benchmark::State& state) {
  Store store;
  NoteHandle note = MakeRichText(store.db());
  int n = 0;
  for (auto _ : state) {
    // A new number each time gives every update a real change to store, while the rich text stays
    // as it was.
    ItemSetNumber(note, "Counter", ++n);
    if (NoteUpdate(note, 1) != 0) state.SkipWithError("update failed");
  }
  // Only the megabyte of rich text is counted, not the small items beside it.
  state.SetBytesProcessed(state.iterations() * (std::int64_t{1} << 20));
}
BENCHMARK(BM_UpdateNoteWith1MBRichText)->Unit(benchmark::kMillisecond);

void BM_OpenNoteWith1MBRichText(benchmark::State& state) {
  Store store;
  NoteHandle made = MakeRichText(store.db());
  NoteId id = NoteGetId(made);
  // Closed before the timing starts; only the id is kept, so the loop works on handles it opened
  // itself.
  NoteClose(made);
  for (auto _ : state) {
    NoteHandle note = 0;
    NoteOpen(store.db(), id, 0, &note);
    BlockId item, value;
    std::uint32_t len = 0, total = 0;
    // Visits the items of the same name in turn: item tells ItemInfoNext where to go on from and
    // then receives the next one. A non-zero status, as when no further "Body" is found, ends the
    // loop.
    for (Status s = ItemInfo(note, "Body", 4, &item, nullptr, &value, &len); s == 0;
         s = ItemInfoNext(note, item, "Body", 4, &item, nullptr, &value, &len))
      total += len;
    benchmark::DoNotOptimize(total);
    NoteClose(note);
  }
  state.SetBytesProcessed(state.iterations() * (std::int64_t{1} << 20));
}
BENCHMARK(BM_OpenNoteWith1MBRichText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
