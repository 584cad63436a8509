// files/disk/:
// Files on disk: the status words of the file services, directory paths
// made level by level and the temporary directory, file times from DOS
// dates, bytes written to a new image file, plain text files
// read line by line, and the installation's conversion filters (found by
// file or name, run over image files and for exports).
//
// Directory paths on disk for the exporters, and the temporary directory.
#pragma once

#include <cstddef>

#include "platform/core/status.h"

namespace vorta {

// The same with the reason when it fails: the file service's status of the
// level that could not be made (st::kOsDenied, st::kOsNoSpace, ...).
Status MakeDirectoryPath(const char* path);

// 1 when the directory exists afterwards, creating each missing level
// ("\" and "/" both separate); 0 after a logged failure.
int CreateDirectoryPath(const char* path);

// One directory: st::kOk when it was made or is there already, else the
// file service's reason (st::kOsNotDirectory when a file has the name).
Status MakeDirectory(const char* path);

// The directory for exports without one: TMPDIR, TEMP or TMP when set and
// not empty, else "/tmp"; always with a trailing "/". Cut to capacity-1.
void DefaultTempDirectory(char* out, std::size_t capacity);
// The session's temporary directory: the installation setting
// "$VortaTempDirectory" (at most 256 characters) when it is set, else
// DefaultTempDirectory.
void TempDirectory(char* out, std::size_t capacity);

}  // namespace vorta
