#include "platform/os/os_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/os/os_file.h"
#include "platform/os/os_path.h"

namespace vorta {
namespace {

// More links in a row than a host resolves.
constexpr int kMaxLinks = 40;

// The folders open from the root down to the one the walk stands in.
class Folders {
 public:
  Folders() = default;
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;
  ~Folders() {
    for (const int fd : fds_) ::close(fd);
  }
  int top() const { return fds_.back(); }
  bool atRoot() const { return fds_.size() == 1; }
  void Push(int fd) { fds_.push_back(fd); }
  void Pop() {
    ::close(fds_.back());
    fds_.pop_back();
  }
  void BackToRoot() {
    while (!atRoot()) Pop();
  }
  int TakeTop() {
    const int fd = fds_.back();
    fds_.pop_back();
    return fd;
  }

 private:
  std::vector<int> fds_;
};

// The components of a link's text put before the parts still to walk.
void PutFirst(std::string_view text, std::deque<std::string>* parts) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = text.find('/', i);
    if (j == std::string_view::npos) j = text.size();
    if (j > i) found.emplace_back(text.substr(i, j - i));
    i = j + 1;
  }
  parts->insert(parts->begin(), found.begin(), found.end());
}

// What an absolute link text names below the root, as the root is written
// or with its own links resolved; false when it lies anywhere else.
bool BelowRoot(std::string_view target, const std::string& root, const std::string& real, std::string_view* rest) {
  for (const std::string* r : {&root, &real}) {
    if (*r == "/") {
      *rest = target;
      return true;
    }
    if (target.substr(0, r->size()) == *r && (target.size() == r->size() || target[r->size()] == '/')) {
      *rest = target.substr(r->size());
      return true;
    }
  }
  return false;
}

std::string RealRoot(const std::string& root) {
  char* real = ::realpath(root.c_str(), nullptr);
  std::string r = real != nullptr ? real : root;
  std::free(real);
  return r;
}

}  // namespace

OsPlace::~OsPlace() {
  if (folder_ >= 0) ::close(folder_);
}

int OsPlace::TakeFolder() {
  const int fd = folder_;
  folder_ = -1;
  return fd;
}

Status OsFindPlace(std::string_view path, bool followLast, OsPlace* out, bool makeFolders) {
  std::string root;
  std::vector<std::string> given;
  if (Status s = OsMapPathParts(path, &root, &given); s != st::kOk) return s;
  // The root itself is an entry of the folder above it.
  if (given.empty()) {
    const std::size_t slash = root.rfind('/');
    const std::string above = slash == 0 ? "/" : root.substr(0, slash);
    out->folder_ = ::open(above.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    out->name_ = root == "/" ? "." : root.substr(slash + 1);
    return out->folder_ >= 0 ? st::kOk : OsErrnoStatus(errno);
  }
  Folders folders;
  const int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) return OsErrnoStatus(errno);
  folders.Push(rootFd);
  const std::string real = RealRoot(root);
  std::deque<std::string> parts(given.begin(), given.end());
  int links = 0;
  for (;;) {
    // A link's text may end at a folder ("x -> .."): no entry to act on.
    if (parts.empty()) return st::kOsBadName;
    std::string name = std::move(parts.front());
    parts.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      if (folders.atRoot()) return st::kOsOutsideRoot;
      folders.Pop();
      continue;
    }
    const bool last = parts.empty();
    auto arrive = [&] {
      out->folder_ = folders.TakeTop();
      out->name_ = std::move(name);
      return st::kOk;
    };
    if (last && !followLast) return arrive();
    struct stat sb;
    if (::fstatat(folders.top(), name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
      if (last && errno == ENOENT) return arrive();
      if (errno != ENOENT || !makeFolders) return OsErrnoStatus(errno);
      // Made here, then looked at as any folder of the name.
      if (::mkdirat(folders.top(), name.c_str(), 0777) != 0 && errno != EEXIST) return OsErrnoStatus(errno);
      parts.push_front(std::move(name));
      continue;
    }
    if (S_ISLNK(sb.st_mode)) {
      if (++links > kMaxLinks) return OsErrnoStatus(ELOOP);
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(folders.top(), name.c_str(), target, sizeof target);
      if (n < 0 && errno == EINVAL) {
        // No longer a link: look at it again.
        parts.push_front(std::move(name));
        continue;
      }
      if (n < 0) return OsErrnoStatus(errno);
      if (static_cast<std::size_t>(n) == sizeof target) return st::kOsPathTooLong;
      std::string_view text(target, static_cast<std::size_t>(n));
      if (!text.empty() && text[0] == '/') {
        if (!BelowRoot(text, root, real, &text)) return st::kOsOutsideRoot;
        folders.BackToRoot();
      }
      PutFirst(text, &parts);
      continue;
    }
    if (last) return arrive();
    if (!S_ISDIR(sb.st_mode)) return st::kOsNotDirectory;
    const int fd = ::openat(folders.top(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // Swapped for a link or a file since it was looked at: look again.
      if ((errno == ENOTDIR || errno == ELOOP) && ++links <= kMaxLinks) {
        parts.push_front(std::move(name));
        continue;
      }
      return OsErrnoStatus(errno);
    }
    folders.Push(fd);
  }
}

}  // namespace vorta
