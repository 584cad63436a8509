// The attachment a hotspot's record names, looked up when the objects of
// an item's records go.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct BlockId;

// The "$FILE" item of the attachment of that file name (ASCII case
// ignored); lib::kNoItem when the note has none.
Status FindAttachmentByName(NoteHandle note, const char* name, BlockId* found);

}  // namespace vorta
