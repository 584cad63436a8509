// Attachment names across notes: copying under a free name, listing with
// display names, and the empty attachments that carry no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Copies the attachment `name` of `source` into `target` under a name free
// there: the name itself, else "stem_N.ext" (names under 24 characters) or
// "attN.ext", N from 2 to 999. The free name goes to nameOut (2,048 bytes).
// 0; 1028 when the source has no such attachment; st::kOsExists when every
// candidate is taken; a platform status (low 14 bits). A copy that fails
// leaves nothing in the target. The target note is updated.
constexpr std::size_t kCopyNameCap = 2048;
Status CopyAttachmentUniqueName(DbHandle db, NoteHandle source, NoteHandle target, const char* name,
                                char* nameOut);

struct AttachmentNameNode {
  char displayName[256];
  char storedName[256];
  char displayConverted[256];
  char storedConverted[256];
  std::uint32_t reserved;
  AttachmentNameNode* next;
};

// Lists the attachments worth listing, names converted to the set
// `charsetId`; with `numbering` the display name drops a ".NNN" numbering
// part. Listing never removes anything. 0; 257 without `list`; 263 without
// memory (nothing handed back); a walk error hands back the list so far.
Status CollectAttachmentNames(KeldoSession* session, NoteHandle note, std::uint16_t charsetId,
                              AttachmentNameNode** list, bool numbering);
void FreeAttachmentNames(AttachmentNameNode* list);
// Unlinks and frees the first node whose stored name or display name is
// not empty and equals `name` (exactly, case counts); no match changes
// nothing.
void RemoveNamedListEntry(AttachmentNameNode** list, std::string_view name);

// With `remove`, removes the empty attachments whose name ends in a
// character that is not a letter. 0.
Status RemoveEmptyAttachments(NoteHandle note, bool remove);
// 1 when an attachment is neither a stored MIME body ("mime*.htm"), nor
// "unchecked.gif", nor empty with a last character that is not a letter.
int HasListableAttachments(NoteHandle note);

// The stored name of a new attachment: `display` when it is free (or
// `reuse` is set), else the first free "Att<n><extension>", n from 0 to
// 999. `taken` answers whether a name is in use. 0 with the name in `out`;
// the lookup's failing status; lib::kInvalid when every candidate is
// taken (attaching under a taken name would hide another file).
using NameTakenFn = Status (*)(void* context, const char* name, bool* taken);
Status ChooseAttachmentName(const char* display, const char* extension, bool reuse, NameTakenFn taken,
                            void* context, char* out, std::size_t capacity);
// The NameTakenFn of a note's attachments (`context` points at the
// NoteHandle): only "found" and "not found" are answers.
Status NoteAttachmentNameTaken(void* context, const char* name, bool* taken);

}  // namespace vorta
