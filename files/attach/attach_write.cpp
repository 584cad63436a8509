// Attaching a memory buffer as a new file.
#include <cstring>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/le_bytes.h"
#include "platform/ods/ods.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/time/timedate.h"

namespace vorta {

Status AppendAttachmentItem(NoteHandle note, const AttachmentRecord& desc, const char* name) {
  const std::uint16_t descLen = OdsLength(ods::kFileObject);
  const std::uint32_t total = 2u + descLen + desc.nameLength;
  MemHandle h = 0;
  Status s = MemAlloc(kMemTypeDefault, total, &h);
  if (s != st::kOk) return s;
  auto* p = static_cast<std::uint8_t*>(MemLock(h));
  PutU16(p, 0, item_type::kObject);
  std::uint8_t* cursor = p + 2;
  s = OdsWrite(ods::kFileObject, &cursor, &desc, 1);
  std::memcpy(cursor, name, desc.nameLength);
  MemUnlock(h);
  if (s != st::kOk) {
    MemFree(h);
    return s;
  }
  return ItemAppendHandle(note, AttachItemFlags(NoteIsEncrypted(note)), "$FILE", 5, h, total);
}

Status AttachBufferAsFile(DbHandle db, NoteHandle note, const char* name, const void* bytes, std::uint32_t length) {
  if (name == nullptr || (bytes == nullptr && length != 0)) return files_status::kBadArgument;
  const std::size_t nameLen = std::strlen(name);
  if (nameLen == 0 || nameLen >= kAttachmentNameCap) return files_status::kBadArgument;
  std::uint32_t objectId = 0;
  Status s = DbObjectAlloc(db, length, 0, &objectId);
  if (s != st::kOk) return s & kStatusMask;
  if (length != 0) s = DbObjectWrite(db, objectId, 0, bytes, length);
  if (s == st::kOk) {
    AttachmentRecord desc;
    desc.objectId = objectId;
    desc.nameLength = static_cast<std::uint16_t>(nameLen);
    desc.fileSize = length;
    desc.created = desc.modified = TimeNow();
    s = AppendAttachmentItem(note, desc, name);
  }
  if (s != st::kOk) DbObjectFree(db, objectId);
  return s & kStatusMask;
}

}  // namespace vorta
