#include "platform/runtime/script_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vorta {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int* y, int* m, int* d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
  const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int>(static_cast<long>(yoe) + era * 400 + (mm <= 2 ? 1 : 0));
  *m = static_cast<int>(mm);
  *d = static_cast<int>(dd);
}

const long kSerialEpoch = DaysFromCivil(1899, 12, 30);

std::string FormatNumber(double d, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, d);
  return buf;
}

}  // namespace

double DateSerialFromParts(int year, int month, int day, int hour, int minute, int second) {
  const long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpoch;
  return static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

void DateSerialToParts(double serial, int* year, int* month, int* day, int* hour, int* minute, int* second) {
  double whole = std::floor(serial);
  long secs = std::lround((serial - whole) * 86400.0);
  if (secs >= 86400) {
    whole += 1;
    secs -= 86400;
  }
  CivilFromDays(static_cast<long>(whole) + kSerialEpoch, year, month, day);
  *hour = static_cast<int>(secs / 3600);
  *minute = static_cast<int>(secs / 60 % 60);
  *second = static_cast<int>(secs % 60);
}

const std::string& ScriptValue::text() const {
  static const std::string kEmpty;
  const auto* p = std::get_if<std::string>(&v_);
  return p != nullptr ? *p : kEmpty;
}

const ObjectRef& ScriptValue::object() const {
  static const ObjectRef kNothing;
  const auto* p = std::get_if<ObjectRef>(&v_);
  return p != nullptr ? *p : kNothing;
}

bool ScriptValue::ToNumber(double* out) const {
  switch (kind()) {
    case ValueKind::Empty: *out = 0; return true;
    case ValueKind::Integer: *out = integer(); return true;
    case ValueKind::Long: *out = longValue(); return true;
    case ValueKind::Single: *out = single(); return true;
    case ValueKind::Double: *out = real(); return true;
    case ValueKind::Date: *out = date(); return true;
    case ValueKind::String: {
      const std::string& s = text();
      if (s.empty()) return false;
      char* end = nullptr;
      const double d = std::strtod(s.c_str(), &end);
      if (end == s.c_str()) return false;
      while (*end == ' ') ++end;
      if (*end != '\0') return false;
      *out = d;
      return true;
    }
    case ValueKind::Object: return false;
  }
  return false;
}

std::string ScriptValue::ToText() const {
  switch (kind()) {
    case ValueKind::Empty: return {};
    case ValueKind::Integer: return std::to_string(integer());
    case ValueKind::Long: return std::to_string(longValue());
    case ValueKind::Single: return FormatNumber(single(), 7);
    case ValueKind::Double: return FormatNumber(real(), 15);
    case ValueKind::Date: {
      int y, mo, d, h, mi, s;
      DateSerialToParts(date(), &y, &mo, &d, &h, &mi, &s);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
      return buf;
    }
    case ValueKind::String: return text();
    case ValueKind::Object: {
      const ObjectRef& o = object();
      if (o.null()) return "Nothing";
      return "<" + std::string(o.className().empty() ? "object" : o.className()) + ">";
    }
  }
  return {};
}

std::string ScriptError::Describe() const {
  switch (source) {
    case Source::None: return "no error";
    case Source::Script: return "error " + std::to_string(code) + ": " + text;
    case Source::Answer: return text.empty() ? "answer " + std::to_string(code) : text;
    case Source::Host: return text;
  }
  return text;
}

}  // namespace vorta
