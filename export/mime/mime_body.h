// The multipart levels of a MIME export: mixed, related and alternative.
#pragma once

#include "export/mime/mime_state.h"

namespace vorta {

// The levels from the caller's attachments, the item's attachments and
// records, the text part and the calendar kind, the envelope and the output.
void DecideLevels(MimeState& s);
// AltMimeField= naming another item adds the alternative level and the
// plain-text header.
void DecideAltField(MimeState& s);
// Stream and buffer output: the message's Content-type, then a hand-over.
void WriteTopContentType(MimeState& s);
// The openings (JSON entries in JSON mode) and the journal-report part.
void OpenLevels(MimeState& s);
// The alternative closing, after the calendar part.
void CloseAlternative(MimeState& s);

}  // namespace vorta
