// A note's MIME part items written out again as message text: to an open
// stream (lines end in LF; the callers' text-mode streams write CR LF) or
// into the session's named text buffer "ActOnText" (lines end in CR LF).
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"

namespace vorta {

struct KeldoSession;

// Every MIME part item of `itemName`, in order; items of other types under
// the name are passed over. With `htmlBodyOnly` only the body of the HTML
// body part comes out. A message stored as one body part without a
// boundary gets a multipart/alternative envelope. 0, or the first failure
// of a part (an attached body that cannot be extracted, a damaged part
// value); every other part is still written.
Status WriteMimeItemsToFile(KeldoSession* session, NoteHandle note, const char* itemName, std::FILE* stream,
                            std::uint32_t htmlBodyOnly);
Status WriteMimeItemsToBuffer(KeldoSession* session, NoteHandle note, const char* itemName,
                              std::uint32_t htmlBodyOnly);

// One part item's value (as the item lookup gives it) to the stream, or to
// "ActOnText" when `stream` is null. `counter` (may be null) counts the
// parts of a walk: the envelope opens only while it is 0.
Status ConvertMimeParts(KeldoSession* session, NoteHandle note, BlockId value, std::uint32_t valueLength,
                        std::uint16_t* counter, std::FILE* stream, std::uint32_t htmlBodyOnly);

}  // namespace vorta
