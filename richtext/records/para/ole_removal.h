// Removal of the embedded objects and hotspot attachments that an item's
// records name, and of attachments by the end of their file names.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ItemBase;
struct BlockId;

// The "$FILE" item of the attachment of that file name (ASCII case
// ignored); lib::kNoItem when the note has none.
Status FindAttachmentByName(NoteHandle note, const char* name, BlockId* found);

// The part of an operation's state the removal uses.
struct ObjectRemoval {
  ItemBase* item = nullptr;
  std::uint32_t recordCounter = 0;
  std::uint32_t firstRecord = 0;  // 0: no range, every record counts
  std::uint32_t lastRecord = 0;
  std::uint16_t errorToRaise = 0;  // 20026 when an item of the name is not rich text
};

// After a Remove: the objects named by the records firstRecord..lastRecord
// of the item's field, numbered from 1 over all its items as stored. 0, a
// platform status, or lib::kInvalid with errorToRaise set.
Status RemoveOleObjectsInRange(ObjectRemoval* state);
// Every object the item's records name, before the item goes; nothing when
// its first value is too short to hold one (120 bytes or less).
// lib::kInvalid without an item.
Status ScanItemRecordsForOle(ItemBase* item);
// The per-record step of both: a non-zero result ends the value's walk.
Status RemoveObjectsOfRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                             void* state);

// Removes the attachments whose file names are longer than `suffix` and end
// in it (ASCII case ignored). lib::kMissing for a null or empty text, else 0.
Status DeleteAttachmentsBySuffix(NoteHandle note, const char* suffix);

}  // namespace vorta
