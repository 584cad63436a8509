// Attachments written at the end of the body (ImageAttachmentsAtBottom=):
// the text the handlers collected, with each "<[name]>" placeholder
// replaced by the named attachment of the note in base64.
#pragma once

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Writes and empties the collected text. The first failure of an attachment
// is answered (the rest is still written); 0 otherwise.
Status WriteDeferredAttachments(RenderContext* c);

}  // namespace vorta
