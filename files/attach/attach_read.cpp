// Reading attachments: into memory and onto disk.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {
constexpr char kProduct[] = "Vorta RSX";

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

namespace {
// The last component of a stored name, which may use either separator;
// empty when that component cannot name a file of its own.
std::string_view SafeLeafName(std::string_view stored) {
  const std::size_t cut = stored.find_last_of("/\\:");
  const std::string_view leaf = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
  if (leaf == "." || leaf == ".." || leaf.find('\0') != std::string_view::npos) return {};
  return leaf;
}
}  // namespace

Status ExtractFirstAttachment(NoteHandle note, const char* directory, char* pathOut, std::size_t cap) {
  if (directory == nullptr || pathOut == nullptr || cap == 0) return files_status::kBadArgument;
  AttachmentMatch m;
  const Status s = FirstAttachment(note, &m);
  if (s != st::kOk) return s;
  const std::string_view leaf = SafeLeafName({m.name, m.nameLength});
  if (leaf.empty()) return st::kOsBadName;
  const std::size_t dirLen = std::strlen(directory);
  const std::size_t limit = cap < kAttachPathCap ? cap : kAttachPathCap;
  if (dirLen + leaf.size() + 1 > limit) return st::kOsPathTooLong;
  std::memcpy(pathOut, directory, dirLen);
  std::memcpy(pathOut + dirLen, leaf.data(), leaf.size());
  pathOut[dirLen + leaf.size()] = '\0';
  return AttachExtractFile(note, m.item, pathOut, nullptr, 0);
}

}  // namespace vorta
