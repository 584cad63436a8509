// Copying an attachment into another note under a free name.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

constexpr std::uint32_t kCopyPiece = 16384;
constexpr int kLastCandidate = 999;

bool NameTaken(NoteHandle target, const char* name) {
  char stored[kAttachmentNameCap];
  return GetAttachmentStoredName(target, name, 0, stored, sizeof stored) == st::kOk;
}

// The first free name into out; false when all are taken.
bool FreeName(NoteHandle target, std::string_view name, char* out) {
  if (!NameTaken(target, std::string(name).c_str())) {
    std::snprintf(out, kCopyNameCap, "%.*s", static_cast<int>(name.size()), name.data());
    return true;
  }
  const std::size_t dot = name.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
  const std::string_view stem = name.substr(0, name.size() - ext.size());
  for (int n = 2; n <= kLastCandidate; ++n) {
    if (name.size() < 24)
      std::snprintf(out, kCopyNameCap, "%.*s_%d%.*s", static_cast<int>(stem.size()), stem.data(), n,
                    static_cast<int>(ext.size()), ext.data());
    else
      std::snprintf(out, kCopyNameCap, "att%d%.*s", n, static_cast<int>(ext.size()), ext.data());
    if (!NameTaken(target, out)) return true;
  }
  return false;
}

Status CopyObject(DbHandle from, DbHandle to, std::uint32_t sourceId, std::uint32_t targetId,
                  std::uint32_t size) {
  for (std::uint32_t offset = 0; offset < size; offset += kCopyPiece) {
    const std::uint32_t piece = size - offset < kCopyPiece ? size - offset : kCopyPiece;
    MemOwner block;
    Status s = DbObjectRead(from, sourceId, offset, piece, block.out());
    if (s != st::kOk) return s;
    MemLockGuard lock(block.get());
    s = DbObjectWrite(to, targetId, offset, lock.get(), piece);
    if (s != st::kOk) return s;
  }
  return st::kOk;
}

}  // namespace

Status CopyAttachmentUniqueName(DbHandle db, NoteHandle source, NoteHandle target, const char* name,
                                char* nameOut) {
  if (name == nullptr || nameOut == nullptr) return files_status::kBadArgument;
  AttachmentMatch m;
  Status s = FindAttachment(source, name, &m);
  if (s == st::kItemNotFound) return files_status::kNotFound;
  if (s != st::kOk) return s;
  if (!FreeName(target, {m.name, m.nameLength}, nameOut)) return st::kOsExists;
  const DbHandle sourceDb = NoteGetDb(source);
  std::uint32_t stored = 0;
  s = DbObjectSize(sourceDb, m.desc.objectId, m.desc.objectType, &stored);
  std::uint32_t newId = 0;
  if (s == st::kOk) s = DbObjectAlloc(db, stored, m.desc.objectType, &newId);
  if (s != st::kOk) return s & kStatusMask;
  // The bytes go first, so that a failure leaves no half attachment behind.
  s = CopyObject(sourceDb, db, m.desc.objectId, newId, stored);
  if (s != st::kOk) {
    LogAttachmentReadError("Vorta RSX", m.name, source, s);
  } else {
    AttachmentRecord desc = m.desc;
    desc.objectId = newId;
    desc.nameLength = static_cast<std::uint16_t>(std::strlen(nameOut));
    desc.created = desc.modified = TimeDate{};
    s = AppendAttachmentItem(target, desc, nameOut);
  }
  if (s != st::kOk) {
    DbObjectFree(db, newId);
    return s & kStatusMask;
  }
  return NoteUpdate(target, 0) & kStatusMask;
}

}  // namespace vorta
