// The field record (0xFF8A) as the field cases read it: the data type at
// 6, the formula lengths at 24, 26 and 30, the name's length at 32 and
// the variable part (formulas, name, description, choices) from 40.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

constexpr std::uint32_t kFieldFixed = 40;
constexpr std::uint32_t kFieldDataType = 6;
constexpr std::uint32_t kFieldNameLength = 32;

// Where the field's name lies in its record; false when the lengths pass
// the record's end.
inline bool FieldName(const std::uint8_t* record, std::uint32_t length, std::uint32_t* at, std::uint32_t* size) {
  if (length < kFieldFixed) return false;
  *at = kFieldFixed + GetU16(record, 24) + GetU16(record, 26) + GetU16(record, 30);
  *size = GetU16(record, kFieldNameLength);
  return *at + *size <= length;
}

// The name of a field record's node; empty when it cannot be read.
inline std::string_view FieldNameOf(const RecordNode* node) {
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  if (node == nullptr || !FieldName(node->data, node->length, &at, &size)) return {};
  return std::string_view(reinterpret_cast<const char*>(node->data) + at, size);
}

}  // namespace vorta
