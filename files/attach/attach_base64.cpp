// Attachments as base64: the object read whole when it is stored as is,
// else streamed out of the note (or repaired through a temporary file).
#include "files/attach/attach_base64.h"

#include <cstring>

#include "files/attach/attach_repair.h"
#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/session.h"
#include "platform/core/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

constexpr char kDefaultProduct[] = "Vorta";
constexpr char kUnnamedBuffer[] = "n/a";

const char* Product(const KeldoSession* session) {
  return session != nullptr && session->productName[0] != '\0' ? session->productName : kDefaultProduct;
}

Status Find(NoteHandle note, const char* name, AttachmentMatch* m) {
  const Status s = FindAttachment(note, name, m);
  return s == st::kItemNotFound ? files_status::kNotFound : s;
}

// An extraction's own status, or the state's failed write.
Status Extracted(Status extraction, AttachmentBase64State* state) {
  if (state->failure != st::kOk) return state->failure;
  if (extraction != st::kOk && extraction != st::kItemNotFound) return extraction;
  return AttachmentBase64Finish(state);
}

Status EncodeWholeObject(KeldoSession* session, NoteHandle note, const char* name, const AttachmentMatch& m,
                         AttachmentBase64State* state) {
  MemOwner block;
  Status s = DbObjectRead(NoteGetDb(note), m.desc.objectId, 0, 0xFFFFFFFFu, block.out());
  if (s == st::kOk && MemSize(block.get()) < m.desc.fileSize) s = files_status::kBadArgument;
  if (s != st::kOk) {
    LogAttachmentReadError(Product(session), name, note, s);
    return s;
  }
  MemLockGuard lock(block.get());
  const auto* bytes = static_cast<const std::uint8_t*>(lock.get());
  const std::uint32_t lineBytes = AttachmentLineBytes(state);
  const std::uint32_t full = m.desc.fileSize / lineBytes * lineBytes;
  EncodeAttachmentLines(bytes, full, state);
  return EncodeAttachmentTail(bytes + full, m.desc.fileSize - full, state);
}

}  // namespace

Status AttachmentToBase64(KeldoSession* session, NoteHandle note, char* output, std::uint32_t capacity,
                          const char* name, const void* extractionParameter, std::FILE* file,
                          std::uint16_t mode, std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  if (name == nullptr || count == nullptr || (file == nullptr && (output == nullptr || capacity == 0)))
    return files_status::kBadArgument;
  AttachmentBase64State state;
  state.file = file;
  state.output = file == nullptr ? output : nullptr;
  state.capacity = capacity;
  AttachmentMatch m;
  Status s = Find(note, name, &m);
  if (s != st::kOk) return s;
  if (m.desc.fileSize == 0) return st::kOk;
  // Only an object stored as is in the clear holds the file's own bytes.
  if (m.desc.compression == 0 && !NoteIsEncrypted(note)) {
    AttachmentBase64Begin(&state, mode, true);
    s = EncodeWholeObject(session, note, name, m, &state);
  } else {
    AttachmentBase64Begin(&state, mode, false);
    if (AttachmentNeedsRepair(note, m) && RepairAttachmentBase64(Product(session), note, m, extractionParameter, &state)) {
      s = Extracted(st::kOk, &state);
    } else {
      s = Extracted(
          AttachExtract(note, m.item, extractionParameter, 0, PlatformCallback<&AttachmentBase64Callback>, &state),
          &state);
    }
  }
  *count = state.count;
  return s;
}

Status AttachmentToBase64NamedText(KeldoSession* session, NoteHandle note, const char* bufferName,
                                   const char* name, const void* extractionParameter, std::uint16_t mode,
                                   std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  if (session == nullptr || name == nullptr || count == nullptr) return files_status::kBadArgument;
  AttachmentBase64State state;
  state.session = session;
  std::strncpy(state.bufferName, bufferName != nullptr ? bufferName : kUnnamedBuffer, sizeof state.bufferName - 1);
  AttachmentMatch m;
  const Status found = Find(note, name, &m);
  if (found != st::kOk) return found;
  AttachmentBase64Begin(&state, mode, false);
  const Status s = Extracted(
      AttachExtract(note, m.item, extractionParameter, 0, PlatformCallback<&AttachmentBase64Callback>, &state), &state);
  *count = state.count;
  return s;
}

}  // namespace vorta
