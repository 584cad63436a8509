// Writing a named text buffer out: to a file or a collection's event.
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
// Passes each non-empty text block to the collection's event; *printed
// (may be null) becomes 1 once any was passed. 0, or the event's failure.
Status PrintNamedText(KeldoSession* session, void* collection, const char* bufferName, int* printed);

}  // namespace vorta
