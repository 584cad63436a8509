// International settings and the formatters of numbers and time-dates: the
// settings read with their defaults, each number format kind and attribute,
// time-date text under each date order, clock and field format, and the
// date-time formatter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/settings.h"
#include "platform/time/datetime_format.h"
#include "platform/time/intl.h"
#include "platform/time/number_text.h"
#include "platform/time/timedate.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// TearDown clears the overrides by this list. A test that overrides another international setting
// needs its name added here, or the value stays in force for the tests that follow.
constexpr const char* kIntlNames[] = {"IntlDecimal",  "IntlThousands",     "IntlCurrency",      "IntlCurrencySuffix",
                                      "IntlCurrencySpace", "IntlDateOrder", "IntlDateSeparator", "IntlTimeSeparator",
                                      "IntlClock",    "IntlAM",            "IntlPM"};

// Pins what the formatters would otherwise take from the environment: the zone, daylight saving
// and the current time. The year-hiding and "Today" cases depend on this clock, so moving it
// changes their expected texts.
class IntlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnvSetOverride("TimeZone", "0");
    EnvSetOverride("TimeDST", "0");
    // 15 December 2026, 14:05:09 UTC.
    TimeSetTestClock(1797343509);
  }
  void TearDown() override {
    for (const char* name : kIntlNames) EnvClearOverride(name);
    EnvClearOverride("TimeZone");
    EnvClearOverride("TimeDST");
    TimeSetTestClock(0);
  }
};

// Builds a time-date from local parts; with the zone at 0, the hours put in are the hours the
// formatters print. The check is an EXPECT because the fatal ASSERT form can't be used in a
// function that returns a value.
TimeDate At(int y, int mo, int d, int h, int mi = 0, int s = 0, int hh = 0) {
  TimeParts p;
  p.year = y;
  p.month = mo;
  p.day = d;
  p.hour = h;
  p.minute = mi;
  p.second = s;
  p.hundredth = hh;
  TimeDate td;
  EXPECT_EQ(TimeFromParts(p, &td), st::kOk);
  return td;
}

// Settings that differ from the defaults in every field.
IntlSettings Continental() {
  IntlSettings s;
  std::strcpy(s.decimal, ",");
  std::strcpy(s.thousands, ".");
  std::strcpy(s.currency, "EUR");
  std::strcpy(s.dateSeparator, ".");
  std::strcpy(s.timeSeparator, "h");
  s.flags = kIntlCurrencySuffix | kIntlCurrencySpace | kIntlClock24;
  return s;
}

// Formats through a buffer with ample room and checks that the reported length leaves out the
// terminator. A null settings pointer is passed on as it is and stands for the defaults.
std::string Number(const IntlSettings* intl, NumberFormat f, double v) {
  char buf[128];
  std::uint16_t len = 0;
  EXPECT_EQ(NumberToText(intl, &f, v, buf, sizeof buf, &len), st::kOk) << v;
  EXPECT_EQ(len, std::strlen(buf));
  return buf;
}

TEST_F(IntlTest, SettingsHaveDocumentedDefaultsAndAreReadFromTheSettings) {
  IntlSettings s;
  // No override is set yet, so this read shows the defaults; the second one below reuses the same
  // struct and must replace the old values, flags included.
  IntlRead(&s);
  EXPECT_STREQ(s.decimal, ".");
  EXPECT_STREQ(s.thousands, ",");
  EXPECT_STREQ(s.currency, "$");
  EXPECT_STREQ(s.dateSeparator, "/");
  EXPECT_STREQ(s.timeSeparator, ":");
  EXPECT_EQ(s.dateOrder, kIntlDmy);
  EXPECT_EQ(s.flags, kIntlClock24);

  // The currency is longer than its field and is cut to seven characters. A clock of "12" must
  // clear the 24-hour flag, which is why the flags are compared as a whole and not bit by bit.
  const std::pair<const char*, const char*> values[] = {
      {"IntlDecimal", ","},       {"IntlThousands", "'"},     {"IntlCurrency", "CHF-LONGER"},
      {"IntlCurrencySuffix", "1"}, {"IntlCurrencySpace", "1"}, {"IntlDateOrder", "YMD"},
      {"IntlDateSeparator", "-"}, {"IntlClock", "12"},        {"IntlPM", "p.m."}};
  for (const auto& [name, value] : values) EnvSetOverride(name, value);
  IntlRead(&s);
  EXPECT_STREQ(s.decimal, ",");
  EXPECT_STREQ(s.thousands, "'");
  EXPECT_STREQ(s.currency, "CHF-LON");  // cut to its field
  EXPECT_EQ(s.flags, kIntlCurrencySuffix | kIntlCurrencySpace);
  EXPECT_EQ(s.dateOrder, kIntlYmd);
  EXPECT_STREQ(s.dateSeparator, "-");
  EXPECT_STREQ(s.pm, "p.m.");
  // The overrides are still in force here, so this shows that the built-in defaults do not follow
  // them.
  EXPECT_STREQ(IntlDefaults().decimal, ".");
}

TEST_F(IntlTest, NumbersUnderEachFormatKindAndAttribute) {
  const IntlSettings eu = Continental();
  // The first byte of a format is the number of decimals, followed by the kind and the attributes.
  // Percent multiplies by 100 before rounding: 0.125 with one decimal gives "12.5%". Varying drops
  // trailing zeros, and the decimal mark too when nothing follows it, so 3.0 gives "3". The sign
  // is settled after rounding, so -0.001 with two decimals has no parentheses. In the fallback
  // rows the attributes are dropped, but the decimal mark of the settings still applies.
  const struct {
    NumberFormat f;
    double v;
    const char* text;
    const char* euText;
  } cases[] = {
      {{0, kNumberGeneral, 0, 0}, 1234.5, "1234.5", "1234,5"},
      {{0, kNumberGeneral, 0, 0}, 0.1 + 0.2, "0.3", "0,3"},
      {{0, kNumberGeneral, 0, 0}, 1e20, "1e+20", "1e+20"},
      {{0, kNumberGeneral, kNumberPunctuated, 0}, 1234567, "1,234,567", "1.234.567"},
      {{2, kNumberFixed, 0, 0}, 3.14159, "3.14", "3,14"},
      {{0, kNumberFixed, 0, 0}, 2.5, "2", "2"},  // rounded to even, as the C library does
      {{2, kNumberFixed, kNumberPunctuated, 0}, -1234567.891, "-1,234,567.89", "-1.234.567,89"},
      {{2, kNumberFixed, kNumberParens, 0}, -1.5, "(1.50)", "(1,50)"},
      {{2, kNumberFixed, kNumberParens, 0}, -0.001, "0.00", "0,00"},  // no sign on a rounded zero
      {{1, kNumberFixed, kNumberPercent, 0}, 0.125, "12.5%", "12,5%"},
      {{4, kNumberFixed, kNumberVarying, 0}, 2.5, "2.5", "2,5"},
      {{4, kNumberFixed, kNumberVarying, 0}, 3.0, "3", "3"},
      {{2, kNumberScientific, 0, 0}, 12345, "1.23E+04", "1,23E+04"},
      {{3, kNumberScientific, kNumberVarying, 0}, 0.0015, "1.5E-03", "1,5E-03"},
      {{2, kNumberCurrency, 0, 0}, 9.5, "$9.50", "9,50 EUR"},
      {{2, kNumberCurrency, kNumberPunctuated | kNumberParens, 0}, -1234.5, "($1,234.50)", "(1.234,50 EUR)"},
      {{0, kNumberCurrency, 0, 0}, -7, "-$7", "-7 EUR"},
      // Bytes out of range: the general format without attributes.
      {{2, 9, kNumberParens, 0}, -1234.5, "-1234.5", "-1234,5"},
      {{16, kNumberFixed, kNumberPunctuated, 0}, 1234.5, "1234.5", "1234,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case runs twice, under the defaults and under the continental settings, so a separator
    // or currency sign fixed in the code would show in the second run.
    EXPECT_EQ(Number(nullptr, c.f, c.v), c.text);
    EXPECT_EQ(Number(&eu, c.f, c.v), c.euText);
  }
}

TEST_F(IntlTest, NumbersThatCannotBePrintedGiveAStatus) {
  // A small buffer on purpose: it holds seven characters and the terminator.
  char buf[8];
  NumberFormat f{2, kNumberFixed, 0, 0};
  EXPECT_EQ(NumberToText(nullptr, &f, std::nan(""), buf, sizeof buf, nullptr), st::kNumberNotFinite);
  EXPECT_EQ(NumberToText(nullptr, &f, std::numeric_limits<double>::infinity(), buf, sizeof buf, nullptr),
            st::kNumberNotFinite);
  f.attributes = kNumberPercent;
  // The value itself is finite, but 1e307 times 100 is beyond the range of a double, so finiteness
  // has to be judged after the percent step.
  EXPECT_EQ(NumberToText(nullptr, &f, 1e307, buf, sizeof buf, nullptr), st::kNumberNotFinite);
  f.attributes = 0;
  // "12345.00" has eight characters and needs nine bytes with its terminator, one more than there
  // is. The buffer then holds an empty string, not a cut number.
  EXPECT_EQ(NumberToText(nullptr, &f, 12345.0, buf, sizeof buf, nullptr), st::kBufferTooSmall);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(NumberToText(nullptr, &f, 1234.0, buf, sizeof buf, nullptr), st::kOk);  // "1234.00" fits
  // The number is finite but has 309 digits before the decimal point, so the status speaks of room
  // and not of the value.
  EXPECT_EQ(NumberToText(nullptr, &f, 1e308, buf, sizeof buf, nullptr), st::kBufferTooSmall);
}

TEST_F(IntlTest, TimeDatesUnderTheSettingsAndAFieldsFormatBytes) {
  const TimeDate td = At(2026, 3, 7, 9, 5, 30);
  IntlSettings mdy;
  mdy.dateOrder = kIntlMdy;
  mdy.flags = 0;  // 12-hour clock
  IntlSettings ymd = Continental();
  // Continental() does not set the date order, so the year-first order is chosen here.
  ymd.dateOrder = kIntlYmd;
  // The first byte picks the date form, the second the time form and the last what is shown: 0 the
  // date, 1 the time, 2 both. One bad byte discards the others too: {9, 1, 0, 1} asks for the time
  // alone, yet gives the full date and time. The form without a year depends on the test clock,
  // which is also in 2026.
  const struct {
    std::uint8_t bytes[4];
    const char* dmy;
    const char* mdy12;
    const char* ymd;
  } cases[] = {
      {{4, 0, 0, 2}, "07/03/2026 09:05:30", "03/07/2026 09:05:30 AM", "2026.03.07 09h05h30"},
      {{0, 1, 0, 2}, "07/03/26 09:05", "03/07/26 09:05 AM", "26.03.07 09h05"},
      {{2, 2, 0, 2}, "07/03 09", "03/07 09 AM", "03.07 09"},
      {{3, 0, 0, 0}, "03/26", "03/26", "26.03"},
      {{6, 0, 0, 0}, "03/2026", "03/2026", "2026.03"},
      {{5, 0, 0, 0}, "07/03", "03/07", "03.07"},  // no year in the current year
      {{4, 1, 0, 1}, "09:05", "09:05 AM", "09h05"},
      // A byte out of range: the default format as a whole.
      {{9, 1, 0, 1}, "07/03/2026 09:05:30", "03/07/2026 09:05:30 AM", "2026.03.07 09h05h30"},
      {{4, 0, 0, 7}, "07/03/2026 09:05:30", "03/07/2026 09:05:30 AM", "2026.03.07 09h05h30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dmy);
    const TimeFormat f = TimeFormatFromField(c.bytes);
    char buf[81];
    ASSERT_EQ(TimeToText(nullptr, &f, td, buf, sizeof buf, nullptr), st::kOk);
    EXPECT_STREQ(buf, c.dmy);
    ASSERT_EQ(TimeToText(&mdy, &f, td, buf, sizeof buf, nullptr), st::kOk);
    EXPECT_STREQ(buf, c.mdy12);
    ASSERT_EQ(TimeToText(&ymd, &f, td, buf, sizeof buf, nullptr), st::kOk);
    EXPECT_STREQ(buf, c.ymd);
  }
  // Noon and midnight on the 12-hour clock.
  char buf[81];
  // Shows the time alone, in hours and minutes. The 12-hour clock has no hour 0: hour 12 prints as
  // 12 PM and hour 0 as 12 AM.
  const TimeFormat timeOnly{4, 1, 0, 1};
  ASSERT_EQ(TimeToText(&mdy, &timeOnly, At(2026, 3, 7, 12, 0), buf, sizeof buf, nullptr), st::kOk);
  EXPECT_STREQ(buf, "12:00 PM");
  ASSERT_EQ(TimeToText(&mdy, &timeOnly, At(2026, 3, 7, 0, 30), buf, sizeof buf, nullptr), st::kOk);
  EXPECT_STREQ(buf, "12:30 AM");
}

TEST_F(IntlTest, TheDateTimeFormatterShowsTheChosenParts) {
  const TimeDate td = At(2025, 3, 4, 16, 7, 8, 9);  // a Tuesday
  // The same day as the test clock but another hour, so "Today" must come from comparing days and
  // not moments.
  const TimeDate today = At(2026, 12, 15, 8, 0);
  TimeDate dateOnly;
  TimeParts p;
  p.year = 2026;
  p.month = 1;
  p.day = 2;
  // An hour of -1 makes a time-date without a time. Its case below expects the date alone, with no
  // trailing space or zero time.
  p.hour = -1;
  ASSERT_EQ(TimeFromParts(p, &dateOnly), st::kOk);
  IntlSettings clock12;
  clock12.flags = 0;
  // Fields that an initializer does not name keep the defaults of DateTimeSettings, so each row
  // shows the effect of the ones it sets. For kDateYear4OtherCentury, 2025 lies in the century of
  // the test clock and stays "25". In the last row the separators fall in order: "-" after the
  // first date part, "." after the second, "!" after the year, and "." between the parts of the
  // time.
  const struct {
    DateTimeSettings s;
    const TimeDate* value;
    const IntlSettings* intl;
    const char* text;
  } cases[] = {
      {{.preference = 1}, &td, nullptr, "04/03/2025 16:07:08"},
      {{.preference = 1}, &dateOnly, nullptr, "02/01/2026"},
      {{.preference = 1, .weekdayForm = 1, .monthForm = 3, .dayForm = 1, .dateParts = 1, .timeParts = 2},
       &td, nullptr, "Tue 4/Mar/2025 16:07"},
      {{.preference = 1, .weekdayForm = 4, .monthForm = 4, .dateParts = 3, .timeParts = 1}, &td, &clock12,
       "(Tuesday) 04/March 04 PM"},
      {{.preference = 1, .weekdayForm = 2, .dateParts = 4, .timeParts = 4}, &td, nullptr, "Tuesday 16:07:08.09"},
      {{.preference = 1, .yearForm = 1, .dateParts = 2}, &td, nullptr, "03/25 16:07:08"},
      {{.preference = 1, .yearForm = 1, .dateParts = 9, .specialFlags = kDateYear4Always}, &td, nullptr,
       "2025 16:07:08"},
      {{.preference = 1, .yearForm = 1, .dateParts = 9, .specialFlags = kDateYear4OtherCentury},
       &td, nullptr, "25 16:07:08"},
      {{.preference = 1, .monthForm = 1, .dateParts = 5}, &td, nullptr, "3 16:07:08"},
      {{.preference = 1, .dateParts = 8}, &td, nullptr, "04 16:07:08"},
      {{.preference = 1, .specialFlags = kDateHideCurrentYear}, &today, nullptr, "15/12 08:00:00"},
      {{.preference = 1, .specialFlags = kDateToday}, &today, nullptr, "Today 08:00:00"},
      {{.preference = 1, .specialFlags = kDateToday}, &td, nullptr, "04/03/2025 16:07:08"},
      // Bytes out of range count as their defaults.
      {{.preference = 1, .weekdayForm = 9, .yearForm = 77, .monthForm = 5, .dayForm = 3, .dateParts = 10,
        .timeParts = 5},
       &td, nullptr, "04/03/2025 16:07:08"},
      {{.preference = 1, .separators = {"-", ".", "!", "."}}, &td, nullptr, "04-03.2025! 16.07.08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DateTimeFormatter f = nullptr;
    // A formatter is made for each row and freed at the end of it, and the settings for numbers
    // and dates are given at format time, so one formatter can serve several of them.
    ASSERT_EQ(DateTimeFormatterCreate(&c.s, &f), st::kOk);
    char buf[81];
    std::uint16_t len = 0;
    EXPECT_EQ(DateTimeFormatterFormat(f, c.intl, *c.value, buf, sizeof buf, &len), st::kOk);
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(len, std::strlen(buf));
    DateTimeFormatterFree(f);
  }
}

TEST_F(IntlTest, TheFormatterKeepsItsSeparatorsAndFailsWithoutAPreference) {
  std::string sep = "~";
  DateTimeSettings s;
  s.preference = 1;
  s.separators[0] = sep.c_str();
  DateTimeFormatter f = nullptr;
  ASSERT_EQ(DateTimeFormatterCreate(&s, &f), st::kOk);
  // Changes the string that the settings point to. The "~" in the result below proves that the
  // formatter took its own copy when it was created.
  sep = "changed after create";
  IntlSettings ymd;
  ymd.dateOrder = kIntlYmd;
  char buf[81];
  ASSERT_EQ(DateTimeFormatterFormat(f, &ymd, At(2025, 3, 4, 16, 7, 8), buf, sizeof buf, nullptr), st::kOk);
  // The first separator belongs to the first gap between date parts, whatever the order: here it
  // follows the year, while in a day-first date it follows the day.
  EXPECT_STREQ(buf, "2025~03/04 16:07:08");
  // The text has 19 characters and needs 20 bytes, so ten are too few.
  EXPECT_EQ(DateTimeFormatterFormat(f, &ymd, At(2025, 3, 4, 16, 7, 8), buf, 10, nullptr), st::kBufferTooSmall);
  DateTimeFormatterFree(f);

  // Without a preference, creation still succeeds and the status comes from formatting, so callers
  // have to check both calls.
  s.preference = 0;
  ASSERT_EQ(DateTimeFormatterCreate(&s, &f), st::kOk);
  EXPECT_EQ(DateTimeFormatterFormat(f, nullptr, At(2025, 3, 4, 16), buf, sizeof buf, nullptr),
            st::kDateTimeNoSettings);
  DateTimeFormatterFree(f);
  EXPECT_EQ(DateTimeFormatterCreate(nullptr, &f), st::kBadArgument);
  // The variable still held the formatter freed above, so this shows that a failed creation resets
  // it to null.
  EXPECT_EQ(f, nullptr);
}

}  // namespace
}  // namespace vorta
