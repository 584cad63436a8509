// The repair of a compressed attachment whose object is not smaller than
// its file: the content comes from a temporary file the platform writes.
#pragma once

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"

namespace vorta {

// True when the descriptor's compression and sizes mark the defect.
bool AttachmentNeedsRepair(NoteHandle note, const AttachmentMatch& match);

// Feeds the content to the state through a temporary file and logs the
// defect (and its correction when the file held bytes). False, with
// nothing fed, when the work buffer, the temporary file or its extraction
// fails: the caller then extracts as usual. The file is removed on every
// path.
bool RepairAttachmentBase64(const char* product, NoteHandle note, const AttachmentMatch& match,
                            const void* extractionParameter, AttachmentBase64State* state);

}  // namespace vorta
