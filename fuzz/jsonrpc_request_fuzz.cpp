// JSON-RPC requests over a chunk of a small note, as a script's session
// runs them: any text gives either no reply or replies that are valid
// JSON, whatever it asks of the chunk.
#include <cjson/cJSON.h>

#include <cstdlib>

#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "json/rpc_request.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/engine/install/engine.h"
#include "render/install.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static const DbHandle db = fuzz::Database("jsonrpc.rzd");
  return db;
}

// The fixture body: a paragraph of a plain and a bold run, and a second
// paragraph of one run.
constexpr std::uint8_t kBody[] = {
    0x81, 2,                                                                                   // paragraph
    0x85, 0xFF, 20, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd', ' ', 'o', 'n', 'e', ' ', 't', 'w', 'o', // run
    0x85, 0xFF, 12, 0, 1, 1, 0, 10, 'b', 'o', 'l', 'd',                                         // bold run
    0x81, 2,                                                                                   // paragraph
    0x85, 0xFF, 14, 0, 1, 0, 0, 12, 'l', 'a', 's', 't', ' ', 'x'};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::ScriptSession();
  InstallOperationEngine();
  InstallRenderer();
  InstallJsonServices();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 1);
  KeldoSession* session = fuzz::ScriptSession().data();
  NoteHandle note = 0;
  if (NoteCreate(Database(), &note) != 0) std::abort();
  ItemAppend(note, 0, "Body", 4, 1, kBody, sizeof kBody);
  {
    fuzz::ItemChunk target(note, "Everything");
    if (target.chunk() == nullptr) std::abort();  // the harness would miss what it is for
    char* reply = RunJsonRpcRequest(session, Database(), note, nullptr, target.item(), target.chunk(),
                                    texts[0].c_str(), nullptr);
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
