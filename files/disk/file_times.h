// Times of files on disk.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

// Sets a disk file's last-write time from a DOS date (bits 15-9 the year
// after 1980, 8-5 the month, 4-0 the day) and time (15-11 the hour, 10-5
// the minute, 4-0 the seconds halved), taken as local time. st::kBadArgument
// for a date or time that names no moment; else the file service's status.
Status SetFileDosTime(const char* path, std::uint16_t dosDate, std::uint16_t dosTime);

}  // namespace vorta
