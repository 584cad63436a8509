/*
 * Cuts a text into tokens without altering it: the position lives in the caller's cursor, which
 * must be passed back unchanged for the next call.
 */
#include "richtext/records/para/tokens.h"

#include <cstring>

namespace vorta {

char* NextToken(const char* text, const char** cursor, const char* delimiters, bool wholeString,
                char* output, std::uint16_t size, std::uint16_t* length) {
  if (text == nullptr || cursor == nullptr || delimiters == nullptr || output == nullptr ||
      length == nullptr || *delimiters == '\0' || size < 2)
    return nullptr;
  const char* at = *cursor != nullptr ? *cursor : text;
  if (*at == '\0') return nullptr;
  const std::size_t step = wholeString ? std::strlen(delimiters) : 1;
  auto delimiterAt = [&](const char* p) {
    return wholeString ? std::strncmp(p, delimiters, step) == 0 : std::strchr(delimiters, *p) != nullptr;
  };
  // A delimiter right at the cursor yields an empty token, so "a,,b" gives "a", "" and "b".
  if (delimiterAt(at)) {
    output[0] = '\0';
    *length = 0;
    *cursor = at + step;
    return output;
  }
  const char* end = at + 1;
  while (*end != '\0' && !delimiterAt(end)) ++end;
  std::size_t count = static_cast<std::size_t>(end - at);
  // Only the copy is cut; the cursor still passes the whole token, so the rest is not returned
  // later.
  if (count >= size) count = size - 1u;
  std::memcpy(output, at, count);
  output[count] = '\0';
  *length = static_cast<std::uint16_t>(count);
  *cursor = *end == '\0' ? end : end + step;
  return output;
}

}  // namespace vorta
