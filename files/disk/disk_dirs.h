// files/disk/:
// Files on disk: the status words of the file services, directory paths
// made level by level, bytes written to a new image file, plain text files
// read line by line, and the installation's conversion filters (found by
// file or name, run over image files and for exports).
//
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
