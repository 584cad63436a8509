// The leading numbers of HTML and CSS values as the import reads them:
// blanks, a sign and decimal digits only (no "inf", "nan" or hex forms, so
// a word such as "inherit" reads 0), saturating instead of overflowing.
#pragma once

#include <cstdint>

namespace vorta {

// The leading decimal fraction; 0 when there is none.
double LeadingCssNumber(const char* text);
// Its whole-number part, kept within +-2^31.
std::int64_t LeadingCssInteger(const char* text);

}  // namespace vorta
