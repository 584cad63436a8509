#include "platform/os/output_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <unordered_map>

namespace vorta {
namespace {

struct Output {
  std::FILE* stream = nullptr;
  int fd = -1;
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

bool WriteAll(Output* o, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(o->fd, p, n);
    if (w < 0 && errno == EINTR) continue;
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
    if (used + 2 > sizeof block) {
      if (!WriteAll(o, block, used)) return -1;
      used = 0;
    }
    if (buf[i] == '\n') block[used++] = '\r';
    block[used++] = buf[i];
  }
  if (used != 0 && !WriteAll(o, block, used)) return -1;
  return static_cast<ssize_t>(size);
}

int Seek(void* cookie, off64_t* pos, int whence) {
  auto* o = static_cast<Output*>(cookie);
  const off_t at = ::lseek(o->fd, *pos, whence);
  if (at < 0) return -1;
  *pos = at;
  return 0;
}

int Close(void* cookie) {
  auto* o = static_cast<Output*>(cookie);
  open().erase(o->stream);
  if (::close(o->fd) != 0 && o->error == 0) o->error = errno;
  if (o->error == 0 && !o->discard && ::rename(o->temp.c_str(), o->target.c_str()) != 0) o->error = errno;
  if (o->error != 0 || o->discard) ::unlink(o->temp.c_str());
  const int error = o->error;
  delete o;
  if (error == 0) return 0;
  errno = error;
  return -1;
}

// A new file beside `target`, hidden, under a name no other stream takes.
int CreateBeside(const std::string& target, mode_t mode, std::string* temp) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  // Cut so that the name stays within a name part's limit with its suffix.
  const std::string base = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 200);
  static std::mt19937_64 random{std::random_device{}()};
  for (int tries = 0; tries < 100; ++tries) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx.part",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    *temp = dir + "." + base + suffix;
    const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::FILE* OpenOutputStream(const std::string& target, bool text, int* error) {
  // A file that is there keeps its permissions in the new one.
  struct stat sb;
  mode_t mode = 0666;
  if (::stat(target.c_str(), &sb) == 0) mode = sb.st_mode & 07777;
  auto* o = new Output;
  o->target = target;
  o->text = text;
  o->fd = CreateBeside(target, mode, &o->temp);
  if (o->fd < 0) {
    *error = errno;
    delete o;
    return nullptr;
  }
  if (mode != 0666) ::fchmod(o->fd, mode);
  cookie_io_functions_t io{nullptr, Write, Seek, Close};
  o->stream = fopencookie(o, "w", io);
  if (o->stream == nullptr) {
    *error = ENOMEM;
    ::close(o->fd);
    ::unlink(o->temp.c_str());
    delete o;
    return nullptr;
  }
  open()[o->stream] = o;
  return o->stream;
}

bool IsOutputStream(std::FILE* f) { return f != nullptr && open().count(f) != 0; }

int OutputStreamError(std::FILE* f) {
  auto it = open().find(f);
  return it == open().end() ? 0 : it->second->error;
}

void DiscardOutputStream(std::FILE* f) {
  if (auto it = open().find(f); it != open().end()) it->second->discard = true;
}

}  // namespace vorta
