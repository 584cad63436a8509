// Entries of the MIME conversion that the document export calls and that
// are not built yet. Each has its real signature and an honest body in
// pending.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
class KeldoCollection;
struct KeldoSession;

struct MimeState;

// The image phase of a MIME export: the built-in icons the text refers to,
// the pictures of the rich text, attached image files and image resources,
// each a related part.
Status WriteMimeImageParts(MimeState& s);
// The attachment stage of a MIME export: the item's attachments, each a
// part of the mixed level.
Status WriteMimeAttachmentParts(MimeState& s);

}  // namespace vorta
