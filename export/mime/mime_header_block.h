// The mail header block of a MIME export, and the pieces of it that other
// writers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/mime/mime_state.h"
#include "platform/core/ids.h"

namespace vorta {

// From to Precedence, by the export's mode; in buffer output the block
// ends with a hand-over.
void WriteMimeHeaderBlock(MimeState& s);

// A header value made safe as one header: every run of line breaks
// becomes one `lineBreak` followed by a blank unless a blank or tab
// follows already; breaks at the end and NUL bytes are dropped.
std::string FoldedHeaderText(std::string_view text, std::string_view lineBreak);

// The value of each item of the name in order, list entries joined by ";",
// each at most 4,086 bytes; empty when the note has none.
std::vector<std::string> ItemTexts(NoteHandle note, const char* itemName);

}  // namespace vorta
