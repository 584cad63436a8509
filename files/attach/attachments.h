// files/attach/:
// A note's attachments: found, read, detached, written, copied under a free
// name, listed with display names, chosen, written as base64 lines or text
// and repaired; MD5 digests of bytes and of an attachment; named text
// buffers written to files, events, text items or attachments; and the
// attachment icons with the font of their captions. The collection's text
// event is reached through a process-wide hook (named_text_out.h) that the
// collection layer installs once when the library starts; it stays until the
// process ends.
//
// A note's attached files: its "$FILE" items, each a descriptor and a name,
// with the bytes in a database object. Every operation finds an attachment
// the same way: the first item whose stored name has the wanted length and
// equals it without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"

namespace vorta {

struct KeldoSession;

// The descriptor (structure 58) in memory form.
using AttachmentRecord = FileObject;

// Longest stored name the helpers take whole.
constexpr std::size_t kAttachmentNameCap = 2048;

// One "$FILE" item as the walk sees it.
struct AttachmentMatch {
  BlockId item;
  AttachmentRecord desc;
  std::uint16_t nameLength = 0;
  char name[kAttachmentNameCap] = {};  // the stored name, NUL-terminated
};

// Visits every "$FILE" item in order; the visitor returns false to stop.
// Returns 0 when the visitor stopped, else the status that ended the walk
// (546 after the last item).
using AttachmentVisitFn = bool (*)(const AttachmentMatch& match, void* context);
Status WalkAttachments(NoteHandle note, AttachmentVisitFn fn, void* context);

// The first attachment of that name (the last one with `last`); 0 when
// found, else the status that ended the walk.
Status FindAttachment(NoteHandle note, std::string_view name, AttachmentMatch* out, bool last = false);
// The first attachment of the note.
Status FirstAttachment(NoteHandle note, AttachmentMatch* out);
// Case-blind equality of two names of equal length.
bool AttachmentNameEquals(std::string_view stored, std::string_view wanted);

// 1 when an attachment of the name exists. With an empty name and
// `firstIfEmpty`, the first attachment's name is copied into `name` (cap
// bytes, NUL included) and the answer is 1 when there is one. With `utf8`
// the name is taken as UTF-8 and compared in the platform set.
int AttachmentExists(NoteHandle note, char* name, std::size_t cap, bool firstIfEmpty, bool utf8);

// Removes the attachment of that name (case ignored); when there is none,
// the first numbered variant of it ("stem_N.ext", "stem (N).ext",
// "stem.NNN.ext"). Empty name with `firstIfEmpty`: the first attachment,
// whose name is copied into `name`. 1 when one was removed, else 0.
int DetachFileByName(NoteHandle note, char* name, std::size_t cap, bool firstIfEmpty);

// The stored name (its own case) of the attachment of that name; length 0
// takes the name up to its NUL. 257 without a name, 0 when copied, else the
// status that ended the walk.
Status GetAttachmentStoredName(NoteHandle note, const char* name, std::uint32_t nameLength, char* out,
                               std::size_t cap);

// The descriptor's file size, or with `storedSize` the size the object takes.
// 0 and nothing done when `size` is null.
Status GetAttachmentSize(DbHandle db, NoteHandle note, const char* name, std::uint32_t* size, bool storedSize);
Status GetAttachmentCompression(DbHandle db, NoteHandle note, const char* name, std::uint16_t* compression);

// Times and size of the last attachment of that name; *found (may be null)
// tells whether there was one, so an empty file counts as found. 0 when
// found, else the walk's status; 257 without note, name or any out.
Status GetAttachmentInfo(NoteHandle note, const char* name, TimeDate* created, TimeDate* modified,
                         std::uint32_t* size, bool* found = nullptr);

// The content in a new buffer of length + 1 bytes (a NUL after the data)
// that the caller frees with std::free. With `remove` the item goes once
// read. 263 without memory; a read failure is logged and returned. The
// descriptor's size must be held by the stored object (AttachmentHoldsClaim)
// before the buffer is had.
Status ReadAttachmentToMemory(NoteHandle note, const char* name, std::uint8_t** buffer, std::uint32_t* length,
                              bool remove);
// The one bound of that read: the size the descriptor claims must be held
// by the bytes the object really has (stored, or inflated); 0 when it is,
// 257 when it is not. Any size the store takes is read.
Status AttachmentHoldsClaim(std::uint32_t claimed, std::uint32_t held);

Status ExtractAttachmentToFile(NoteHandle note, const char* name, const char* path);
// Extracts the first attachment into `directory`, under the last component
// of its stored name; the path goes to `pathOut` (kAttachPathCap bytes). A
// name that is empty, "." or "..", holds a NUL or makes the path too long is
// refused with a status and nothing is written.
constexpr std::size_t kAttachPathCap = 256;
Status ExtractFirstAttachment(NoteHandle note, const char* directory, char* pathOut, std::size_t cap);
Status GetFirstAttachmentName(NoteHandle note, char* out, std::size_t cap);

// Attaches the bytes as a new "$FILE" of that name (not saved). The object
// is written before the item joins the note; on any failure the object is
// freed. 0 or the platform status (low 14 bits).
Status AttachBufferAsFile(DbHandle db, NoteHandle note, const char* name, const void* bytes, std::uint32_t length);

// Appends a "$FILE" item holding the descriptor and `name` (desc.nameLength
// bytes) to the note.
Status AppendAttachmentItem(NoteHandle note, const AttachmentRecord& desc, const char* name);

// The note's universal id as the log lines print it (33 bytes).
void NoteUnidText(NoteHandle note, char out[33]);
// Logs "<product>: Error reading attached file <name> in <unid>".
void LogAttachmentReadError(const char* product, const char* name, NoteHandle note, Status status);

}  // namespace vorta
