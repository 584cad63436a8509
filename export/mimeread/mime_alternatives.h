// The alternatives of a MIME message stored as part items: which of each
// multipart/alternative's parts a reader of the whole message shows.
#pragma once

#include <vector>

#include "platform/core/ids.h"

namespace vorta {

// One flag per part item of the name, in order: true for a part inside an
// alternative that is not shown, since a later alternative of the same
// multipart holds HTML (the last one that does is shown, RFC 2046). A
// multipart's parts are the items after its container that begin with its
// boundary, up to its closing one or a boundary of a multipart around it.
std::vector<bool> HiddenAlternativeParts(NoteHandle note, const char* itemName);

}  // namespace vorta
