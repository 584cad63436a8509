// Operating-system file services over platform names (see os_path.h).
// Each one acts through the folder of the name opened from its root down
// (os_place.h), so a folder swapped for a link meanwhile leads nowhere
// outside the roots.
//
// Files are C streams. Without "b" in the mode a file is in text mode: a
// write turns each LF into CR LF and a read turns CR LF into LF, as the
// host platform's C runtime does; the renderer and the calendar and MIME
// writers rely on it. Times are seconds since 1970 (UTC).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// True for the statuses that refuse a name itself (outside the roots, bad,
// too long, unknown drive), which callers pass on rather than fold into
// their own failure.
constexpr bool OsNameRefused(Status s) {
  return s == st::kOsOutsideRoot || s == st::kOsBadName || s == st::kOsPathTooLong || s == st::kOsUnknownDrive;
}

// The status naming the system's reason for a failed call (an errno value);
// st::kOsFailed for a reason without a status of its own.
Status OsErrnoStatus(int error);

// Modes: "r", "w" or "a", then any of "+", "b", "t". On failure *out is null.
// A file opened for writing ("w", "a", and the new files below) in folders
// that are not there yet has them made first, inside the root its name
// lies in: every export writes into the folders it names.
Status OsOpenFile(std::string_view path, std::string_view mode, std::FILE** out);

// A file opened with "w" or "wb" (no "+") is written under a temporary
// name beside it and takes its name when it closes with every write done
// (output_stream.h): a reader finds the old file, the new one or none.
// Close such a stream with OsCloseFile to learn whether it was put in
// place, or with OsDiscardFile to leave the old file.

// Creates a new file for writing in text mode; an existing file is left
// alone and gives st::kOsExists.
Status OsCreateNewTextFile(std::string_view path, std::FILE** out);
// The same in binary: the bytes go out as written.
Status OsCreateNewBinaryFile(std::string_view path, std::FILE** out);

// Closes a stream: st::kOk when every write, the flush and the close went
// through (for a file written from its start: it is in place), else the
// status of the system's reason (st::kOsNoSpace, st::kOsDenied, ...).
Status OsCloseFile(std::FILE* f);
// Closes a stream leaving the file it was to replace as it was (a stream
// of another kind is just closed).
void OsDiscardFile(std::FILE* f);
// The first failure of the stream's writes so far, st::kOk while none.
Status OsWriteStatus(std::FILE* f);

struct OsFileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using OsFilePtr = std::unique_ptr<std::FILE, OsFileCloser>;

// A whole file in binary: over `limit` bytes gives st::kTooLarge.
Status OsReadFile(std::string_view path, std::vector<std::uint8_t>* out, std::uint64_t limit);
// Creates or replaces a file with `data` ("wb"; "w" writes in text mode).
Status OsWriteFile(std::string_view path, std::span<const std::uint8_t> data, std::string_view mode = "wb");

Status OsDeleteFile(std::string_view path);
// Removes what a process that is stopped would leave: the temporary files
// of the output streams still open and the temporary files (OsTempFileName)
// not deleted yet. Safe from any thread (a host's signal watcher).
void OsRemoveUnfinishedFiles();
bool OsFileExists(std::string_view path);  // any kind of file
bool OsDirectoryExists(std::string_view path);
// Creates one directory level; *osError (when given) gets errno on failure.
Status OsMakeDirectory(std::string_view path, int* osError = nullptr);

struct OsFileInfo {
  std::uint64_t length = 0;
  std::int64_t created = 0;   // birth time where the file system keeps one, else change time
  std::int64_t modified = 0;  // last write
};
Status OsGetFileInfo(std::string_view path, OsFileInfo* out);

// The temporary directory with a trailing separator, NUL-terminated;
// *len (when given) gets its length.
Status OsTempPath(char* buf, std::size_t cap, std::size_t* len = nullptr);
// Creates a new empty file "<dir>/<prefix>XXXXXX.tmp" exclusively (the
// prefix cut to three characters) and writes its name to out.
Status OsTempFileName(std::string_view dir, std::string_view prefix, char* out, std::size_t cap);

}  // namespace vorta
