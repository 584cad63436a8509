// The benchmarks' store: a session and a database in a temporary data
// directory, and a new note's "Body" with its "Everything" chunk.
#pragma once

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "richtext/records/scan/chunk_definition.h"
#include "tests/support/temp_store.h"

namespace vorta {

// A session and a database in a temporary data directory, with the chunk
// class and the engine installed.
class BenchStore {
 public:
  BenchStore() {
    dir_ = test_support::OpenTempStore("bench");
    if (dir_.empty()) return;
    InstallChunkClass();
    InstallOperationEngine();
    session_ = std::make_unique<KeldoSession>();
    if (SessionInit(session_.get()) != 0 || DbCreate("bench.rzd", "Bench") != 0 || DbOpen("bench.rzd", &db_) != 0)
      db_ = 0;
  }
  ~BenchStore() {
    if (db_ != 0) DbClose(db_);
    if (session_ != nullptr) {
      ReleaseRecordSession(session_.get());
      SessionTeardown(session_.get());
    }
    DbCloseAll();
    test_support::RemoveTempDir(dir_);
  }
  bool ready() const { return db_ != 0; }
  KeldoSession* session() const { return session_.get(); }
  DbHandle db() const { return db_; }

 private:
  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  DbHandle db_ = 0;
};

// A new note's "Body" and its "Everything" chunk.
struct NewBody {
  explicit NewBody(const BenchStore& store) : item(store.session(), nullptr), chunk(store.session(), nullptr) {
    NoteCreate(store.db(), &note);
    ConnectItemToNote(&item, note, "Body", 1);
    chunk.item = &item;
    chunk.side->compiledDefinition =
        ParseElementSpec(store.session(), nullptr, "Everything", &chunk.side->singleTarget);
  }
  ~NewBody() {
    chunk.item = nullptr;
    NoteClose(note);
  }
  NoteHandle note = 0;
  KeldoRTItem item;
  KeldoRTChunk chunk;
};

// One read of the item into a chain and its write-back: the cost a run
// that changes the item is measured against.
inline Status ReadAndWriteBack(KeldoRTItem& item) {
  ParsedItem* chain = CreateParsedItem(&item, 0, 0, nullptr, 1, 0, 0, nullptr);
  if (chain == nullptr) return 1;
  const Status status = chain->lossStatus != 0 ? chain->lossStatus : WriteRecordChainToItem(chain, &item);
  FreeParsedItem(item.ItemBase::session, chain);
  KeldoFree(item.ItemBase::session, __LINE__, "bench", chain);
  return status;
}

// The thread's processor time: on a machine shared with other work the
// ratios then do not depend on what else runs.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of `work` on this thread.
inline double CpuSeconds(const std::function<void()>& work) {
  const double start = ThreadSeconds();
  work();
  return ThreadSeconds() - start;
}

}  // namespace vorta
