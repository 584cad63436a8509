// files/zip/:
// Zip archives: read whole into memory or built entry by entry in memory or
// in a named file, entries copied, extracted and written (attachments among
// them), over the zip library's file functions on a memory buffer. Its
// CMakeLists.txt also defines vorta_files, every module of the folder in one
// name.
//
// The zip archive object: an archive read whole into memory and opened for
// reading, or built entry by entry in a growing memory buffer or straight
// into a named file. Every block it holds comes from its session's tracked
// allocator; the storage and its entries are heap objects.
//
// Statuses: 257 argument or file failure, 263 out of memory, 269 file
// status failure, 1028 no data, -1 open failures, -104 bad arguments; the
// zip library's own (0, negative) pass through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>  // the storage's memory: new (std::nothrow) ZipStorage
#include <string>
#include <unordered_map>

#include "files/zip/ioapi.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/time/timedate.h"

namespace vorta {

struct KeldoSession;

// Statuses that may be the zip library's (negative) as well as ours.
using ZipStatus = int;
constexpr ZipStatus kZipBadArgument = -104;
// The general-purpose flag of an entry whose name is UTF-8. Entry names
// given to the writer are platform text; the archive holds them in UTF-8.
constexpr std::uint16_t kZipUtf8NameFlag = 0x800;

namespace zip_entry_flag {
constexpr std::uint16_t kListed = 1;   // listed from the archive's directory
constexpr std::uint16_t kInMemory = 2; // its data is held
constexpr std::uint16_t kWritten = 8;  // written into the archive being built
}  // namespace zip_entry_flag

struct ZipStorageEntry {
  KeldoSession* session = nullptr;
  char* name = nullptr;            // as stored, with its own separators
  std::uint32_t nameLength = 0;    // the length the archive gives for it
  std::uint32_t size = 0;
  std::uint32_t capacity = 0;
  std::uint16_t position = 0;      // 1-based order of written entries
  std::uint16_t flags = 0;
  std::uint8_t* cursor = nullptr;
  std::uint8_t* data = nullptr;
  ZipStorageEntry* next = nullptr;
  ZipStorageEntry* previous = nullptr;
};

// The entries by lower-case name, extended as the list grows, so that a
// written entry is found without walking the list.
struct ZipEntryIndex {
  const ZipStorageEntry* head = nullptr;  // the list it was made over
  ZipStorageEntry* tail = nullptr;        // the last entry taken in
  std::unordered_map<std::string, ZipStorageEntry*> byName;
};

struct ZipStorage {
  ZipMemoryBuffer io;
  TimeDate created;
  TimeDate modified;
  char* fileName = nullptr;
  ZipStorageEntry* entries = nullptr;
  ZipEntryIndex index;
};

// Lifecycle. The constructor makes `storage` (memory from new, or null,
// which stays null) an empty archive bound to the session's tracked
// allocator, both times now, and answers it. The destructor closes the
// reader and the writer, then frees the buffer, the name and every entry;
// its deleting form, with bit 0 of `flags` set, also frees the storage.
ZipStorage* ZipStorageCtor(ZipStorage* storage, KeldoSession* session);
void ZipStorageDtor(ZipStorage* storage);
void ZipStorageDeletingDtor(ZipStorage* storage, std::uint32_t flags);
void ZipStorageSetName(ZipStorage* storage, const char* name);
const char* ZipStorageFileName(const ZipStorage* storage);

// Reading.
Status ZipLoadFile(ZipStorage* storage, const char* path);
Status ZipLoadMemory(ZipStorage* storage, const void* data, std::uint32_t length);
Status ZipLoadAttachment(ZipStorage* storage, NoteHandle note, const char* name);
ZipStatus ZipArchiveOpen(ZipStorage* storage);
// Lists the archive's entries as the storage's entry list; its head.
ZipStorageEntry* ZipListEntries(ZipStorage* storage);
// The entry named by a relative path ("./", "../" skipped, separators
// matched to the archive's, case ignored); the path is rewritten in place.
ZipStorageEntry* ZipFindEntry(ZipStorage* storage, char* path);
// 0 read; 1 the read failed (or data is held and `replace` is 0); 2 the
// entry is not in the archive.
ZipStatus ZipReadEntryByName(ZipStorage* storage, ZipStorageEntry* entry, bool replace);
const std::uint8_t* ZipEntryData(const ZipStorageEntry* entry);
void ZipEntryClearData(ZipStorageEntry* entry);
ZipStatus ZipCloseCurrentEntry(ZipStorage* storage);

// Writing. Mode 2 appends to an existing archive. A disk file that will not
// open gives the file service's status, any other failure -1.
ZipStatus ZipExportOpen(ZipStorage* storage, int mode, const char* fileName);
// One entry in one call (open and close) or in pieces. A name ending in a
// separator is a directory.
ZipStatus ZipAddFile(ZipStorage* storage, const char* name, const void* data, std::uint32_t length, bool open,
                  bool close, bool store);
ZipStatus ZipAddDiskFile(KeldoSession* session, ZipStorage* storage, const char* name, const char* path);
// The same; a path that will not open is tried again under the session's
// temporary directory (TempDirectory), as that directory, a backslash and
// the path.
ZipStatus ZipAddDiskFileInDir(KeldoSession* session, ZipStorage* storage, const char* name, const char* path);
ZipStatus ZipAddBase64Text(KeldoSession* session, ZipStorage* storage, const char* name, const char* text, bool open,
                        bool close, bool store);
// Writes the attachment as one entry (entryName null or empty: its own
// name), stored when the name says it is already compressed; with
// `remove` the attachment goes afterwards.
ZipStatus ZipAddAttachment(NoteHandle note, const char* attachmentName, const char* entryName, ZipStorage* storage,
                        bool remove);
ZipStatus ZipExportClose(ZipStorage* storage);
// Ends the writing without an archive: a disk file is not written (a file
// it would have replaced stays as it was), a memory archive is emptied.
void ZipExportDiscard(ZipStorage* storage);
// Copies the entries of `source` (opened for reading) into `target`
// (opened for writing), a separate storage. "content.xml" is never copied
// and switches copying: on from the start with `copyBeforeContent`, off
// otherwise. Stored entries stay stored. -104 for a missing or shared
// storage or a name over 255 bytes; else the zip library's status.
ZipStatus ZipCopyEntries(ZipStorage* source, ZipStorage* target, bool copyBeforeContent);
// The archive written to `path` (whole or not at all): 0, else the file
// service's status (the system's reason when it would not open or be
// written); files_status::kBadArgument when there is no archive. An
// archive written straight onto its file answers how that file closed.
Status ZipExportSave(ZipStorage* storage, const char* path);
Status ZipSaveAsAttachment(ZipStorage* storage, DbHandle db, NoteHandle note, const char* name);

// Writes every listed entry under `directory`. An entry whose name is
// absolute, names a drive, holds a ".." component or a NUL, or makes the
// path longer than 256 characters refuses the whole extraction with a
// status before anything is written.
ZipStatus ZipExtractAll(ZipStorage* storage, bool replace, const char* directory);

// The session's open package: closes and frees it.
void CloseSessionPackage(KeldoSession* session);
// A malloc'd copy (the caller frees it) of the package entry named by the
// relative path; 1028 when there is none or it cannot be read.
Status ReadPackageEntry(KeldoSession* session, const char* name, std::uint8_t** data, std::uint32_t* size);

}  // namespace vorta
