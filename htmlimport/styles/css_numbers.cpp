/*
 * Reads the number at the start of a CSS value and ignores what follows, so "12px" gives 12 and
 * text without a leading number gives 0.
 */
#include "htmlimport/styles/css_numbers.h"

#include <charconv>
#include <system_error>

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr double kNumberLimit = 2147483647.0;

bool IsCssWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

double LeadingCssNumber(const char* text) {
  if (text == nullptr) return 0;
  while (IsCssWhitespace(*text)) ++text;
  double sign = 1;
  if (*text == '+' || *text == '-') sign = *text++ == '-' ? -1 : 1;
  const char* end = text;
  while (IsAsciiDigit(*end)) ++end;
  // A point counts only before a digit: "5." reads as 5 and ".5" as 0.5.
  if (*end == '.' && IsAsciiDigit(end[1]))
    for (++end; IsAsciiDigit(*end);) ++end;
  if (end == text) return 0;
  double value = 0;
  const auto [stop, error] = std::from_chars(text, end, value, std::chars_format::fixed);
  (void)stop;
  // The cap keeps the cast in LeadingCssInteger within range.
  if (error == std::errc::result_out_of_range || value > kNumberLimit) value = kNumberLimit;
  return sign * value;
}

// Cuts towards zero: "-1.9px" gives -1.
std::int64_t LeadingCssInteger(const char* text) { return static_cast<std::int64_t>(LeadingCssNumber(text)); }

}  // namespace vorta
