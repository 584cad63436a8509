// Stand-ins for the MIME conversion entries that are not built yet.
#include "export/pending.h"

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
