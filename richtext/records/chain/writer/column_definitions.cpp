#include "richtext/records/chain/writer/column_definitions.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vorta {

namespace {
constexpr std::uint8_t kNone[kPabMemorySize] = {};
}  // namespace

ColumnDefinitions& ColumnDefinitions::operator=(const ColumnDefinitions& other) {
  if (this == &other) return *this;
  if (other.table_ == nullptr) {
    table_.reset();
    return *this;
  }
  if (table_ == nullptr) table_.reset(new (std::nothrow) Table);
  if (table_ != nullptr) std::memcpy(table_->at, other.table_->at, sizeof table_->at);
  return *this;
}

const std::uint8_t* ColumnDefinitions::At(int depth, int column) const {
  return table_ != nullptr ? table_->at[depth][column] : kNone;
}

std::uint8_t* ColumnDefinitions::Writable(int depth, int column) {
  if (table_ == nullptr) table_.reset(new (std::nothrow) Table());
  return table_ != nullptr ? table_->at[depth][column] : nullptr;
}

void ColumnDefinitions::ClearDepth(int depth) {
  if (table_ != nullptr) std::memset(table_->at[depth], 0, sizeof table_->at[depth]);
}

bool ColumnDefinitions::DepthClear(int depth) const {
  if (table_ == nullptr) return true;
  const std::uint8_t* first = &table_->at[depth][0][0];
  return std::all_of(first, first + sizeof table_->at[depth], [](std::uint8_t b) { return b == 0; });
}

}  // namespace vorta
