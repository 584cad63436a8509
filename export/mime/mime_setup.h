// The set-up of a MIME export (what to write and where) and the end of
// its output.
#pragma once

#include "export/mime/mime_state.h"

namespace vorta {

// Fills the state from the request and opens the output. 0 to go on; a
// failure is already the item's (an unopenable file: 546, no script error).
Status SetUpMimeExport(MimeState& s, const MimeExport& request);
// Flushes the stream; closes it when the export opened it.
void CloseOutput(MimeState& s);
// The character set of the text parts: charset=, else UTF-8.
std::string MimePartCharset(const MimeState& s);
// Whether the exported item holds MIME.
bool IsMimeTarget(const MimeState& s);
// The session's Internet domain: kept, else VortaInternetDomain, else the
// mail server's SMTP domain (empty when none is known).
void EnsureInternetDomain(KeldoSession* session);
const char* InternetDomain(const KeldoSession* session);

}  // namespace vorta
