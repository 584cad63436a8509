// platform/store/content/:
// Values of a note beyond its plain items: file attachments ("$FILE" items
// with their bytes in database objects), OLE objects, the platform's text
// lists in memory handles, and MIME part items.
//
// File attachments: "$FILE" items and the file data in database objects.
//
// A "$FILE" value is the type word 3, the file-object descriptor (structure
// 58, in stored form, see platform/ods) and the file name without a NUL.
// The file's bytes live in a database object: as they are for compression
// type 0, as one zlib stream for types 1-3. An object that does not
// inflate is handed out as it is stored. Attachments of a note marked for
// encryption that carry the seal flag are stored encrypted; extracting
// them needs the 8-byte key that NoteDecrypt gives.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"

namespace vorta {

// Memory form of structure 58 (the file-object descriptor).
struct FileObject {
  std::uint16_t objectType = 0;
  std::uint32_t objectId = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t hostType = 0;
  std::uint16_t compression = 0;  // 0 none, 1 Huffman, 2 LZ1, 3 Huffman recompressed
  std::uint16_t attributes = 0;
  std::uint16_t flags = 0;
  std::uint32_t fileSize = 0;
  TimeDate created;
  TimeDate modified;
};

// Extraction hands the callback consecutive pieces of at most this size.
constexpr std::uint32_t kAttachPiece = 10240;
// Item flags of the "$FILE" items that AttachFile writes (sign, seal, summary).
// The seal flag goes with the note's encryption mark: an attachment of a note
// not marked for encryption is stored in the clear and says so.
constexpr std::uint16_t kAttachItemFlags = 0x0007;
constexpr std::uint16_t AttachItemFlags(bool noteEncrypted) {
  return noteEncrypted ? kAttachItemFlags : static_cast<std::uint16_t>(kAttachItemFlags & ~item_flag::kSeal);
}

// Attaches the file at `path` as an item named itemName (usually "$FILE")
// under attachName (null: the file's own name). The encoding word: bits 0-3
// the compression type (0-3), bits 8-15 the host type written into the
// descriptor (0x0900: host type 0x0900, stored as is). The times are the
// file's last-write time. The object is written at once; the item joins
// the note, which the caller updates.
Status AttachFile(NoteHandle note, const char* itemName, std::uint16_t itemNameLen, const char* path,
                  const char* attachName, std::uint16_t encoding);

// Descriptor and name of an attachment item; the name is NUL-terminated
// (kBufferTooSmall when it does not fit).
Status AttachInfo(NoteHandle note, BlockId item, FileObject* desc, char* name,
                  std::uint16_t nameCap);
// The size the object takes in the database (the compressed size).
Status AttachStoredSize(NoteHandle note, BlockId item, std::uint32_t* size);

// Callback of the streaming extraction; a non-zero status stops it and is
// returned.
using AttachWriteFn = Status (*)(const void* bytes, std::uint32_t count, void* state);
// `key`: null, all zero, or the 8-byte attachment key (other bytes that
// callers pass are ignored for attachments that are not encrypted).
// `flags` are accepted and have no effect.
Status AttachExtract(NoteHandle note, BlockId item, const void* key, std::uint32_t flags,
                     AttachWriteFn fn, void* state);
Status AttachExtractFile(NoteHandle note, BlockId item, const char* path, const void* key,
                         std::uint32_t flags);
Status AttachExtractHandle(NoteHandle note, BlockId item, MemHandle* out, const void* key = nullptr);

// Removes the item; its object is freed once no stored note refers to it.
Status AttachDelete(NoteHandle note, BlockId item);
// Copies the attachment named fileName (compared without regard to ASCII
// case) into the target note, with a new object in the target's database.
Status AttachCopy(NoteHandle source, NoteHandle target, std::string_view fileName);

// Embedded (OLE) objects. An object named N is the "$FILE" attachment of
// file name N (its storage) with the "$OLEOBJINFO" item whose first
// text-list entry is N (its description); names compare without regard to
// ASCII case. Deleting removes both from the note (the storage's object
// goes as AttachDelete says). 546 when the note holds neither, kBadArgument
// for a null or empty name. The flags (1) and the two reserved words (0)
// are accepted and have no effect.
Status NoteDeleteOleObject(NoteHandle note, const char* name, std::uint32_t flags, std::uint32_t reserved1,
                           std::uint32_t reserved2);
// Copies the object named `name` into the target note: its storage (a new
// object in the target's database) and its description item. 546 when the
// source lacks either; on any failure the target note is left as it was.
Status NoteCopyOleObject(NoteHandle source, NoteHandle target, const char* name);

}  // namespace vorta
