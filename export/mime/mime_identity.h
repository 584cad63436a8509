// The item-level work between the header block and the body of a MIME
// export.
#pragma once

#include "export/mime/mime_state.h"

namespace vorta {

enum class MimeStep : std::uint8_t { kGoOn, kStop };

// An item that holds MIME (or neither rich text nor MIME) copied straight
// to the output, when the export reads the mail items: kStop then.
MimeStep WriteNativeMime(MimeState& s);
// Item output: the "MIME_Version" and "$MessageID" items (their failures
// kept for the end), the target item (260 and 20014 when it is there
// without Overwrite=Yes: kStop), then the prepared files; a hand-over.
MimeStep WriteMessageIdentity(MimeState& s);

}  // namespace vorta
