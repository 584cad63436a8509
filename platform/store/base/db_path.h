// Database paths: local paths under the data directory, absolute paths in
// the mapped roots, and "server!!path" under the server's root directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta::store {

struct ResolvedPath {
  bool directory = false;  // the path names an existing directory
  bool exists = false;     // a file or directory is there
  std::string server;      // empty for a local path
  std::string net;         // as the platform names it
  std::string full;        // absolute file-system path
  std::string root;        // the data directory or the server root
};

// Backslashes count as "/". Relative paths may not hold ".." parts; an
// absolute path outside the data directory must lie in another mapped root
// of the file services (kOsOutsideRoot otherwise). For an
// existing file the exact name is tried first, then one that differs only
// in the case of ASCII letters.
Status ResolvePath(std::string_view path, ResolvedPath* out);

// The root directory of a server ("Server.<abbreviated name>"), or empty.
std::string ServerRoot(std::string_view server);

}  // namespace vorta::store
