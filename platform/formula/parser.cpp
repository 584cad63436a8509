// The formula grammar.
//
//   formula    := [statement] { ";" [statement] }
//   statement  := "SELECT" expr | assignment | expr
//   assignment := ["FIELD"] name ":=" expr
//   expr       := not { ("&" | "|") not }
//   not        := "!" not | compare
//   compare    := sum { compare-op sum }        (= <> != =! >< < > <= >= and *-forms)
//   sum        := product { ("+" | "-" | "*+" | "*-") product }
//   product    := unary { ("*" | "/" | "**" | "*/") unary }
//   unary      := ("-" | "+" | "!") unary | list
//   list       := operand { ":" operand }
//   operand    := constant | ["-" | "+"] number | name | call | "(" expr ")"
//   call       := @name [ "(" [arg { ";" arg }] ")" ]
// SELECT and FIELD are keywords in any case. Names and @functions compare
// without regard to case.
#include <unordered_map>

#include "platform/formula/formula.h"
#include "platform/formula/functions.h"
#include "platform/formula/syntax.h"

namespace vorta {
namespace {

bool IsCompareOp(FormulaTok t) { return t >= FormulaTok::Equal && t <= FormulaTok::PermGreaterEqual; }
bool IsSumOp(FormulaTok t) {
  return t == FormulaTok::Plus || t == FormulaTok::Minus || t == FormulaTok::PermPlus ||
         t == FormulaTok::PermMinus;
}
bool IsProductOp(FormulaTok t) {
  return t == FormulaTok::Times || t == FormulaTok::Divide || t == FormulaTok::PermTimes ||
         t == FormulaTok::PermDivide;
}
bool IsLogicOp(FormulaTok t) { return t == FormulaTok::And || t == FormulaTok::Or; }

struct Parser {
  Parser(const std::vector<FormulaToken>& t, FormulaProgram* p, std::uint32_t* e)
      : toks(t), prog(p), errorPos(e) {}

  const std::vector<FormulaToken>& toks;
  FormulaProgram* prog;
  std::uint32_t* errorPos;
  std::size_t at = 0;
  int depth = 0;
  std::unordered_map<std::string, std::uint32_t> slots;

  const FormulaToken& Peek(std::size_t ahead = 0) const {
    const std::size_t k = at + ahead;
    return k < toks.size() ? toks[k] : toks.back();
  }
  bool IsWord(const FormulaToken& t, std::string_view word) const {
    return t.kind == FormulaTok::Name && FormulaFold(t.text) == word;
  }

  Status Fail(Status status, std::uint32_t pos) {
    *errorPos = pos;
    return status;
  }

  std::uint32_t AddNode(FormulaNodeKind kind, std::uint32_t pos, std::uint32_t value = 0) {
    FormulaNode n;
    n.kind = kind;
    n.pos = pos;
    n.value = value;
    prog->nodes.push_back(n);
    return static_cast<std::uint32_t>(prog->nodes.size() - 1);
  }
  void SetChildren(std::uint32_t node, const std::vector<std::uint32_t>& kids) {
    FormulaNode& n = prog->nodes[node];
    n.first = static_cast<std::uint32_t>(prog->children.size());
    n.count = static_cast<std::uint32_t>(kids.size());
    prog->children.insert(prog->children.end(), kids.begin(), kids.end());
  }

  std::uint32_t NameSlot(const std::string& name) {
    std::string folded = FormulaFold(name);
    const auto found = slots.find(folded);
    if (found != slots.end()) return found->second;
    const auto slot = static_cast<std::uint32_t>(prog->folded.size());
    prog->names.push_back(name);
    prog->folded.push_back(folded);
    slots.emplace(std::move(folded), slot);
    return slot;
  }

  Status Enter(std::uint32_t pos) {
    if (++depth > kFormulaMaxNesting) return Fail(st::kFormulaTooDeep, pos);
    return st::kOk;
  }

  Status Formula() {
    while (true) {
      const FormulaToken& t = Peek();
      if (t.kind == FormulaTok::End) break;
      if (t.kind == FormulaTok::Semicolon) {
        ++at;
        continue;
      }
      std::uint32_t node = 0;
      if (Status s = Statement(&node); s != st::kOk) return s;
      prog->statements.push_back(node);
      const FormulaToken& next = Peek();
      if (next.kind == FormulaTok::Semicolon) {
        ++at;
      } else if (next.kind == FormulaTok::Assign) {
        return Fail(st::kFormulaBadAssignment, next.pos);
      } else if (next.kind == FormulaTok::RParen) {
        return Fail(st::kFormulaUnexpected, next.pos);
      } else if (next.kind != FormulaTok::End) {
        return Fail(st::kFormulaMissingSemicolon, next.pos);
      }
    }
    return st::kOk;
  }

  Status Statement(std::uint32_t* out) {
    const FormulaToken& t = Peek();
    if (IsWord(t, "SELECT")) {
      ++at;
      std::uint32_t expr = 0;
      if (Status s = Expr(&expr); s != st::kOk) return s;
      *out = AddNode(FormulaNodeKind::Select, t.pos);
      SetChildren(*out, {expr});
      return st::kOk;
    }
    return Argument(out, true);
  }

  // An expression, or an assignment where `allowAssign` says so.
  Status Argument(std::uint32_t* out, bool allowAssign) {
    const FormulaToken& t = Peek();
    const bool field = IsWord(t, "FIELD");
    if (field || (t.kind == FormulaTok::Name && Peek(1).kind == FormulaTok::Assign)) {
      if (!allowAssign) return Fail(st::kFormulaBadAssignment, t.pos);
      if (field) {
        ++at;
        const FormulaToken& name = Peek();
        if (name.kind != FormulaTok::Name || IsWord(name, "SELECT") || IsWord(name, "FIELD")) {
          return Fail(st::kFormulaFieldNameExpected, name.pos);
        }
        if (Peek(1).kind != FormulaTok::Assign) return Fail(st::kFormulaBadAssignment, Peek(1).pos);
      } else if (IsWord(t, "SELECT")) {
        return Fail(st::kFormulaBadAssignment, t.pos);
      }
      const FormulaToken& name = Peek();
      at += 2;
      std::uint32_t expr = 0;
      if (Status s = Expr(&expr); s != st::kOk) return s;
      *out = AddNode(field ? FormulaNodeKind::FieldAssign : FormulaNodeKind::Assign, name.pos,
                     NameSlot(name.text));
      SetChildren(*out, {expr});
      return st::kOk;
    }
    return Expr(out);
  }

  // One precedence level of left-to-right operators, kept as one chain.
  template <typename IsOp, typename Next>
  Status Level(std::uint32_t* out, IsOp isOp, Next next) {
    std::uint32_t first = 0;
    if (Status s = (this->*next)(&first); s != st::kOk) return s;
    if (!isOp(Peek().kind)) {
      *out = first;
      return st::kOk;
    }
    const std::uint32_t pos = Peek().pos;
    std::vector<std::uint32_t> operands{first};
    std::vector<FormulaTok> ops;
    while (isOp(Peek().kind)) {
      ops.push_back(Peek().kind);
      ++at;
      std::uint32_t operand = 0;
      if (Status s = (this->*next)(&operand); s != st::kOk) return s;
      operands.push_back(operand);
    }
    *out = AddNode(FormulaNodeKind::Chain, pos, static_cast<std::uint32_t>(prog->ops.size()));
    prog->ops.insert(prog->ops.end(), ops.begin(), ops.end());
    SetChildren(*out, operands);
    return st::kOk;
  }

  Status Expr(std::uint32_t* out) { return Level(out, IsLogicOp, &Parser::NotExpr); }

  Status NotExpr(std::uint32_t* out) {
    if (Peek().kind != FormulaTok::Not) return Compare(out);
    const std::uint32_t pos = Peek().pos;
    if (Status s = Enter(pos); s != st::kOk) return s;
    ++at;
    std::uint32_t operand = 0;
    if (Status s = NotExpr(&operand); s != st::kOk) return s;
    --depth;
    *out = AddNode(FormulaNodeKind::Not, pos);
    SetChildren(*out, {operand});
    return st::kOk;
  }

  Status Compare(std::uint32_t* out) { return Level(out, IsCompareOp, &Parser::Sum); }
  Status Sum(std::uint32_t* out) { return Level(out, IsSumOp, &Parser::Product); }
  Status Product(std::uint32_t* out) { return Level(out, IsProductOp, &Parser::Unary); }

  Status Unary(std::uint32_t* out) {
    const FormulaToken& t = Peek();
    FormulaNodeKind kind;
    if (t.kind == FormulaTok::Minus) {
      kind = FormulaNodeKind::Negate;
    } else if (t.kind == FormulaTok::Plus) {
      kind = FormulaNodeKind::Plus;
    } else if (t.kind == FormulaTok::Not) {
      kind = FormulaNodeKind::Not;
    } else {
      return List(out);
    }
    if (Status s = Enter(t.pos); s != st::kOk) return s;
    ++at;
    std::uint32_t operand = 0;
    if (Status s = Unary(&operand); s != st::kOk) return s;
    --depth;
    *out = AddNode(kind, t.pos);
    SetChildren(*out, {operand});
    return st::kOk;
  }

  Status List(std::uint32_t* out) {
    std::uint32_t first = 0;
    if (Status s = Operand(&first, false); s != st::kOk) return s;
    if (Peek().kind != FormulaTok::Colon) {
      *out = first;
      return st::kOk;
    }
    const std::uint32_t pos = Peek().pos;
    std::vector<std::uint32_t> operands{first};
    while (Peek().kind == FormulaTok::Colon) {
      ++at;
      std::uint32_t operand = 0;
      if (Status s = Operand(&operand, true); s != st::kOk) return s;
      operands.push_back(operand);
    }
    *out = AddNode(FormulaNodeKind::List, pos);
    SetChildren(*out, operands);
    return st::kOk;
  }

  Status Operand(std::uint32_t* out, bool signedNumber) {
    const FormulaToken& t = Peek();
    switch (t.kind) {
      case FormulaTok::Text:
        ++at;
        *out = AddNode(FormulaNodeKind::Text, t.pos, static_cast<std::uint32_t>(prog->texts.size()));
        prog->texts.push_back(t.text);
        return st::kOk;
      case FormulaTok::Number:
        ++at;
        *out = AddNode(FormulaNodeKind::Number, t.pos,
                       static_cast<std::uint32_t>(prog->numbers.size()));
        prog->numbers.push_back(t.number);
        return st::kOk;
      case FormulaTok::Time:
        ++at;
        *out = AddNode(FormulaNodeKind::Time, t.pos, static_cast<std::uint32_t>(prog->times.size()));
        prog->times.push_back(t.time);
        return st::kOk;
      case FormulaTok::Keyword:
        ++at;
        *out = AddNode(FormulaNodeKind::Keyword, t.pos,
                       static_cast<std::uint32_t>(prog->texts.size()));
        prog->texts.push_back(t.text);
        return st::kOk;
      case FormulaTok::Name:
        if (IsWord(t, "SELECT") || IsWord(t, "FIELD")) return Fail(st::kFormulaUnexpected, t.pos);
        ++at;
        *out = AddNode(FormulaNodeKind::Name, t.pos, NameSlot(t.text));
        return st::kOk;
      case FormulaTok::Function:
        return Call(out);
      case FormulaTok::LParen: {
        if (Status s = Enter(t.pos); s != st::kOk) return s;
        ++at;
        if (Status s = Expr(out); s != st::kOk) return s;
        if (Peek().kind != FormulaTok::RParen) return Fail(st::kFormulaMissingParen, Peek().pos);
        ++at;
        --depth;
        return st::kOk;
      }
      case FormulaTok::Minus:
      case FormulaTok::Plus:
        // A signed number inside a list: 1 : -2.
        if (signedNumber && Peek(1).kind == FormulaTok::Number) {
          const bool negative = t.kind == FormulaTok::Minus;
          at += 2;
          *out = AddNode(FormulaNodeKind::Number, t.pos,
                         static_cast<std::uint32_t>(prog->numbers.size()));
          prog->numbers.push_back(negative ? -toks[at - 1].number : toks[at - 1].number);
          return st::kOk;
        }
        return Fail(st::kFormulaMissingOperand, t.pos);
      case FormulaTok::RParen:
        return Fail(st::kFormulaMissingOperand, t.pos);
      default:
        return Fail(st::kFormulaMissingOperand, t.pos);
    }
  }

  Status Call(std::uint32_t* out) {
    const FormulaToken& t = Peek();
    const int index = FormulaFindFunction(t.text);
    if (index < 0) return Fail(st::kFormulaUnknownFunction, t.pos);
    const FormulaFunction& fn = FormulaFunctionAt(static_cast<std::uint16_t>(index));
    ++at;
    std::vector<std::uint32_t> args;
    if (Peek().kind == FormulaTok::LParen) {
      if (Status s = Enter(Peek().pos); s != st::kOk) return s;
      ++at;
      if (Peek().kind != FormulaTok::RParen) {
        while (true) {
          std::uint32_t arg = 0;
          if (Status s = Argument(&arg, (fn.flags & fn_flag::kAssignArgs) != 0); s != st::kOk) {
            return s;
          }
          args.push_back(arg);
          if (Peek().kind == FormulaTok::Semicolon) {
            ++at;
            continue;
          }
          if (Peek().kind == FormulaTok::RParen) break;
          if (Peek().kind == FormulaTok::End) return Fail(st::kFormulaMissingParen, Peek().pos);
          return Fail(st::kFormulaMissingSemicolon, Peek().pos);
        }
      }
      ++at;
      --depth;
    }
    if (Status s = CheckArgs(fn, t.pos, args); s != st::kOk) return s;
    *out = AddNode(FormulaNodeKind::Call, t.pos);
    prog->nodes[*out].fn = static_cast<std::uint16_t>(index);
    SetChildren(*out, args);
    return st::kOk;
  }

  // Keywords of a keyword argument: one [Keyword] or a list of them.
  bool KeywordsOk(const FormulaFunction& fn, std::uint32_t node) {
    const FormulaNode& n = prog->nodes[node];
    if (n.kind == FormulaNodeKind::List) {
      for (std::uint32_t k = 0; k < n.count; ++k) {
        if (!KeywordsOk(fn, prog->children[n.first + k])) return false;
      }
      return true;
    }
    if (n.kind != FormulaNodeKind::Keyword) return false;
    if ((fn.flags & fn_flag::kAnyKeyword) != 0) return true;
    const std::string folded = FormulaFold(prog->texts[n.value]);
    for (std::string_view k : fn.keywords) {
      if (FormulaFold(k) == folded) return true;
    }
    return false;
  }

  Status CheckArgs(const FormulaFunction& fn, std::uint32_t pos, const std::vector<std::uint32_t>& args) {
    const std::size_t n = args.size();
    const int bit = n >= kFormulaArgsMany ? kFormulaArgsMany : static_cast<int>(n);
    if ((fn.args & (1u << bit)) == 0) return Fail(st::kFormulaArgCount, pos);
    if ((fn.flags & fn_flag::kOddArgs) != 0 && n % 2 == 0) return Fail(st::kFormulaArgCount, pos);
    for (std::size_t k = 0; k < n; ++k) {
      const FormulaNode& a = prog->nodes[args[k]];
      const bool keywordSlot = k == 0 && (fn.flags & fn_flag::kKeywordArg) != 0;
      if (keywordSlot) {
        if (!KeywordsOk(fn, args[k])) return Fail(st::kFormulaBadKeyword, a.pos);
      } else if (ContainsKeyword(args[k])) {
        return Fail(st::kFormulaBadKeyword, KeywordPos(args[k]));
      }
      if (k == 0 && (fn.flags & fn_flag::kFieldNameArg) != 0 && a.kind != FormulaNodeKind::Name) {
        return Fail(st::kFormulaFieldNameExpected, a.pos);
      }
    }
    return st::kOk;
  }

  // Keywords may stand only where a function takes them; they are not values.
  bool ContainsKeyword(std::uint32_t node) { return KeywordPos(node) != UINT32_MAX; }
  std::uint32_t KeywordPos(std::uint32_t node) {
    const FormulaNode& n = prog->nodes[node];
    if (n.kind == FormulaNodeKind::Keyword) return n.pos;
    if (n.kind == FormulaNodeKind::Call) return UINT32_MAX;  // checked at its own call
    for (std::uint32_t k = 0; k < n.count; ++k) {
      const std::uint32_t p = KeywordPos(prog->children[n.first + k]);
      if (p != UINT32_MAX) return p;
    }
    return UINT32_MAX;
  }
};

}  // namespace

Status FormulaParse(std::string_view text, FormulaProgram* out, std::uint32_t* errorPos) {
  *out = FormulaProgram{};
  std::uint32_t dummy = 0;
  if (errorPos == nullptr) errorPos = &dummy;
  *errorPos = 0;
  std::vector<FormulaToken> toks;
  if (Status s = FormulaTokenize(text, &toks, errorPos); s != st::kOk) return s;
  Parser parser(toks, out, errorPos);
  if (Status s = parser.Formula(); s != st::kOk) return s;
  // Keywords at the top of a statement are not values either.
  for (std::uint32_t stmt : out->statements) {
    const std::uint32_t p = parser.KeywordPos(stmt);
    if (p != UINT32_MAX) {
      *errorPos = p;
      return st::kFormulaBadKeyword;
    }
  }
  return st::kOk;
}

}  // namespace vorta
