// Directory paths on disk for the exporters.
#pragma once

#include "platform/core/status.h"

namespace vorta {

// The same with the reason when it fails: the file service's status of the
// level that could not be made (st::kOsDenied, st::kOsNoSpace, ...).
Status MakeDirectoryPath(const char* path);

// 1 when the directory exists afterwards, creating each missing level
// ("\" and "/" both separate); 0 after a logged failure.
int CreateDirectoryPath(const char* path);

}  // namespace vorta
