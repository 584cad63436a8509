// Entries of the files subsystem that its callers already use and that are
// not built yet. Each fails with lib::kNotBuilt and writes nothing.
#include "files/md5.h"
#include "foundation/base/status.h"

namespace vorta {

Status Md5OfAttachmentRecords(NoteHandle, const char*, char*) { return lib::kNotBuilt; }

}  // namespace vorta
