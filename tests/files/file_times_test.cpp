/*
 * Sets a file's last-write time from a packed DOS date and time and reads it back through stat.
 * The expected moment is computed separately with mktime in local time, so both sides depend on
 * the same time zone. Values that name no real moment must be refused before the file is touched.
 */
#include "files/disk/file_times.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <string>

#include "tests/foundation/element_store_fixture.h"

namespace vorta::testing {
namespace {

using FileTimes = ElementStoreTest;

// The year since 1980 takes the top seven bits, the month four and the day five, which gives the
// range 1980 to 2107. For 15 March 2024 that is 44 * 512 + 3 * 32 + 15 = 22639.
constexpr std::uint16_t DosDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are stored halved, so only even ones survive the round trip. 13:45:30 gives 13 * 2048 +
// 45 * 32 + 15 = 28079.
constexpr std::uint16_t DosTime(int hour, int minute, int second) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The last-write time as the system reads it back.
std::time_t Modified(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mtime;
}

// Months count from 0 and years from 1900 in std::tm. The -1 lets mktime decide whether daylight
// saving applies on that date.
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST_F(FileTimes, LastWriteTimeFromADosDateAndTimeInLocalTime) {
  const std::string path = dir_ + "/Ελληνικά русский 中文.txt";
  std::ofstream(path) << "x";
  struct Case {
    int year, month, day, hour, minute, second;
  };
  // Covers the first and last moments the format can hold and a leap day in a century year.
  for (const Case& c : {Case{2024, 3, 15, 13, 45, 30}, Case{1980, 1, 1, 0, 0, 0}, Case{2107, 12, 31, 23, 59, 58},
                        Case{2000, 2, 29, 12, 0, 2}}) {
    ASSERT_EQ(SetFileDosTime(path.c_str(), DosDate(c.year, c.month, c.day), DosTime(c.hour, c.minute, c.second)),
              st::kOk)
        << c.year;
    EXPECT_EQ(Modified(path), Local(c.year, c.month, c.day, c.hour, c.minute, c.second)) << c.year;
  }
}

TEST_F(FileTimes, DatesAndTimesThatNameNoMomentAreRefused) {
  const std::string path = dir_ + "/file.txt";
  std::ofstream(path) << "x";
  const std::time_t before = Modified(path);
  struct Case {
    std::uint16_t date, time;
  };
  // All of these fit their bit fields, so only a check of the ranges and the calendar can refuse
  // them; 60 seconds, for one, is stored as 30. mktime alone would quietly turn 31 April into 1
  // May.
  for (const Case& c : {Case{DosDate(2024, 0, 1), 0}, Case{DosDate(2024, 13, 1), 0}, Case{DosDate(2024, 1, 0), 0},
                        Case{DosDate(2023, 2, 29), 0}, Case{DosDate(2024, 4, 31), 0},
                        Case{DosDate(2024, 1, 1), DosTime(24, 0, 0)}, Case{DosDate(2024, 1, 1), DosTime(0, 60, 0)},
                        Case{DosDate(2024, 1, 1), DosTime(0, 0, 60)}}) {
    EXPECT_EQ(SetFileDosTime(path.c_str(), c.date, c.time), st::kBadArgument) << c.date << " " << c.time;
  }
  // None of the refused calls may have changed the file.
  EXPECT_EQ(Modified(path), before);
  // The date is valid here, so the status can only come from the path.
  EXPECT_EQ(SetFileDosTime((dir_ + "/none.txt").c_str(), DosDate(2024, 1, 1), 0), st::kOsNotFound);
  EXPECT_EQ(SetFileDosTime("", DosDate(2024, 1, 1), 0), st::kOsBadName);
}

}  // namespace
}  // namespace vorta::testing
