// The evaluator: one evaluation of a parsed program against one note.
//
// Evaluation steps return a status only for failures that end the whole
// evaluation (limits, memory, actions). Type errors and the like become error
// values, which operators pass on and @IsError can test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/status.h"
#include "platform/formula/note_access.h"
#include "platform/formula/syntax.h"
#include "platform/formula/value.h"

namespace vorta {

// Work units per evaluation (a unit is about one element operation or one
// byte compared), bytes of values produced, and the size of one value.
constexpr std::uint64_t kFormulaMaxSteps = 50'000'000;
constexpr std::uint64_t kFormulaMaxBytes = 64u << 20;
constexpr std::size_t kFormulaMaxValueBytes = 16u << 20;
// Work units of one collated text comparison.
constexpr std::uint64_t kFormulaCollateUnits = 40;

// Unwinds @Return to the top; never leaves the evaluator.
constexpr Status kFormulaReturnUnwind = st::kFormulaBase + 0xFF;

struct FormulaEval {
  const FormulaProgram& prog;
  const std::vector<FormulaValue>& timeConsts;  // one per program time constant
  FormulaNoteAccess* note;                      // null: no note
  std::vector<std::optional<FormulaValue>> vars;
  std::unordered_map<std::string, FormulaValue> fields;  // assigned fields, by folded name
  std::uint64_t steps = 0;
  std::uint64_t bytes = 0;
  bool selected = true;
  bool modified = false;
  FormulaValue returned;

  FormulaEval(const FormulaProgram& p, const std::vector<FormulaValue>& t, FormulaNoteAccess* n)
      : prog(p), timeConsts(t), note(n), vars(p.names.size()) {}
};

// Runs every statement; *out is the formula's value.
Status FormulaRun(FormulaEval& ev, FormulaValue* out);
Status FormulaEvalNode(FormulaEval& ev, std::uint32_t node, FormulaValue& out);

// Evaluates all arguments of a call. When one is an error value, `out`
// becomes it and *stop is set.
Status FormulaEvalArgs(FormulaEval& ev, const FormulaNode& call, std::vector<FormulaValue>& args,
                       FormulaValue& out, bool* stop);
// Counts work; kFormulaLimit once over the limit.
Status FormulaCharge(FormulaEval& ev, std::uint64_t units);
// kFormulaListTooLarge for a value over the entry or size limit.
Status FormulaCheckSize(const FormulaValue& v);

// A field's value: an assigned value first, else the note's item ("" when
// absent or when there is no note).
Status FormulaReadField(FormulaEval& ev, std::string_view name, FormulaValue& out);
void FormulaAssignField(FormulaEval& ev, std::string_view name, const FormulaValue& v);

// The truth of a condition: the first number is not 0 (NaN counts as true).
// A value that is not a number gives kFormulaWrongType.
Status FormulaTruth(const FormulaValue& v, bool* out);

// Operators (the chain operators of the grammar).
Status FormulaBinary(FormulaEval& ev, FormulaTok op, const FormulaValue& a, const FormulaValue& b,
                     FormulaValue& out);

// Time-date arithmetic over the stored form.
// False when the result would leave the range of the form.
bool FormulaTimeAdd(const TimeDate& td, double seconds, TimeDate* out);
double FormulaTimeDiff(const TimeDate& a, const TimeDate& b);
// A time constant as a value in the local zone (an error value on failure).
FormulaValue FormulaTimeConstValue(const FormulaTimeConst& t);

// Text helpers over the platform set: character lengths per its lead bytes,
// ASCII case mapping, collation order for < and >.
std::size_t FormulaCharLen(std::string_view s, std::size_t pos);
std::size_t FormulaCharCount(std::string_view s);
// Byte offset of character `chars` (clamped to the end).
std::size_t FormulaCharOffset(std::string_view s, std::size_t chars);
std::string FormulaUpper(std::string_view s);
// Blanks (and line breaks too, when asked) at the ends dropped, inner runs
// made one space.
std::string FormulaCollapseSpaces(std::string_view s, bool lineBreaks);
std::string FormulaLower(std::string_view s);
int FormulaCollate(std::string_view a, std::string_view b);

}  // namespace vorta
