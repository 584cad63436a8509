// A document's thread in a view's index: the document's row and the rows
// below it (its responses, at any depth).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/ids.h"
#include "platform/view/view_index.h"

namespace vorta {

// Places *root on the row of the document `noteId`; st::kNotFound when no
// document row of the view has that id.
Status FindThreadRoot(ViewIndexHandle index, NoteId noteId, ViewPosition* root);

// Called with each read's entries (laid out by `mask`) and their number; a
// non-zero answer ends the read and is returned.
using ThreadRowsFn = std::function<Status(const std::uint8_t* entries, std::uint32_t returned)>;

// Reads the rows below the root with `mask`, in display order, however
// many reads that takes; each read goes on after the last row read.
Status ReadThreadRows(ViewIndexHandle index, const ViewPosition& root, std::uint32_t mask, const ThreadRowsFn& fn);

}  // namespace vorta
