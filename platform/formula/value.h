// Values of the formula language.
//
// Every value is a list of one kind: text, number or time-date (a single
// value is a list of one). Numbers and time-dates may also carry ranges, as
// item values of type 0x0301/0x0401 do. An error value carries the status
// that made it; operators pass it on, @IsError tests for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

// The most entries of a list (the stored list forms count in u16).
constexpr std::size_t kFormulaMaxEntries = 65535;

enum class FormulaKind : std::uint8_t { Text, Number, Time, Error };

struct FormulaValue {
  FormulaKind kind = FormulaKind::Text;
  Status error = 0;
  std::vector<std::string> texts;
  std::vector<double> numbers;
  std::vector<TimeDate> times;
  std::vector<double> numberRanges;  // (low, high) pairs
  std::vector<TimeDate> timeRanges;  // (low, high) pairs

  std::size_t Count() const;  // entries, not ranges
  bool HasRanges() const { return !numberRanges.empty() || !timeRanges.empty(); }
  bool IsError() const { return kind == FormulaKind::Error; }
  // Bytes of data held (for the evaluation's memory budget).
  std::size_t Bytes() const;

  static FormulaValue Text(std::string text);
  static FormulaValue Number(double n);
  static FormulaValue Time(const TimeDate& td);
  static FormulaValue Error(Status status);
  static FormulaValue Bool(bool b) { return Number(b ? 1.0 : 0.0); }
  // An empty list of a kind, to be filled.
  static FormulaValue Empty(FormulaKind kind);
};

// Reads an item value (the bytes after its type word) into a value. Types
// without a formula value give kFormulaFieldType; malformed data kFormulaBadItem.
Status FormulaDecodeItem(std::uint16_t type, const std::uint8_t* data, std::size_t len,
                         FormulaValue* out);

// The result form: type word and value; a list of one entry as the single type.
Status FormulaEncodeResult(const FormulaValue& value, std::vector<std::uint8_t>* out);
Status FormulaResultToHandle(const FormulaValue& value, MemHandle* out, std::uint32_t* len);

// Number to text: up to 15 significant digits, "1e+20" form for large values.
std::string FormulaNumberText(double n);

}  // namespace vorta
