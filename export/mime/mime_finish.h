// The end of a MIME export: the calendar description part, the closings,
// the JSON end, the tracking items and the save, the clean-up.
#pragma once

#include "export/mime/mime_state.h"

namespace vorta {

// After the image phase: the calendar description part and the related
// closing; then the attachment stage and the mixed closing; the JSON end.
void WriteMimeClosings(MimeState& s);
// The tracking items and the save (exports not to a stream), the last
// hand-off, and the clean-up; the item's status is the outcome.
Status FinishMimeExport(MimeState& s);
// "Itemized by ..." of the "$MIMETrack" item.
std::string MimeTrackingText(const MimeState& s);

}  // namespace vorta
