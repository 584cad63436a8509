// Building an archive: entries written whole or in pieces, from memory,
// disk files, base64 text and attachments.
#include <minizip/zip.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "files/disk/files_status.h"
#include "files/zip/zipstor.h"
#include "foundation/base/charsets.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {
constexpr char kZipWriteModule[] = "keldozip";
constexpr std::uint32_t kExportStart = 16384;
// Serves as the largest single read in ZipAddDiskFile and as the room ZipAddBase64Text counts on
// in session->ConvertText, so it must stay within the size of that buffer.
constexpr std::uint32_t kDiskPiece = 65341;
constexpr std::size_t kTempDirectorySize = 257;

std::string LowerName(std::string_view name) {
  std::string key(name);
  for (char& ch : key) ch = AsciiLower(ch);
  return key;
}

// The index brought up to the end of the list (made again over a list
// that was replaced); the first entry of a name is the one kept.
ZipEntryIndex& CurrentIndex(ZipStorage* s) {
  ZipEntryIndex& x = s->index;
  // A different head pointer means the list was replaced, and the old index would hold pointers
  // into the former list. Otherwise the loop resumes after the tail and takes in just the entries
  // appended since the last call.
  if (x.head != s->entries) x = ZipEntryIndex{s->entries, nullptr, {}};
  for (ZipStorageEntry* e = x.tail != nullptr ? x.tail->next : s->entries; e != nullptr; e = e->next) {
    x.byName.emplace(LowerName(e->name != nullptr ? e->name : ""), e);
    x.tail = e;
  }
  return x;
}

// Records a written entry: one of the same name (case ignored) is reused.
void ZipRecordEntry(ZipStorage* s, const char* name) {
  ZipEntryIndex& x = CurrentIndex(s);
  std::string key = LowerName(name);
  if (const auto at = x.byName.find(key); at != x.byName.end()) {
    // Reuse drops the data held from the earlier content but keeps the entry's position and its
    // first spelling of the name.
    ZipEntryClearData(at->second);
    at->second->flags = zip_entry_flag::kWritten;
    return;
  }
  // CurrentIndex has just caught up with the list, so its tail is the last entry and appending
  // needs no walk.
  ZipStorageEntry* last = x.tail;
  auto* e = new (std::nothrow) ZipStorageEntry;
  if (e == nullptr) return;
  e->session = s->io.session;
  e->name = KeldoStrDup(s->io.session, __LINE__, kZipWriteModule, name, 0);
  if (e->name == nullptr) {
    delete e;
    return;
  }
  e->nameLength = static_cast<std::uint32_t>(std::strlen(name));
  e->position = last != nullptr ? static_cast<std::uint16_t>(last->position + 1) : 1;
  e->flags = zip_entry_flag::kWritten;
  e->previous = last;
  (last != nullptr ? last->next : s->entries) = e;
  // Without this the next CurrentIndex would see a null head against a filled list and build the
  // whole index again.
  if (x.head == nullptr) x.head = s->entries;
  x.tail = e;
  x.byName.emplace(std::move(key), e);
}
}  // namespace

// Starts a build: ZipAddFile calls follow, then ZipExportClose or ZipExportDiscard, and
// ZipExportSave only after the close. A null fileName selects the memory buffer. The writer handle
// is overwritten here, so an earlier writer has to be ended first.
ZipStatus ZipExportOpen(ZipStorage* s, int mode, const char* fileName) {
  if (s == nullptr) return -1;
  if (s->io.base != nullptr) KeldoFree(s->io.session, __LINE__, kZipWriteModule, s->io.base);
  s->io.base = s->io.cursor = nullptr;
  s->io.used = s->io.capacity = 0;
  if (fileName == nullptr) {
    s->io.base = static_cast<std::uint8_t*>(KeldoAllocate(s->io.session, __LINE__, kZipWriteModule, kExportStart, 1));
    if (s->io.base == nullptr) return -1;
    s->io.cursor = s->io.base;
    s->io.capacity = kExportStart;
  }
  s->io.error = 0;
  s->io.openStatus = 0;
  s->io.closeStatus = 0;
  zlib_filefunc_def table;
  FillMemoryFileFuncs(&table);
  // The library hands this pointer to each file callback for as long as the writer is open, so the
  // storage must not move or be freed before then.
  table.opaque = &s->io;
  s->io.writer = zipOpen2(fileName, mode == 2 ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE, nullptr, &table);
  if (s->io.writer != nullptr) return 0;
  return s->io.openStatus != 0 ? s->io.openStatus : -1;
}

// An entry in three pieces takes open/close as true/false, false/false and false/true. The name is
// used only by the opening call but may not be null in the others, and data may not be null even
// for a directory or an empty entry.
ZipStatus ZipAddFile(ZipStorage* s, const char* name, const void* data, std::uint32_t length, bool open, bool close,
                  bool store) {
  if (s == nullptr || s->io.writer == nullptr || name == nullptr || data == nullptr) return kZipBadArgument;
  if (open) {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm_year counts from 1900, so 124 becomes 2024; the month stays zero-based, as the library
    // expects it.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    const std::size_t n = std::strlen(name);
    if (n > 0 && (name[n - 1] == '/' || name[n - 1] == '\\')) info.internal_fa = info.external_fa = 16;
    // The name in UTF-8, marked by the language-encoding flag readers go by.
    const std::string stored = PlatformTextToUtf8(s->io.session, name);
    // Plain ASCII names come back from the conversion unchanged and need no flag; a name whose
    // bytes changed gets it.
    const uLong flags = stored != std::string_view(name) ? kZipUtf8NameFlag : 0;
    // Negative window bits make a raw deflate stream without the zlib header, which is the form
    // zip entries hold. Method 0 stores the bytes as they are.
    const int r = zipOpenNewFileInZip4(s->io.writer, stored.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       store ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                       Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags);
    if (r != ZIP_OK) return r;
    // Listed only once the library has accepted the entry, and under the caller's platform text
    // rather than the UTF-8 form, so later lookups compare like with like.
    ZipRecordEntry(s, name);
  }
  if (length > 0) {
    const int r = zipWriteInFileInZip(s->io.writer, data, length);
    if (r < 0) return r;
  }
  return close ? zipCloseFileInZip(s->io.writer) : 0;
}

// Streams the file as one deflated entry through session->ConvertText, whose former content is
// lost. An empty file gives -1, the same as one that will not open.
ZipStatus ZipAddDiskFile(KeldoSession* session, ZipStorage* s, const char* name, const char* path) {
  if (session == nullptr || path == nullptr) return -1;
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "rb", &raw) != st::kOk) return -1;
  OsFilePtr f(raw);
  if (std::fseek(raw, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(raw);
  if (length <= 0) return -1;
  std::rewind(raw);
  auto remaining = static_cast<std::uint64_t>(length);
  ZipStatus last = 0;
  bool first = true;
  // A file of 150000 bytes goes in as 65341, 65341 and 19318: the first piece opens the entry and
  // the last closes it. The count is lowered before ZipAddFile is called because reaching zero is
  // what asks for the close.
  while (remaining > 0) {
    const std::size_t want = remaining < kDiskPiece ? static_cast<std::size_t>(remaining) : kDiskPiece;
    const std::size_t got = std::fread(session->ConvertText, 1, want, raw);
    if (got == 0) break;
    remaining -= got;
    last = ZipAddFile(s, name, session->ConvertText, static_cast<std::uint32_t>(got), first, remaining == 0, false);
    first = false;
    if (last < 0) break;
  }
  return last;
}

ZipStatus ZipAddDiskFileInDir(KeldoSession* session, ZipStorage* s, const char* name, const char* path) {
  if (session == nullptr || path == nullptr) return -1;
  std::FILE* probe = nullptr;
  // The probe only decides which path to use. Once the given path opens, a later failure, such as
  // an empty file, is returned without trying the temporary directory.
  if (OsOpenFile(path, "rb", &probe) == st::kOk) {
    std::fclose(probe);
    return ZipAddDiskFile(session, s, name, path);
  }
  char directory[kTempDirectorySize];
  TempDirectory(directory, sizeof directory);
  std::string retried(directory);
  retried += '\\';
  retried += path;
  return ZipAddDiskFile(session, s, name, retried.c_str());
}

ZipStatus ZipAddBase64Text(KeldoSession* session, ZipStorage* s, const char* name, const char* text, bool open,
                        bool close, bool store) {
  if (session == nullptr || text == nullptr) return kZipBadArgument;
  const auto textLength = static_cast<std::uint32_t>(std::strlen(text));
  // Four characters give three bytes, and the extra 3 cover a partial last group: 10 characters
  // give a bound of 9. Dividing first keeps the product within 32 bits. The shared buffer serves
  // up to 87119 characters; at 87120 the bound is 65343 and a separate block is allocated.
  const std::uint32_t bound = textLength / 4 * 3 + 3;
  // Text that decodes to more than the conversion buffer holds gets a block of its own.
  const bool own = bound > kDiskPiece;
  auto* out = own ? static_cast<std::uint8_t*>(KeldoAllocate(session, __LINE__, kZipWriteModule, bound, 0))
                  : reinterpret_cast<std::uint8_t*>(session->ConvertText);
  if (out == nullptr) return kZipBadArgument;
  const std::uint32_t n = Base64Decode(text, out, textLength, own ? bound : kDiskPiece);
  const ZipStatus r = ZipAddFile(s, name, out, n, open, close, store);
  if (own) KeldoFree(session, __LINE__, kZipWriteModule, out);
  return r;
}

namespace {
// Names whose content is already compressed are stored, the rest deflated.
bool AlreadyCompressed(std::string_view name) {
  constexpr std::string_view kPacked[] = {".zip", ".gz"};
  // The size test comes first because a name shorter than the extension would wrap the subtraction
  // and make substr throw.
  for (std::string_view ext : kPacked)
    if (name.size() >= ext.size() && AsciiEqualNoCase(name.substr(name.size() - ext.size()), ext)) return true;
  return false;
}
}  // namespace

ZipStatus ZipAddAttachment(NoteHandle note, const char* attachmentName, const char* entryName, ZipStorage* s,
                        bool remove) {
  if (attachmentName == nullptr || s == nullptr) return files_status::kBadArgument;
  const char* entry = entryName != nullptr && entryName[0] != '\0' ? entryName : attachmentName;
  std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  const Status read = ReadAttachmentToMemory(note, attachmentName, &data, &length, false);
  if (read != st::kOk) return read;
  ZipStatus r;
  // The entry name decides, not the attachment's: "a.zip" added as "a.bin" is deflated.
  r = ZipAddFile(s, entry, data, length, true, true, AlreadyCompressed(entry));
  std::free(data);
  // The attachment is deleted only after its entry was written and closed without error. If it can
  // no longer be found, the result stays 0.
  if (r == 0 && remove) {
    AttachmentMatch m;
    if (FindAttachment(note, attachmentName, &m) == st::kOk) r = AttachDelete(note, m.item);
  }
  return r;
}

ZipStatus ZipExportClose(ZipStorage* s) {
  if (s == nullptr || s->io.writer == nullptr) return ZIP_PARAMERROR;
  // Closing writes the central directory, without which the buffer is no readable archive. The
  // handle is gone after zipClose even when it fails, hence the unconditional reset.
  const int r = zipClose(s->io.writer, nullptr);
  s->io.writer = nullptr;
  return r;
}

void ZipExportDiscard(ZipStorage* s) {
  if (s == nullptr || s->io.writer == nullptr) return;
  // The flag has to be up while zipClose runs, since closing still calls the file functions, and
  // down again before the storage is used for another build.
  s->io.discard = true;
  zipClose(s->io.writer, nullptr);
  s->io.writer = nullptr;
  s->io.discard = false;
  // The block itself is kept, but a zero count makes ZipExportSave and ZipSaveAsAttachment refuse
  // a discarded memory archive.
  s->io.used = 0;
}

Status ZipExportSave(ZipStorage* s, const char* path) {
  if (s == nullptr) return files_status::kBadArgument;
  if (s->io.fileFlag != 0) return s->io.closeStatus;
  if (s->io.base == nullptr || s->io.used == 0 || path == nullptr) return files_status::kBadArgument;
  return OsWriteFile(path, {s->io.base, s->io.used});
}

Status ZipSaveAsAttachment(ZipStorage* s, DbHandle db, NoteHandle note, const char* name) {
  if (s == nullptr) return files_status::kBadArgument;
  // An archive built straight into a named file has no buffer to attach, so nothing is attached
  // and the answer is 0.
  if (s->io.fileFlag != 0) return 0;
  if (s->io.base == nullptr || s->io.used == 0 || name == nullptr) return files_status::kBadArgument;
  return AttachBufferAsFile(db, note, name, s->io.base, s->io.used);
}

}  // namespace vorta
