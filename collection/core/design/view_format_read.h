// The reading of a "$ViewFormat" value into the column list of
// ReadViewColumns: the structures through the platform's conversions, each
// column's variable data (item name, title, compiled formula, constant,
// hide-when formula, twistie resource) and the inclusion, shown and link
// rules. Nothing is read past the value.
#pragma once

#include <cstdint>
#include <span>

#include "collection/core/design/view_columns.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

struct ViewFormatReadOptions {
  const char* viewName = "";    // for the traces
  std::uint32_t keepTexts = 0;
  std::uint32_t formulaFlags = 0;  // bit 0x1: rewrite formulas with PrepareFormulaText
  bool trace = false;              // the "DBG viewname=" lines
};

namespace view_format {
constexpr Status kIncompatible = 1;  // a wrong version or view class, or a value that ends early
constexpr Status kNoMemory = 2;
}  // namespace view_format

// `value` starts with the item's type word. On success *out is the list
// (null for a view without columns) and *info is filled; on failure both
// are left empty.
Status ReadViewFormatValue(KeldoSession* session, std::span<const std::uint8_t> value,
                           const ViewFormatReadOptions& options, ViewFormatInfo* info, ViewColumn** out);

}  // namespace vorta
