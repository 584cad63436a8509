// The parsed form of a formula: tokens and the program tree.
//
// The tree is a flat array of nodes; children are index runs into one shared
// array. Chains of operators of one precedence are one node, so long sums
// stay shallow and evaluation depth follows real nesting only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// Nesting limit of the parser (parentheses, calls, unary operators).
constexpr int kFormulaMaxNesting = 100;

enum class FormulaTok : std::uint8_t {
  End,
  Text,
  Number,
  Time,
  Keyword,  // [Name]
  Name,     // field or variable name, or SELECT / FIELD
  Function, // @Name
  LParen,
  RParen,
  Semicolon,
  Colon,
  Assign,
  // Operators; the values order the binary operator table of the evaluator.
  Plus,
  Minus,
  Times,
  Divide,
  PermPlus,
  PermMinus,
  PermTimes,
  PermDivide,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  PermEqual,
  PermNotEqual,
  PermLess,
  PermGreater,
  PermLessEqual,
  PermGreaterEqual,
  And,
  Or,
  Not,
};

// A time constant as written: [DD/MM/YYYY], [HH:MM[:SS[.hh]]] or both.
struct FormulaTimeConst {
  bool hasDate = false;
  bool hasTime = false;
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, hundredth = 0;
};

struct FormulaToken {
  FormulaTok kind = FormulaTok::End;
  std::uint32_t pos = 0;
  std::uint32_t len = 0;
  std::string text;  // decoded text constant, or the name (without '@' / brackets)
  double number = 0;
  FormulaTimeConst time;
};

// Splits `text` into tokens; on failure *errorPos is where.
Status FormulaTokenize(std::string_view text, std::vector<FormulaToken>* out,
                       std::uint32_t* errorPos);

enum class FormulaNodeKind : std::uint8_t {
  Text,         // value: index into texts
  Number,       // value: index into numbers
  Time,         // value: index into times
  Keyword,      // value: index into texts (the keyword name)
  Name,         // value: name slot
  List,         // children: operands of ':'
  Negate,       // children[0]
  Plus,         // unary +, children[0]
  Not,          // children[0]
  Chain,        // children: operands; ops[value .. value+count-1) between them
  Call,         // fn: function index; children: arguments
  Assign,       // value: name slot; children[0]
  FieldAssign,  // value: name slot; children[0]
  Select,       // children[0]
};

struct FormulaNode {
  FormulaNodeKind kind = FormulaNodeKind::Text;
  std::uint16_t fn = 0;
  std::uint32_t pos = 0;
  std::uint32_t value = 0;
  std::uint32_t first = 0;  // into FormulaProgram::children
  std::uint32_t count = 0;
};

struct FormulaProgram {
  std::vector<FormulaNode> nodes;
  std::vector<std::uint32_t> children;
  std::vector<FormulaTok> ops;
  std::vector<std::string> texts;
  std::vector<double> numbers;
  std::vector<FormulaTimeConst> times;
  std::vector<std::string> names;   // as first written
  std::vector<std::string> folded;  // upper-cased, for lookups
  std::vector<std::uint32_t> statements;

  const FormulaNode& node(std::uint32_t i) const { return nodes[i]; }
  std::uint32_t child(const FormulaNode& n, std::uint32_t k) const { return children[n.first + k]; }
};

// Parses a whole formula; on failure *errorPos is the byte offset of the fault.
Status FormulaParse(std::string_view text, FormulaProgram* out, std::uint32_t* errorPos);

// Upper-cases ASCII letters (names compare without regard to case).
std::string FormulaFold(std::string_view name);

}  // namespace vorta
