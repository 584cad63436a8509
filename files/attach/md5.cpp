// MD5 digests over libmd.
#include "files/attach/md5.h"

#include <cstdio>
#include <cstring>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/entry_guard.h"

namespace vorta {

namespace {
void DigestText(const std::uint8_t digest[MD5_DIGEST_LENGTH], char* out) {
  constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < MD5_DIGEST_LENGTH; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  out[2 * MD5_DIGEST_LENGTH] = '\0';
}
void EnsureInitialised(Md5Context* c) {
  if (c->initialised == 0) Md5Init(c);
}
}  // namespace

Status Md5Init(Md5Context* c) {
  if (c == nullptr) return files_status::kBadArgument;
  MD5Init(&c->md5);
  c->initialised = 1;
  return st::kOk;
}

Status Md5Update(Md5Context* c, const void* bytes, std::uint32_t length) {
  if (c == nullptr || (bytes == nullptr && length != 0)) return files_status::kBadArgument;
  EnsureInitialised(c);
  if (length != 0) MD5Update(&c->md5, static_cast<const std::uint8_t*>(bytes), length);
  return st::kOk;
}

Status Md5Final(Md5Context* c, char* out) {
  if (c == nullptr || out == nullptr) return files_status::kBadArgument;
  EnsureInitialised(c);
  std::uint8_t digest[MD5_DIGEST_LENGTH];
  MD5Final(digest, &c->md5);
  c->initialised = 0;
  DigestText(digest, out);
  return st::kOk;
}

Status Md5Digest(const void* bytes, std::uint32_t length, char* out) {
  if (bytes == nullptr || out == nullptr || length == 0) return files_status::kBadArgument;
  Md5Context c{};
  Md5Update(&c, bytes, length);
  return Md5Final(&c, out);
}

Status Md5UpdateCallback(const void* bytes, std::uint32_t length, void* state) {
  return Md5Update(static_cast<Md5Context*>(state), bytes, length);
}

namespace {
// Streams the attachment of that name through `fn`.
Status ExtractNamed(NoteHandle note, const char* name, const void* parameter, AttachWriteFn fn, void* state) {
  AttachmentMatch m;
  const Status found = FindAttachment(note, name, &m);
  if (found == st::kItemNotFound) return files_status::kNotFound;
  if (found != st::kOk) return found;
  return AttachExtract(note, m.item, parameter, 0, fn, state);
}
}  // namespace

Status Md5OfAttachment(NoteHandle note, char* out, const char* name, const void* extractionParameter) {
  if (out == nullptr || name == nullptr) return files_status::kBadArgument;
  Md5Context c{};
  Md5Init(&c);
  const Status s = ExtractNamed(note, name, extractionParameter, PlatformCallback<&Md5UpdateCallback>, &c);
  if (s != st::kOk) return s;
  return Md5Final(&c, out);
}

Status Md5OfAttachmentRecords(NoteHandle note, const char* name, char* out) {
  if (out == nullptr || name == nullptr) return files_status::kBadArgument;
  Md5RecordStream stream;
  const Status s = ExtractNamed(note, name, nullptr, PlatformCallback<&Md5CdRecordCallback>, &stream);
  if (s != st::kOk) return s;
  return Md5RecordStreamFinal(&stream, out);
}

}  // namespace vorta
