// The body read's record loop over one value, shared by the reader's item
// steps (body_reader.cpp) and the per-record conversion (body_record.cpp).
#pragma once

#include "platform/store/core/note.h"
#include "richtext/records/chain/reader/body_reader.h"

namespace vorta {

// The ParsedItem keeps the first status that lost records.
inline void NoteReadLoss(ParsedItem* parsed, Status status) {
  if (parsed->lossStatus == 0) parsed->lossStatus = status;
}

inline long ReadNoteId(const ParsedItem* parsed) { return static_cast<long>(NoteGetId(parsed->noteHandle)); }

// The records of the current value, from the cursor on. Returns the status
// that ends the read (0 when the value simply ended).
Status ReadValueRecords(BodyReadContext& ctx, bool followingItem);

}  // namespace vorta
