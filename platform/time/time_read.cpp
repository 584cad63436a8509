// Reading time-date text: RFC 822, ISO 8601 and the platform form.
#include <array>

#include "platform/time/timedate.h"
#include "platform/time/zone.h"

namespace vorta {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// A cursor over the text. Single steps leave pos where it was when they fail, but the readers
// built on them don't rewind, so a failed reader ends the whole attempt.
struct Scanner {
  std::string_view s;
  std::size_t pos = 0;

  bool AtEnd() const { return pos >= s.size(); }
  // The NUL at the end is no digit, letter or blank, which stops the scanning loops without a
  // bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : s[pos]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
  bool Blanks() {
    const std::size_t start = pos;
    while (IsBlank(Peek())) ++pos;
    return pos > start;
  }
  // Only measures; pos stays, so callers can choose a form by the length before taking the digits.
  std::size_t DigitRun() const {
    std::size_t n = 0;
    while (pos + n < s.size() && IsDigit(s[pos + n])) ++n;
    return n;
  }
  // Exactly n digits.
  bool Number(std::size_t n, int* v) {
    if (pos + n > s.size()) return false;
    int r = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!IsDigit(s[pos + i])) return false;
      r = r * 10 + (s[pos + i] - '0');
    }
    pos += n;
    *v = r;
    return true;
  }
  // One or two digits.
  bool Small(int* v) {
    // Measuring the whole run first refuses "123" instead of reading 12 and leaving the 3.
    const std::size_t n = DigitRun();
    return (n == 1 || n == 2) && Number(n, v);
  }
  std::string_view Word() {
    const std::size_t start = pos;
    while (IsAlpha(Peek())) ++pos;
    return s.substr(start, pos - start);
  }
};

struct ReadFields {
  TimeParts p;
  bool hasTime = false;
  bool hasZone = false;
};

constexpr std::array<std::string_view, 12> kMonthAbbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kWeekdayAbbrevs = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};

struct NamedZone {
  std::string_view name;
  int zone;
  bool dst;
};
constexpr std::array kNamedZones = {
    NamedZone{"UT", 0, false},  NamedZone{"GMT", 0, false}, NamedZone{"UTC", 0, false},
    NamedZone{"Z", 0, false},   NamedZone{"EST", 5, false}, NamedZone{"EDT", 5, true},
    NamedZone{"CST", 6, false}, NamedZone{"CDT", 6, true},  NamedZone{"MST", 7, false},
    NamedZone{"MDT", 7, true},  NamedZone{"PST", 8, false}, NamedZone{"PDT", 8, true},
};

// "+hh", "+hhmm", "+hh:mm" (or "-") or a zone name.
bool ReadZone(Scanner& sc, ReadFields* f) {
  const char sign = sc.Peek();
  if (sign == '+' || sign == '-') {
    ++sc.pos;
    int hh = 0;
    int mm = 0;
    if (!sc.Number(2, &hh)) return false;
    // Minutes may be absent: "+05" leaves mm at 0, "+0530" takes two more digits, and a colon
    // makes them compulsory.
    if (sc.Take(':')) {
      if (!sc.Number(2, &mm)) return false;
    } else if (sc.DigitRun() > 0 && !sc.Number(2, &mm)) {
      return false;
    }
    if (hh > 23 || mm > 59) return false;
    const int s = sign == '+' ? -1 : 1;  // east is negative
    // Hours and minutes share one number, both with the same sign: "+05:30" gives -5 + 100 * -30 =
    // -3005.
    f->p.zone = s * hh + 100 * (s * mm);
    f->p.dst = false;
  } else {
    const std::string_view name = sc.Word();
    const NamedZone* found = nullptr;
    for (const auto& z : kNamedZones)
      if (SameWord(name, z.name)) found = &z;
    if (found == nullptr) return false;
    // A summer name keeps its standard zone and sets dst: EDT is zone 5 like EST, and the flag
    // accounts for the extra hour.
    f->p.zone = found->zone;
    f->p.dst = found->dst;
  }
  f->hasZone = true;
  return true;
}

int FullYear(int yy, std::size_t digits) {
  if (digits == 4) return yy;
  // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950.
  return yy < 50 ? 2000 + yy : 1900 + yy;
}

bool ReadYear(Scanner& sc, int* year) {
  const std::size_t n = sc.DigitRun();
  // One or three digits are refused, as the century could not be settled.
  if ((n != 2 && n != 4) || !sc.Number(n, year)) return false;
  *year = FullYear(*year, n);
  return true;
}

// Fraction digits after '.' or ',': the first two as hundredths.
bool ReadFraction(Scanner& sc, int* hundredths) {
  const std::size_t n = sc.DigitRun();
  if (n == 0) return false;
  // A single digit means tenths, so ".5" gives 50; further digits are cut off, not rounded, so
  // ".678" gives 67.
  int v = sc.s[sc.pos] - '0';
  v = v * 10 + (n > 1 ? sc.s[sc.pos + 1] - '0' : 0);
  sc.pos += n;
  *hundredths = v;
  return true;
}

// [Wdy ","] d Mon yy[yy] hh:mm[:ss] [zone]
bool ReadRfc822(Scanner& sc, ReadFields* f) {
  if (IsAlpha(sc.Peek())) {
    const std::string_view name = sc.Word();
    bool known = false;
    for (const auto& w : kWeekdayAbbrevs) known = known || SameWord(name, w);
    // The weekday must be a known name with its comma, but it isn't compared with the date that
    // follows.
    if (!known || !sc.Take(',')) return false;
    sc.Blanks();
  }
  if (!sc.Small(&f->p.day) || !sc.Blanks()) return false;
  const std::string_view month = sc.Word();
  // 0 stands for "no month matched" and is tested below, before the year is read.
  f->p.month = 0;
  for (std::size_t i = 0; i < kMonthAbbrevs.size(); ++i)
    if (SameWord(month, kMonthAbbrevs[i])) f->p.month = static_cast<int>(i) + 1;
  if (f->p.month == 0 || !sc.Blanks() || !ReadYear(sc, &f->p.year) || !sc.Blanks()) return false;
  if (!sc.Number(2, &f->p.hour) || !sc.Take(':') || !sc.Number(2, &f->p.minute)) return false;
  // Seconds may be left out, but a colon after the minutes demands them.
  if (sc.Take(':') && !sc.Number(2, &f->p.second)) return false;
  f->hasTime = true;
  // The caller has trimmed the ends, so text after this blank has to be a zone.
  if (sc.Blanks() && !sc.AtEnd()) return ReadZone(sc, f);
  return true;
}

// YYYY-MM-DD or YYYYMMDD, then optionally a time and a zone.
bool ReadIso(Scanner& sc, ReadFields* f) {
  if (!sc.Number(4, &f->p.year)) return false;
  // The first dash decides for the second: "2024-01-31" and "20240131" pass, "2024-0131" fails.
  const bool extended = sc.Take('-');
  if (!sc.Number(2, &f->p.month) || (extended && !sc.Take('-')) || !sc.Number(2, &f->p.day))
    return false;
  if (sc.AtEnd()) return true;
  if (!sc.Take('T') && !sc.Take('t') && !sc.Take(' ')) return false;
  if (!sc.Number(2, &f->p.hour)) return false;
  f->hasTime = true;
  const bool colons = sc.Take(':');
  // An hour alone is accepted, as in "2024-01-31T14"; otherwise the minutes follow with or without
  // a colon.
  if (colons || IsDigit(sc.Peek())) {
    if (!sc.Number(2, &f->p.minute)) return false;
    // Seconds must be written like the minutes: after "14:30" only a colon leads to them, after
    // "1430" only a digit.
    if ((colons && sc.Take(':')) || (!colons && IsDigit(sc.Peek()))) {
      if (!sc.Number(2, &f->p.second)) return false;
      if ((sc.Take('.') || sc.Take(',')) && !ReadFraction(sc, &f->p.hundredth)) return false;
    }
  }
  sc.Blanks();
  if (sc.AtEnd()) return true;
  if (sc.Peek() == 'Z' || sc.Peek() == 'z') {
    ++sc.pos;
    f->p.zone = 0;
    f->p.dst = false;
    f->hasZone = true;
    return true;
  }
  return ReadZone(sc, f);
}

// DD/MM/YYYY [hh[:mm[:ss[.ff]]] [zone]]
bool ReadPlatform(Scanner& sc, ReadFields* f) {
  // The order is fixed as day, month, year; the international date order plays no part in reading.
  if (!sc.Small(&f->p.day) || !sc.Take('/') || !sc.Small(&f->p.month) || !sc.Take('/') ||
      !ReadYear(sc, &f->p.year))
    return false;
  // With no blank after the year, only the end of the text is accepted, so "1/2/2024" passes and
  // "1/2/2024x" fails.
  if (!sc.Blanks() || sc.AtEnd()) return sc.AtEnd();
  if (!sc.Small(&f->p.hour)) return false;
  f->hasTime = true;
  if (sc.Take(':')) {
    if (!sc.Number(2, &f->p.minute)) return false;
    if (sc.Take(':')) {
      if (!sc.Number(2, &f->p.second)) return false;
      if (sc.Take('.') && !ReadFraction(sc, &f->p.hundredth)) return false;
    }
  }
  sc.Blanks();
  return sc.AtEnd() || ReadZone(sc, f);
}

}  // namespace

Status TimeFromText(std::string_view text, TimeDate* out) {
  if (out == nullptr) return st::kBadArgument;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  Scanner sc{text};
  ReadFields f;
  bool ok = false;
  // The length of the leading digit run and the character after it pick one reader, with no second
  // try: "5 Jan" goes to RFC 822, "5/1/2024" to the platform form, "2024-01-05" or eight digits to
  // ISO.
  const std::size_t digits = sc.DigitRun();
  const char next = digits < text.size() ? text[digits] : '\0';
  if (IsAlpha(sc.Peek()) || ((digits == 1 || digits == 2) && IsBlank(next)))
    ok = ReadRfc822(sc, &f);
  else if (next == '/')
    ok = ReadPlatform(sc, &f);
  else if ((digits == 4 && next == '-') || digits == 8)
    ok = ReadIso(sc, &f);
  // A reader may succeed before the end of the text, so leftovers are refused here.
  if (!ok || !sc.AtEnd()) return st::kTimeBadText;
  if (!f.hasTime) {
    // Hour -1 tells TimeFromParts that the value is a date only.
    f.p.hour = -1;
    return TimeFromParts(f.p, out);
  }
  // Without a zone in the text, the fields are taken as local time.
  return f.hasZone ? TimeFromParts(f.p, out) : TimeFromLocalFields(f.p, out);
}

}  // namespace vorta
