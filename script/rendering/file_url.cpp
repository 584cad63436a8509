#include "script/rendering/file_url.h"

#include <cstring>

namespace vorta {

void PathToFileUrl(char* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0 || text[0] == '\0') return;
  static constexpr char kPrefix[] = "file:///";
  constexpr std::size_t kPrefixLength = sizeof(kPrefix) - 1;
  std::size_t length = std::strlen(text);
  if (length >= 2 && text[1] == ':' && capacity > kPrefixLength + 1) {
    std::size_t keep = length;
    // Leaves room for the prefix and the NUL: with capacity 12, the 6 characters of C:\web are cut
    // to 12 - 8 - 1 = 3.
    if (keep + kPrefixLength >= capacity) keep = capacity - kPrefixLength - 1;
    std::memmove(text + kPrefixLength, text, keep);
    std::memcpy(text, kPrefix, kPrefixLength);
    length = keep + kPrefixLength;
    text[length] = '\0';
  }
  if (length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/')) text[--length] = '\0';
  for (char* p = text; *p != '\0'; ++p)
    if (*p == '\\') *p = '/';
}

}  // namespace vorta
