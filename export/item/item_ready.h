// export/item/:
// What every export of a document shares, and the item's own back ends:
// the item made ready (records in memory, the default chunk), argument reads,
// exclusive temporary files, the note rendered through its form, rich-text
// copy between items with the objects it names, the item's form name and
// field list, and the JSON back ends with their road to the collection and
// JSON services above. That road (json_hooks.h) is process-wide: those
// modules install it once when the library starts, and it stays until the
// process ends.
//
// The item as a document export needs it: its records in memory and its
// default chunk over the whole item.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "script/classes/error_table.h"

namespace vorta {

class KeldoRTItem;

// Commits pending changes, reads the records when none are held (a MIME
// item holds none). 0, or lib::kNoMemory when there are none.
Status ReadyRecords(KeldoRTItem* item);
// The default chunk "Everything" again: made, or aimed back at the item.
void ResetDefaultChunk(KeldoRTItem* item);
// A failed call: the status kept on the item with the script error the call
// raises on return; the status comes back for the caller to return.
Status FailItemCall(KeldoRTItem* item, Status status, std::uint16_t error = script_error::kApiError);

}  // namespace vorta
