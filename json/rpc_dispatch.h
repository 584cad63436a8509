// JSON-RPC method dispatch: taking method, params and id out of a request
// object, choosing the target class and objects, resolving the member
// (json/rpc_members.h) and handing it to the chunk's JSON faces
// (json/chunk_faces.h), then writing the reply (json/rpc_reply.h).
#pragma once

#include <cstdint>

#include "script/session/json_rpc_hook.h"

namespace vorta {

// Standard form: a string member "method", with "params" and "id" beside
// it. Shorthand: the first member other than "jsonrpc" and "id" names the
// method and is itself the params (none when a member without a name,
// "params" or "method" comes first). False when neither form gives a
// method; `params` and `id` may be null.
bool JsonRpcParseRequest(const cJSON* request, const char** method, const cJSON** params, const cJSON** id);
// The shorthand method member, or null.
const cJSON* JsonRpcFindMethodMember(const cJSON* request);
// The request's "jsonrpc" member is the string "2.0".
bool JsonRpcCheckVersion(const cJSON* request);

// Carries out `request` and the requests that follow it as siblings, one
// reply each (none for a request without an id that succeeds). After a
// failed request every later one gets -32021 ("Earlier error"), with a
// reply only when it has an id. A request without "params" runs its member
// with an empty params array. Objects the run creates (an item connected
// to the note's "rtitem" field or "Body", a collection) serve the later
// requests of the run; at its end the item's changes are written into the
// note in memory (the caller saves it or not) and both are deleted. No
// reply at all for a chunk context whose item is missing or not connected.
void DispatchJsonRpcMethod(KeldoSession* session, DbHandle db, NoteHandle note, KeldoCollection* collection,
                           KeldoRTItem* item, KeldoRTChunk* chunk, const cJSON* request);

}  // namespace vorta
