// JSON-RPC request processing: one request or a batch, as text or as a
// parsed tree, dispatched (json/rpc_dispatch.h) with its replies framed
// into one text. InstallJsonServices (json/install.h) puts it behind the
// JSONScript methods (script/session/json_rpc_hook.h).
#pragma once

#include "json/install.h"
#include "script/session/json_rpc_hook.h"

namespace vorta {

// The reply text (tracked memory of the session, module "keldojson"): one
// reply object, or for a batch the replies in "[...]"; null when no request
// gave a reply. Text that does not parse gets the -32700 reply; a value
// that is no request, and each element of a batch that is no request,
// gets -32600. `parsed` (when given) is read, never changed; the run's
// reply buffer "JSONresult" is gone when it returns.
char* RunJsonRpcRequest(KeldoSession* session, DbHandle db, NoteHandle note, KeldoCollection* collection,
                        KeldoRTItem* item, KeldoRTChunk* chunk, const char* request, const cJSON* parsed);

}  // namespace vorta
