// The ATTACH properties of a calendar component: the note's attached files,
// the pictures its rich text shows (an attachment's captioned icon, stored
// images) and one built-in icon per kind of link, each as base64 lines of
// at most 72 characters after a space. Lines end in LF: the stream is a
// text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// The text folded at 75 octets (RFC 5545 3.1) before a whole UTF-8
// character, each fold `end` and a space; *lineLength carries the column
// from one piece of a line to the next, and the text's own line ends reset it.
std::string IcsFolded(std::string_view text, const char* end, std::size_t* lineLength);

// The text as a quoted parameter or a one-line value can hold it: control
// characters and double quotes left out.
std::string IcsParameterText(std::string_view text);

// Every "$FILE" of the note. Nothing without a stream; 0 or the first
// failure to read or write an attachment (the others are still written).
Status WriteAttachmentParts(KeldoSession* session, NoteHandle note, std::FILE* stream);
// The pictures and link icons of the item's records; an attachment's icon
// only with `attachmentLinks`. Nothing without item or stream; 0 or the
// first failed write.
Status WriteLinkIconParts(KeldoRTItem* item, std::FILE* stream, std::uint32_t attachmentLinks);

}  // namespace vorta
