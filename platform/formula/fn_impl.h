// Implementations of the @functions (one declaration per table entry) and
// the argument helpers they share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/formula/eval.h"
#include "platform/formula/functions.h"
#include "platform/formula/value.h"

namespace vorta {

#define VORTA_FORMULA_FN(name) \
  Status name(FormulaEval& ev, const FormulaNode& call, std::vector<FormulaValue>& args, FormulaValue& out)

// Control, constants, conversion (fn_core.cpp).
VORTA_FORMULA_FN(FnIf);
VORTA_FORMULA_FN(FnDo);
VORTA_FORMULA_FN(FnReturn);
VORTA_FORMULA_FN(FnSet);
VORTA_FORMULA_FN(FnError);
VORTA_FORMULA_FN(FnIsError);
VORTA_FORMULA_FN(FnSuccess);
VORTA_FORMULA_FN(FnFailure);
VORTA_FORMULA_FN(FnTrue);
VORTA_FORMULA_FN(FnFalse);
VORTA_FORMULA_FN(FnText);
VORTA_FORMULA_FN(FnTextToNumber);
VORTA_FORMULA_FN(FnAction);
VORTA_FORMULA_FN(FnClientType);
VORTA_FORMULA_FN(FnEmptyText);
VORTA_FORMULA_FN(FnNewLine);
VORTA_FORMULA_FN(FnChar);
// Text (fn_text.cpp).
VORTA_FORMULA_FN(FnLeft);
VORTA_FORMULA_FN(FnRight);
VORTA_FORMULA_FN(FnLeftBack);
VORTA_FORMULA_FN(FnRightBack);
VORTA_FORMULA_FN(FnMiddle);
VORTA_FORMULA_FN(FnContains);
VORTA_FORMULA_FN(FnBegins);
VORTA_FORMULA_FN(FnEnds);
VORTA_FORMULA_FN(FnUppercase);
VORTA_FORMULA_FN(FnLowercase);
VORTA_FORMULA_FN(FnProperCase);
VORTA_FORMULA_FN(FnTrim);
VORTA_FORMULA_FN(FnLength);
VORTA_FORMULA_FN(FnWord);
VORTA_FORMULA_FN(FnReplaceSubstring);
// Lists (fn_list.cpp).
VORTA_FORMULA_FN(FnElements);
VORTA_FORMULA_FN(FnImplode);
VORTA_FORMULA_FN(FnExplode);
VORTA_FORMULA_FN(FnReplace);
VORTA_FORMULA_FN(FnMember);
VORTA_FORMULA_FN(FnIsMember);
VORTA_FORMULA_FN(FnUnique);
VORTA_FORMULA_FN(FnSubset);
// Time-dates (fn_time.cpp).
VORTA_FORMULA_FN(FnNow);
VORTA_FORMULA_FN(FnToday);
VORTA_FORMULA_FN(FnDate);
VORTA_FORMULA_FN(FnTime);
VORTA_FORMULA_FN(FnYear);
VORTA_FORMULA_FN(FnMonth);
VORTA_FORMULA_FN(FnDay);
// The note, its database and the user (fn_note.cpp).
VORTA_FORMULA_FN(FnCreated);
VORTA_FORMULA_FN(FnModified);
VORTA_FORMULA_FN(FnDocumentUniqueId);
VORTA_FORMULA_FN(FnNoteId);
VORTA_FORMULA_FN(FnGetField);
VORTA_FORMULA_FN(FnSetField);
VORTA_FORMULA_FN(FnIsAvailable);
VORTA_FORMULA_FN(FnIsUnavailable);
VORTA_FORMULA_FN(FnDbName);
VORTA_FORMULA_FN(FnUserName);
VORTA_FORMULA_FN(FnName);
VORTA_FORMULA_FN(FnAbstract);

#undef VORTA_FORMULA_FN

// Argument helpers. Each returns false after setting `out` to an error value
// when the argument does not fit.
bool FormulaWantText(const FormulaValue& v, FormulaValue& out);
bool FormulaWantNumber(const FormulaValue& v, FormulaValue& out);
bool FormulaWantTime(const FormulaValue& v, FormulaValue& out);
// Any kind, but without ranges.
bool FormulaWantEntries(const FormulaValue& v, FormulaValue& out);
// A single text (the first entry of a list).
bool FormulaOneText(const FormulaValue& v, FormulaValue& out, std::string* text);
bool FormulaOneNumber(const FormulaValue& v, FormulaValue& out, double* n);
// A whole number within [min, max].
bool FormulaOneInt(const FormulaValue& v, FormulaValue& out, long long min, long long max, long long* n);

// The keywords given as a call's first argument, upper-cased.
std::vector<std::string> FormulaKeywords(const FormulaEval& ev, const FormulaNode& call);

// Maps every text entry of `v` through `f`; counts the work.
template <typename F>
Status FormulaMapTexts(FormulaEval& ev, const FormulaValue& v, FormulaValue& out, F f) {
  if (!FormulaWantText(v, out)) return st::kOk;
  std::size_t bytes = 0;
  for (const auto& t : v.texts) bytes += t.size();
  if (Status s = FormulaCharge(ev, v.texts.size() + bytes / 8); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(FormulaKind::Text);
  r.texts.reserve(v.texts.size());
  for (const auto& t : v.texts) r.texts.push_back(f(t));
  out = std::move(r);
  return st::kOk;
}

}  // namespace vorta
