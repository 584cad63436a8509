// The zip archive object: lifecycle, loading and reading entries.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "files/zip/zipstor.h"
#include "foundation/base/memory.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {
constexpr char kModule[] = "keldozip";

// An open reader or writer works on this buffer through the callbacks, so it must be closed first.
void FreeBuffer(ZipStorage* s) {
  if (s->io.base != nullptr) KeldoFree(s->io.session, __LINE__, kModule, s->io.base);
  s->io.base = s->io.cursor = nullptr;
  s->io.used = s->io.capacity = 0;
}

void FreeEntries(ZipStorage* s) {
  for (ZipStorageEntry* e = s->entries; e != nullptr;) {
    // Read before the delete, as the link is part of the entry. Every entry pointer handed out
    // earlier is dead after this.
    ZipStorageEntry* next = e->next;
    if (e->name != nullptr) KeldoFree(e->session, __LINE__, kModule, e->name);
    ZipEntryClearData(e);
    delete e;
    e = next;
  }
  s->entries = nullptr;
  s->index = ZipEntryIndex{};
}
}  // namespace

// Overwrites the fields without freeing what they hold, so the storage passed in must not own
// anything yet.
ZipStorage* ZipStorageCtor(ZipStorage* s, KeldoSession* session) {
  if (s == nullptr) return nullptr;
  *s = ZipStorage{};
  s->io.session = session;
  s->created = s->modified = TimeNow();
  return s;
}

// The order matters. Closing the writer still writes the archive's directory through the
// callbacks, so the buffer and the file must outlive both handles. ZipIoClose nulls io.file, so
// the fclose here is only for a file that the library did not close.
void ZipStorageDtor(ZipStorage* s) {
  if (s == nullptr) return;
  if (s->io.reader != nullptr) {
    unzCloseCurrentFile(s->io.reader);
    unzClose(s->io.reader);
    s->io.reader = nullptr;
  }
  if (s->io.writer != nullptr) zipClose(s->io.writer, nullptr);
  s->io.writer = nullptr;
  if (s->io.file != nullptr) std::fclose(s->io.file);
  s->io.file = nullptr;
  FreeBuffer(s);
  ZipStorageSetName(s, nullptr);
  FreeEntries(s);
}

// Bit 0 of the flags also deletes the object, so it may be set only for a storage made with new.
void ZipStorageDeletingDtor(ZipStorage* s, std::uint32_t flags) {
  ZipStorageDtor(s);
  if ((flags & 1) != 0) delete s;
}

// The old name is freed before the new one is copied, so the argument must not be the storage's
// own fileName. An empty name is stored as null.
void ZipStorageSetName(ZipStorage* s, const char* name) {
  if (s->fileName != nullptr) KeldoFree(s->io.session, __LINE__, kModule, s->fileName);
  s->fileName = name != nullptr && name[0] != '\0' ? KeldoStrDup(s->io.session, __LINE__, kModule, name, 0) : nullptr;
}

const char* ZipStorageFileName(const ZipStorage* s) { return s != nullptr ? s->fileName : nullptr; }

// The storage keeps its own copy, and the caller's data may go afterwards. The old image is freed
// first, so the data must not point into it, and a failed allocation leaves the storage empty.
// Load before ZipArchiveOpen, since an open reader would still be using the old image.
Status ZipLoadMemory(ZipStorage* s, const void* data, std::uint32_t length) {
  if (s == nullptr || data == nullptr || length == 0) return files_status::kBadArgument;
  FreeBuffer(s);
  auto* copy = static_cast<std::uint8_t*>(KeldoAllocate(s->io.session, __LINE__, kModule, length, 0));
  if (copy == nullptr) return files_status::kNoMemory;
  std::memcpy(copy, data, length);
  s->io.base = s->io.cursor = copy;
  s->io.used = s->io.capacity = length;
  return st::kOk;
}

Status ZipLoadFile(ZipStorage* s, const char* path) {
  if (s == nullptr || path == nullptr) return files_status::kBadArgument;
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "rb", &raw) != st::kOk) return files_status::kBadArgument;
  OsFilePtr f(raw);
  if (std::fseek(raw, 0, SEEK_END) != 0) return files_status::kFileStatus;
  const long length = std::ftell(raw);
  // Covers an empty file, a failed ftell (-1) and a length that the 32-bit counts cannot hold.
  if (length <= 0 || static_cast<unsigned long>(length) > 0xFFFFFFFFul) return files_status::kBadArgument;
  std::rewind(raw);
  // Up to here a failure leaves the former image in place; from here on it is gone.
  FreeBuffer(s);
  const auto size = static_cast<std::uint32_t>(length);
  auto* image = static_cast<std::uint8_t*>(KeldoAllocate(s->io.session, __LINE__, kModule, size, 0));
  if (image == nullptr) return files_status::kNoMemory;
  s->io.base = s->io.cursor = image;
  s->io.used = s->io.capacity = size;
  if (std::fread(image, 1, size, raw) != size) return files_status::kBadArgument;
  OsFileInfo info;
  if (OsGetFileInfo(path, &info) != st::kOk) return files_status::kFileStatus;
  s->created = TimeFromUnix(info.created);
  s->modified = TimeFromUnix(info.modified);
  // The whole file is now in memory, so the callbacks work on the image and not on the disk file.
  s->io.file = nullptr;
  ZipStorageSetName(s, path);
  // Released first, so that the owner does not close the file a second time.
  return std::fclose(f.release()) == 0 ? st::kOk : files_status::kBadArgument;
}

Status ZipLoadAttachment(ZipStorage* s, NoteHandle note, const char* name) {
  if (s == nullptr || name == nullptr) return files_status::kBadArgument;
  AttachmentMatch m;
  Status st = FindAttachment(note, name, &m);
  if (st != st::kOk) return st;
  MemOwner block;
  st = AttachExtractHandle(note, m.item, block.out());
  if (st != st::kOk) {
    LogAttachmentReadError("Vorta RSX", m.name, note, st);
    return st;
  }
  // Declared after the block's owner and so destroyed before it: the lock ends before the memory
  // goes.
  MemLockGuard lock(block.get());
  // The smaller count wins. A block of 512 bytes for a 500-byte file gives 500, and a block of 400
  // gives 400, so the copy never reads past the block.
  const std::uint32_t size = MemSize(block.get()) < m.desc.fileSize ? MemSize(block.get()) : m.desc.fileSize;
  st = ZipLoadMemory(s, lock.get(), size);
  if (st == st::kOk) {
    s->created = m.desc.created;
    s->modified = m.desc.modified;
  }
  return st;
}

// Opens the loaded image for reading and needs ZipLoadMemory or one of the other loaders first.
// The library keeps the address of s->io as its opaque value, so the storage must not move while
// the reader is open. The table itself may be local, because the library copies it.
ZipStatus ZipArchiveOpen(ZipStorage* s) {
  if (s == nullptr) return -1;
  s->io.error = 0;
  zlib_filefunc_def table;
  FillMemoryFileFuncs(&table);
  table.opaque = &s->io;
  s->io.reader = unzOpen2(nullptr, &table);
  return s->io.reader != nullptr ? 0 : -1;
}

// Rebuilds the list from the archive's directory and needs an open reader. Only names and flags
// are filled in; the data comes later through ZipReadEntryByName.
ZipStorageEntry* ZipListEntries(ZipStorage* s) {
  if (s == nullptr || s->io.reader == nullptr) return nullptr;
  FreeEntries(s);
  ZipStorageEntry* tail = nullptr;
  for (int r = unzGoToFirstFile(s->io.reader); r == UNZ_OK; r = unzGoToNextFile(s->io.reader)) {
    unz_file_info info;
    char name[256];
    if (unzGetCurrentFileInfo(s->io.reader, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // A longer name fills the buffer without a terminator; the full length
    // stays in nameLength, so the hostile-name checks still see it.
    name[std::min<std::size_t>(info.size_filename, sizeof name - 1)] = '\0';
    // An entry without a name is left out, so code that walks the list can count on at least one
    // character.
    if (name[0] == '\0') continue;
    auto* e = new (std::nothrow) ZipStorageEntry;
    if (e == nullptr) break;
    e->session = s->io.session;
    e->name = KeldoStrDup(s->io.session, __LINE__, kModule, name, 0);
    e->nameLength = static_cast<std::uint32_t>(info.size_filename);
    e->flags = zip_entry_flag::kListed;
    if (e->name == nullptr) {
      delete e;
      break;
    }
    // Added at the tail, so the list keeps the order of the archive's directory.
    e->previous = tail;
    (tail != nullptr ? tail->next : s->entries) = e;
    tail = e;
  }
  return s->entries;
}

// Rewrites the caller's path in place, so it must be writable. The first listed name with a slash
// of either kind sets the separator, and the path is changed to match. Then one leading "./" and
// every leading "../" are skipped: with "/" in use, "..\img\a.png" finds "img/a.png". A ".."
// further in is compared as it stands. Case is ignored and the first match wins.
ZipStorageEntry* ZipFindEntry(ZipStorage* s, char* path) {
  if (s == nullptr || path == nullptr) return nullptr;
  char separator = 0;
  for (const ZipStorageEntry* e = s->entries; e != nullptr && separator == 0; e = e->next)
    if (std::strchr(e->name, '/') != nullptr) separator = '/';
    else if (std::strchr(e->name, '\\') != nullptr) separator = '\\';
  if (separator != 0)
    for (char* p = path; *p != '\0'; ++p)
      if (*p == '/' || *p == '\\') *p = separator;
  const char* rest = path;
  if (rest[0] == '.' && (rest[1] == '/' || rest[1] == '\\')) rest += 2;
  while (rest[0] == '.' && rest[1] == '.' && (rest[2] == '/' || rest[2] == '\\')) rest += 3;
  for (ZipStorageEntry* e = s->entries; e != nullptr; e = e->next)
    if (AsciiEqualNoCase(e->name, rest)) return e;
  return nullptr;
}

const std::uint8_t* ZipEntryData(const ZipStorageEntry* e) { return e != nullptr ? e->data : nullptr; }

// Frees the bytes but keeps the entry and its name, so it can be read again.
void ZipEntryClearData(ZipStorageEntry* e) {
  if (e == nullptr) return;
  if (e->data != nullptr) KeldoFree(e->session, __LINE__, kModule, e->data);
  e->data = e->cursor = nullptr;
  e->size = e->capacity = 0;
}

namespace {
// Sets the cursor back to the start and leaves `size` to the caller. On false the old data is
// still there.
bool ZipEntryGrow(ZipStorageEntry* e, std::uint32_t increase) {
  auto* fresh = static_cast<std::uint8_t*>(KeldoAllocate(e->session, __LINE__, kModule, e->capacity + increase, 1));
  if (fresh == nullptr) return false;
  if (e->data != nullptr) {
    std::memcpy(fresh, e->data, e->size);
    KeldoFree(e->session, __LINE__, kModule, e->data);
  }
  e->data = e->cursor = fresh;
  e->capacity += increase;
  return true;
}

// Deflate's longest match gives 258 bytes and takes at least two bits, so one byte holds at most
// four: 4 * 258 = 1,032.
constexpr std::uint64_t kDeflateMostOut = 1032;

// Reads up to `size` bytes of the reader's current entry into the entry's
// data; the count read.
std::uint32_t ZipEntryReadData(ZipStorage* s, ZipStorageEntry* e, std::uint32_t size) {
  std::uint32_t got = 0;
  // One call may return fewer bytes than asked. Zero is the end and a negative value an error;
  // both show up as a short count.
  while (got < size) {
    const int n = unzReadCurrentFile(s->io.reader, e->data + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::uint32_t>(n);
  }
  return got;
}

// Works on the entry the reader stands on, so the caller must locate it first. On a failed read
// the data stays attached and `size` is still the declared one: go by the status, not by the data
// pointer.
ZipStatus ZipReadCurrentEntry(ZipStorage* s, ZipStorageEntry* e, bool replace) {
  unz_file_info info;
  char name[2048];
  ZipStatus r = unzGetCurrentFileInfo(s->io.reader, &info, name, sizeof name, nullptr, 0, nullptr, 0);
  if (r != UNZ_OK) return r;
  if (e->data != nullptr) {
    if (!replace) return 2;
    ZipEntryClearData(e);
  }
  if (info.uncompressed_size > 0xFFFFFFFEul) return files_status::kNoMemory;
  // A size the stored bytes cannot give (stored: their count; deflated: at
  // most 1,032 bytes out per byte in) is a lie; nothing is allocated for it.
  const std::uint64_t bound = static_cast<std::uint64_t>(info.compressed_size) * (info.compression_method == 0 ? 1 : kDeflateMostOut);
  // 100 deflated bytes allow 103,200, so a claim of 200,000 is refused. The packed bytes must also
  // fit in the loaded image.
  if (info.uncompressed_size > bound || info.compressed_size > s->io.used) return files_status::kBadArgument;
  const auto size = static_cast<std::uint32_t>(info.uncompressed_size);
  if (size != 0) {
    if (!ZipEntryGrow(e, size)) return files_status::kNoMemory;
    e->size = size;
  }
  if (unzOpenCurrentFilePassword(s->io.reader, nullptr) != UNZ_OK) return -104;
  const std::uint32_t got = ZipEntryReadData(s, e, size);
  e->cursor = e->data;
  // Only a whole read counts; an empty read is success for an empty entry alone.
  r = got == size ? 0 : 1;
  const int closed = unzCloseCurrentFile(s->io.reader);
  // Closing is where the library reports a wrong checksum, and it does so only once the whole
  // entry was read. The close runs after a short read too, which keeps its own status of 1.
  if (r == 0) r = closed;
  if (r == 0) e->flags |= zip_entry_flag::kInMemory;
  return r;
}
}  // namespace

// Moves the reader to the entry by name, so of two entries with the same name the first is read
// for both. Returns 2 when it cannot be located and 1 for any failure after that, including data
// already in memory while `replace` is false.
ZipStatus ZipReadEntryByName(ZipStorage* s, ZipStorageEntry* e, bool replace) {
  if (s == nullptr || e == nullptr || s->io.reader == nullptr || e->name == nullptr ||
      unzLocateFile(s->io.reader, e->name, 0) != UNZ_OK)
    return 2;
  return ZipReadCurrentEntry(s, e, replace) != 0 ? 1 : 0;
}

ZipStatus ZipCloseCurrentEntry(ZipStorage* s) {
  return s != nullptr && s->io.reader != nullptr ? unzCloseCurrentFile(s->io.reader) : UNZ_PARAMERROR;
}

}  // namespace vorta
