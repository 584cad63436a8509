// A mail message of an mbox file read into a note: its address and subject
// headers as items, its body as MIME part items "Body".
#pragma once

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Reads the first message of the mbox file at `path` (up to the next "From "
// envelope line), or the one message of a file that begins with a header
// (EML), into the note and saves it: the first Bcc, Cc, From, Sender,
// Subject and To become BlindCopyTo, CopyTo, Principal, From, Subject and
// SendTo, decoded (encoded words, folding) without line ends; a multipart
// body (alternative, mixed or related, nested too) becomes one part item
// per container, body part and closing boundary, any other body one body
// part item. lib::kNoMessage for a file without a message; 1028 without a
// path or note; 275 when the file cannot be opened; 263 without memory;
// after saving, lib::kNoRoom when a part had to be cut to fit its item
// (logged), else the save's status.
Status CreateMimeFromMailFile(KeldoSession* session, DbHandle db, NoteHandle note, const char* path);

}  // namespace vorta
