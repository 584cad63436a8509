// The @function table shared by the parser (names, argument counts, special
// argument forms) and the evaluator (implementations).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

struct FormulaEval;
struct FormulaNode;
struct FormulaValue;

// `args` holds the evaluated arguments (none were an error value), except for
// lazy functions, which evaluate what they need themselves.
using FormulaFnImpl = Status (*)(FormulaEval& ev, const FormulaNode& call,
                                 std::vector<FormulaValue>& args, FormulaValue& out);

// Accepted argument counts: bit k set for k arguments; bit 15 stands for 15 or more.
constexpr std::uint16_t FormulaArgs(int count) { return static_cast<std::uint16_t>(1u << count); }
constexpr std::uint16_t FormulaArgRange(int min, int max) {
  std::uint16_t mask = 0;
  for (int k = min; k <= max; ++k) mask = static_cast<std::uint16_t>(mask | (1u << k));
  return mask;
}
constexpr std::uint16_t FormulaArgsFrom(int min) { return FormulaArgRange(min, 15); }
constexpr int kFormulaArgsMany = 15;

namespace fn_flag {
constexpr std::uint8_t kOddArgs = 0x01;      // @If: condition/value pairs and an else value
constexpr std::uint8_t kKeywordArg = 0x02;   // the first argument is [Keyword] (or a list of them)
constexpr std::uint8_t kFieldNameArg = 0x04; // the first argument is a field name, not evaluated
constexpr std::uint8_t kAnyKeyword = 0x08;   // any keyword is accepted (actions)
constexpr std::uint8_t kAssignArgs = 0x10;   // arguments may be assignments (@Do, @If)
constexpr std::uint8_t kLazy = 0x20;         // evaluates its own arguments
}  // namespace fn_flag

struct FormulaFunction {
  std::string_view name;  // as documented, e.g. "@If"; matched without regard to case
  std::uint16_t args;  // accepted argument counts
  std::uint8_t flags;
  FormulaFnImpl impl;
  std::span<const std::string_view> keywords;  // accepted keywords (kKeywordArg)
};

// Index of a function by name, or -1.
int FormulaFindFunction(std::string_view name);
const FormulaFunction& FormulaFunctionAt(std::uint16_t index);

}  // namespace vorta
