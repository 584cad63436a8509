// How often a piece occurs in a text, overlapping occurrences counted.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorta::test {

inline std::size_t Occurrences(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace vorta::test
