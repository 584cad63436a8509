// Entries of the script layer that other parts of it will provide, and the JSON services the session's JSON methods
// call. Until then each has its real signature and an honest body in
// pending.cpp.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "script/render_context.h"

struct cJSON;

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;

// JSON services.
// Builds fields in the chunk from a parsed JSON field description, with
// the properties of the whole and of the two label columns; answers a
// tracked text of the session (the builder's report), or null.
char* JsonToFieldDesign(KeldoRTChunk* chunk, const cJSON* root, const char* properties,
                        const char* firstColumnProperties, const char* secondColumnProperties);

}  // namespace vorta
