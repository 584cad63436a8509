// Numbers to text under a field's 4-byte number format and the
// international settings (platform/time/intl.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"
#include "platform/time/intl.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace st {
constexpr Status kNumberNotFinite = kTimeBase + 8;  // NaN or an infinity: the caller prints it itself
}  // namespace st

enum NumberFormatKind : std::uint8_t {
  kNumberGeneral = 0,     // as many digits as needed (15 significant at most)
  kNumberFixed = 1,       // `digits` decimals
  kNumberScientific = 2,  // one digit, `digits` decimals, "E+nn"
  kNumberCurrency = 3,    // fixed, with the currency symbol in its place
};

constexpr std::uint8_t kNumberPunctuated = 0x01;  // thousands separators
constexpr std::uint8_t kNumberParens = 0x02;      // "(1.50)" for a negative value
constexpr std::uint8_t kNumberPercent = 0x04;     // times 100, then "%"
constexpr std::uint8_t kNumberVarying = 0x08;     // trailing zero decimals dropped

constexpr std::uint8_t kNumberMaxDigits = 15;

// The field's bytes in their order.
struct NumberFormat {
  std::uint8_t digits = 0;
  std::uint8_t format = kNumberGeneral;
  std::uint8_t attributes = 0;
  std::uint8_t spare = 0;
};

// `value` as text (NUL-terminated, length in *len). A format byte or digit
// count out of range prints the general format without attributes. Null
// settings are the defaults; a null format is the general one.
Status NumberToText(const IntlSettings* intl, const NumberFormat* format, double value, char* out,
                    std::size_t cap, std::uint16_t* len);

}  // namespace vorta
