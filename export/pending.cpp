// Stand-ins for the MIME export's image and attachment stages that are not built yet.
#include "export/pending.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"

namespace vorta {

namespace {
Status NotBuilt(const char* what, const char* itemName) {
  LogMessage(lib::kNotBuilt, "%s of %s is not available", what, itemName != nullptr ? itemName : "");
  return lib::kNotBuilt;
}
}  // namespace

Status WriteMimeImageParts(MimeState&) { return NotBuilt("Writing the pictures of a MIME message", "the document"); }

Status WriteMimeAttachmentParts(MimeState&) {
  return NotBuilt("Writing the attachments of a MIME message", "the document");
}

}  // namespace vorta
