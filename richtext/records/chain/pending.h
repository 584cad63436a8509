// Entries of other parts of the library that the record layer calls and
// that are not built yet. Each has its real signature and an honest body in
// pending.cpp: none reports a success it did not have. They move to their
// own modules (item class, chunk class, chunk definitions, HTML import) when those are built.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"
#include "richtext/records/chain/chunk_hooks.h"

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;
struct ElementSpecClause;
struct ItemBase;


}  // namespace vorta
