// A short fixed-width digest of an item's values: total length, byte sum
// and position-weighted byte sum, as decimal digits without separators.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

constexpr std::uint16_t kChecksumMaxDigits = 30;

// `out` holds lengthDigits + 2 x sumDigits + 1 bytes; widths above 30 are
// taken as 30. Each number keeps its last `width` digits. 0, or the
// platform's status when the item cannot be read (the text stays zeros).
Status FormatItemChecksum(NoteHandle note, const char* itemName, char* out, std::uint16_t lengthDigits,
                          std::uint16_t sumDigits);

}  // namespace vorta
