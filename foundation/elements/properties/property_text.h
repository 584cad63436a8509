// Shared pieces of the property writers: bounded appends, done flags and
// quoting.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/elements/properties/property_writers.h"

namespace vorta::property_text {

// The selector asks for the property.
inline bool Asked(std::int32_t selector, std::int32_t all, std::int32_t index) {
  return selector == all || selector == index;
}
inline bool IsDone(PropertyDoneFlags done, std::size_t index) {
  return index < done.size() && done[index] != 0;
}
inline void SetDone(PropertyDoneFlags done, std::size_t index) {
  if (index < done.size()) done[index] = 1;
}

// Appends the entry whole, or nothing when it would pass kPropertyTextMax.
inline void Append(std::string& text, std::string_view entry) {
  if (text.size() + entry.size() <= kPropertyTextMax) text.append(entry);
}
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// keyword + value + " ", or the value alone.
inline void Entry(std::string& text, std::string_view keyword, std::string_view value,
                  std::uint32_t valueOnly) {
  Append(text, valueOnly ? std::string(value) : std::string(keyword).append(value).append(" "));
}
// keyword + q + value + q + " " with a quote the value does not hold, or
// the value alone.
void QuotedEntry(std::string& text, std::string_view keyword, std::string_view value,
                 std::uint32_t valueOnly);

// A text field of a record: `length` bytes at `offset`, when they lie
// inside the record.
bool TextField(std::span<const std::uint8_t> record, std::size_t lengthOffset,
               std::size_t textOffset, std::string_view* out);

}  // namespace vorta::property_text
