// The fields of a MIME header block as a reader of the message takes
// them: a field by its name, the media type its Content-Type gives, and
// the parameters of a structured value.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// The raw value (after the colon) of the first field `name` of a header
// block of CR LF or LF lines, its continuation lines included; empty when
// there is none. `*found` tells an empty value from a missing field.
std::string_view HeaderField(std::string_view block, std::string_view name, bool* found = nullptr);

// "type/subtype" in lower case, read from the Content-Type field only: a
// block without one, or whose value has no subtype ("text" alone), is
// text/plain (RFC 2045). `fallback` stands for a missing field (a part of
// a digest is a message).
std::string MediaType(std::string_view block, std::string_view fallback = "text/plain");

// A parameter of a structured value ("boundary", "filename"): blanks and
// line breaks may stand around the "="; a quoted value keeps its blanks,
// loses its backslash quotes, and a line fold inside it reads as a blank.
// Without the parameter, its RFC 2231 form "name*" (charset''value) as
// UTF-8. Empty when the value has neither.
std::string HeaderParameter(std::string_view value, std::string_view name);

// The file name a part's header block gives, as UTF-8: the RFC 2231
// "filename*" of its Content-Disposition, else its "filename", else the
// "name" of its Content-Type, encoded words decoded; empty when none.
std::string PartFileName(std::string_view block);

// A part sent as a file of the message (RFC 2183): its disposition is
// "attachment", or it has none and names a file without a Content-ID (no
// picture the text refers to). A message or multipart part never is.
bool IsSentAsFile(std::string_view block);
// A named part shown in place that is no picture: a file of the message,
// none of its text.
bool IsInlineFile(std::string_view block);

}  // namespace vorta
