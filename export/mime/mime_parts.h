// The plain-text, HTML and calendar parts of a MIME export.
#pragma once

#include <string>

#include "export/mime/mime_state.h"

namespace vorta {

// Buffer and item output with a plain-text header: the item's (or the
// AltMimeField= item's) plain text. A temporary item that cannot be made
// is 263 and 20014: the export ends.
Status WritePlainTextPart(MimeState& s);
// The HTML part (unless SkipHTML= on a stream or in items), then the
// "$Background" test and the calendar content id.
void WriteHtmlPart(MimeState& s);
// Appointments: the iCalendar text (member form in a JSON description).
void WriteCalendarPart(MimeState& s);
// The body of an HTML part by the export's mode: rendered (full export),
// the cached rendering, the attached message, or the item's plain text.
// Item output receives the text or the name of the file holding it.
void RenderHtmlBody(MimeState& s, std::uint32_t room, std::string* text, std::string* fileName, int place);

}  // namespace vorta
