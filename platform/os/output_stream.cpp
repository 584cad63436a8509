/*
 * Writes go through a C stream whose cookie is an Output record, made by OpenOutputStream and
 * freed by Close when fclose runs. Write sends the bytes to the temporary file and keeps the first
 * errno, by which Close either renames the file to the target or deletes it. One map finds the
 * record of a stream, so the queries never touch the stream itself. A second, locked set names the
 * temporary files for RemoveUnfinishedFiles, which may run on another thread.
 */
#include "platform/os/output_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/os/os_place.h"

namespace vorta {
namespace {

struct Output {
  std::FILE* stream = nullptr;
  int fd = -1;
  int folder = -1;  // holds the temporary file and the target
  std::string temp, target;
  bool text = false;
  int error = 0;  // the first failure's errno
  bool discard = false;
};

// Calls arrive on the script's thread, as every file call of the layer.
std::unordered_map<std::FILE*, Output*>& open() {
  static std::unordered_map<std::FILE*, Output*> streams;
  return streams;
}

// The files to remove when the process is stopped, by folder and name. A
// host's signal watcher reads them from its own thread.
struct Unfinished {
  std::mutex lock;
  std::set<std::pair<int, std::string>> names;
};
Unfinished& unfinished() {
  static Unfinished files;
  return files;
}

bool WriteAll(Output* o, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(o->fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    // A short write moves p on: of 10000 bytes with 4096 taken, 5904 remain. A result of 0 counts
    // as EIO, since retrying it could loop forever.
    if (w <= 0) {
      o->error = w < 0 ? errno : EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

ssize_t Write(void* cookie, const char* buf, size_t size) {
  auto* o = static_cast<Output*>(cookie);
  if (o->error != 0) {
    errno = o->error;
    return -1;
  }
  if (!o->text) return WriteAll(o, buf, size) ? static_cast<ssize_t>(size) : -1;
  char block[8192];
  std::size_t used = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // An LF takes two bytes, so room for two is needed: at 8190 used the pair still fits, at 8191
    // the block is written out first.
    if (used + 2 > sizeof block) {
      if (!WriteAll(o, block, used)) return -1;
      used = 0;
    }
    if (buf[i] == '\n') block[used++] = '\r';
    block[used++] = buf[i];
  }
  if (used != 0 && !WriteAll(o, block, used)) return -1;
  // Counts the caller's bytes, not the file's: "a\nb" returns 3 though 4 bytes were written.
  return static_cast<ssize_t>(size);
}

int Seek(void* cookie, off64_t* pos, int whence) {
  auto* o = static_cast<Output*>(cookie);
  const off_t at = ::lseek(o->fd, *pos, whence);
  if (at < 0) return -1;
  *pos = at;
  return 0;
}

// fclose flushes before it calls this, so a failed last flush is already in o->error.
int Close(void* cookie) {
  auto* o = static_cast<Output*>(cookie);
  open().erase(o->stream);
  // Must come before the folder is closed: its number could be reused, and RemoveUnfinishedFiles
  // would then delete in the wrong folder.
  ForgetUnfinishedFile(o->folder, o->temp);
  if (::close(o->fd) != 0 && o->error == 0) o->error = errno;
  if (o->error == 0 && !o->discard && ::renameat(o->folder, o->temp.c_str(), o->folder, o->target.c_str()) != 0)
    o->error = errno;
  if (o->error != 0 || o->discard) ::unlinkat(o->folder, o->temp.c_str(), 0);
  ::close(o->folder);
  const int error = o->error;
  delete o;
  if (error == 0) return 0;
  errno = error;
  return -1;
}

// A new file beside `target` in the folder, hidden, under a name no other
// stream takes.
int CreateBeside(int folder, const std::string& target, mode_t mode, std::string* temp) {
  // Cut so that the name stays within a name part's limit with its suffix.
  const std::string base = target.substr(0, 200);
  static std::mt19937_64 random{std::random_device{}()};
  for (int tries = 0; tries < 100; ++tries) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx.part",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    *temp = "." + base + suffix;
    const int fd = ::openat(folder, temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::FILE* OpenOutputStream(OsPlace& place, bool text, int* error) {
  // A file that is there keeps its permissions in the new one.
  struct stat sb;
  mode_t mode = 0666;
  if (::fstatat(place.folder(), place.name().c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0) mode = sb.st_mode & 07777;
  auto* o = new Output;
  o->target = place.name();
  o->text = text;
  o->fd = CreateBeside(place.folder(), o->target, mode, &o->temp);
  if (o->fd < 0) {
    *error = errno;
    delete o;
    return nullptr;
  }
  // The umask trims the mode given to openat: under umask 022 an old file's 0664 would otherwise
  // become 0644.
  if (mode != 0666) ::fchmod(o->fd, mode);
  cookie_io_functions_t io{nullptr, Write, Seek, Close};
  o->stream = fopencookie(o, "w", io);
  if (o->stream == nullptr) {
    *error = ENOMEM;
    ::close(o->fd);
    ::unlinkat(place.folder(), o->temp.c_str(), 0);
    delete o;
    return nullptr;
  }
  // Taken only now, so on the failures above the folder still belongs to place.
  o->folder = place.TakeFolder();
  open()[o->stream] = o;
  KeepUnfinishedFile(o->folder, o->temp);
  return o->stream;
}

bool IsOutputStream(std::FILE* f) { return f != nullptr && open().count(f) != 0; }

// Ask before fclose: Close drops the entry, and the answer is then 0.
int OutputStreamError(std::FILE* f) {
  auto it = open().find(f);
  return it == open().end() ? 0 : it->second->error;
}

void DiscardOutputStream(std::FILE* f) {
  if (auto it = open().find(f); it != open().end()) it->second->discard = true;
}

void KeepUnfinishedFile(int folder, const std::string& name) {
  Unfinished& u = unfinished();
  const std::lock_guard<std::mutex> hold(u.lock);
  u.names.emplace(folder, name);
}

void ForgetUnfinishedFile(int folder, const std::string& name) {
  Unfinished& u = unfinished();
  const std::lock_guard<std::mutex> hold(u.lock);
  u.names.erase({folder, name});
}

// The lock is held throughout, so a Close on another thread waits in ForgetUnfinishedFile and the
// folder descriptors stay open. A stream closed afterwards without being discarded fails in
// renameat, as its temporary file is gone.
void RemoveUnfinishedFiles() {
  Unfinished& u = unfinished();
  const std::lock_guard<std::mutex> hold(u.lock);
  for (const auto& [folder, name] : u.names) ::unlinkat(folder, name.c_str(), 0);
  u.names.clear();
}

}  // namespace vorta
