#include "platform/os/os_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/output_stream.h"
#include "platform/os/text_stream.h"

namespace vorta {
namespace {

// The host fopen mode for a platform mode, and whether it is text mode.
bool ParseMode(std::string_view mode, std::string* host, bool* text) {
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

Status OsOpenFile(std::string_view path, std::string_view mode, std::FILE** out) {
  *out = nullptr;
  std::string host, hostMode;
  bool text = false;
  if (!ParseMode(mode, &hostMode, &text)) return st::kOsBadMode;
  if (Status s = OsMapPath(path, &host); s != st::kOk) return s;
  // A file written from its start is written whole or not at all. Only a
  // regular file is replaced so: a device or a link is written through.
  struct stat sb;
  if (hostMode == "w" && (::lstat(host.c_str(), &sb) != 0 || S_ISREG(sb.st_mode))) {
    int error = 0;
    *out = OpenOutputStream(host, text, &error);
    return *out != nullptr ? st::kOk : OsErrnoStatus(error);
  }
  std::FILE* raw = std::fopen(host.c_str(), hostMode.c_str());
  if (raw == nullptr) return OsErrnoStatus(errno);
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

namespace {

// A new file opened exclusively for writing, as a binary stream.
Status CreateExclusive(std::string_view path, std::FILE** raw) {
  *raw = nullptr;
  std::string host;
  if (Status s = OsMapPath(path, &host); s != st::kOk) return s;
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
  const bool output = IsOutputStream(f);
  if (std::fclose(f) == 0) return st::kOk;
  return output || errno != 0 ? OsErrnoStatus(errno) : st::kIoError;
}

void OsDiscardFile(std::FILE* f) {
  if (f == nullptr) return;
  DiscardOutputStream(f);
  std::fclose(f);
}

Status OsWriteStatus(std::FILE* f) {
  if (f == nullptr) return st::kOk;
  if (const int error = OutputStreamError(f); error != 0) return OsErrnoStatus(error);
  return std::ferror(f) != 0 ? st::kIoError : st::kOk;
}

Status OsReadFile(std::string_view path, std::vector<std::uint8_t>* out, std::uint64_t limit) {
  std::FILE* raw = nullptr;
  if (Status s = OsOpenFile(path, "rb", &raw); s != st::kOk) return s;
  OsFilePtr f(raw);
  struct stat sb;
  if (::fstat(fileno(raw), &sb) != 0) return OsErrnoStatus(errno);
  if (static_cast<std::uint64_t>(sb.st_size) > limit) return st::kTooLarge;
  out->resize(static_cast<std::size_t>(sb.st_size));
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
    const Status s = OsWriteStatus(raw);
    OsDiscardFile(raw);
    return s != st::kOk ? s : st::kIoError;
  }
  return OsCloseFile(raw);
}

Status OsDeleteFile(std::string_view path) {
  std::string host;
  if (Status s = OsMapPath(path, &host); s != st::kOk) return s;
  if (::unlink(host.c_str()) != 0) return OsErrnoStatus(errno);
  return st::kOk;
}

bool OsFileExists(std::string_view path) {
  std::string host;
  struct stat sb;
  return OsMapPath(path, &host) == st::kOk && ::stat(host.c_str(), &sb) == 0;
}

bool OsDirectoryExists(std::string_view path) {
  std::string host;
  struct stat sb;
  return OsMapPath(path, &host) == st::kOk && ::stat(host.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

Status OsMakeDirectory(std::string_view path, int* osError) {
  std::string host;
  if (Status s = OsMapPath(path, &host); s != st::kOk) return s;
  if (::mkdir(host.c_str(), 0777) == 0) return st::kOk;
  if (osError != nullptr) *osError = errno;
  return OsErrnoStatus(errno);
}

Status OsGetFileInfo(std::string_view path, OsFileInfo* out) {
  std::string host;
  if (Status s = OsMapPath(path, &host); s != st::kOk) return s;
  struct statx sx;
  if (::statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return OsErrnoStatus(errno);
  out->length = sx.stx_size;
  out->modified = sx.stx_mtime.tv_sec;
  out->created = (sx.stx_mask & STATX_BTIME) != 0 ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
  return st::kOk;
}

Status OsTempPath(char* buf, std::size_t cap, std::size_t* len) {
  const std::string dir = OsTempDirectory() + (OsTempDirectory() == "/" ? "" : "/");
  if (buf == nullptr || dir.size() + 1 > cap) return st::kBufferTooSmall;
  std::memcpy(buf, dir.c_str(), dir.size() + 1);
  if (len != nullptr) *len = dir.size();
  return st::kOk;
}

Status OsTempFileName(std::string_view dir, std::string_view prefix, char* out, std::size_t cap) {
  if (out == nullptr || cap == 0) return st::kBufferTooSmall;
  if (prefix.find('\0') != std::string_view::npos || prefix.find_first_of("/\\") != std::string_view::npos)
    return st::kOsBadName;
  std::string host;
  if (Status s = OsMapPath(dir, &host); s != st::kOk) return s;
  std::string name = host + (host == "/" ? "" : "/") + std::string(prefix.substr(0, 3)) + "XXXXXX.tmp";
  if (name.size() + 1 > cap) return st::kBufferTooSmall;
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return OsErrnoStatus(errno);
  ::close(fd);
  std::memcpy(out, name.c_str(), name.size() + 1);
  return st::kOk;
}

}  // namespace vorta
