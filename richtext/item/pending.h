// Entries of other subsystems that the item class calls and that are not
// built yet. Each has its real signature and an honest body in pending.cpp
// that fails with a status; none reports a success it did not have.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/runtime/lsx.h"

namespace vorta {

class KeldoRTItem;
class KeldoRTChunk;
struct KeldoSession;

// MIME conversion: turns the MIME item `fieldName` of the note into rich text.
Status ConvertFromMIMEBackend(KeldoRTItem* item, NoteHandle note, const char* fieldName, const char* options,
                              std::uint32_t flags, const char* text, std::uint32_t textLength);

// MIME reading: decodes the first part of `contentType` of the MIME item
// `itemName` (quoted-printable and base64 undone); without a "text/html"
// part it tries "text/plain" once. With `intoCallerBuffer` 1 the text goes
// into the buffer *text points at; with 0 *text receives a malloc'd buffer
// that the caller frees. *length holds the caller buffer's size on entry
// (the text never passes it) and the text's length on return. 0 also when
// the note has no such item (no text);
// lib::kMissing when the item is not MIME or no part matched.
Status ReadMimeTextPart(NoteHandle note, const char* itemName, const char* contentType, std::uint32_t partMode,
                        std::uint32_t intoCallerBuffer, char** text, std::uint32_t* length, std::uint32_t* further);

// HTML import: the text of the rich-text field `fieldName` of the note
// read as HTML, replacing the item's content (a blank item and a new
// default chunk); the option "UseStyleSheet=" is read there.
Status ConvertFromHTMLBackend(KeldoRTItem* item, NoteHandle note, const char* fieldName, const char* options,
                              std::uint32_t flags, const char* text, std::uint32_t textLength);


// The JSON field builder (export_backends.h): fails with lib::kNotBuilt
// in lastStatus.
Status AppendFieldsWithJSONBackend(KeldoRTItem* item, const char* json, const char* properties,
                                   const char* firstColumnProperties, const char* secondColumnProperties);

}  // namespace vorta
