/*
 * Checks that dates are written and read correctly in several text layouts, under a fixed local
 * zone and a fixed clock. The fixture installs both before each of its tests and removes the
 * overrides afterwards, so results do not depend on the machine. Iso and Parsed wrap the formatter
 * and the parser and turn a refusal into "<0>" or -1, which lets the tables list bad input beside
 * good. The zone arithmetic and the calendar check are tested without the fixture.
 */
#include "foundation/base/datetext.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/settings.h"
#include "platform/time/timedate.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// Local time is UTC+01:00 without daylight saving unless a test says otherwise.
struct DateText : ::testing::Test {
  void SetUp() override {
    // The setting counts hours west of UTC, so a zone east of it is negative.
    EnvSetOverride("TimeZone", "-1");
    EnvSetOverride("TimeDST", "0");
    TimeSetTestClock(1622548800);  // 1 June 2021 12:00 UTC
  }
  // GoogleTest calls this after a failed ASSERT too, so the overrides do not leak into the next
  // test.
  void TearDown() override {
    EnvClearOverrides();
    TimeSetTestClock(0);
  }
  static std::string Iso(const TimeDate& td, std::uint16_t layout) {
    char out[kDateTextSize];
    std::uint16_t len = 0;
    // On a refusal the buffer is not looked at. On success the reported length must leave out the
    // NUL.
    if (FormatIsoDateTime(&td, out, &len, layout) == 0) return "<0>";
    EXPECT_EQ(len, std::string(out).size());
    return out;
  }
};

TEST_F(DateText, IsoLayouts) {
  // Layouts 4, 5 and 7 print UTC, 08:05:03, and the others that show a time print local time, one
  // hour later. The hundredths appear in layouts 0 and 4 alone. Layout 8 is unknown and refused.
  const TimeDate td = TimeFromUnix(1609833903, 25);  // 5 January 2021 08:05:03.25 UTC
  struct Case {
    std::uint16_t layout;
    const char* text;
  } cases[] = {
      {0, "2021-01-05T09:05:03.25+01:00"}, {1, "20210105T090503+0100"},
      {2, "2021-01-05"},                   {3, "20210105"},
      {4, "2021-01-05T08:05:03.25Z"},      {5, "20210105T080503Z"},
      {6, "20210105T090503"},              {7, "2021-01-05T08:05:03Z"},
      {99, "Tue,  5 Jan 2021 09:05:03 +0100"}, {8, "<0>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Iso(td, c.layout), c.text) << c.layout;
  char out[kDateTextSize];
  EXPECT_EQ(FormatDateTimeHundredths(&td, out), 1u);
  // This form holds the year and the local time, without month or day.
  EXPECT_STREQ(out, "2021 09:05:03.25");
  std::uint16_t len;
  EXPECT_EQ(FormatIsoDateTime(nullptr, out, &len, 0), 0u);
  EXPECT_EQ(FormatIsoDateTime(&td, out, nullptr, 0), 0u);
}

// A year before 1000 is written with four digits in every layout, as ISO
// 8601 and the mail date's grammar have it, never with a blank.
TEST_F(DateText, EarlyYearsKeepFourDigits) {
  TimeParts p;
  p.year = 100;
  p.month = 3;
  p.day = 1;
  p.hour = 8;
  p.minute = p.second = p.hundredth = 0;
  // Zone 0 makes 08:00 a UTC time, which the local layouts show as 09:00.
  p.zone = 0;
  p.dst = false;
  TimeDate td;
  ASSERT_EQ(TimeFromParts(p, &td), 0);
  struct Case {
    std::uint16_t layout;
    const char* text;
  } cases[] = {
      {0, "0100-03-01T09:00:00.00+01:00"}, {1, "01000301T090000+0100"}, {2, "0100-03-01"},
      {3, "01000301"},                     {4, "0100-03-01T08:00:00.00Z"}, {5, "01000301T080000Z"},
      {6, "01000301T090000"},              {7, "0100-03-01T08:00:00Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(Iso(td, c.layout), c.text) << c.layout;
  char out[kDateTextSize];
  EXPECT_EQ(FormatDateTimeHundredths(&td, out), 1u);
  EXPECT_STREQ(out, "0100 09:00:00.00");
}

// The date and time fields an ISO text writes are checked against the
// calendar and the clock; texts of other kinds are left to the reader.
TEST(IsoDateTimeProblem, NamesTheFieldNoCalendarHas) {
  // An empty problem means nothing to report. 1900 divides by 100 but not by 400 and has no 29
  // February, while 2000 has one. A two-digit year and a mail date are not checked, and second 60
  // is rejected.
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"2026-13-01", "there is no month 13"},
      {"2026-00-10", "there is no month 0"},
      {"2026-02-30", "February 2026 has no day 30"},
      {"2023-02-29T10:00:00Z", "February 2023 has no day 29"},
      {"2024-02-29T10:00:00Z", ""},
      {"2000-02-29", ""},
      {"1900-02-29", "February 1900 has no day 29"},
      {"2026-04-31", "April 2026 has no day 31"},
      {"26-04-30", ""},
      {"20260431T1200", "April 2026 has no day 31"},
      {"2026-05-01T24:00:00Z", "there is no hour 24"},
      {"2026-05-01T23:60:00Z", "there is no minute 60"},
      {"2026-05-01T23:59:60Z", "there is no second 60"},
      {"20260501T235959", ""},
      {"2025-12-31T23:59:59.99+05:30", ""},
      {"Tue, 5 Jan 2021 09:05:03 +0100", ""},
      {"now", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoDateTimeProblem(c.text), c.problem) << c.text;
}

TEST_F(DateText, DateOnlyValues) {
  TimeParts p;
  p.year = 2021;
  p.month = 3;
  p.day = 15;
  // Hour -1 marks a value that has a date and no time.
  p.hour = -1;
  TimeDate td;
  ASSERT_EQ(TimeFromParts(p, &td), 0);
  // Without a time there is nothing to convert, so the layouts drop time and zone, and the UTC
  // ones keep the same day.
  EXPECT_EQ(Iso(td, 1), "20210315");
  EXPECT_EQ(Iso(td, 0), "2021-03-15");
  EXPECT_EQ(Iso(td, 5), "20210315");
  EXPECT_EQ(Iso(td, 7), "2021-03-15");
  char out[kDateTextSize];
  EXPECT_EQ(FormatRfc822Date(&td, out), 1u);
  // This format needs a time, and noon is put in for the missing one.
  EXPECT_STREQ(out, "Mon, 15 Mar 2021 12:00:00 +0100");
  EXPECT_EQ(FormatDateTimeHundredths(&td, out), 1u);
  EXPECT_STREQ(out, "2021 12:00:00.00");
  const TimeDate none = TimeZero();
  EXPECT_EQ(FormatRfc822Date(&none, out), 0u);
}

// A zone holds hours west of UTC plus a hundred times the minutes times ten: -3005 is 30 minutes
// and 5 hours, both east, giving +05:30. Daylight saving moves one hour east, so 5 becomes -04:00
// and -11 becomes +12:00.
TEST(ZoneText, OffsetsEastOfUtc) {
  struct Case {
    int zone;
    bool dst;
    const char* text;
  } cases[] = {
      {0, false, "+00:00"},  {-1, false, "+01:00"},  {-1, true, "+02:00"},
      {-3005, false, "+05:30"}, {5, false, "-05:00"}, {5, true, "-04:00"},
      {3003, false, "-03:30"}, {-11, true, "+12:00"}, {-14, false, "+14:00"},
      {-12, true, "+13:00"},
  };
  for (const auto& c : cases) {
    char sign;
    int h, m;
    ZoneOffsetEast(c.zone, c.dst, &sign, &h, &m);
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", sign, h, m);
    EXPECT_STREQ(text, c.text) << c.zone << (c.dst ? " dst" : "");
  }
}

TEST_F(DateText, ZonesInLayouts) {
  EnvSetOverride("TimeZone", "-3005");
  const TimeDate td = TimeFromUnix(1615783500);  // 15 March 2021 04:45 UTC
  EXPECT_EQ(Iso(td, 0), "2021-03-15T10:15:00.00+05:30");
  EXPECT_EQ(Iso(td, 5), "20210315T044500Z");
  EnvSetOverride("TimeZone", "5");
  EnvSetOverride("TimeDST", "1");  // summer time from the last Sunday of March
  const TimeDate june = TimeFromUnix(1622548800);
  // 12:00 UTC less five hours, plus one for summer time, is 08:00 at -0400.
  EXPECT_EQ(Iso(june, 1), "20210601T080000-0400");
}

// Returns Unix seconds. -1 stands for a refusal, so the second before 1970 could not be told from
// one. The out value is set only after a successful parse.
std::int64_t Parsed(const char* text, std::uint32_t dateOnly = 0, TimeDate* out = nullptr) {
  TimeDate td;
  if (ParseIsoDateTime(&td, text, dateOnly) == 0) return -1;
  if (out != nullptr) *out = td;
  return TimeToUnix(td);
}

TEST_F(DateText, ParseIso) {
  // A text without a zone is local: midnight on 15 March is 23:00 UTC the day before. A written
  // offset is subtracted, so 10:15+05:30 is 04:45 UTC. The keywords ignore case but allow no
  // trailing blank.
  struct Case {
    const char* text;
    std::int64_t unix;  // -1: not read
  } cases[] = {
      {"NOW", 1622548800},
      {"Today", 1622548800},
      {"now ", -1},
      {"2021-03-15", 1615762800},                 // midnight local
      {"21-03-15", 1615762800},
      {"20210315", 1615762800},                   // basic date without a time
      {"20210315T101500Z", 1615803300},
      {"20210315T101500", 1615799700},            // local, minutes and seconds read
      {"2021-03-15T10:15:00+05:30", 1615783500},
      {"2021-03-15T10:15:00-05:00", 1615821300},
      {"2021-03-15T10:15:00Z", 1615803300},
      {"2021-03-15T10:15Z", 1615803300},
      {"2021-03-15T10Z", 1615802400},
      {"210315T101500Z", 1615803300},
      {"Mon, 15 Mar 2021 10:15:00 GMT", 1615803300},
      {"2021-03-15T10:15:00.000000Z+00", -1},  // 30 characters
      {"ab", -1},
      {"garbage!", -1},                          // no date: not 1 January 2000
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.unix) << c.text;
}

TEST_F(DateText, ParseFractionsAndDateOnly) {
  TimeDate td;
  TimeParts p;
  p.zone = 0;
  ASSERT_NE(Parsed("2021-03-15T10:15:00.5Z", 0, &td), -1);
  ASSERT_EQ(TimeToPartsInOwnZone(td, &p), 0);
  EXPECT_EQ(p.hundredth, 50);
  ASSERT_NE(Parsed("2021-03-15T10:15:00,789Z", 0, &td), -1);
  ASSERT_EQ(TimeToPartsInOwnZone(td, &p), 0);
  // Further digits are cut, not rounded: 789 gives 78 hundredths.
  EXPECT_EQ(p.hundredth, 78);
  EXPECT_EQ(p.second, 0);

  ASSERT_NE(Parsed("2021-03-15", 1, &td), -1);
  EXPECT_TRUE(TimeIsDateOnly(td));
  ASSERT_EQ(TimeToLocalParts(td, &p), 0);
  EXPECT_EQ(p.day, 15);
  EXPECT_EQ(p.hour, -1);
  // The midnight that counts is the one written in the text, as 00:00Z is 01:00 in the local zone.
  ASSERT_NE(Parsed("2021-03-15T00:00:00Z", 1, &td), -1);
  EXPECT_TRUE(TimeIsDateOnly(td));
  ASSERT_NE(Parsed("2021-03-15T10:00:00Z", 1, &td), -1);
  EXPECT_FALSE(TimeIsDateOnly(td));
  // Out-of-range fields are normalised.
  EXPECT_EQ(Parsed("2021-13-15T25:15:00Z"), Parsed("2021-01-15T00:15:00Z"));
  // Long digit runs are out of range, never an overflowed number.
  EXPECT_EQ(Parsed("20-21031821156T52"), Parsed("20-01-01T00"));
  // A field out of range falls back to its lowest value and carries nothing over, so this month
  // becomes 1, and the missing day is 1 as well.
  EXPECT_EQ(Parsed("2021-99999999999999999999"), Parsed("2021-01-01"));
}

}  // namespace
}  // namespace vorta
