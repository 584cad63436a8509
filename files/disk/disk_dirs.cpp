// Creating a directory path level by level.
#include "files/disk/disk_dirs.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/copy_cut.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"

namespace vorta {

namespace {
constexpr std::size_t kPathLimit = 256;
bool Exists(const std::string& p) { return OsDirectoryExists(p); }
Status Make(const std::string& p) { return MakeDirectory(p.c_str()); }
}  // namespace

Status MakeDirectory(const char* path) {
  if (path == nullptr || path[0] == '\0') return st::kOsBadName;
  const Status s = OsMakeDirectory(path);
  if (s != st::kOsExists) return s;
  return OsDirectoryExists(path) ? st::kOk : st::kOsNotDirectory;  // a file of the name is in the way
}

Status MakeDirectoryPath(const char* path) {
  if (path == nullptr || path[0] == '\0') return st::kOsBadName;
  std::string copy(path);
  if (Exists(copy)) return st::kOk;
  Status last = Make(copy);
  if (last == st::kOk) return st::kOk;
  if (copy.size() > kPathLimit) {
    LogMessage(0, "Failed to create directory '%s' as it exceeded length allowed", path);
    return st::kOsPathTooLong;
  }
  std::vector<std::size_t> levels;
  for (std::size_t at = copy.find_first_of("\\/"); at != std::string::npos; at = copy.find_first_of("\\/", at + 1)) {
    // A root ("" or "c:") is there.
    if (at > 0 && copy[at - 1] != ':') levels.push_back(at);
  }
  // The levels are made below the deepest one there already: the ones
  // above it may lie outside the folders the platform opens at all.
  std::size_t first = levels.size();
  while (first > 0 && !Exists(copy.substr(0, levels[first - 1]))) --first;
  for (std::size_t i = first; i < levels.size(); ++i) {
    const std::string prefix = copy.substr(0, levels[i]);
    if (const Status s = Make(prefix); s != st::kOk) {
      LogMessage(s, "Failed to create directory '%s' with error code %d", prefix.c_str(), static_cast<int>(s));
      return s;
    }
  }
  if (Exists(copy)) return st::kOk;
  if ((last = Make(copy)) == st::kOk) return st::kOk;
  LogMessage(last, "Directory '%s' inaccessible", path);
  return last;
}

int CreateDirectoryPath(const char* path) { return MakeDirectoryPath(path) == st::kOk ? 1 : 0; }

void DefaultTempDirectory(char* out, std::size_t capacity) {
  if (out == nullptr || capacity < 2) return;
  const char* directory = nullptr;
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && v[0] != '\0') {
      directory = v;
      break;
    }
  }
  CopyCut(out, capacity - 1, directory != nullptr ? directory : "/tmp");
  const std::size_t n = std::strlen(out);
  if (n == 0 || (out[n - 1] != '/' && out[n - 1] != '\\')) std::strcat(out, "/");
}

void TempDirectory(char* out, std::size_t capacity) {
  if (out == nullptr || capacity < 2) return;
  if (EnvText("$VortaTempDirectory", out, capacity < 257 ? capacity : 257) && out[0] != '\0') return;
  DefaultTempDirectory(out, capacity);
}

}  // namespace vorta
