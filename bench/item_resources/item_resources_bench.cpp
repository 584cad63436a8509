// Storing file resources of the largest size, 100 and 1,000 of them, each in
// a note of its own that is then stored; against reading the same file and
// appending it as one attachment. The 1,000 should take at most 12x the 100,
// and each store stay within 3x of the attachment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

// The input file and database shared by both benchmarks, so they read the same bytes from disk.
struct Store {
  std::string dir;
  std::string file;
  std::unique_ptr<KeldoSession> session = std::make_unique<KeldoSession>();
  DbHandle db = 0;

  Store() {
    dir = test_support::OpenTempStore("resources-bench");
    SessionInit(session.get());
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db);
    file = dir + "/resource.bin";
    std::vector<unsigned char> bytes(kFileDataLimit);
    // `i * 31` alone would repeat every 256 bytes; adding `i / 97` shifts the pattern. At i = 97
    // the sum is 3,008, stored as 192.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31 + i / 97);
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  // The record session is released while its session still exists, and the directory goes last,
  // after the databases in it are closed.
  ~Store() {
    ReleaseRecordSession(session.get());
    SessionTeardown(session.get());
    DbClose(db);
    DbCloseAll();
    test_support::RemoveTempDir(dir);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_StoreFileResources(benchmark::State& state) {
  Store& store = TheStore();
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      NoteHandle note = 0;
      NoteCreate(store.db, &note);
      KeldoRTItem item(store.session.get(), nullptr);
      // The note belongs to this loop, so the item is told that its handles are borrowed.
      item.state->handlesBorrowed = 1;
      item.noteHandle = note;
      SetItemText(item.fieldName, "$FileData");
      // SkipWithError does not leave the inner loop, so the note is still closed after a failure.
      if (StoreFileResourceData(&item, "bin", store.file.c_str()) != 0) state.SkipWithError("store failed");
      NoteUpdate(note, 1);
      // The item outlives NoteClose until the end of the loop body. Clearing its handle first
      // keeps its destructor from seeing a note that is already closed.
      item.noteHandle = 0;
      NoteClose(note);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StoreFileResources)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AttachFiles(benchmark::State& state) {
  Store& store = TheStore();
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      NoteHandle note = 0;
      NoteCreate(store.db, &note);
      // Follows the same steps as BM_StoreFileResources, a new note, one file, an update and a
      // close, so the difference in time per item comes from how the file is stored.
      if (AttachFile(note, "$FILE", 5, store.file.c_str(), nullptr, 0) != 0) state.SkipWithError("attach failed");
      NoteUpdate(note, 1);
      NoteClose(note);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AttachFiles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
