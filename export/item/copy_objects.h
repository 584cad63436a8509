// The objects a copied record names, carried from the source note into
// the target note: an embedded (OLE) object with its description, or the
// attachment behind a file hotspot.
//
// Each passes through an exclusive temporary file of a generated name in
// the temporary directory, deleted after use (also on failure), so no
// extracted data stays behind; the document's names never form a path.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// The object `name` of the source note (its storage "$FILE" and, when there
// is one, the "$OLEOBJINFO" item that describes it) added to the target
// note; without a description it gets one holding only its name. 0 when
// the source holds no storage of that name (nothing is added).
Status CarryOleObject(NoteHandle source, NoteHandle target, std::string_view name);

// The source's "$FILE" attachment of that file name (any case) attached to
// the target under the same name. 0 when the source has none (nothing is
// attached).
Status CarryAttachment(NoteHandle source, NoteHandle target, std::string_view name);

}  // namespace vorta
