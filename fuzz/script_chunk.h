// A script's session for the harnesses that reach the chunk class as a
// script does: the runtime stand-in's context, the session object made in
// it, and for each input an item over a note's "Body" with a chunk over it.
// Without the context an item makes no chunk, so a harness would only ever
// see the null-chunk answers.
#pragma once

#include <cstdlib>
#include <new>

#include "fuzz/fuzz_support.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsxsess.h"
#include "tests/support/test_host.h"

namespace vorta::fuzz {

// The process's one script session; set up on the first call and kept,
// with the runtime that holds it, to the end (as fuzz::Session is). The
// host is kept in a static too: the session holds only its context, and a
// host no pointer reaches is a leak to the leak check.
inline RSXRsiSession& ScriptSession() {
  static TestHost* const host = new TestHost();
  static RSXRsiSession* session = [] {
    DataDirectory();
    InstallChunkClass();
    void* memory = RsxNewWithSession(host->context(), sizeof(RSXRsiSession));
    if (memory == nullptr) std::abort();
    auto* s = new (memory) RSXRsiSession(host->context());
    if (s->constructionStatus() != 0) std::abort();
    return s;
  }();
  return *session;
}

// An item connected to the note's "Body" and a chunk of the definition over
// it, for one input; both end with it (the note stays the caller's).
class ItemChunk {
 public:
  ItemChunk(NoteHandle note, const char* definition) {
    RSXRsiSession& session = ScriptSession();
    void* memory = RsxNewWithSession(session.context(), sizeof(KeldoRTItem));
    if (memory == nullptr) return;
    item_ = new (memory) KeldoRTItem(session.data(), nullptr);
    if (ConnectItemToNote(item_, note, "Body", 1) == 0) chunk_ = CreateItemChunk(item_, definition);
  }
  ~ItemChunk() {
    if (item_ != nullptr) item_->Destroy(1);  // its chunks end with it
  }
  ItemChunk(const ItemChunk&) = delete;
  ItemChunk& operator=(const ItemChunk&) = delete;

  KeldoRTItem* item() const { return item_; }
  KeldoRTChunk* chunk() const { return chunk_; }

 private:
  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
};

}  // namespace vorta::fuzz
