// A note's MIME part items written out again as message text: to an open
// stream (lines end in LF; the callers' text-mode streams write CR LF) or
// into the session's named text buffer "ActOnText" (lines end in CR LF).
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/store/item.h"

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

}  // namespace vorta
