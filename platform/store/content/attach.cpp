/*
 * Stores files as attachments of notes and gives their bytes back. An attachment has two halves: a
 * database object with the bytes, and a note item whose value holds a descriptor, with the
 * object's id, and the file name. Storing compresses first and encrypts second, so ReadContent
 * decrypts first and inflates second. Calls that take an item start with FindAttachment, which
 * resolves the note, the database and the item and parses the value. New objects are created
 * before their items, since the descriptor needs the id, and are freed again when the item cannot
 * be added.
 */
#include "platform/store/content/attach.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/call_out.h"
#include "platform/ods/ods.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/object_internal.h"
#include "platform/store/core/store_internal.h"
#include "platform/store/base/store_status.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

static_assert(sizeof(FileObject) == 40, "memory form of structure 58");

// The last component of a platform name, where "\\" separates as "/" does.
std::string LeafName(std::string_view path) {
  // Either separator counts: "a/b\\c.txt" gives "c.txt". A path that ends in a separator gives an
  // empty name.
  const std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// What FindAttachment found. The two record pointers are borrowed and not freed here, while desc
// and name are copies. index is the item's position at the time of the lookup and goes stale once
// the note's items change.
struct Attachment {
  store::NoteRecord* note = nullptr;
  store::DbRecord* db = nullptr;
  std::size_t index = 0;
  FileObject desc;
  std::string name;
};

// Reads a value laid out as a two-byte type word, the descriptor in its stored form, then the
// name. A value of another type gives kNotAttachment; an object value that does not decode gives
// kBadValue.
Status ParseValue(std::span<const std::uint8_t> value, FileObject* desc, std::string* name) {
  if (value.size() < 2 || store::GetU16(value.data()) != item_type::kObject) return st::kNotAttachment;
  std::span<const std::uint8_t> rest = value.subspan(2);
  if (OdsReadBounded(rest, ods::kFileObject, desc, 1) != st::kOk) return st::kBadValue;
  // OdsReadBounded has moved `rest` past the descriptor. nameLength comes from stored data, so it
  // is held against the bytes left: a length of 9 with 5 bytes left is refused. Bytes beyond the
  // name are ignored.
  if (rest.size() < desc->nameLength) return st::kBadValue;
  name->assign(reinterpret_cast<const char*>(rest.data()), desc->nameLength);
  return st::kOk;
}

// The inverse of ParseValue. desc.nameLength must already equal name.size(), because it is written
// as given and ParseValue later relies on it. Callers skip the two-byte type word when they append
// the value, since AppendValue takes the type as an argument.
Status BuildValue(const FileObject& desc, std::string_view name, std::vector<std::uint8_t>* out) {
  const std::uint16_t len = OdsLength(ods::kFileObject);
  out->assign(2 + len + name.size(), 0);
  store::PutU16(out->data(), item_type::kObject);
  std::span<std::uint8_t> rest(out->data() + 2, out->size() - 2);
  if (Status s = OdsWriteBounded(ods::kFileObject, rest, &desc, 1); s != st::kOk) return s;
  if (!name.empty()) std::memcpy(rest.data(), name.data(), name.size());
  return st::kOk;
}

// Returns the status of the first step that fails; *out may then be partly filled and must not be
// used.
Status FindAttachment(NoteHandle note, BlockId item, Attachment* out) {
  Status s;
  out->note = store::FindNoteItems(note, &s);
  if (out->note == nullptr) return s;
  out->db = store::FindDb(out->note->db, &s);
  if (out->db == nullptr) return s;
  long i = store::ItemIndex(*out->note, item);
  if (i < 0) return st::kBadArgument;
  out->index = static_cast<std::size_t>(i);
  return ParseValue(store::ValueBytes(out->note->items[out->index]), &out->desc, &out->name);
}

// A non-null key must point to 8 readable bytes. Null and eight zero bytes both count as no key,
// so the caller sees kAttachKeyNeeded and not kSealBadKey.
bool KeyGiven(const void* key) {
  if (key == nullptr) return false;
  const auto* k = static_cast<const std::uint8_t*>(key);
  for (int i = 0; i < 8; ++i)
    if (k[i] != 0) return true;
  return false;
}

// Ordinary files inflate to a few bytes for each stored one; a stream that
// inflates further grows its buffer as the bytes come.
constexpr std::size_t kReservedPerByte = 16;

// One whole zlib stream; false when the bytes are not one.
bool Inflate(const std::vector<std::uint8_t>& in, std::uint32_t expected,
             std::vector<std::uint8_t>* out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  // For 1,000 stored bytes and a claimed size of 4,000,000,000, the reserve is 1,000 * 16 = 16,000
  // bytes.
  out->clear();
  // The descriptor's size is only a hint: a damaged one must not drive the
  // allocation, so it is believed up to what ordinary files inflate to and
  // never past 64 MB.
  out->reserve(std::min({std::size_t{expected}, in.size() * kReservedPerByte, std::size_t{64} << 20}));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  std::uint8_t buf[16384];
  int rc;
  // A full buffer means zlib may still hold output even with all input taken, so the loop goes
  // round again. A truncated stream runs out of input with room left in the buffer, which ends the
  // loop with rc still Z_OK, and the result is false.
  do {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out->insert(out->end(), buf, buf + (sizeof buf - z.avail_out));
  } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  // Bytes left over after the end of the stream also count as failure.
  return rc == Z_STREAM_END && z.avail_in == 0;
}

// compressBound gives the worst-case size; compress2 then sets n to the length really used. Even
// empty input yields a stream with header and checksum, so an empty result can only mean failure,
// and AttachFile relies on that.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  uLongf n = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(n);
  if (compress2(out.data(), &n, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) !=
      Z_OK)
    return {};
  out.resize(n);
  return out;
}

// The file's bytes: decrypted with the key, inflated when compressed.
Status ReadContent(const Attachment& a, const void* key, std::vector<std::uint8_t>* out) {
  store::ObjectInfo info;
  if (Status s = store::GetObjectInfo(*a.db, a.desc.objectId, &info); s != st::kOk) return s;
  std::vector<std::uint8_t> raw(info.size);
  if (Status s = store::ReadObjectRaw(*a.db, a.desc.objectId, 0, info.size, raw.data()); s != st::kOk)
    return s;
  // The key matters only for a sealed object; for a clear one it is ignored.
  if (info.sealed) {
    if (!KeyGiven(key)) return st::kAttachKeyNeeded;
    const auto* k = static_cast<const std::uint8_t*>(key);
    // Checked before decrypting, so a wrong key gives a status and not garbage bytes.
    if (!store::ObjectKeyMatches(k, info.seal)) return st::kSealBadKey;
    store::ObjectCipher(k, info.seal, 0, raw);
  }
  // Every non-zero compression value is read as zlib, as AttachFile writes it. Bytes that are not
  // one whole stream are handed out as stored, with kOk.
  if (a.desc.compression != 0) {
    std::vector<std::uint8_t> inflated;
    if (Inflate(raw, a.desc.fileSize, &inflated)) {
      out->swap(inflated);
      return st::kOk;
    }
  }
  out->swap(raw);
  return st::kOk;
}

}  // namespace

Status AttachFile(NoteHandle note, const char* itemName, std::uint16_t itemNameLen, const char* path,
                  const char* attachName, std::uint16_t encoding) {
  if (itemName == nullptr || path == nullptr) return st::kBadArgument;
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  store::DbRecord* db = store::FindDb(rec->db, &s);
  if (db == nullptr) return s;
  // encoding packs two values: the low four bits are the compression, 0 to 3, and the high byte is
  // the host type. 0x0102 gives compression 2 and hostType 0x0100; bits 4 to 7 are ignored.
  const std::uint16_t compression = encoding & 0x000F;
  if (compression > 3) return st::kBadArgument;
  std::string_view item(itemName, store::NameLength(itemName, itemNameLen));
  if (item.size() > store::kMaxNameLen) return st::kNameTooLong;
  std::string name = attachName != nullptr && *attachName != '\0'
                         ? std::string(attachName)
                         : LeafName(path);
  // The descriptor keeps the name's length in 16 bits, so a longer name would be cut by the cast
  // below.
  if (name.size() > 0xFFFF) return st::kNameTooLong;

  // The file is named the platform's way and read through the file
  // services, so a name outside the mapped roots is refused.
  OsFileInfo fileInfo;
  if (OsDirectoryExists(path)) return st::kFileNotFound;
  if (s = OsGetFileInfo(path, &fileInfo); s != st::kOk) return s == st::kOsNotFound ? st::kFileNotFound : s;
  // fileSize has 32 bits. The length is tested before anything is read, and the read carries the
  // same limit because the file can grow in between; the size recorded is that of the bytes
  // actually read.
  if (fileInfo.length > 0xFFFFFFFFu) return st::kTooLarge;
  std::vector<std::uint8_t> data;
  if (s = OsReadFile(path, &data, 0xFFFFFFFFu); s != st::kOk) return s == st::kOsNotFound ? st::kFileNotFound : s;
  const std::uint64_t size = data.size();
  const std::int64_t unixTime = fileInfo.modified;

  FileObject desc;
  desc.nameLength = static_cast<std::uint16_t>(name.size());
  desc.hostType = encoding & 0xFF00;
  desc.compression = compression;
  desc.fileSize = static_cast<std::uint32_t>(size);
  desc.created = desc.modified = TimeFromUnix(unixTime);
  // `data` may be moved from here, so its size was taken earlier. Compression has to come before
  // the cipher, since encrypted bytes hardly shrink.
  std::vector<std::uint8_t> stored = compression != 0 ? Deflate(data) : std::move(data);
  if (compression != 0 && stored.empty()) return st::kNoMemory;
  // The data of an attachment to a note marked for encryption is never
  // written in the clear.
  std::uint8_t seal[store::kObjectSealSize];
  // Stays null for clear data; otherwise it points to the seal stored with the object, against
  // which ReadContent later checks a key.
  const std::uint8_t* sealed = nullptr;
  if (rec->encrypt) {
    store::Digest master;
    // Without a master key the call ends here, before any object exists.
    if (s = store::SealMasterKey(&master); s != st::kOk) return s;
    std::uint8_t key[8];
    store::AttachmentKey(master, key);
    store::NewObjectSeal(key, seal);
    store::ObjectCipher(key, seal, 0, stored);
    sealed = seal;
  }
  if (s = store::CreateObject(*db, 0, stored, sealed, &desc.objectId); s != st::kOk) return s;
  std::vector<std::uint8_t> value;
  if (s = BuildValue(desc, name, &value); s == st::kOk)
    s = store::AppendValue(*rec, item, AttachItemFlags(rec->encrypt), item_type::kObject, value.data() + 2,
                    static_cast<std::uint32_t>(value.size() - 2));
  // No item points to the new object, so it is freed. The result of the free is dropped, and the
  // caller gets the error that caused it.
  if (s != st::kOk) DbObjectFree(rec->db, desc.objectId);
  return s;
}

// Either output may be null. The descriptor is written first, so it is filled in even when copying
// the name fails.
Status AttachInfo(NoteHandle note, BlockId item, FileObject* desc, char* name,
                  std::uint16_t nameCap) {
  Attachment a;
  if (Status s = FindAttachment(note, item, &a); s != st::kOk) return s;
  if (desc != nullptr) *desc = a.desc;
  if (name != nullptr) return store::CopyOut(a.name, name, nameCap);
  return st::kOk;
}

// Gives the object's size as stored, after any compression; the size of the original file is
// fileSize in the descriptor.
Status AttachStoredSize(NoteHandle note, BlockId item, std::uint32_t* size) {
  if (size == nullptr) return st::kBadArgument;
  Attachment a;
  if (Status s = FindAttachment(note, item, &a); s != st::kOk) return s;
  store::ObjectInfo info;
  if (Status s = store::GetObjectInfo(*a.db, a.desc.objectId, &info); s != st::kOk) return s;
  *size = info.size;
  return st::kOk;
}

Status AttachExtract(NoteHandle note, BlockId item, const void* key, std::uint32_t /*flags*/,
                     AttachWriteFn fn, void* state) {
  if (fn == nullptr) return st::kBadArgument;
  Attachment a;
  if (Status s = FindAttachment(note, item, &a); s != st::kOk) return s;
  // A clear object stored as it is streams straight from the store, so a
  // large attachment is never held whole.
  store::ObjectInfo info;
  if (Status s = store::GetObjectInfo(*a.db, a.desc.objectId, &info); s != st::kOk) return s;
  if (!info.sealed && a.desc.compression == 0) {
    // ReadObjectPieces passes one context pointer, so the callback and its state travel together
    // in this struct.
    struct Forward {
      AttachWriteFn fn;
      void* state;
    } forward{fn, state};
    return store::ReadObjectPieces(
        *a.db, a.desc.objectId, info.size, kAttachPiece,
        [](const std::uint8_t* bytes, std::uint32_t count, void* f) {
          auto* to = static_cast<Forward*>(f);
          return CallOut(to->fn, bytes, count, to->state);
        },
        &forward);
  }
  std::vector<std::uint8_t> data;
  if (Status s = ReadContent(a, key, &data); s != st::kOk) return s;
  // fn gets pieces of at most kAttachPiece bytes, and a status other than kOk from it stops the
  // loop and is returned. Empty content makes no call here.
  for (std::size_t at = 0; at < data.size(); at += kAttachPiece) {
    auto n = static_cast<std::uint32_t>(std::min<std::size_t>(kAttachPiece, data.size() - at));
    if (Status s = CallOut(fn, data.data() + at, n, state); s != st::kOk) return s;
  }
  return st::kOk;
}

// The content is read and decrypted before the path is touched, so a wrong key leaves an existing
// file alone. On a write failure the mask 0xFFE0 drops the low five bits: with kOsBase a multiple
// of 32, kOsBase to kOsBase + 31 pass through and other statuses become kFileWrite.
Status AttachExtractFile(NoteHandle note, BlockId item, const char* path, const void* key,
                         std::uint32_t /*flags*/) {
  if (path == nullptr || *path == '\0') return st::kBadArgument;
  Attachment a;
  if (Status s = FindAttachment(note, item, &a); s != st::kOk) return s;
  std::vector<std::uint8_t> data;
  if (Status s = ReadContent(a, key, &data); s != st::kOk) return s;
  // The file is written whole or not at all; a failure keeps the system's
  // reason (a refused name, a full disk, a read-only folder).
  if (Status s = OsWriteFile(path, data); s != st::kOk) return (s & 0xFFE0) == st::kOsBase ? s : st::kFileWrite;
  return st::kOk;
}

Status AttachExtractHandle(NoteHandle note, BlockId item, MemHandle* out, const void* key) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  Attachment a;
  if (Status s = FindAttachment(note, item, &a); s != st::kOk) return s;
  std::vector<std::uint8_t> data;
  if (Status s = ReadContent(a, key, &data); s != st::kOk) return s;
  // The content must fit one memory block of kMaxItemValue bytes; AttachExtract and
  // AttachExtractFile do not have this limit.
  if (data.size() > kMaxItemValue) return st::kTooLarge;
  return MemFromBytes(data.data(), static_cast<std::uint32_t>(data.size()), out);
}

Status AttachDelete(NoteHandle note, BlockId item) {
  Attachment a;
  if (Status s = FindAttachment(note, item, &a); s != st::kOk) return s;
  const std::uint32_t object = a.desc.objectId;
  store::RemoveItem(*a.note, a.index);
  // An object that no stored note refers to yet goes at once.
  store::Stmt q(a.db->conn,
         "DELETE FROM objects WHERE id = ? AND NOT EXISTS "
         "(SELECT 1 FROM object_refs WHERE object_id = ?)");
  // The item has already left the note, so an error from here on does not mean that nothing
  // changed.
  if (!q.ok()) return q.status();
  q.Int(1, object);
  q.Int(2, object);
  // Deleting no row is also success: an object that object_refs still lists stays in place.
  return q.Run();
}

// Copies the first attachment whose file name matches, ignoring case, and returns; later ones of
// the same name are not copied. Sealed items and values that do not parse are passed over.
Status AttachCopy(NoteHandle source, NoteHandle target, std::string_view fileName) {
  Status s;
  store::NoteRecord* src = store::FindNoteItems(source, &s);
  if (src == nullptr) return s;
  store::NoteRecord* dst = store::FindNoteItems(target, &s);
  if (dst == nullptr) return s;
  store::DbRecord* from = store::FindDb(src->db, &s);
  if (from == nullptr) return s;
  store::DbRecord* to = store::FindDb(dst->db, &s);
  if (to == nullptr) return s;
  for (std::size_t i = 0; i < src->items.size(); ++i) {
    const store::Item& it = src->items[i];
    FileObject desc;
    std::string name;
    if (it.sealed() || !AsciiEqualNoCase(it.name, "$FILE") ||
        ParseValue(store::ValueBytes(it), &desc, &name) != st::kOk || !AsciiEqualNoCase(name, fileName))
      continue;
    store::ObjectInfo info;
    if (s = store::GetObjectInfo(*from, desc.objectId, &info); s != st::kOk) return s;
    std::vector<std::uint8_t> data(info.size);
    if (s = store::ReadObjectRaw(*from, desc.objectId, 0, info.size, data.data()); s != st::kOk) return s;
    // The stored bytes go over untouched together with their seal, so no key is needed and the
    // same key opens the copy. Only objectId changes in the descriptor.
    if (s = store::CreateObject(*to, info.type, data, info.sealed ? info.seal : nullptr, &desc.objectId);
        s != st::kOk)
      return s;
    std::vector<std::uint8_t> value;
    if (s = BuildValue(desc, name, &value); s == st::kOk)
      s = store::AppendValue(*dst, it.name, it.flags, item_type::kObject, value.data() + 2,
                      static_cast<std::uint32_t>(value.size() - 2));
    if (s != st::kOk) DbObjectFree(dst->db, desc.objectId);
    return s;
  }
  return st::kItemNotFound;
}

}  // namespace vorta
