#include "files/disk/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/os_file.h"

namespace vorta {

Status SetFileDosTime(const char* path, std::uint16_t dosDate, std::uint16_t dosTime) {
  if (path == nullptr || path[0] == '\0') return st::kOsBadName;
  std::tm tm{};
  tm.tm_year = 80 + (dosDate >> 9);
  tm.tm_mon = ((dosDate >> 5) & 0x0F) - 1;
  tm.tm_mday = dosDate & 0x1F;
  tm.tm_hour = dosTime >> 11;
  tm.tm_min = (dosTime >> 5) & 0x3F;
  tm.tm_sec = (dosTime & 0x1F) * 2;
  tm.tm_isdst = -1;
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday == 0 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
    return st::kBadArgument;
  // mktime would carry a day past the month's end into the next month.
  const int day = tm.tm_mday;
  const std::time_t when = std::mktime(&tm);
  if (when == static_cast<std::time_t>(-1) || tm.tm_mday != day) return st::kBadArgument;
  std::string host;
  if (const Status s = OsMapPath(path, &host); s != st::kOk) return s;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time stays
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return OsErrnoStatus(errno);
  return st::kOk;
}

}  // namespace vorta
