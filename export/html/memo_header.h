// The header block of a mail memo as HTML: logo and subject, the sender,
// recipients, date and copy list, then the From/To/Cc/Bcc table and a
// rule. The logo and the spacer picture are written as files beside the
// export when they are not there yet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// Appends the header to `out` (its text from the start of the call);
// with a stream the bytes go there and `out` is left as it was. With
// `pageHead` a head with the subject as title and the body's start come
// first. `basePath` is the export's "BasePathname=" (empty: no picture
// file is written). 0, or the status of a picture file that could not be
// written (the header is still whole; the session's error detail names the
// file).
Status RenderMemoHeaderHTML(KeldoRTItem* item, const std::string& basePath, std::string& out, std::FILE* stream,
                            std::uint32_t pageHead);

// The logo's file name from the "Logo" item's value: one path component,
// without separators or "..", ".gif" added when it has no extension.
std::string LogoFileName(std::string_view value);

}  // namespace vorta
