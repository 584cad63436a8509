// Taking an item back to its unconnected state. It lives above the record
// chain because it frees the item's compiled definitions too.
#pragma once

namespace vorta {

struct ItemBase;

// Frees the item's texts, records, conversion blocks and defined properties,
// closes the handles it owns and cuts its chunks loose (the default chunk
// stays, detached).
void ResetItem(ItemBase* item);
// Closes the note and the database the item owns, and clears both handles
// (lent ones are cleared only).
void CloseOwnedHandles(ItemBase* item);

}  // namespace vorta
