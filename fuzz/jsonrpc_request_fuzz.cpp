// JSON-RPC requests over a chunk of a small note: any text gives either no
// reply or replies that are valid JSON, whatever it asks of the chunk.
#include <cjson/cJSON.h>

#include <cstdlib>
#include <memory>

#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "json/rpc_request.h"
#include "platform/store/db.h"
#include "platform/store/item.h"
#include "platform/store/note.h"
#include "richtext/chunk/rtchunk.h"
#include "richtext/engine/engine.h"
#include "richtext/item/rtitem.h"
#include "richtext/item/rtitemi.h"
#include "richtext/records/chain/chunk_hooks.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static DbHandle db = [] {
    DbHandle handle = 0;
    (void)DbCreate("jsonrpc.nsf", "Fuzz");  // made when missing
    if (DbOpen("jsonrpc.nsf", &handle) != 0) std::abort();
    return handle;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  InstallChunkClass();
  InstallOperationEngine();
  InstallJsonServices();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto texts = fuzz::Texts(data, size, 1);
  KeldoSession* session = fuzz::Session();
  NoteHandle note = 0;
  if (NoteCreate(Database(), &note) != 0) std::abort();
  const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
  ItemAppend(note, 0, "Body", 4, 1, run, sizeof run);
  {
    auto item = std::make_unique<KeldoRTItem>(session, nullptr);
    ConnectItemToNote(item.get(), note, "Body", 0);
    KeldoRTChunk* chunk = CreateItemChunk(item.get(), "Everything");
    char* reply = RunJsonRpcRequest(session, Database(), note, nullptr, item.get(), chunk, texts[0].c_str(), nullptr);
    if (reply != nullptr) {
      cJSON* parsed = cJSON_Parse(reply);
      if (parsed == nullptr) std::abort();
      cJSON_Delete(parsed);
      KeldoFree(session, __LINE__, "fuzz", reply);
    }
  }
  NoteClose(note);
  return 0;
}
