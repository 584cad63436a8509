/*
 * Turns platform names into C streams and file operations by resolving a name to an open folder
 * plus its last component, which the "at" system calls then act on. Opening splits the mode into a
 * host mode and a text flag; a plain "w" goes to an output stream that takes the file's name at
 * close, other modes to a descriptor wrapped by fdopen and, for text, by a converting stream.
 * Temporary files are registered on creation and forgotten on deletion, so that those left over
 * can be removed.
 */
#include "platform/os/os_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/os_place.h"
#include "platform/os/output_stream.h"
#include "platform/os/text_stream.h"

namespace vorta {
namespace {

// The host fopen mode for a platform mode, and whether it is text mode.
bool ParseMode(std::string_view mode, std::string* host, bool* text) {
  // Only the first letter and "+" reach the host mode: "w+t" gives "w+" with text true, "rb" gives
  // "r" with text false. The outputs stay untouched on a refusal.
  if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
  bool plus = false, binary = false;
  for (char c : mode.substr(1)) {
    if (c == '+')
      plus = true;
    else if (c == 'b')
      binary = true;
    else if (c != 't')
      return false;
  }
  *host = std::string(1, mode[0]) + (plus ? "+" : "");
  *text = !binary;
  return true;
}

}  // namespace

namespace {

// The open flags of a host mode.
int OpenFlags(const std::string& hostMode) {
  const bool plus = hostMode.size() > 1;
  switch (hostMode[0]) {
    case 'r': return plus ? O_RDWR : O_RDONLY;
    case 'w': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    // Only "a" gets here, since ParseMode admits no other first letter. O_APPEND puts each write
    // at the current end of the file.
    default: return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
  }
}

// A stream over a descriptor; the descriptor is the stream's or closed.
Status StreamOf(int fd, const std::string& hostMode, bool text, std::FILE** out) {
  std::FILE* raw = ::fdopen(fd, hostMode.c_str());
  if (raw == nullptr) {
    // fdopen takes the descriptor over only on success, so it is closed here; errno is saved first
    // because close may change it.
    const int error = errno;
    ::close(fd);
    return OsErrnoStatus(error);
  }
  if (!text) {
    *out = raw;
    return st::kOk;
  }
  std::FILE* wrapped = OpenTextStream(raw, hostMode.c_str());
  if (wrapped == nullptr) {
    std::fclose(raw);
    return st::kNoMemory;
  }
  *out = wrapped;
  return st::kOk;
}

}  // namespace

Status OsOpenFile(std::string_view path, std::string_view mode, std::FILE** out) {
  *out = nullptr;
  std::string hostMode;
  bool text = false;
  if (!ParseMode(mode, &hostMode, &text)) return st::kOsBadMode;
  OsPlace place;
  if (Status s = OsFindPlace(path, true, &place, hostMode[0] != 'r'); s != st::kOk) return s;
  // A file written from its start is written whole or not at all. Only a
  // regular file is replaced so: a device is written to as it is.
  struct stat sb;
  // "wb" and "wt" come here too, as ParseMode drops those letters, while "w+" goes on to openat
  // and truncates the file in place. A failed fstatat counts as a file not there yet.
  if (hostMode == "w" &&
      (::fstatat(place.folder(), place.name().c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(sb.st_mode))) {
    int error = 0;
    *out = OpenOutputStream(place, text, &error);
    return *out != nullptr ? st::kOk : OsErrnoStatus(error);
  }
  // OsFindPlace has already followed the links, so O_NOFOLLOW makes the open fail if a link has
  // taken the last component since.
  const int fd = ::openat(place.folder(), place.name().c_str(), OpenFlags(hostMode) | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return OsErrnoStatus(errno);
  return StreamOf(fd, hostMode, text, out);
}

namespace {

// A new file opened exclusively for writing, as a binary stream.
Status CreateExclusive(std::string_view path, std::FILE** raw) {
  *raw = nullptr;
  OsPlace place;
  if (Status s = OsFindPlace(path, false, &place, true); s != st::kOk) return s;
  // O_EXCL makes the existence check and the creation one step; an existing name, even a dangling
  // link, fails with EEXIST.
  const int fd = ::openat(place.folder(), place.name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return OsErrnoStatus(errno);
  *raw = ::fdopen(fd, "wb");
  if (*raw == nullptr) {
    const int error = errno;
    ::close(fd);
    return OsErrnoStatus(error);
  }
  return st::kOk;
}

}  // namespace

Status OsCreateNewBinaryFile(std::string_view path, std::FILE** out) { return CreateExclusive(path, out); }

Status OsCreateNewTextFile(std::string_view path, std::FILE** out) {
  *out = nullptr;
  std::FILE* raw = nullptr;
  if (Status s = CreateExclusive(path, &raw); s != st::kOk) return s;
  std::FILE* wrapped = OpenTextStream(raw, "w");
  if (wrapped == nullptr) {
    std::fclose(raw);
    return st::kNoMemory;
  }
  *out = wrapped;
  return st::kOk;
}

Status OsCloseFile(std::FILE* f) {
  if (f == nullptr) return st::kOk;
  // Asked before fclose, after which the pointer may no longer be used.
  const bool output = IsOutputStream(f);
  if (std::fclose(f) == 0) return st::kOk;
  return output || errno != 0 ? OsErrnoStatus(errno) : st::kIoError;
}

void OsDiscardFile(std::FILE* f) {
  if (f == nullptr) return;
  // Must come before fclose, since closing an output stream is what puts the new file in place of
  // the old.
  DiscardOutputStream(f);
  std::fclose(f);
}

Status OsWriteStatus(std::FILE* f) {
  if (f == nullptr) return st::kOk;
  // An output stream keeps the errno of its failure; for others ferror tells only that something
  // failed, hence the general status.
  if (const int error = OutputStreamError(f); error != 0) return OsErrnoStatus(error);
  return std::ferror(f) != 0 ? st::kIoError : st::kOk;
}

Status OsReadFile(std::string_view path, std::vector<std::uint8_t>* out, std::uint64_t limit) {
  std::FILE* raw = nullptr;
  if (Status s = OsOpenFile(path, "rb", &raw); s != st::kOk) return s;
  OsFilePtr f(raw);
  struct stat sb;
  if (::fstat(fileno(raw), &sb) != 0) return OsErrnoStatus(errno);
  // A file of exactly `limit` bytes passes. The size comes from the open descriptor, so it belongs
  // to the file being read even if the name is replaced meanwhile.
  if (static_cast<std::uint64_t>(sb.st_size) > limit) return st::kTooLarge;
  out->resize(static_cast<std::size_t>(sb.st_size));
  // A file that shrank after fstat reads short and fails with an empty vector; bytes added since
  // then are not read.
  if (!out->empty() && std::fread(out->data(), 1, out->size(), raw) != out->size()) {
    out->clear();
    return st::kIoError;
  }
  return st::kOk;
}

Status OsWriteFile(std::string_view path, std::span<const std::uint8_t> data, std::string_view mode) {
  if (mode.empty() || mode[0] != 'w') return st::kOsBadMode;
  std::FILE* raw = nullptr;
  if (Status s = OsOpenFile(path, mode, &raw); s != st::kOk) return s;
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), raw) != data.size()) {
    // The reason is fetched while the stream still exists, before the discard closes it.
    const Status s = OsWriteStatus(raw);
    OsDiscardFile(raw);
    return s != st::kOk ? s : st::kIoError;
  }
  // Buffered bytes may first reach the disk here, so a full disk can show up only in this result.
  return OsCloseFile(raw);
}

void OsRemoveUnfinishedFiles() { RemoveUnfinishedFiles(); }

Status OsDeleteFile(std::string_view path) {
  // Pairs with KeepUnfinishedFile in OsTempFileName, and takes effect even when the deletion below
  // fails.
  ForgetUnfinishedFile(AT_FDCWD, std::string(path));
  OsPlace place;
  // Links are not followed for the last component: deleting a link removes the link and leaves its
  // target.
  if (Status s = OsFindPlace(path, false, &place); s != st::kOk) return s;
  if (::unlinkat(place.folder(), place.name().c_str(), 0) != 0) return OsErrnoStatus(errno);
  return st::kOk;
}

namespace {

// What the name leads to, its links followed inside its root.
bool StatOf(std::string_view path, struct stat* sb) {
  OsPlace place;
  return OsFindPlace(path, true, &place) == st::kOk &&
         ::fstatat(place.folder(), place.name().c_str(), sb, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

// A refused name or an unreadable folder also gives false, so false does not prove that the name
// is free.
bool OsFileExists(std::string_view path) {
  struct stat sb;
  return StatOf(path, &sb);
}

bool OsDirectoryExists(std::string_view path) {
  struct stat sb;
  return StatOf(path, &sb) && S_ISDIR(sb.st_mode);
}

Status OsMakeDirectory(std::string_view path, int* osError) {
  OsPlace place;
  if (Status s = OsFindPlace(path, false, &place); s != st::kOk) {
    // A folder on the way that is missing or cannot be opened: the walk's
    // system call left its reason.
    if (osError != nullptr && !OsNameRefused(s)) *osError = errno;
    return s;
  }
  if (::mkdirat(place.folder(), place.name().c_str(), 0777) == 0) return st::kOk;
  // An existing directory arrives here with EEXIST, which callers can tell apart through *osError.
  if (osError != nullptr) *osError = errno;
  return OsErrnoStatus(errno);
}

Status OsGetFileInfo(std::string_view path, OsFileInfo* out) {
  OsPlace place;
  if (Status s = OsFindPlace(path, true, &place); s != st::kOk) return s;
  struct statx sx;
  if (::statx(place.folder(), place.name().c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return OsErrnoStatus(errno);
  out->length = sx.stx_size;
  out->modified = sx.stx_mtime.tv_sec;
  // The returned mask tells whether the file system supplied a birth time; asking for it is no
  // guarantee.
  out->created = (sx.stx_mask & STATX_BTIME) != 0 ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
  return st::kOk;
}

Status OsTempPath(char* buf, std::size_t cap, std::size_t* len) {
  const std::string dir = OsTempDirectory() + (OsTempDirectory() == "/" ? "" : "/");
  // The extra byte is the NUL: "/tmp/" needs a cap of 6 and sets *len to 5.
  if (buf == nullptr || dir.size() + 1 > cap) return st::kBufferTooSmall;
  std::memcpy(buf, dir.c_str(), dir.size() + 1);
  if (len != nullptr) *len = dir.size();
  return st::kOk;
}

Status OsTempFileName(std::string_view dir, std::string_view prefix, char* out, std::size_t cap) {
  if (out == nullptr || cap == 0) return st::kBufferTooSmall;
  // A separator in the prefix would let the new name lead out of `dir`.
  if (prefix.find('\0') != std::string_view::npos || prefix.find_first_of("/\\") != std::string_view::npos)
    return st::kOsBadName;
  std::string host;
  if (Status s = OsMapPath(dir, &host); s != st::kOk) return s;
  const std::string start = std::string(prefix.substr(0, 3));
  // Ten is six random characters plus ".tmp": "/tmp" with prefix "abc" needs 4 + 1 + 3 + 10 + 1 =
  // 19 bytes. Checking before creation means a short buffer leaves no file behind.
  if (host.size() + 1 + start.size() + 10 + 1 > cap) return st::kBufferTooSmall;
  OsPlace place;
  if (Status s = OsFindPlace(dir, true, &place); s != st::kOk) return s;
  // Held open so that every attempt lands in the same folder; O_PATH is enough for a descriptor
  // that openat starts from.
  const int folder = ::openat(place.folder(), place.name().c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return OsErrnoStatus(errno);
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  int error = EEXIST;
  std::string name;
  // Starting from EEXIST lets the first try run. Only a name collision repeats; success or another
  // error ends the loop, and 100 collisions return EEXIST's status.
  for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
    name = start;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    name += ".tmp";
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    error = fd >= 0 ? 0 : errno;
    if (fd >= 0) ::close(fd);
  }
  ::close(folder);
  if (error != 0) return OsErrnoStatus(error);
  const std::string full = host + (host == "/" ? "" : "/") + name;
  std::memcpy(out, full.c_str(), full.size() + 1);
  // From here OsRemoveUnfinishedFiles covers the file until OsDeleteFile forgets it.
  KeepUnfinishedFile(AT_FDCWD, full);
  return st::kOk;
}

}  // namespace vorta
