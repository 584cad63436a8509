// The attachment stage of a MIME export.
#pragma once

#include "export/mime/mime_state.h"

namespace vorta {

// The item's attachments, each a part of the mixed level: first those the
// body shows (attachment hotspots in record order), then those only the
// note holds. Counts them in the caller's counter. A part that cannot be
// written is the item's status (script error 20014); the stage goes on
// and answers 0.
Status WriteMimeAttachmentParts(MimeState& s);

}  // namespace vorta
