/*
 * Exercises conversion between calendar parts, Unix seconds, text and the two-word TimeDate, whose
 * first word holds hundredths since UTC midnight and whose second packs a Julian day with zone
 * quarters and a daylight bit. Most tests build a value through Make or TimeFromText, then check
 * it through TimeToUnix, the raw words or the parts read back. The local zone, the daylight rule
 * and the clock come from overrides that the fixture sets and clears, so a test that needs another
 * zone calls Local before converting. Expected instants are literal numbers, so an error that
 * cancels out in a round trip still shows up.
 */
#include "platform/time/timedate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// Every test starts in UTC without daylight saving, on the real clock.
class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Local(0, false); }
  // The overrides and the test clock live outside the fixture object, so without this they could
  // leak into tests that run later in the same process. Setting the clock to 0 brings the real one
  // back.
  void TearDown() override {
    EnvClearOverride("TimeZone");
    EnvClearOverride("TimeDST");
    TimeSetTestClock(0);
  }
  // The zone counts hours west of UTC, so UTC+01:00 is -1. Odd minutes go in front as hundreds:
  // -3005 is UTC+05:30. A test may call this again midway to change the local zone.
  static void Local(int zone, bool dst) {
    EnvSetOverride("TimeZone", std::to_string(zone));
    EnvSetOverride("TimeDST", dst ? "1" : "0");
  }
};

// The hour has no default because -1 is meaningful: it asks for a date without a time.
TimeParts Parts(int y, int mo, int d, int h, int mi = 0, int s = 0, int hh = 0, int zone = 0,
                bool dst = false) {
  TimeParts p;
  p.year = y;
  p.month = mo;
  p.day = d;
  p.hour = h;
  p.minute = mi;
  p.second = s;
  p.hundredth = hh;
  p.zone = zone;
  p.dst = dst;
  return p;
}

// EXPECT is used because ASSERT cannot return from a function that yields a value. After a failure
// the test therefore goes on with whatever td holds.
TimeDate Make(const TimeParts& p) {
  TimeDate td;
  EXPECT_EQ(TimeFromParts(p, &td), st::kOk);
  return td;
}

// Bits 24 to 30 hold a signed seven-bit number, so values from 64 up stand for negatives:
// UTC+01:00 is stored as 124, and 124 - 128 = -4. The daylight bit above them is masked off.
int StoredZoneQuarters(const TimeDate& td) {
  const int q = static_cast<int>((td.w[1] >> 24) & 0x7F);
  return q >= 64 ? q - 128 : q;
}

std::string Text(const TimeDate& td, const TimeFormat* f = nullptr) {
  char buf[81];
  // 99 cannot be the length of a string that fits in 81 bytes, so a call that never sets len fails
  // the check below.
  std::uint16_t len = 99;
  EXPECT_EQ(TimeToText(f, td, buf, sizeof buf, &len), st::kOk);
  EXPECT_EQ(len, std::strlen(buf));
  return buf;
}

TEST_F(TimeTest, JulianDaysAndWeekdaysAtTheBoundaries) {
  struct Case {
    int y, m, d;
    std::uint32_t jdn;
    int weekday;
  };
  // 28 February and 1 March 2100 have adjacent day numbers because 2100 is no leap year, while
  // 2000 has a 29th. Weekdays count from Sunday as 1, so Thursday, 1 January 1970, is 5.
  const Case cases[] = {
      {1, 1, 1, 1721426, 2},       {1970, 1, 1, 2440588, 5}, {2000, 2, 29, 2451604, 3},
      {2100, 2, 28, 2488128, 1},   {2100, 3, 1, 2488129, 2}, {9999, 12, 31, 5373484, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    const TimeDate date = Make(Parts(c.y, c.m, c.d, -1));
    EXPECT_TRUE(TimeIsDateOnly(date));
    EXPECT_EQ(date.w[1], c.jdn);  // a date carries no zone or flag
    const TimeDate noon = Make(Parts(c.y, c.m, c.d, 12));
    // Unlike a bare date, a timed value may have zone and daylight bits above the day number, so
    // the low 24 bits are compared alone.
    EXPECT_EQ(noon.w[1] & 0xFFFFFF, c.jdn);
    EXPECT_EQ(noon.w[0], 12u * 360000u);
    for (const TimeDate& td : {date, noon}) {
      TimeParts p;
      ASSERT_EQ(TimeToLocalParts(td, &p), st::kOk);
      EXPECT_EQ(p.year, c.y);
      EXPECT_EQ(p.month, c.m);
      EXPECT_EQ(p.day, c.d);
      EXPECT_EQ(p.weekday, c.weekday);
      EXPECT_EQ(p.hour, TimeIsDateOnly(td) ? -1 : 12);
      // The parts also carry the value they were read from.
      EXPECT_EQ(p.td, td);
    }
  }
}

TEST_F(TimeTest, PartsRoundTripAcrossZones) {
  struct Case {
    TimeParts p;
    std::int64_t unix;
    int quarters;  // stored zone, quarter-hours west
  };
  // Daylight saving takes one more hour off the UTC offset but leaves the stored zone alone: 12:15
  // in zone -1 with daylight is 10:15 UTC, still with -4 quarters. The limits are lopsided, -64 to
  // 63, because that is what seven signed bits hold.
  const Case cases[] = {
      {Parts(2021, 3, 15, 10, 15, 0, 0, 0), 1615803300, 0},
      {Parts(2021, 3, 15, 11, 15, 0, 0, -1), 1615803300, -4},          // UTC+01:00
      {Parts(2021, 3, 15, 12, 15, 0, 0, -1, true), 1615803300, -4},    // same, daylight
      {Parts(2021, 3, 15, 15, 45, 0, 0, -3005), 1615803300, -22},      // UTC+05:30
      {Parts(2021, 3, 15, 5, 15, 0, 0, 5), 1615803300, 20},            // UTC-05:00
      {Parts(2021, 3, 15, 6, 45, 0, 0, 3003), 1615803300, 14},         // UTC-03:30
      {Parts(2000, 3, 1, 0, 59, 59, 0, -1), 951868799, -4},            // back over 29 Feb
      {Parts(1969, 12, 31, 18, 0, 0, 0, 5), -3600, 20},
      {Parts(2000, 1, 1, 9, 30, 0, 0, -14), 946668600, -56},         // UTC+14:00 crosses the year
      {Parts(2021, 3, 16, 2, 15, 0, 0, -16), 1615803300, -64},         // the zone limits
      {Parts(2021, 3, 14, 18, 30, 0, 0, 4515), 1615803300, 63},
      {Parts(9999, 12, 31, 23, 59, 59, 0, 0), 253402300799, 0},
      {Parts(1, 1, 1, 0, 0, 0, 0, 0), -62135596800, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.year << "-" << c.p.month << "-" << c.p.day << " zone "
                                    << c.p.zone << " dst " << c.p.dst);
    const TimeDate td = Make(c.p);
    EXPECT_EQ(TimeToUnix(td), c.unix);
    EXPECT_EQ(StoredZoneQuarters(td), c.quarters);
    EXPECT_EQ((td.w[1] & 0x80000000u) != 0, c.p.dst);
    // Zone and dst are inputs here: they tell TimeToPartsInOwnZone which wall clock to use. The
    // utc parts further down leave them at their defaults and so get UTC.
    TimeParts back;
    back.zone = c.p.zone;
    back.dst = c.p.dst;
    ASSERT_EQ(TimeToPartsInOwnZone(td, &back), st::kOk);
    EXPECT_EQ(back.year, c.p.year);
    EXPECT_EQ(back.month, c.p.month);
    EXPECT_EQ(back.day, c.p.day);
    EXPECT_EQ(back.hour, c.p.hour);
    EXPECT_EQ(back.minute, c.p.minute);
    EXPECT_EQ(back.second, c.p.second);
    // The same value in UTC, as the ISO writer does for its "Z" forms.
    TimeParts utc;
    ASSERT_EQ(TimeToPartsInOwnZone(td, &utc), st::kOk);
    EXPECT_EQ(TimeToUnix(Make(utc)), c.unix);
  }
  const TimeDate hundredths = Make(Parts(2021, 3, 15, 10, 15, 0, 99));
  TimeParts p;
  ASSERT_EQ(TimeToLocalParts(hundredths, &p), st::kOk);
  EXPECT_EQ(p.hundredth, 99);
}

TEST_F(TimeTest, BadPartsAreRefusedNotRolledOver) {
  struct Case {
    TimeParts p;
    Status status;
  };
  // A valid calendar date can still be refused once it is moved to UTC: 23:00 on 31 December 9999
  // in zone 1 is midnight of the next day, in year 10000. An hour of -1 is legal, so -2 is the
  // first bad value below the range.
  const Case cases[] = {
      {Parts(2001, 2, 29, 0), st::kTimeBadParts},  {Parts(2000, 2, 30, -1), st::kTimeBadParts},
      {Parts(1900, 2, 29, 0), st::kTimeBadParts},  {Parts(2021, 4, 31, 0), st::kTimeBadParts},
      {Parts(2021, 13, 1, 0), st::kTimeBadParts},  {Parts(2021, 0, 1, 0), st::kTimeBadParts},
      {Parts(0, 1, 1, 0), st::kTimeBadParts},      {Parts(10000, 1, 1, 0), st::kTimeBadParts},
      {Parts(2021, 1, 1, 24), st::kTimeBadParts},  {Parts(2021, 1, 1, -2), st::kTimeBadParts},
      {Parts(2021, 1, 1, 0, 60), st::kTimeBadParts}, {Parts(2021, 1, 1, 0, 0, 60), st::kTimeBadParts},
      {Parts(2021, 1, 1, 0, 0, 0, 100), st::kTimeBadParts},
      {Parts(2021, 1, 1, 0, 0, 0, 0, 2003), st::kTimeBadZone},   // 3 h 20 min
      {Parts(2021, 1, 1, 0, 0, 0, 0, -1700), st::kTimeBadZone},  // 17 hours
      {Parts(2021, 1, 1, 0, 0, 0, 0, 99), st::kTimeBadZone},
      {Parts(2021, 1, 1, 0, 0, 0, 0, 16), st::kTimeBadZone},     // UTC-16:00
      {Parts(1, 1, 1, 0, 0, 0, 0, -1), st::kTimeOutOfRange},     // 31 Dec 0000 UTC
      {Parts(9999, 12, 31, 23, 0, 0, 0, 1), st::kTimeOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.year << "-" << c.p.month << "-" << c.p.day << " "
                                    << c.p.hour << ":" << c.p.minute << " zone " << c.p.zone);
    TimeDate td{{7, 7}};
    EXPECT_EQ(TimeFromParts(c.p, &td), c.status);
  }
  TimeParts p;
  EXPECT_EQ(TimeToLocalParts(TimeZero(), &p), st::kTimeNoDate);
  // A day has 24 * 360000 = 8640000 hundredths, so the largest valid time is 8639999. Day 100 in
  // the next check lies far below 1721426, the day number of 1 January of year 1.
  EXPECT_EQ(TimeToLocalParts(TimeDate{{8640000, 2451545}}, &p), st::kTimeBadValue);
  EXPECT_EQ(TimeToLocalParts(TimeDate{{0, 100}}, &p), st::kTimeBadValue);
  // The zone to convert into is checked as well: 2003 means 3 hours 20 minutes, which is not a
  // whole number of quarter-hours.
  p.zone = 2003;
  EXPECT_EQ(TimeToPartsInOwnZone(Make(Parts(2021, 1, 1, 0)), &p), st::kTimeBadZone);
  EXPECT_EQ(TimeToLocalParts(TimeZero(), nullptr), st::kBadArgument);
  EXPECT_EQ(StatusTextView(st::kTimeBadText).find("Unknown"), std::string_view::npos);
}

TEST_F(TimeTest, LocalZoneAndDaylightRuleFromSettings) {
  Local(-1, true);  // UTC+01:00 keeping daylight saving
  struct Case {
    std::int64_t unix;
    int hour, minute;
    bool dst;
  };
  const Case cases[] = {
      {1616893200 - 1, 1, 59, false},  // 28 Mar 2021 00:59:59 UTC
      {1616893200, 3, 0, true},        // 01:00 UTC: clocks go forward
      {1635642000 - 1, 2, 59, true},   // 31 Oct 2021 00:59:59 UTC
      {1635642000, 2, 0, false},       // back again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unix);
    const TimeDate td = TimeFromUnix(c.unix);
    // The stored zone stays at -4 on both sides of a change; the daylight bit alone tells summer
    // from winter.
    EXPECT_EQ(StoredZoneQuarters(td), -4);
    EXPECT_EQ((td.w[1] & 0x80000000u) != 0, c.dst);
    TimeParts p;
    ASSERT_EQ(TimeToLocalParts(td, &p), st::kOk);
    EXPECT_EQ(p.zone, -1);
    EXPECT_EQ(p.dst, c.dst);
    EXPECT_EQ(p.hour, c.hour);
    EXPECT_EQ(p.minute, c.minute);
  }
  // Local text without a zone: the rule decides; of the two 02:30 in
  // October the first (daylight) one is taken.
  TimeDate td;
  ASSERT_EQ(TimeFromText("15/07/2021 12:00:00", &td), st::kOk);
  EXPECT_EQ(TimeToUnix(td), 1626343200);  // 10:00 UTC
  ASSERT_EQ(TimeFromText("31/10/2021 02:30:00", &td), st::kOk);
  // 02:30 daylight time is two hours ahead of UTC, so it is 00:30 UTC, 1800 seconds before the
  // clocks go back. Reading it as the second 02:30 would give 01:30 UTC.
  EXPECT_EQ(TimeToUnix(td), 1635642000 - 1800);
  // A zone setting that is no zone counts as UTC.
  Local(2003, false);
  TimeParts p;
  ASSERT_EQ(TimeToLocalParts(TimeFromUnix(0), &p), st::kOk);
  EXPECT_EQ(p.zone, 0);
  EXPECT_EQ(p.hour, 0);
}

TEST_F(TimeTest, DateOnlyKeepsItsDateInEveryZone) {
  // The zone and daylight flag passed in must not move the day. Treating the date as midnight in
  // UTC+05:30 would turn it into the 14th in UTC.
  const TimeDate date = Make(Parts(2021, 3, 15, -1, 0, 0, 0, -3005, true));
  EXPECT_EQ(date.w[0], kNoTime);
  for (int zone : {0, -14, 10}) {
    Local(zone, false);
    TimeParts p;
    ASSERT_EQ(TimeToLocalParts(date, &p), st::kOk);
    EXPECT_EQ(p.day, 15);
    EXPECT_EQ(p.hour, -1);
    // Without a zone of its own, the date reports the current local one.
    EXPECT_EQ(p.zone, zone);
    EXPECT_EQ(p.minute, 0);
  }
  EXPECT_EQ(TimeToUnix(date), 1615766400);  // midnight UTC
  // A date counts as its midnight. The modulus is 2^32 - 96, the largest multiple of 100 that fits
  // in 32 bits, so the last two digits of a tick count remain hundredths after a wrap. Here the
  // result is 2662853600.
  EXPECT_EQ(TimeTicks(date), 161576640000ULL % 4294967200ULL);
}

TEST_F(TimeTest, TextToTimeDate) {
  Local(-1, false);  // zone-less texts are UTC+01:00
  struct Case {
    const char* text;
    std::int64_t unix;
    int quarters;
    bool dst;
  };
  // A named daylight zone keeps its standard offset and sets the flag: 04:05:03 EDT is 08:05:03
  // UTC, stored as 20 quarters with dst. Month and day names match in either case, surrounding
  // blanks are skipped, and seconds may be left out. TimeToUnix drops the fraction in the .25
  // case.
  const Case cases[] = {
      {"Tue,  5 Jan 2021 09:05:03 +0100", 1609833903, -4, false},
      {"Tue, 05 Jan 2021 09:05:03 +0100", 1609833903, -4, false},
      {"5 Jan 2021 09:05:03 +0100", 1609833903, -4, false},
      {"tue, 5 jan 21 08:05:03 GMT", 1609833903, 0, false},
      {"5 Jan 2021 08:05:03 UT", 1609833903, 0, false},
      {"5 Jan 2021 08:05:03 Z", 1609833903, 0, false},
      {"5 Jan 2021 03:05:03 EST", 1609833903, 20, false},
      {"5 Jan 2021 04:05:03 EDT", 1609833903, 20, true},
      {"5 Jan 2021 00:05:03 PST", 1609833903, 32, false},
      {"5 Jan 2021 13:35:03 +0530", 1609833903, -22, false},
      {"5 Jan 2021 04:35:03 -0330", 1609833903, 14, false},
      {"5 Jan 2021 09:05 +0100", 1609833900, -4, false},
      {"5 Jan 2021 09:05:03", 1609833903, -4, false},  // no zone: local
      {"  2021-03-15T10:15:00Z ", 1615803300, 0, false},
      {"20210315T101500Z", 1615803300, 0, false},
      {"2021-03-15T10:15:00+05:30", 1615783500, -22, false},
      {"2021-03-15T10:15:00.25-0500", 1615821300, 20, false},
      {"2021-03-15 11:15", 1615803300, -4, false},
      {"2021-03-15T10Z", 1615802400, 0, false},
      {"15/03/2021 11:15:00", 1615803300, -4, false},
      {"15/03/21 11:15", 1615803300, -4, false},
      {"15/03/2021 10:15:00 +0000", 1615803300, 0, false},
      {"15/3/2021 6:15:00 EDT", 1615803300, 20, true},
      {"29/02/2000 23:59:59 +0000", 951868799, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TimeDate td;
    ASSERT_EQ(TimeFromText(c.text, &td), st::kOk);
    EXPECT_FALSE(TimeIsDateOnly(td));
    EXPECT_EQ(TimeToUnix(td), c.unix);
    EXPECT_EQ(StoredZoneQuarters(td), c.quarters);
    EXPECT_EQ((td.w[1] & 0x80000000u) != 0, c.dst);
  }
  TimeDate td;
  ASSERT_EQ(TimeFromText("2021-03-15T10:15:00.789Z", &td), st::kOk);
  // Further digits are cut off, not rounded: .789 gives 78 hundredths.
  EXPECT_EQ(TimeTicks(td) % 100, 78u);
  for (const char* dateText : {"2021-03-15", "20210315", "15/03/2021", "15/03/21"}) {
    SCOPED_TRACE(dateText);
    ASSERT_EQ(TimeFromText(dateText, &td), st::kOk);
    // Local is UTC+01:00 here, yet the date equals one built without any shift.
    EXPECT_EQ(td, Make(Parts(2021, 3, 15, -1)));
  }
  // Two-digit years do not share one century: 50 reads as 1950, while 21 above reads as 2021.
  ASSERT_EQ(TimeFromText("1/1/50", &td), st::kOk);
  EXPECT_EQ(td, Make(Parts(1950, 1, 1, -1)));
}

TEST_F(TimeTest, BadTextsGiveAStatus) {
  // Some of these are close to accepted texts. The month-name form needs a comma after the
  // weekday, a time, and two digits for the hour, though the slash form takes "6:15:00". The year
  // 9999 entry is well formed but falls in year 10000 once moved to UTC, and +01:07 is not on a
  // quarter-hour.
  const char* bad[] = {
      "", "   ", "now", "today", "hello", "Tue 5 Jan 2021 09:05:03 +0100",
      "Tux, 5 Jan 2021 09:05:03", "5 Jax 2021 09:05:03", "5 Jan 2021", "5 Jan 2021 9:05:03",
      "5 Jan 2021 09:05:03 XYZ", "5 Jan 2021 09:05:03 +2500",
      "5 Jan 2021 09:05:03 +0100 trailing", "32 Jan 2021 09:05:03", "29 Feb 2021 09:05:03",
      "2021-02-30", "2021-13-01", "2021-03-15T25:00:00Z", "2021-03-15T10:60Z", "2021-3-15",
      "2021-03-15T", "2021-03-15T10:15:00+5", "10:15:00", "15/03", "15/03/2021 10:15:00 +01:07",
      "15/03/2021 10:15:61", "15/03/202", "31/12/9999 23:00:00 -0100", "21-03-15",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    TimeDate td{{1, 2}};
    EXPECT_NE(TimeFromText(text, &td), st::kOk);
  }
  EXPECT_EQ(TimeFromText("2021-03-15", nullptr), st::kBadArgument);
}

TEST_F(TimeTest, TimeDateToText) {
  // Some formats omit the year when it is the current one, so without a fixed clock their expected
  // texts would change with the calendar.
  TimeSetTestClock(1615803300);  // the current year is 2021
  const TimeDate utc = Make(Parts(2021, 3, 15, 10, 15, 7, 42));
  const TimeDate plusOne = Make(Parts(2021, 3, 15, 11, 15, 7, 42, -1));
  const TimeDate edt = Make(Parts(2021, 3, 15, 6, 15, 7, 42, 5, true));
  const TimeDate lastYear = Make(Parts(2020, 3, 15, 10, 15, 7));
  const TimeDate date = Make(Parts(2021, 3, 15, -1));
  struct Case {
    TimeFormat f;
    TimeDate td;
    const char* text;
  };
  // The four numbers choose the date form, the time form, the zone suffix and which parts appear.
  // A suffix setting of 0 converts to local time, 1 adds a suffix if the value's zone differs from
  // the local one, and 2 adds it whenever a time is written. The suffix is the effective offset:
  // edt has zone 5 with daylight, hence -0400.
  const Case cases[] = {
      {{}, utc, "15/03/2021 10:15:07"},
      {{}, plusOne, "15/03/2021 10:15:07"},  // never a zone: local time
      {{}, date, "15/03/2021"},
      {{2, 0, 0, 1}, utc, "10:15:07"},       // the export trailer's form
      {{2, 0, 0, 1}, date, ""},
      {{0, 0, 0, 0}, utc, "15/03/21"},
      {{1, 0, 0, 0}, utc, "15/03"},
      {{1, 0, 0, 0}, lastYear, "15/03/20"},
      {{5, 0, 0, 0}, lastYear, "15/03/2020"},
      {{5, 1, 0, 2}, utc, "15/03 10:15"},
      {{2, 0, 0, 0}, lastYear, "15/03"},
      {{3, 0, 0, 0}, utc, "03/21"},
      {{6, 0, 0, 0}, utc, "03/2021"},
      {{4, 1, 0, 3}, utc, "15/03/2021 10:15"},
      {{4, 2, 0, 2}, utc, "15/03/2021 10"},
      {{4, 0, 2, 2}, utc, "15/03/2021 10:15:07 +0000"},
      {{4, 0, 2, 2}, plusOne, "15/03/2021 11:15:07 +0100"},
      {{4, 0, 2, 2}, edt, "15/03/2021 06:15:07 -0400"},
      {{4, 0, 2, 2}, Make(Parts(2021, 3, 15, 15, 45, 7, 0, -3005)), "15/03/2021 15:45:07 +0530"},
      {{4, 0, 2, 2}, Make(Parts(2021, 3, 15, 6, 45, 7, 0, 3003)), "15/03/2021 06:45:07 -0330"},
      {{4, 0, 1, 2}, utc, "15/03/2021 10:15:07"},
      {{4, 0, 1, 2}, plusOne, "15/03/2021 11:15:07 +0100"},
      {{4, 0, 2, 2}, date, "15/03/2021"},
      {{}, TimeZero(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Text(c.td, &c.f), c.text);
  }
  // A null format gives the same text as a default-built one.
  EXPECT_EQ(Text(utc), "15/03/2021 10:15:07");

  // The default text has 19 characters and its terminator makes 20, so a size of 19 is the largest
  // that must fail. That failure still leaves an empty string in the buffer.
  char buf[20];
  TimeFormat f{7, 0, 0, 2};
  EXPECT_EQ(TimeToText(&f, utc, buf, sizeof buf, nullptr), st::kTimeBadFormat);
  f = {4, 0, 0, 4};
  EXPECT_EQ(TimeToText(&f, utc, buf, sizeof buf, nullptr), st::kTimeBadFormat);
  EXPECT_EQ(TimeToText(nullptr, utc, buf, 19, nullptr), st::kBufferTooSmall);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(TimeToText(nullptr, utc, buf, 20, nullptr), st::kOk);
  EXPECT_EQ(TimeToText(nullptr, TimeDate{{0, 100}}, buf, 20, nullptr), st::kTimeBadValue);
  EXPECT_EQ(TimeToText(nullptr, utc, nullptr, 20, nullptr), st::kBadArgument);
}

TEST_F(TimeTest, DefaultTextReadsBackToTheSameValue) {
  struct Case {
    int zone;
    bool dst;
    std::int64_t unix;
  };
  // The default text has neither zone nor hundredths, so it reads back equal only under the same
  // local settings and for whole seconds. The last case is 23:53:20 on 31 December 9999 in
  // UTC+14:00, close to the end of the range in local time too.
  const Case cases[] = {{0, false, 1615803300}, {-1, true, 1626343200}, {-1, true, 1609833903},
                        {-3005, false, 951868799}, {5, false, 0}, {-14, false, 253402250000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unix);
    Local(c.zone, c.dst);
    const TimeDate td = TimeFromUnix(c.unix);
    TimeDate back;
    ASSERT_EQ(TimeFromText(Text(td), &back), st::kOk);
    EXPECT_EQ(back, td);
    const TimeDate date = Make(Parts(2000, 2, 29, -1));
    ASSERT_EQ(TimeFromText(Text(date), &back), st::kOk);
    EXPECT_EQ(back, date);
  }
  // A value from another zone keeps its instant through the zone suffix.
  const TimeDate edt = Make(Parts(2021, 3, 15, 6, 15, 7, 0, 5, true));
  const TimeFormat always{4, 0, 2, 2};
  TimeDate back;
  ASSERT_EQ(TimeFromText(Text(edt, &always), &back), st::kOk);
  // Only the instant is compared: the suffix -0400 cannot tell zone 5 with daylight from a plain
  // zone 4, so the stored bits need not match.
  EXPECT_EQ(TimeCompare(back, edt), 0);
}

TEST_F(TimeTest, TicksWrapAndGiveElapsedTimes) {
  EXPECT_EQ(TimeTicks(TimeFromUnix(0)), 0u);
  EXPECT_EQ(TimeTicks(TimeFromUnix(1, 23)), 123u);
  const TimeDate t = TimeFromUnix(1615803300, 57);
  EXPECT_EQ(TimeTicks(t), 161580330057ULL % 4294967200ULL);
  EXPECT_EQ(TimeTicks(t) % 100, 57u);
  struct Case {
    std::int64_t s1;
    int h1;
    std::int64_t s2;
    int h2;
    std::uint32_t elapsed;
  };
  // The count restarts at 4294967200 but the unsigned subtraction wraps at 2^32, so an interval
  // over a restart comes out 96 too large. From 42949671.90 to 42949672.10 the ticks go from
  // 4294967190 to 10, and the difference is 116 instead of 20.
  const Case cases[] = {
      {86399, 50, 86400, 75, 125},                 // across midnight
      {42949671, 90, 42949672, 10, 20 + 96},       // over the wrap: 0.96 s more
      {-1, 0, 1, 0, 200 + 96},                     // 1970 is a wrap too
      {1615803300, 0, 1615803300 + 3600, 5, 360005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s1);
    const std::uint32_t a = TimeTicks(TimeFromUnix(c.s1, c.h1));
    const std::uint32_t b = TimeTicks(TimeFromUnix(c.s2, c.h2));
    EXPECT_EQ(static_cast<std::uint32_t>(b - a), c.elapsed);
  }
  EXPECT_EQ(TimeTicks(TimeFromUnix(42949671, 99)), 4294967199u);
  EXPECT_EQ(TimeTicks(TimeFromUnix(42949672, 10)), 10u);
  // Hundredths count forward from the second even before 1970: -100 + 7 = -93, and 4294967200 - 93
  // = 4294967107.
  EXPECT_EQ(TimeTicks(TimeFromUnix(-1, 7)), 4294967107u);  // before 1970
}

TEST_F(TimeTest, CompareByDayThenTime) {
  const TimeDate a = Make(Parts(2021, 3, 15, 10, 0));
  const TimeDate sameInstant = Make(Parts(2021, 3, 15, 11, 0, 0, 0, -1));
  const TimeDate later = Make(Parts(2021, 3, 15, 10, 0, 0, 1));
  const TimeDate nextDay = Make(Parts(2021, 3, 16, 0, 0));
  const TimeDate date = Make(Parts(2021, 3, 15, -1));
  EXPECT_EQ(TimeCompare(a, sameInstant), 0);
  EXPECT_NE(a, sameInstant);  // the zone bits differ
  EXPECT_EQ(TimeCompare(a, later), -1);
  EXPECT_EQ(TimeCompare(later, a), 1);
  EXPECT_EQ(TimeCompare(later, nextDay), -1);
  // A bare date sorts after a timed value of its own day but before the next day, and the zero
  // value sorts before a real one.
  EXPECT_EQ(TimeCompare(date, later), 1);
  EXPECT_EQ(TimeCompare(date, nextDay), -1);
  EXPECT_EQ(TimeCompare(TimeZero(), a), -1);
}

TEST_F(TimeTest, ClockAndUnixSeconds) {
  Local(-1, true);
  TimeSetTestClock(1626343200);
  const TimeDate now = TimeNow();
  EXPECT_EQ(TimeToUnix(now), 1626343200);
  EXPECT_EQ(TimeTicks(now) % 100, 0u);
  EXPECT_EQ(StoredZoneQuarters(now), -4);
  EXPECT_NE(now.w[1] & 0x80000000u, 0u);
  TimeSetTestClock(0);
  // This reads the machine's own clock, so it fails on a host set earlier than September 2020.
  EXPECT_GT(TimeToUnix(TimeNow()), 1600000000);

  // Hundredths outside 0 to 99 carry into the seconds: 250 adds two seconds, and -1 turns 10 s
  // into 9.99 s, or 999 ticks.
  EXPECT_EQ(TimeToUnix(TimeFromUnix(10, 250)), 12);
  EXPECT_EQ(TimeTicks(TimeFromUnix(10, -1)), 999u);
  // One second past either end of the supported years gives the zero value, not a clamped date.
  // INT64_MAX checks that extreme input ends the same way and does not overflow into a plausible
  // date.
  EXPECT_EQ(TimeFromUnix(253402300800), TimeZero());  // 10000-01-01
  EXPECT_EQ(TimeFromUnix(-62135596801), TimeZero());
  EXPECT_EQ(TimeFromUnix(INT64_MAX), TimeZero());
  // Zero seconds is also the result for 1 January 1970, so TimeToUnix alone cannot show that a
  // value is empty.
  EXPECT_EQ(TimeToUnix(TimeZero()), 0);
  EXPECT_EQ(TimeZero(), TimeDate{});
  EXPECT_FALSE(TimeIsDateOnly(TimeZero()));
}

}  // namespace
}  // namespace vorta
