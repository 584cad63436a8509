// CopyCut: a text into a fixed buffer, cut to fit and always ended by a
// NUL.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace vorta {

// Copies as much of `text` as `capacity` - 1 bytes hold into `out` and
// ends it with a NUL; answers the length copied. Nothing is written when
// `out` is null or `capacity` 0. The two may overlap.
inline std::size_t CopyCut(char* out, std::size_t capacity, std::string_view text) {
  if (out == nullptr || capacity == 0) return 0;
  const std::size_t n = text.size() < capacity ? text.size() : capacity - 1;
  if (n != 0) std::memmove(out, text.data(), n);
  out[n] = '\0';
  return n;
}

// A C text is read no further than the room it has; null copies as empty.
inline std::size_t CopyCut(char* out, std::size_t capacity, const char* text) {
  const std::size_t n = text != nullptr && capacity != 0 ? strnlen(text, capacity - 1) : 0;
  return CopyCut(out, capacity, std::string_view(text != nullptr ? text : "", n));
}

template <std::size_t N>
std::size_t CopyCut(char (&out)[N], std::string_view text) {
  return CopyCut(out, N, text);
}
template <std::size_t N>
std::size_t CopyCut(char (&out)[N], const char* text) {
  return CopyCut(out, N, text);
}

}  // namespace vorta
