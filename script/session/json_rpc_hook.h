// The road from the JSONScript methods (session, item and chunk) to the
// JSON-RPC service, which sits above them. Until the service installs itself
// every request fails: nothing runs and no reply comes back.
#pragma once

#include "platform/core/ids.h"

struct cJSON;

namespace vorta {

struct KeldoSession;
class KeldoCollection;
class KeldoRTItem;
class KeldoRTChunk;

// Runs a JSON-RPC 2.0 request or batch (as text, or already parsed: the
// caller keeps the tree) against the handles and context objects; answers
// the replies as one tracked text of the session (the caller frees it with
// KeldoFree), or null when there is none.
char* ProcessJsonRpcRequest(KeldoSession* session, DbHandle db, NoteHandle note, KeldoCollection* collection,
                            KeldoRTItem* item, KeldoRTChunk* chunk, const char* request, const cJSON* parsed);

using JsonRpcProcessor = char* (*)(KeldoSession*, DbHandle, NoteHandle, KeldoCollection*, KeldoRTItem*,
                                   KeldoRTChunk*, const char*, const cJSON*);
// Installs the service; null puts the failing default back.
void InstallJsonRpcProcessor(JsonRpcProcessor processor);

}  // namespace vorta
