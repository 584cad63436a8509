// Reading attachments: into memory and onto disk.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/attachments.h"
#include "files/files_status.h"
#include "platform/store/db.h"
#include "platform/store/note.h"

namespace vorta {

namespace {
constexpr char kProduct[] = "Vorta LSX";

// The bytes of the attachment's file, read before any buffer of its claimed
// size is had: the descriptor's size is only what the item says, so it is
// held against the object actually stored. A compressed object, or any of a
// note marked for encryption, goes through the extraction to give the
// file's bytes; a clear one is read for the claimed size only.
Status ReadFileBytes(NoteHandle note, const AttachmentMatch& m, MemHandle* block) {
  if (m.desc.compression != 0 || NoteIsEncrypted(note)) {
    const Status s = AttachExtractHandle(note, m.item, block);
    if (s != st::kOk) return s;
    return AttachmentHoldsClaim(m.desc.fileSize, MemSize(*block));
  }
  std::uint32_t stored = 0;
  Status s = DbObjectSize(NoteGetDb(note), m.desc.objectId, 0, &stored);
  if (s == st::kOk) s = AttachmentHoldsClaim(m.desc.fileSize, stored);
  if (s != st::kOk) return s;
  return DbObjectRead(NoteGetDb(note), m.desc.objectId, 0, m.desc.fileSize, block);
}

}  // namespace

Status AttachmentHoldsClaim(std::uint32_t claimed, std::uint32_t held) {
  return claimed <= held ? st::kOk : files_status::kBadArgument;
}

Status ReadAttachmentToMemory(NoteHandle note, const char* name, std::uint8_t** buffer, std::uint32_t* length,
                              bool remove) {
  if (name == nullptr || buffer == nullptr || length == nullptr) return files_status::kBadArgument;
  *buffer = nullptr;
  AttachmentMatch m;
  Status s = FindAttachment(note, name, &m);
  if (s != st::kOk) return s;
  *length = m.desc.fileSize;
  MemOwner block;
  if (s = ReadFileBytes(note, m, block.out()); s != st::kOk) {
    LogAttachmentReadError(kProduct, m.name, note, s);
    return s;
  }
  auto* out = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(m.desc.fileSize) + 1));
  if (out == nullptr) return files_status::kNoMemory;
  {
    MemLockGuard lock(block.get());
    if (m.desc.fileSize != 0) std::memcpy(out, lock.get(), m.desc.fileSize);
  }
  out[m.desc.fileSize] = 0;
  *buffer = out;
  if (remove) return ItemDeleteBlock(note, m.item);
  return st::kOk;
}

Status ExtractAttachmentToFile(NoteHandle note, const char* name, const char* path) {
  if (name == nullptr || path == nullptr) return files_status::kBadArgument;
  AttachmentMatch m;
  const Status s = FindAttachment(note, name, &m);
  return s != st::kOk ? s : AttachExtractFile(note, m.item, path, nullptr, 0);
}

}  // namespace vorta
