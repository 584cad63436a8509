// Platform paths mapped onto the host's file system.
//
// The library names files the way the host platform does: "\" separates
// components ("/" is accepted too), "x:\..." names a drive, and a name
// without a root lies in the data directory. Every name is mapped into one
// of the mapped roots before any file service touches it:
//   - "x:" + rest   -> the root of the setting "Drive.<x>" (relative values
//                      lie in the data directory), rest relative to it;
//   - "\" or "/"    -> a host path, which must lie under a mapped root;
//   - anything else -> relative to the data directory.
// The mapped roots are the data directory, the temporary directory (TMPDIR,
// TEMP, TMP, else /tmp) and each drive root. A ".." that would climb out of
// the root, a link inside a root that leads out of it (also one whose
// target is not there yet), a NUL inside the name, and a name over
// kOsMaxPath characters (or with a part over kOsMaxNamePart) are refused,
// so no service reads, writes or deletes anywhere else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// The longest platform name a file service accepts, and the longest folder
// or file name inside it (the host's own limit).
constexpr std::size_t kOsMaxPath = 256;
constexpr std::size_t kOsMaxNamePart = 255;

// Host path ("/" separated, no trailing separator) for a platform name.
Status OsMapPath(std::string_view path, std::string* host);
// The same as the root the name lies in (a host path) and the name's
// parts below it, none of them "." or "..".
Status OsMapPathParts(std::string_view path, std::string* root, std::vector<std::string>* parts);

// True when the host path lies under the host root both as written and
// with every link resolved, a dangling last one included.
bool OsHostPathInside(const std::string& host, const std::string& root);

// A host directory as an absolute, normal path without a trailing separator.
std::string OsHostRoot(std::string_view dir);

// The temporary directory, as a host path without a trailing separator.
std::string OsTempDirectory();

}  // namespace vorta
