// Numbers as text that loses nothing.
#pragma once

#include <charconv>
#include <string>

namespace vorta {

// The shortest text that reads back as the same double: 1234567, 0.1,
// 9007199254740992, 1e+300, -0. Six significant digits ("%g") would turn
// 1234567 into 1.23457e+06 and lose the rest.
inline std::string ShortestNumberText(double value) {
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace vorta
