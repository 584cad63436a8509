// Control @functions, constants, conversions and the argument helpers.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/formula/fn_impl.h"
#include "platform/formula/formula.h"
#include "platform/text/platform_set.h"
#include "platform/time/timedate.h"

namespace vorta {

// Supplies the checks that other functions run on their arguments, plus control flow, conversions
// and constants. A failed check writes an error value to `out` and returns false, and the function
// then returns kOk, so a wrong argument travels on as a value that @IsError can test. Any other
// status passes up through the callers and ends the evaluation. FnIf, FnDo, FnReturn and FnIsError
// ignore `args` and evaluate the call's child nodes themselves, which lets them choose what runs.
// Assigned variables and the value of @Return are kept in the shared FormulaEval.
bool FormulaWantText(const FormulaValue& v, FormulaValue& out) {
  if (v.kind == FormulaKind::Text) return true;
  out = FormulaValue::Error(st::kFormulaWrongType);
  return false;
}

// A value with ranges is refused although its kind is Number, so callers may read `numbers` alone.
// An empty list passes; a caller that needs an entry must test for one, as FormulaOneNumber does.
bool FormulaWantNumber(const FormulaValue& v, FormulaValue& out) {
  if (v.kind == FormulaKind::Number && !v.HasRanges()) return true;
  out = FormulaValue::Error(st::kFormulaWrongType);
  return false;
}

bool FormulaWantTime(const FormulaValue& v, FormulaValue& out) {
  if (v.kind == FormulaKind::Time && !v.HasRanges()) return true;
  out = FormulaValue::Error(st::kFormulaWrongType);
  return false;
}

bool FormulaWantEntries(const FormulaValue& v, FormulaValue& out) {
  if (!v.HasRanges()) return true;
  out = FormulaValue::Error(st::kFormulaWrongType);
  return false;
}

// An empty list reads as an empty text here, whereas FormulaOneNumber turns an empty list into an
// error.
bool FormulaOneText(const FormulaValue& v, FormulaValue& out, std::string* text) {
  if (!FormulaWantText(v, out)) return false;
  *text = v.texts.empty() ? std::string() : v.texts[0];
  return true;
}

bool FormulaOneNumber(const FormulaValue& v, FormulaValue& out, double* n) {
  if (!FormulaWantNumber(v, out)) return false;
  if (v.numbers.empty()) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return false;
  }
  *n = v.numbers[0];
  return true;
}

bool FormulaOneInt(const FormulaValue& v, FormulaValue& out, long long min, long long max,
                   long long* n) {
  double d = 0;
  if (!FormulaOneNumber(v, out, &d)) return false;
  // The test comes before the cast because converting a NaN or an out-of-range double to an
  // integer is undefined. NaN needs isfinite, since both comparisons are false for it. The bounds
  // apply to the value before truncation: with max 65535, 65535.5 is refused, while 2.9 passes and
  // becomes 2.
  if (!std::isfinite(d) || d < static_cast<double>(min) || d > static_cast<double>(max)) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return false;
  }
  *n = static_cast<long long>(std::trunc(d));
  return true;
}

// Reads the keywords from the syntax tree without evaluating anything. The call must have a first
// argument, which is either one keyword node or a node whose children are all keywords.
std::vector<std::string> FormulaKeywords(const FormulaEval& ev, const FormulaNode& call) {
  std::vector<std::string> out;
  const FormulaNode& arg = ev.prog.node(ev.prog.child(call, 0));
  if (arg.kind == FormulaNodeKind::Keyword) {
    out.push_back(FormulaFold(ev.prog.texts[arg.value]));
  } else {
    for (std::uint32_t k = 0; k < arg.count; ++k) {
      const FormulaNode& kw = ev.prog.node(ev.prog.child(arg, k));
      out.push_back(FormulaFold(ev.prog.texts[kw.value]));
    }
  }
  return out;
}

// Arguments alternate condition and value, with the else value last, so the count must be odd.
// With 5 arguments the loop tests children 0 and 2, and child 4 is the else. Only the chosen value
// is evaluated, so assignments in the other branches don't happen.
Status FnIf(FormulaEval& ev, const FormulaNode& call,
            std::vector<FormulaValue>&, FormulaValue& out) {
  for (std::uint32_t k = 0; k + 1 < call.count; k += 2) {
    FormulaValue cond;
    if (Status s = FormulaEvalNode(ev, ev.prog.child(call, k), cond); s != st::kOk) return s;
    if (cond.IsError()) {
      out = std::move(cond);
      return st::kOk;
    }
    bool truth = false;
    // The status from FormulaTruth is turned into an error value here. Returning it directly would
    // end the whole evaluation over a condition of the wrong type.
    if (Status s = FormulaTruth(cond, &truth); s != st::kOk) {
      out = FormulaValue::Error(s);
      return st::kOk;
    }
    if (truth) return FormulaEvalNode(ev, ev.prog.child(call, k + 1), out);
  }
  return FormulaEvalNode(ev, ev.prog.child(call, call.count - 1), out);
}

// Each argument overwrites `out`, so the last one gives the result. An error value from an earlier
// argument doesn't stop the sequence; only a failed status does.
Status FnDo(FormulaEval& ev, const FormulaNode& call,
            std::vector<FormulaValue>&, FormulaValue& out) {
  for (std::uint32_t k = 0; k < call.count; ++k) {
    if (Status s = FormulaEvalNode(ev, ev.prog.child(call, k), out); s != st::kOk) return s;
  }
  return st::kOk;
}

Status FnReturn(FormulaEval& ev, const FormulaNode& call,
                std::vector<FormulaValue>&, FormulaValue& out) {
  if (Status s = FormulaEvalNode(ev, ev.prog.child(call, 0), out); s != st::kOk) return s;
  // The value is kept in the evaluator because callers that see the unwind status return at once
  // and drop their own results. The status works like a failure: every `s != st::kOk` test on the
  // way hands it up.
  ev.returned = out;
  return kFormulaReturnUnwind;
}

Status FnSet(FormulaEval& ev, const FormulaNode&,
             std::vector<FormulaValue>& args, FormulaValue& out) {
  std::string name;
  if (!FormulaOneText(args[0], out, &name)) return st::kOk;
  const std::string folded = FormulaFold(name);
  // The charge covers the scan below, which compares the name with every name in the program.
  if (Status s = FormulaCharge(ev, ev.prog.folded.size()); s != st::kOk) return s;
  // Only names the formula mentions can be read back; others need no slot.
  for (std::size_t k = 0; k < ev.prog.folded.size(); ++k) {
    // A name's index in `folded` is also its slot in `vars`. The value is copied here and moved
    // only after the loop; moving it earlier would leave later matches with an emptied value.
    if (ev.prog.folded[k] == folded) ev.vars[k] = args[1];
  }
  out = std::move(args[1]);
  return st::kOk;
}

Status FnError(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Error(st::kFormulaErrorValue);
  return st::kOk;
}

Status FnIsError(FormulaEval& ev, const FormulaNode& call,
                 std::vector<FormulaValue>&, FormulaValue& out) {
  FormulaValue v;
  // The argument is evaluated here because FormulaEvalArgs would stop at an error value and pass
  // it on untested. Limits and refused actions arrive as a status, so @IsError can't absorb them.
  if (Status s = FormulaEvalNode(ev, ev.prog.child(call, 0), v); s != st::kOk) return s;
  out = FormulaValue::Bool(v.IsError());
  return st::kOk;
}

Status FnSuccess(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Number(1);
  return st::kOk;
}

Status FnFailure(FormulaEval&, const FormulaNode&,
                 std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out)) return st::kOk;
  out = std::move(args[0]);
  return st::kOk;
}

Status FnTrue(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Number(1);
  return st::kOk;
}

Status FnFalse(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Number(0);
  return st::kOk;
}

Status FnText(FormulaEval& ev, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  const FormulaValue& v = args[0];
  if (!FormulaWantEntries(v, out)) return st::kOk;
  if (Status s = FormulaCharge(ev, v.Count()); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(FormulaKind::Text);
  switch (v.kind) {
    case FormulaKind::Text:
      r = v;
      break;
    case FormulaKind::Number:
      for (double d : v.numbers) r.texts.push_back(FormulaNumberText(d));
      break;
    case FormulaKind::Time: {
      TimeFormat format;
      format.structure = 3;  // date, time or both, as the value holds
      for (const TimeDate& td : v.times) {
        char buf[96];
        std::uint16_t len = 0;
        // The low 24 bits of w[1] hold the day, and zero means no date. 8,640,000 is the number of
        // hundredths of a second in 24 hours, so a larger w[0] isn't a time of day and goes to
        // TimeToText. For example, 4,530,000 is 45,300 seconds and prints as 12:35:00.
        if ((td.w[1] & 0x00FFFFFFu) == 0 && td.w[0] < 8'640'000u) {
          // A time without a date holds its local time of day.
          const std::uint32_t secs = td.w[0] / 100;
          std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", secs / 3600, secs / 60 % 60, secs % 60);
          r.texts.emplace_back(buf);
          continue;
        }
        // One entry that can't be converted makes the whole result an error; the texts gathered so
        // far are dropped.
        if (TimeToText(&format, td, buf, sizeof buf, &len) != st::kOk) {
          out = FormulaValue::Error(st::kFormulaBadValue);
          return st::kOk;
        }
        r.texts.emplace_back(buf, len);
      }
      break;
    }
    case FormulaKind::Error:
      break;
  }
  out = std::move(r);
  return st::kOk;
}

Status FnTextToNumber(FormulaEval& ev, const FormulaNode&,
                      std::vector<FormulaValue>& args, FormulaValue& out) {
  const FormulaValue& v = args[0];
  // Numbers pass through before any other check, so a number value with ranges is returned as it
  // is.
  if (v.kind == FormulaKind::Number) {
    out = v;
    return st::kOk;
  }
  if (!FormulaWantText(v, out)) return st::kOk;
  if (Status s = FormulaCharge(ev, v.Count()); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(FormulaKind::Number);
  for (const std::string& t : v.texts) {
    // The whole text, spaces aside, must be a number.
    std::size_t b = 0, e = t.size();
    while (b < e && t[b] == ' ') ++b;
    while (e > b && t[e - 1] == ' ') --e;
    const std::string digits = t.substr(b, e - b);
    char* end = nullptr;
    const double d = digits.empty() ? 0 : std::strtod(digits.c_str(), &end);
    // strtod also accepts hexadecimal, "inf" and "nan", so any text with one of these letters is
    // refused; otherwise "0x10" would give 16. The letter e stays allowed, so "1.5e3" gives 1500.
    const bool hexOrWord = digits.find_first_of("xXiInN") != std::string::npos;
    // The empty test must come first, because `end` is still null when strtod didn't run. The end
    // test refuses trailing characters, as in "12abc", and isfinite refuses overflow, as in
    // "1e999". One bad entry fails the whole list.
    if (digits.empty() || end != digits.c_str() + digits.size() || hexOrWord || !std::isfinite(d)) {
      out = FormulaValue::Error(st::kFormulaNotNumber);
      return st::kOk;
    }
    r.numbers.push_back(d);
  }
  out = std::move(r);
  return st::kOk;
}

// Returns a status and not an error value, so an action ends the evaluation even inside @IsError.
Status FnAction(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue&) {
  return st::kFormulaActionNotAllowed;
}

Status FnClientType(FormulaEval&, const FormulaNode&,
                    std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Text("Raziz");
  return st::kOk;
}

Status FnEmptyText(FormulaEval&, const FormulaNode&,
                   std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Text("");
  return st::kOk;
}

Status FnNewLine(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Text("\n");
  return st::kOk;
}

// A character by its Unicode code point, in the platform set.
Status FnChar(FormulaEval&, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  long long code = 0;
  if (!FormulaOneInt(args[0], out, 1, 0x10FFFF, &code)) return st::kOk;
  // Surrogates lie within the accepted range but aren't characters on their own, so they are
  // refused before the conversion.
  if (code >= 0xD800 && code <= 0xDFFF) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  out = FormulaValue::Text(CodePointToPlatform(static_cast<char32_t>(code)));
  return st::kOk;
}

}  // namespace vorta
