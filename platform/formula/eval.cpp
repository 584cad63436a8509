// Statements, names and operators.
#include "platform/formula/eval.h"

#include <algorithm>

#include "platform/formula/formula.h"
#include "platform/formula/functions.h"
#include "platform/time/timedate.h"

namespace vorta {
namespace {

bool IsPermuted(FormulaTok op) {
  switch (op) {
    case FormulaTok::PermPlus:
    case FormulaTok::PermMinus:
    case FormulaTok::PermTimes:
    case FormulaTok::PermDivide:
    case FormulaTok::PermEqual:
    case FormulaTok::PermNotEqual:
    case FormulaTok::PermLess:
    case FormulaTok::PermGreater:
    case FormulaTok::PermLessEqual:
    case FormulaTok::PermGreaterEqual:
      return true;
    default:
      return false;
  }
}

FormulaTok BaseOp(FormulaTok op) {
  switch (op) {
    case FormulaTok::PermPlus: return FormulaTok::Plus;
    case FormulaTok::PermMinus: return FormulaTok::Minus;
    case FormulaTok::PermTimes: return FormulaTok::Times;
    case FormulaTok::PermDivide: return FormulaTok::Divide;
    case FormulaTok::PermEqual: return FormulaTok::Equal;
    case FormulaTok::PermNotEqual: return FormulaTok::NotEqual;
    case FormulaTok::PermLess: return FormulaTok::Less;
    case FormulaTok::PermGreater: return FormulaTok::Greater;
    case FormulaTok::PermLessEqual: return FormulaTok::LessEqual;
    case FormulaTok::PermGreaterEqual: return FormulaTok::GreaterEqual;
    default: return op;
  }
}

bool IsCompare(FormulaTok op) { return op >= FormulaTok::Equal && op <= FormulaTok::GreaterEqual; }

// Calls f(i, j) for the pairs of two lists: position by position, the
// shorter list's last entry standing in for its missing ones; or, permuted,
// every entry of `a` with the first entry of `b`, then with the second, ...
// Stops when f returns false.
template <typename F>
void ForPairs(std::size_t na, std::size_t nb, bool permuted, F f) {
  if (na == 0 || nb == 0) return;
  if (permuted) {
    for (std::size_t j = 0; j < nb; ++j) {
      for (std::size_t i = 0; i < na; ++i) {
        if (!f(i, j)) return;
      }
    }
    return;
  }
  const std::size_t n = std::max(na, nb);
  for (std::size_t k = 0; k < n; ++k) {
    if (!f(std::min(k, na - 1), std::min(k, nb - 1))) return;
  }
}

std::size_t PairCount(std::size_t na, std::size_t nb, bool permuted) {
  if (na == 0 || nb == 0) return 0;
  return permuted ? na * nb : std::max(na, nb);
}

bool CompareResult(FormulaTok op, int cmp) {
  switch (op) {
    case FormulaTok::Equal: return cmp == 0;
    case FormulaTok::NotEqual: return cmp != 0;
    case FormulaTok::Less: return cmp < 0;
    case FormulaTok::Greater: return cmp > 0;
    case FormulaTok::LessEqual: return cmp <= 0;
    case FormulaTok::GreaterEqual: return cmp >= 0;
    default: return false;
  }
}

// Numbers compare as IEEE values: NaN is unequal to everything.
bool CompareNumbers(FormulaTok op, double a, double b) {
  switch (op) {
    case FormulaTok::Equal: return a == b;
    case FormulaTok::NotEqual: return a != b;
    case FormulaTok::Less: return a < b;
    case FormulaTok::Greater: return a > b;
    case FormulaTok::LessEqual: return a <= b;
    case FormulaTok::GreaterEqual: return a >= b;
    default: return false;
  }
}

int TextOrder(FormulaTok op, const std::string& a, const std::string& b) {
  // Equality is byte for byte; order follows the collation.
  if (op == FormulaTok::Equal || op == FormulaTok::NotEqual) return a == b ? 0 : 1;
  return FormulaCollate(a, b);
}

Status CompareValues(FormulaEval& ev, FormulaTok op, const FormulaValue& a, const FormulaValue& b,
               FormulaValue& out) {
  const bool permuted = IsPermuted(op);
  const FormulaTok base = BaseOp(op);
  if (a.kind != b.kind) {
    out = FormulaValue::Error(st::kFormulaWrongType);
    return st::kOk;
  }
  const std::size_t pairs = PairCount(a.Count(), b.Count(), permuted);
  // Text ordered by the collation costs far more than one element operation:
  // charged as such, a permuted compare of long lists cannot run for minutes.
  const bool collated = a.kind == FormulaKind::Text && base != FormulaTok::Equal && base != FormulaTok::NotEqual;
  if (Status s = FormulaCharge(ev, collated ? std::uint64_t{pairs} * kFormulaCollateUnits : pairs); s != st::kOk)
    return s;
  bool any = false;
  std::uint64_t textBytes = 0;
  switch (a.kind) {
    case FormulaKind::Text:
      ForPairs(a.Count(), b.Count(), permuted, [&](std::size_t i, std::size_t j) {
        textBytes += std::min(a.texts[i].size(), b.texts[j].size());
        any = CompareResult(base, TextOrder(base, a.texts[i], b.texts[j]));
        return !any;
      });
      break;
    case FormulaKind::Number:
      ForPairs(a.Count(), b.Count(), permuted, [&](std::size_t i, std::size_t j) {
        any = CompareNumbers(base, a.numbers[i], b.numbers[j]);
        return !any;
      });
      break;
    case FormulaKind::Time:
      ForPairs(a.Count(), b.Count(), permuted, [&](std::size_t i, std::size_t j) {
        any = CompareResult(base, TimeCompare(a.times[i], b.times[j]));
        return !any;
      });
      break;
    case FormulaKind::Error:
      break;
  }
  if (Status s = FormulaCharge(ev, textBytes / 16); s != st::kOk) return s;
  out = FormulaValue::Bool(any);
  return st::kOk;
}

Status Arithmetic(FormulaEval& ev, FormulaTok op, const FormulaValue& a, const FormulaValue& b,
                  FormulaValue& out) {
  const bool permuted = IsPermuted(op);
  const FormulaTok base = BaseOp(op);
  const std::size_t na = a.Count(), nb = b.Count();
  const std::size_t pairs = PairCount(na, nb, permuted);
  if (pairs > kFormulaMaxEntries) return st::kFormulaListTooLarge;
  if (Status s = FormulaCharge(ev, pairs); s != st::kOk) return s;
  const FormulaKind ka = a.kind, kb = b.kind;
  using K = FormulaKind;

  if (base == FormulaTok::Plus && ka == K::Text && kb == K::Text) {
    std::uint64_t total = 0;
    ForPairs(na, nb, permuted, [&](std::size_t i, std::size_t j) {
      total += a.texts[i].size() + b.texts[j].size() + 2;
      return true;
    });
    if (total > kFormulaMaxValueBytes) return st::kFormulaListTooLarge;
    if (Status s = FormulaCharge(ev, total / 16); s != st::kOk) return s;
    out = FormulaValue::Empty(K::Text);
    out.texts.reserve(pairs);
    ForPairs(na, nb, permuted, [&](std::size_t i, std::size_t j) {
      std::string t;
      t.reserve(a.texts[i].size() + b.texts[j].size());
      t += a.texts[i];
      t += b.texts[j];
      out.texts.push_back(std::move(t));
      return true;
    });
    return st::kOk;
  }
  if (ka == K::Number && kb == K::Number) {
    out = FormulaValue::Empty(K::Number);
    out.numbers.reserve(pairs);
    bool divideByZero = false;
    ForPairs(na, nb, permuted, [&](std::size_t i, std::size_t j) {
      const double x = a.numbers[i], y = b.numbers[j];
      double r = 0;
      switch (base) {
        case FormulaTok::Plus: r = x + y; break;
        case FormulaTok::Minus: r = x - y; break;
        case FormulaTok::Times: r = x * y; break;
        default:
          if (y == 0) {
            divideByZero = true;
            return false;
          }
          r = x / y;
          break;
      }
      out.numbers.push_back(r);
      return true;
    });
    if (divideByZero) out = FormulaValue::Error(st::kFormulaDivideByZero);
    return st::kOk;
  }
  // Time-dates: time + seconds, seconds + time, time - seconds, time - time.
  const bool timePlus = base == FormulaTok::Plus && ((ka == K::Time && kb == K::Number) ||
                                                      (ka == K::Number && kb == K::Time));
  const bool timeMinus = base == FormulaTok::Minus && ka == K::Time &&
                         (kb == K::Number || kb == K::Time);
  if (!timePlus && !timeMinus) {
    out = FormulaValue::Error(st::kFormulaWrongType);
    return st::kOk;
  }
  if (timeMinus && kb == K::Time) {
    out = FormulaValue::Empty(K::Number);
    ForPairs(na, nb, permuted, [&](std::size_t i, std::size_t j) {
      out.numbers.push_back(FormulaTimeDiff(a.times[i], b.times[j]));
      return true;
    });
    return st::kOk;
  }
  out = FormulaValue::Empty(K::Time);
  bool inRange = true;
  ForPairs(na, nb, permuted, [&](std::size_t i, std::size_t j) {
    TimeDate td;
    if (ka == K::Time) {
      const double secs = timeMinus ? -b.numbers[j] : b.numbers[j];
      inRange = FormulaTimeAdd(a.times[i], secs, &td);
    } else {
      inRange = FormulaTimeAdd(b.times[j], a.numbers[i], &td);
    }
    out.times.push_back(td);
    return inRange;
  });
  if (!inRange) out = FormulaValue::Error(st::kFormulaBadValue);
  return st::kOk;
}

Status EvalList(FormulaEval& ev, const FormulaNode& n, FormulaValue& out) {
  for (std::uint32_t k = 0; k < n.count; ++k) {
    FormulaValue part;
    if (Status s = FormulaEvalNode(ev, ev.prog.child(n, k), part); s != st::kOk) return s;
    if (part.IsError()) {
      out = std::move(part);
      return st::kOk;
    }
    if (k == 0) {
      out = std::move(part);
      continue;
    }
    if (part.kind != out.kind) {
      out = FormulaValue::Error(st::kFormulaWrongType);
      return st::kOk;
    }
    if (out.Count() + part.Count() > kFormulaMaxEntries) return st::kFormulaListTooLarge;
    auto append = [](auto& to, auto& from) {
      to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    append(out.texts, part.texts);
    append(out.numbers, part.numbers);
    append(out.times, part.times);
    append(out.numberRanges, part.numberRanges);
    append(out.timeRanges, part.timeRanges);
  }
  return st::kOk;
}

Status EvalUnary(FormulaEval& ev, const FormulaNode& n, FormulaValue& out) {
  if (Status s = FormulaEvalNode(ev, ev.prog.child(n, 0), out); s != st::kOk) return s;
  if (out.IsError()) return st::kOk;
  if (out.kind != FormulaKind::Number || out.HasRanges()) {
    out = FormulaValue::Error(st::kFormulaWrongType);
    return st::kOk;
  }
  if (Status s = FormulaCharge(ev, out.numbers.size()); s != st::kOk) return s;
  for (double& d : out.numbers) {
    if (n.kind == FormulaNodeKind::Negate) {
      d = -d;
    } else if (n.kind == FormulaNodeKind::Not) {
      d = d == 0 ? 1.0 : 0.0;
    }
  }
  return st::kOk;
}

// & and | from left to right; the right side is evaluated only when needed.
Status EvalLogic(FormulaEval& ev, const FormulaNode& n, FormulaValue& out) {
  bool acc = false;
  for (std::uint32_t k = 0; k < n.count; ++k) {
    if (k > 0) {
      const FormulaTok op = ev.prog.ops[n.value + k - 1];
      if ((op == FormulaTok::And && !acc) || (op == FormulaTok::Or && acc)) continue;
    }
    FormulaValue v;
    if (Status s = FormulaEvalNode(ev, ev.prog.child(n, k), v); s != st::kOk) return s;
    if (v.IsError()) {
      out = std::move(v);
      return st::kOk;
    }
    bool truth = false;
    if (Status s = FormulaTruth(v, &truth); s != st::kOk) {
      out = FormulaValue::Error(s);
      return st::kOk;
    }
    acc = truth;
  }
  out = FormulaValue::Bool(acc);
  return st::kOk;
}

Status EvalChain(FormulaEval& ev, const FormulaNode& n, FormulaValue& out) {
  const FormulaTok firstOp = ev.prog.ops[n.value];
  if (firstOp == FormulaTok::And || firstOp == FormulaTok::Or) return EvalLogic(ev, n, out);
  if (Status s = FormulaEvalNode(ev, ev.prog.child(n, 0), out); s != st::kOk) return s;
  for (std::uint32_t k = 1; k < n.count; ++k) {
    if (out.IsError()) return st::kOk;
    FormulaValue rhs;
    if (Status s = FormulaEvalNode(ev, ev.prog.child(n, k), rhs); s != st::kOk) return s;
    FormulaValue result;
    if (Status s = FormulaBinary(ev, ev.prog.ops[n.value + k - 1], out, rhs, result); s != st::kOk) {
      return s;
    }
    out = std::move(result);
  }
  return st::kOk;
}

Status ReadFieldFolded(FormulaEval& ev, std::string_view name, const std::string& folded,
                       FormulaValue& out) {
  if (!ev.fields.empty()) {
    const auto found = ev.fields.find(folded);
    if (found != ev.fields.end()) {
      out = found->second;
      return st::kOk;
    }
  }
  if (ev.note == nullptr) {
    out = FormulaValue::Text("");
    return st::kOk;
  }
  std::uint16_t type = 0;
  std::string data;
  const Status s = ev.note->ReadItem(name, &type, &data);
  if (s == st::kItemNotFound) {
    out = FormulaValue::Text("");
    return st::kOk;
  }
  if (s != st::kOk) {
    out = FormulaValue::Error(st::kFormulaBadItem);
    return st::kOk;
  }
  if (Status d = FormulaDecodeItem(type, reinterpret_cast<const std::uint8_t*>(data.data()),
                                   data.size(), &out);
      d != st::kOk) {
    out = FormulaValue::Error(d);
  }
  return st::kOk;
}

}  // namespace

Status FormulaCharge(FormulaEval& ev, std::uint64_t units) {
  ev.steps += units;
  return ev.steps > kFormulaMaxSteps ? st::kFormulaLimit : st::kOk;
}

Status FormulaCheckSize(const FormulaValue& v) {
  if (v.Count() > kFormulaMaxEntries) return st::kFormulaListTooLarge;
  if (v.numberRanges.size() / 2 > kFormulaMaxEntries || v.timeRanges.size() / 2 > kFormulaMaxEntries) {
    return st::kFormulaListTooLarge;
  }
  return st::kOk;
}

Status FormulaTruth(const FormulaValue& v, bool* out) {
  *out = false;
  if (v.kind != FormulaKind::Number) return st::kFormulaWrongType;
  *out = !v.numbers.empty() && v.numbers[0] != 0;
  return st::kOk;
}

Status FormulaBinary(FormulaEval& ev, FormulaTok op, const FormulaValue& a, const FormulaValue& b,
                     FormulaValue& out) {
  if (a.IsError()) {
    out = a;
    return st::kOk;
  }
  if (b.IsError()) {
    out = b;
    return st::kOk;
  }
  if (a.HasRanges() || b.HasRanges()) {
    out = FormulaValue::Error(st::kFormulaWrongType);
    return st::kOk;
  }
  if (IsCompare(BaseOp(op))) return CompareValues(ev, op, a, b, out);
  return Arithmetic(ev, op, a, b, out);
}

Status FormulaReadField(FormulaEval& ev, std::string_view name, FormulaValue& out) {
  return ReadFieldFolded(ev, name, FormulaFold(name), out);
}

void FormulaAssignField(FormulaEval& ev, std::string_view name, const FormulaValue& v) {
  ev.fields[FormulaFold(name)] = v;
  ev.modified = true;
}

Status FormulaEvalArgs(FormulaEval& ev, const FormulaNode& call, std::vector<FormulaValue>& args,
                       FormulaValue& out, bool* stop) {
  *stop = false;
  args.resize(call.count);
  for (std::uint32_t k = 0; k < call.count; ++k) {
    if (Status s = FormulaEvalNode(ev, ev.prog.child(call, k), args[k]); s != st::kOk) return s;
    if (args[k].IsError()) {
      out = args[k];
      *stop = true;
      return st::kOk;
    }
  }
  return st::kOk;
}

Status FormulaEvalNode(FormulaEval& ev, std::uint32_t index, FormulaValue& out) {
  if (Status s = FormulaCharge(ev, 1); s != st::kOk) return s;
  const FormulaNode& n = ev.prog.nodes[index];
  Status s = st::kOk;
  switch (n.kind) {
    case FormulaNodeKind::Text:
      out = FormulaValue::Text(ev.prog.texts[n.value]);
      break;
    case FormulaNodeKind::Number:
      out = FormulaValue::Number(ev.prog.numbers[n.value]);
      break;
    case FormulaNodeKind::Time:
      out = ev.timeConsts[n.value];
      break;
    case FormulaNodeKind::Keyword:
      // Only functions that take keywords read them, from the tree.
      out = FormulaValue::Error(st::kFormulaBadKeyword);
      break;
    case FormulaNodeKind::Name:
      if (ev.vars[n.value].has_value()) {
        out = *ev.vars[n.value];
      } else {
        s = ReadFieldFolded(ev, ev.prog.names[n.value], ev.prog.folded[n.value], out);
      }
      break;
    case FormulaNodeKind::List:
      s = EvalList(ev, n, out);
      break;
    case FormulaNodeKind::Negate:
    case FormulaNodeKind::Plus:
    case FormulaNodeKind::Not:
      s = EvalUnary(ev, n, out);
      break;
    case FormulaNodeKind::Chain:
      s = EvalChain(ev, n, out);
      break;
    case FormulaNodeKind::Call: {
      const FormulaFunction& fn = FormulaFunctionAt(n.fn);
      std::vector<FormulaValue> args;
      bool stop = false;
      if ((fn.flags & fn_flag::kLazy) == 0) s = FormulaEvalArgs(ev, n, args, out, &stop);
      if (s == st::kOk && !stop) s = fn.impl(ev, n, args, out);
      break;
    }
    case FormulaNodeKind::Assign:
      s = FormulaEvalNode(ev, ev.prog.child(n, 0), out);
      if (s == st::kOk) ev.vars[n.value] = out;
      break;
    case FormulaNodeKind::FieldAssign:
      s = FormulaEvalNode(ev, ev.prog.child(n, 0), out);
      if (s == st::kOk) FormulaAssignField(ev, ev.prog.names[n.value], out);
      break;
    case FormulaNodeKind::Select: {
      s = FormulaEvalNode(ev, ev.prog.child(n, 0), out);
      if (s != st::kOk) break;
      // A selection that cannot be decided ends the evaluation.
      if (out.IsError()) return out.error;
      bool truth = false;
      if (Status t = FormulaTruth(out, &truth); t != st::kOk) return t;
      ev.selected = truth;
      break;
    }
  }
  if (s != st::kOk) return s;
  ev.bytes += out.Bytes();
  if (ev.bytes > kFormulaMaxBytes) return st::kFormulaLimit;
  return FormulaCheckSize(out);
}

Status FormulaRun(FormulaEval& ev, FormulaValue* out) {
  *out = FormulaValue::Text("");
  for (std::uint32_t stmt : ev.prog.statements) {
    FormulaValue v;
    const Status s = FormulaEvalNode(ev, stmt, v);
    if (s == kFormulaReturnUnwind) {
      *out = std::move(ev.returned);
      return st::kOk;
    }
    if (s != st::kOk) return s;
    *out = std::move(v);
  }
  return st::kOk;
}

}  // namespace vorta
