// MarkupCutEnd: where a marked-up text cut to a byte limit ends, so that
// what is kept reads as the text's start.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorta {

// The longest character or entity reference a cut steps back over ("&" and
// the name or number before its ";").
constexpr std::size_t kReferenceLengthMax = 32;

// The length of the start of `text` kept by a cut to at most `limit` bytes:
// the whole text when it fits; else the cut falls before the UTF-8
// character it would split and before a reference ("&#1046;", "&amp;") it
// would split, which would leave broken markup behind.
inline std::size_t MarkupCutEnd(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  for (std::size_t i = end; i > 0 && end - i < kReferenceLengthMax; --i) {
    const char c = text[i - 1];
    if (c == '&') return i - 1;
    const bool inName = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
    if (!inName) break;
  }
  return end;
}

}  // namespace vorta
