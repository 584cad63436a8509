// The item's JSON back ends: the document as JSON (GetJSON), the document
// updated from JSON (UpdateWithJSON) and a JSON-RPC request run against the
// item (JSONScript).
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// The item's note as JSON, whole: `itemList` "*" every item, missing or
// empty the item's own field. A tracked text (KeldoFree), or null with the status
// in *status and lastStatus (lib::kNoMemory, the writer's status, or
// lib::kMissing for an empty result).
char* GetJSONBackend(KeldoRTItem* item, const char* itemList, const char* properties, Status* status);

// lib::kMissing for a source kind it does not know; the status of a
// "Package=" that cannot be loaded (then nothing is updated); otherwise the
// item's lastStatus after the update ("NONE" and "URL" update nothing).
Status UpdateWithJSONBackend(KeldoRTItem* item, const char* sourceType, const char* json, const char* properties);

// Runs the request on the chunk `definition` names (missing, empty or
// "Everything": the item's default chunk; one that cannot be made: the
// default chunk too), then saves the note when `save` is set. The reply (a
// tracked text, or null when no request ran); *status the save's status.
char* RunJSONScriptOnChunk(KeldoRTItem* item, const char* request, std::uint32_t save, const char* definition,
                           Status* status);
char* JSONScriptBackend(KeldoRTItem* item, const char* request, std::uint32_t save, const char* properties,
                        Status* status);

}  // namespace vorta
