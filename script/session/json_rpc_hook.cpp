/*
 * Forwards JSON-RPC requests unchanged to a processor held in one process-wide pointer, read
 * afresh on each call.
 */
#include "script/session/json_rpc_hook.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"

namespace vorta {

namespace {
JsonRpcProcessor installedProcessor = nullptr;
}  // namespace

void InstallJsonRpcProcessor(JsonRpcProcessor processor) { installedProcessor = processor; }

char* ProcessJsonRpcRequest(KeldoSession* session, DbHandle db, NoteHandle note, KeldoCollection* collection,
                            KeldoRTItem* item, KeldoRTChunk* chunk, const char* request, const cJSON* parsed) {
  if (installedProcessor != nullptr)
    return installedProcessor(session, db, note, collection, item, chunk, request, parsed);
  // A null reply can also mean that there was nothing to answer, so this log line is what tells
  // the failure apart.
  LogMessage(lib::kNotBuilt, "JSONScript: the JSON-RPC service is not available");
  return nullptr;
}

}  // namespace vorta
