// Creating a directory path level by level.
#include "files/disk_dirs.h"

#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/os/os_file.h"

namespace vorta {

namespace {
constexpr std::size_t kPathLimit = 256;
bool Exists(const std::string& p) { return OsDirectoryExists(p); }
bool Make(const std::string& p) { return OsMakeDirectory(p) == st::kOk; }
}  // namespace

int CreateDirectoryPath(const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  std::string copy(path);
  if (Exists(copy) || Make(copy)) return 1;
  if (copy.size() > kPathLimit) {
    LogMessage(0, "Failed to create directory '%s' as it exceeded length allowed", path);
    return 0;
  }
  for (std::size_t at = copy.find_first_of("\\/"); at != std::string::npos; at = copy.find_first_of("\\/", at + 1)) {
    const std::string prefix = copy.substr(0, at);
    if (prefix.empty() || prefix.back() == ':') continue;  // a root, which is there
    if (!Exists(prefix) && !Make(prefix)) {
      LogMessage(0, "Failed to create directory '%s' with error code %d", prefix.c_str(), -1);
      return 0;
    }
  }
  if (Exists(copy) || Make(copy)) return 1;
  LogMessage(0, "Directory '%s' inaccessible", path);
  return 0;
}

}  // namespace vorta
