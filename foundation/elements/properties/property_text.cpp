#include "foundation/elements/properties/property_text.h"

#include <cstdio>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/names/lookups.h"

namespace vorta::property_text {

std::string Format(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

void QuotedEntry(std::string& text, std::string_view keyword, std::string_view value,
                 std::uint32_t valueOnly) {
  if (valueOnly) {
    Append(text, value);
    return;
  }
  const char q = PickQuoteChar(value);
  std::string entry(keyword);
  entry.append(1, q).append(value).append(1, q).append(" ");
  Append(text, entry);
}

bool TextField(std::span<const std::uint8_t> record, std::size_t lengthOffset,
               std::size_t textOffset, std::string_view* out) {
  if (record.size() < lengthOffset + 2) return false;
  const std::size_t length = GetU16(record.data(), lengthOffset);
  if (textOffset + length > record.size()) return false;
  *out = std::string_view(reinterpret_cast<const char*>(record.data() + textOffset), length);
  return true;
}

}  // namespace vorta::property_text
