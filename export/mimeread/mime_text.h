// The text of a MIME message stored as part items: the part that holds it
// is chosen and decoded (transfer encoding, character set, and for plain
// text read as HTML, its line breaks) into one text for the HTML import or
// the item's plain text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// The charset the last decode found: empty (none in the headers),
// "Charset='<name>'", or "CharEncoding='utf8' " once the text was converted
// to UTF-8. It lives from one decode to the next; the caller that imports
// the decoded text hands it to that import with MimeImportKeywords, so no
// other import reads it.
std::string& MimeCharsetOption();

// The HTML import's keywords for the text the last decode gave: the
// keywords, with the decode's "Charset='<name>'" after them when they name
// neither an encoding ("CharEncoding=") nor a charset ("Charset=").
std::string MimeImportKeywords(const char* keywords);

// Decodes one part item's value (type word first). Wanted type "text/html",
// "text/plain" or empty (any body part). A plain part is read as raw text,
// or with `htmlFromPlain` as HTML (line breaks become "<br />"). Its set
// is the one the header names, else for HTML the one its <meta> names;
// bytes that fit no set named (or none) read as windows-1252. The text
// comes in a new heap block with a NUL after it (*length without it),
// which the caller frees with std::free. 0; 1028 when the part is not a
// wanted body part; 5081 when an HTML part loads outside images, which
// `allowRemote` 0 and the note's "$DelayedImagesOK" do not allow; 263
// without memory. The outputs
// are null and 0 unless the result is 0.
Status DecodeMimeTextPart(NoteHandle note, std::span<const std::uint8_t> value, const char* wantedType,
                          std::uint32_t allowRemote, std::uint32_t htmlFromPlain, char** text,
                          std::uint32_t* length);

// The part of the message item `itemName` of the wanted type, decoded as
// above; for "text/plain" every such part, in message order, each from a
// line of its own. When no "text/html" part can be had and a part of
// another type was seen, the "text/plain" parts. Files of the message
// (parts sent as attachments) are no text. A message that holds messages
// of its own, read for "text/html" with `htmlFromPlain`, is read as its
// parts in order, the plain ones as HTML and the HTML ones as the content
// of their bodies, each multipart/alternative as the alternative it shows
// alone (HiddenAlternativeParts). 0 with no text when the note
// has no such item; 1028 when the item is no MIME part or no part is of the
// type; 546 when the parts ran out without any of another type; a part's
// failure (5081, 263) when that is all the parts gave.
Status ReadMimeTextPart(NoteHandle note, const char* itemName, const char* wantedType, std::uint32_t allowRemote,
                        std::uint32_t htmlFromPlain, char** text, std::uint32_t* length);

}  // namespace vorta
