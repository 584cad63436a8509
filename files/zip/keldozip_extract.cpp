// Extracting an archive to disk, and the session's open package.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/disk/disk_dirs.h"
#include "files/disk/files_status.h"
#include "files/zip/zipstor.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"

namespace vorta {

namespace {
// Counts the closing NUL, so a full path has at most 255 characters.
constexpr std::size_t kExtractPathCap = 256;

// Why an entry name may not be written under the target; 0 when it may.
Status HostileName(const ZipStorageEntry& e, std::size_t prefixLength) {
  const std::string_view name(e.name);
  if (e.nameLength != name.size()) return st::kOsBadName;  // a NUL inside, or cut short
  if (prefixLength + name.size() >= kExtractPathCap) return st::kOsPathTooLong;
  // A leading slash would make the path absolute, and a colon could name a drive. front() needs a
  // name that is not empty, which ZipListEntries sees to.
  if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
    return st::kOsOutsideRoot;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    // Only a whole part counts: "a/../b" is refused and "a..b" passes. Both slashes split, because
    // "/" becomes "\" before the file is opened.
    if (part == "..") return st::kOsOutsideRoot;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return st::kOk;
}

// Creates every directory on the path up to its last backslash after `from`.
Status MakeParents(char* path, std::size_t from) {
  // Cuts the path at each backslash in turn: "out\a\b\c.txt" with `from` at 4 makes "out\a", then
  // "out\a\b". Entries that share a directory ask for it again, so MakeDirectory has to answer kOk
  // for one that exists.
  for (char* p = std::strchr(path + from, '\\'); p != nullptr; p = std::strchr(p + 1, '\\')) {
    *p = '\0';
    const bool ok = MakeDirectory(path) == st::kOk;
    *p = '\\';
    if (!ok) return files_status::kBadArgument;
  }
  return st::kOk;
}

ZipStatus WriteEntry(const ZipStorageEntry& e, const char* path) {
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "wb", &raw) != st::kOk) return 1;
  OsFilePtr f(raw);
  if (e.size != 0 && std::fwrite(e.data, 1, e.size, raw) != e.size) return 1;
  // Buffered bytes may fail to reach the disk only at the close, so its result counts as well.
  return std::fclose(f.release()) == 0 ? 0 : 1;
}
}  // namespace

// The directory must end in a backslash, since names are appended to it directly, and it is not
// created here. `replace` concerns data an entry already holds in memory, not files on disk: when
// false, such an entry ends the extraction.
ZipStatus ZipExtractAll(ZipStorage* s, bool replace, const char* directory) {
  if (s == nullptr || directory == nullptr) return files_status::kBadArgument;
  const std::size_t prefix = std::strlen(directory);
  // Every name is checked before the first write, so a refused one leaves the disk untouched. The
  // check also proves that the strcpy below fits.
  for (const ZipStorageEntry* e = s->entries; e != nullptr; e = e->next) {
    const Status bad = HostileName(*e, prefix);
    if (bad != st::kOk) return bad;
  }
  char path[kExtractPathCap];
  for (ZipStorageEntry* e = s->entries; e != nullptr; e = e->next) {
    ZipStatus r = ZipReadEntryByName(s, e, replace);
    if (r != 0) return r;
    std::memcpy(path, directory, prefix);
    std::strcpy(path + prefix, e->name);
    for (char* p = path + prefix; *p != '\0'; ++p)
      if (*p == '/') *p = '\\';
    const std::size_t n = std::strlen(path);
    r = MakeParents(path, prefix);
    // An empty entry such as "img/" is a directory, which MakeParents has just made. An empty
    // entry with no slash at the end still becomes an empty file.
    if (r == st::kOk && !(e->size == 0 && n > 0 && path[n - 1] == '\\')) r = WriteEntry(*e, path);
    // Freed after each entry, so the archive's contents are not all held in memory at once.
    ZipEntryClearData(e);
    if (r != 0) return r;
  }
  return 0;
}

// The session owns the archive, which must come from new because flag 1 deletes it. The pointer is
// nulled so that a second call does nothing.
void CloseSessionPackage(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr || session->state->packageArchive == nullptr) return;
  ZipCloseCurrentEntry(session->state->packageArchive);
  ZipStorageDeletingDtor(session->state->packageArchive, 1);
  session->state->packageArchive = nullptr;
}

Status ReadPackageEntry(KeldoSession* session, const char* name, std::uint8_t** data, std::uint32_t* size) {
  // Cleared before the arguments are checked, so a failed call leaves null and 0 behind.
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (session == nullptr || session->state == nullptr || name == nullptr || data == nullptr || size == nullptr)
    return files_status::kBadArgument;
  ZipStorage* archive = session->state->packageArchive;
  char path[2048];
  // ZipFindEntry rewrites the separators in its argument, so it gets a copy of the name.
  std::snprintf(path, sizeof path, "%s", name);
  ZipStorageEntry* e = ZipFindEntry(archive, path);
  if (e == nullptr || ZipReadEntryByName(archive, e, true) != 0) return files_status::kNotFound;
  // One byte more for a closing NUL, which *size does not count; an empty entry still gives a
  // block. The caller releases it with std::free.
  auto* copy = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(e->size) + 1));
  if (copy == nullptr) {
    ZipEntryClearData(e);
    return files_status::kNoMemory;
  }
  if (e->size != 0) std::memcpy(copy, e->data, e->size);
  copy[e->size] = 0;
  *data = copy;
  *size = e->size;
  ZipEntryClearData(e);
  return st::kOk;
}

}  // namespace vorta
