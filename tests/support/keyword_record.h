// A keyword field's record in memory form for the tests: its choices,
// their marks ("1" selected), radio buttons or check boxes, and columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"

namespace vorta::test_support {

// A keyword record: font id 0A 00 05 01, the choices and their marks.
inline std::vector<std::uint8_t> KeywordRecord(const std::vector<std::string>& choices,
                                        const std::string& marks, bool radio, unsigned columns) {
  const std::size_t n = choices.size();
  std::vector<std::uint8_t> r(keyword_field::TextsAt(n), 0);
  PutU16(r.data(), 0, SigKeywordField);
  r[4] = 0x0A;
  r[6] = 5;
  r[7] = 1;
  PutU16(r.data(), keyword_field::kCount, static_cast<std::uint16_t>(n));
  PutU16(r.data(), keyword_field::kFlags,
         static_cast<std::uint16_t>((radio ? 1 : 0) | ((columns - 1) << 1)));
  for (std::size_t i = 0; i < n; ++i) {
    r[keyword_field::kMarks + i] = static_cast<std::uint8_t>(marks[i]);
    PutU16(r.data(), keyword_field::LengthsAt(n) + 2 * i,
           static_cast<std::uint16_t>(choices[i].size()));
    r.insert(r.end(), choices[i].begin(), choices[i].end());
  }
  PutU16(r.data(), 2, static_cast<std::uint16_t>(r.size()));
  return r;
}

}  // namespace vorta::test_support
