// Small text pieces shared by the mail header and MIME writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/platform_set.h"

namespace vorta {

// Bytes of the longest start of `text` within `limit` that holds whole
// characters of the platform set only.
inline std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = at + TextLeadLength(static_cast<std::uint8_t>(text[at]));
    if (next > limit || next > text.size()) break;
    at = next;
  }
  return at;
}

}  // namespace vorta
