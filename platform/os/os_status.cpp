// Texts of the operating-system file statuses.
#include <array>
#include <cerrno>

#include "platform/os/os_file.h"

namespace vorta {
namespace {

constexpr std::array kOsTexts = {
    StatusTextEntry{st::kOsBadName, "Invalid file name"},
    StatusTextEntry{st::kOsPathTooLong, "File name is too long"},
    StatusTextEntry{st::kOsOutsideRoot, "File name lies outside the mapped directories"},
    StatusTextEntry{st::kOsUnknownDrive, "No directory is mapped to that drive"},
    StatusTextEntry{st::kOsNotFound, "File or directory not found"},
    StatusTextEntry{st::kOsExists, "Directory already exists"},
    StatusTextEntry{st::kOsBadMode, "Invalid file open mode"},
    StatusTextEntry{st::kOsFailed, "Operating system call failed"},
    StatusTextEntry{st::kOsNoSpace, "No space left on device"},
    StatusTextEntry{st::kOsDenied, "Permission denied"},
    StatusTextEntry{st::kOsReadOnlyFs, "Read-only file system"},
    StatusTextEntry{st::kOsQuota, "Disk quota exceeded"},
    StatusTextEntry{st::kOsFileTooBig, "File too large"},
    StatusTextEntry{st::kOsDeviceError, "Input/output error"},
    StatusTextEntry{st::kOsIsDirectory, "Is a directory"},
    StatusTextEntry{st::kOsNotDirectory, "Not a directory"},
    StatusTextEntry{st::kOsTooManyFiles, "Too many open files"},
};

// Constructing this object registers the table during static initialization, so no caller has to
// ask for it. The table is constexpr and has static storage: it is filled before this constructor
// runs and stays in place until the process ends.
const struct OsTextsInit {
  OsTextsInit() { RegisterStatusTexts(kOsTexts); }
} kOsTextsInit;

}  // namespace

// Pass errno as it was right after the failing call, since later calls may overwrite it. Several
// numbers can share one status, so the original errno cannot be recovered from the result.
Status OsErrnoStatus(int error) {
  switch (error) {
    // A failure that left no errno still becomes a failing status, not st::kOk.
    case 0:
      return st::kOsFailed;
    case ENOENT:
      return st::kOsNotFound;
    case EEXIST:
      return st::kOsExists;
    case ENAMETOOLONG:
      return st::kOsPathTooLong;
    case ENOSPC:
      return st::kOsNoSpace;
    case EACCES:
    case EPERM:
      return st::kOsDenied;
    case EROFS:
      return st::kOsReadOnlyFs;
    case EDQUOT:
      return st::kOsQuota;
    case EFBIG:
      return st::kOsFileTooBig;
    case EIO:
      return st::kOsDeviceError;
    case EISDIR:
      return st::kOsIsDirectory;
    case ENOTDIR:
      return st::kOsNotDirectory;
    case EMFILE:
    case ENFILE:
      return st::kOsTooManyFiles;
    case ENOMEM:
      return st::kNoMemory;
    // ELOOP ends here too: a name whose walk in OsFindPlace meets a 41st link is reported as
    // kOsFailed.
    default:
      return st::kOsFailed;
  }
}

}  // namespace vorta
