// The paragraph definitions the writer holds for the columns of each table
// depth (from a table's first row). The table of them is made when the
// first one is written: a writer that meets no table, and every copy of
// it (a saved walk takes one per run), carries a pointer instead of 59 KB.
#pragma once

#include <cstdint>
#include <memory>

#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

constexpr int kWriterDepths = 10;  // table depths 0 (outside) to 9
constexpr int kColumnDefinitions = 64;

class ColumnDefinitions {
 public:
  ColumnDefinitions() = default;
  ColumnDefinitions(const ColumnDefinitions& other) { *this = other; }
  ColumnDefinitions& operator=(const ColumnDefinitions& other);
  ColumnDefinitions(ColumnDefinitions&&) noexcept = default;
  ColumnDefinitions& operator=(ColumnDefinitions&&) noexcept = default;

  // The definition of a column at a depth, all zero until one is written.
  const std::uint8_t* At(int depth, int column) const;
  // The same to write into; null when the table's memory cannot be had.
  std::uint8_t* Writable(int depth, int column);
  void ClearDepth(int depth);
  bool DepthClear(int depth) const;

 private:
  struct Table {
    std::uint8_t at[kWriterDepths][kColumnDefinitions][kPabMemorySize];
  };
  std::unique_ptr<Table> table_;
};

}  // namespace vorta
