/*
 * Prints a number by letting snprintf round and lay out its magnitude, then taking that text apart
 * and rebuilding it with the international symbols. Sign, percent and currency are added to the
 * text afterwards, and the caller's buffer is filled only when the finished text fits.
 */
#include "platform/time/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace vorta {
namespace {

// Digits of |value| in the C locale's form ("1234.50", "1.5E+03", "1e+20").
std::string Digits(const NumberFormat& f, double magnitude) {
  // Large enough for the longest fixed form: 309 whole digits, a point and 15 decimals.
  char buf[400];
  switch (f.format) {
    case kNumberFixed:
    case kNumberCurrency:
      std::snprintf(buf, sizeof buf, "%.*f", f.digits, magnitude);
      break;
    case kNumberScientific:
      std::snprintf(buf, sizeof buf, "%.*E", f.digits, magnitude);
      break;
    default:
      std::snprintf(buf, sizeof buf, "%.15g", magnitude);
      break;
  }
  return buf;
}

void DropTrailingZeros(std::string* mantissa) {
  const std::size_t point = mantissa->find('.');
  // Without a point the zeros carry value, so "100" stays; "1.500" becomes "1.5" and "2.00"
  // becomes "2".
  if (point == std::string::npos) return;
  std::size_t end = mantissa->size();
  while (end > point + 1 && (*mantissa)[end - 1] == '0') --end;
  if (end == point + 1) end = point;
  mantissa->resize(end);
}

std::string Group(const std::string& whole, const char* separator) {
  std::string out;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Counts the digits still to come: in "1234567" separators go in before 2 (six left) and 5
    // (three left).
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += whole[i];
  }
  return out;
}

}  // namespace

Status NumberToText(const IntlSettings* settings, const NumberFormat* format, double value, char* out,
                    std::size_t cap, std::uint16_t* len) {
  if (len != nullptr) *len = 0;
  if (out == nullptr || cap == 0) return st::kBadArgument;
  out[0] = '\0';
  if (!std::isfinite(value)) return st::kNumberNotFinite;
  const IntlSettings& intl = settings != nullptr ? *settings : IntlDefaults();
  NumberFormat f = format != nullptr ? *format : NumberFormat{};
  if (f.format > kNumberCurrency || f.digits > kNumberMaxDigits) f = NumberFormat{};
  if ((f.attributes & kNumberPercent) != 0) value *= 100.0;
  // Checked again because the percent factor can push a finite value to infinity.
  if (!std::isfinite(value)) return st::kNumberNotFinite;

  std::string digits = Digits(f, std::fabs(value));
  // The exponent is set aside first, so dropping zeros from "1.50E+10" can't touch its last 0.
  const std::size_t e = digits.find_first_of("eE");
  std::string exponent = e == std::string::npos ? std::string() : digits.substr(e);
  std::string mantissa = digits.substr(0, e);
  if ((f.attributes & kNumberVarying) != 0) DropTrailingZeros(&mantissa);
  // The sign is judged on the rounded digits: -0.004 with two decimals reads "0.00" and gets no
  // minus or parentheses.
  const bool negative = value < 0 && mantissa.find_first_not_of("0.") != std::string::npos;

  const std::size_t point = mantissa.find('.');
  std::string whole = mantissa.substr(0, point);
  if ((f.attributes & kNumberPunctuated) != 0 && exponent.empty()) whole = Group(whole, intl.thousands);
  std::string body = whole;
  if (point != std::string::npos) body += intl.decimal + mantissa.substr(point + 1);
  body += exponent;
  if ((f.attributes & kNumberPercent) != 0) body += '%';
  if (f.format == kNumberCurrency) {
    const std::string gap = (intl.flags & kIntlCurrencySpace) != 0 ? " " : "";
    body = (intl.flags & kIntlCurrencySuffix) != 0 ? body + gap + intl.currency : intl.currency + gap + body;
  }
  if (negative) body = (f.attributes & kNumberParens) != 0 ? "(" + body + ")" : "-" + body;

  if (body.size() + 1 > cap || body.size() > 0xFFFF) return st::kBufferTooSmall;
  std::memcpy(out, body.data(), body.size());
  out[body.size()] = '\0';
  if (len != nullptr) *len = static_cast<std::uint16_t>(body.size());
  return st::kOk;
}

}  // namespace vorta
