// A document whose body is MIME, readied for the HTML export, and a note
// rendered through a form the caller names.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// The message's inline files are written under `basePath` (attachments of
// the note without one), its images collected, and its HTML part (else its
// plain text as HTML) parsed and its attachment and image links rewritten
// to them. *flags (may be null) is 1 once the body was parsed and
// rewritten, else 0. 0 after a rewrite (the item committed when it holds
// records); 263 without memory; otherwise the status of the last step run
// (1028 or 546 without a text part).
Status ConvertMimeBodyForExport(KeldoRTItem* item, const char* basePath, std::uint32_t* flags);

// The document rendered into the item through the form `formName` (found
// in the document's database, else in the item's), or through its own
// form when the name is empty. The item's last status; 1028 without a
// document; the failing lookup's or open's status.
Status RenderNoteWithNamedForm(KeldoRTItem* item, NoteHandle note, const char* formName, const char* options);

}  // namespace vorta
