// Writing a named text buffer out: to a file, a collection's event, text
// items or a new attachment.
//
// A block's tag says what it holds: 0 text (written without its CR bytes;
// the buffer itself is left as it is), 1 the name of an attachment of the
// note to write as text (CR LF as LF), 2 the name of one to write as
// base64 lines ending in LF.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Every block in order. 0; 257 after a short write; a tag 1 block's status
// (low 14 bits) when it is the last status given; a tag 2 block's failure.
Status WriteNamedTextToFile(KeldoSession* session, NoteHandle note, std::FILE* file, const char* bufferName);

// The collection layer's ActOnText event, installed by that layer; the
// default answers lib::kNotBuilt.
using CollectionTextFn = Status (*)(void* collection, const char* text, std::uint32_t length);
void InstallCollectionTextHook(CollectionTextFn fn);
// Hands text to that event: the collection's text callback when it has
// one, else the script's ActOnText.
Status CollectionActOnText(void* collection, const char* text, std::uint32_t length);
// Passes each non-empty text block to the collection's event; *printed
// (may be null) becomes 1 once any was passed. 0, or the event's failure.
Status PrintNamedText(KeldoSession* session, void* collection, const char* bufferName, int* printed);

// The text blocks (tag 0) converted from the platform set to the set
// `charset`, without CR. 257 when no converter can be made for it, or a
// write falls short.
Status WriteNamedTextToFileInCharset(KeldoSession* session, std::FILE* file, const char* bufferName,
                                     std::uint16_t charset);
// Replaces the note's items of `itemName` with one text item per text
// block, converted as above. The last item's status (low 14 bits); 257
// when no converter can be made.
Status WriteNamedTextToItems(KeldoSession* session, NoteHandle note, const char* itemName, const char* bufferName,
                             std::uint16_t charset);

// One new attachment `fileName` of the target note from the buffer: text
// as it is, tag 1 the source note's attachment, tag 2 it in base64 with
// CR LF lines. 546 for an empty buffer; an attachment that cannot be read
// fails the whole (logged); else the attaching status (low 14 bits).
Status AttachNamedTextAsFile(KeldoSession* session, DbHandle db, NoteHandle target, NoteHandle source,
                             const char* fileName, const char* bufferName);

}  // namespace vorta
