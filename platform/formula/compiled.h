// The compiled formula form (FORMAT.md): reading and writing the container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

constexpr std::uint16_t kCompiledMagic = 0x4652;
constexpr std::uint8_t kCompiledVersion = 1;
constexpr std::uint8_t kCompiledHasColumn = 0x01;
constexpr std::uint8_t kCompiledHasSummary = 0x02;
// A compiled form never exceeds this (the largest even u16).
constexpr std::size_t kCompiledMaxSize = 65534;

struct CompiledSummaryEntry {
  std::string name;
  std::string formula;  // a compiled column formula, or empty for the item's value
};

struct CompiledForm {
  std::string text;
  bool hasColumn = false;
  std::string columnName;
  std::vector<CompiledSummaryEntry> summary;
};

// Reads a compiled form; trailing bytes beyond it are ignored.
Status CompiledParse(std::span<const std::uint8_t> bytes, CompiledForm* out);
// The stored bytes of a form (even length); kFormulaTooLong when over the limit.
Status CompiledBuild(const CompiledForm& form, std::vector<std::uint8_t>* out);
// The same into a new memory handle.
Status CompiledToHandle(const CompiledForm& form, MemHandle* out, std::uint16_t* len);

}  // namespace vorta
