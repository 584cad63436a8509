// The item as a document export needs it: its records in memory and its
// default chunk over the whole item.
#pragma once

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// Commits pending changes, reads the records when none are held (a MIME
// item holds none). 0, or lib::kNoMemory when there are none.
Status ReadyRecords(KeldoRTItem* item);
// The default chunk "Everything" again: made, or aimed back at the item.
void ResetDefaultChunk(KeldoRTItem* item);

}  // namespace vorta
