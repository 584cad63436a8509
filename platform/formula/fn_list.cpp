// List @functions.
#include <bit>
#include <unordered_map>
#include <unordered_set>

#include "platform/formula/fn_impl.h"
#include "platform/formula/formula.h"

namespace vorta {
namespace {

// A hashable key of one entry: texts by bytes, numbers by value, time-dates
// by day and hundredths (as TimeCompare orders them).
std::string EntryKey(const FormulaValue& v, std::size_t i) {
  // The key doesn't record the kind, so keys may only be compared between entries of one kind.
  // SameKindLists ensures this for two lists, and FnUnique compares entries of a single value.
  switch (v.kind) {
    case FormulaKind::Text:
      return v.texts[i];
    case FormulaKind::Number: {
      const double d = v.numbers[i] == 0 ? 0.0 : v.numbers[i];  // -0 equals 0
      // Numbers match by their bits, so a NaN equals another NaN with the same bits, which ==
      // would deny.
      const auto bits = std::bit_cast<std::uint64_t>(d);
      return std::string(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
    case FormulaKind::Time: {
      // The top byte of w[1] is masked out, so time-dates that differ only there count as the same
      // entry.
      const std::uint32_t key[2] = {v.times[i].w[0], v.times[i].w[1] & 0x00FFFFFFu};
      return std::string(reinterpret_cast<const char*>(key), sizeof key);
    }
    case FormulaKind::Error:
      break;
  }
  return {};
}

// Lists of different kinds give an error and not "absent": looking for the text "1" in a list of
// numbers fails with kFormulaWrongType.
bool SameKindLists(const FormulaValue& a, const FormulaValue& b, FormulaValue& out) {
  if (!FormulaWantEntries(a, out) || !FormulaWantEntries(b, out)) return false;
  if (a.kind == b.kind) return true;
  out = FormulaValue::Error(st::kFormulaWrongType);
  return false;
}

// `to` must have the kind of `from`, because only the vector for that kind is filled. Callers
// create it with Empty(v.kind).
void AppendListEntry(FormulaValue& to, const FormulaValue& from, std::size_t i) {
  switch (from.kind) {
    case FormulaKind::Text: to.texts.push_back(from.texts[i]); break;
    case FormulaKind::Number: to.numbers.push_back(from.numbers[i]); break;
    case FormulaKind::Time: to.times.push_back(from.times[i]); break;
    case FormulaKind::Error: break;
  }
}

bool IsListSeparator(std::string_view seps, char c) { return seps.find(c) != std::string_view::npos; }

}  // namespace

// A single empty text counts as no entries.
Status FnElements(FormulaEval&, const FormulaNode&,
                  std::vector<FormulaValue>& args, FormulaValue& out) {
  const FormulaValue& v = args[0];
  // Ranges are stored as pairs of ends, so two ends count as one element: 2 single numbers and 4
  // range ends give 4.
  std::size_t n = v.Count() + (v.numberRanges.size() + v.timeRanges.size()) / 2;
  if (v.kind == FormulaKind::Text && v.texts.size() == 1 && v.texts[0].empty()) n = 0;
  out = FormulaValue::Number(static_cast<double>(n));
  return st::kOk;
}

Status FnImplode(FormulaEval& ev, const FormulaNode&,
                 std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out)) return st::kOk;
  std::string sep = " ";
  if (args.size() > 1 && !FormulaOneText(args[1], out, &sep)) return st::kOk;
  // One separator is counted per entry although one fewer is written, so this is a slight
  // overestimate: three entries with a 2-byte separator count 6 bytes for 4. The limit is tested
  // before the reserve, so an oversized result never claims the memory.
  const std::size_t total = args[0].Bytes() + sep.size() * args[0].texts.size();
  if (total > kFormulaMaxValueBytes) return st::kFormulaListTooLarge;
  if (Status s = FormulaCharge(ev, args[0].texts.size() + total / 16); s != st::kOk) return s;
  std::string r;
  r.reserve(total);
  for (std::size_t k = 0; k < args[0].texts.size(); ++k) {
    if (k > 0) r += sep;
    r += args[0].texts[k];
  }
  out = FormulaValue::Text(std::move(r));
  return st::kOk;
}

// @Explode(text; separators; include empties; newline separates): the
// separators are single characters (default space, comma, semicolon).
Status FnExplode(FormulaEval& ev, const FormulaNode&,
                 std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out)) return st::kOk;
  std::string seps = " ,;";
  bool includeEmpty = false, newline = true;
  if (args.size() > 1 && !FormulaOneText(args[1], out, &seps)) return st::kOk;
  double flag = 0;
  if (args.size() > 2) {
    if (!FormulaOneNumber(args[2], out, &flag)) return st::kOk;
    includeEmpty = flag != 0;
  }
  if (args.size() > 3) {
    if (!FormulaOneNumber(args[3], out, &flag)) return st::kOk;
    newline = flag != 0;
  }
  // Line breaks are added to the caller's separators too, so a custom set still splits at them
  // unless the fourth argument is 0.
  if (newline) seps += "\r\n";
  // Each byte may be looked up in the whole separator set, so the charge grows with the product of
  // both sizes.
  if (Status s = FormulaCharge(ev, args[0].Bytes() * (seps.size() + 1) / 4 + 1); s != st::kOk) {
    return s;
  }
  FormulaValue r = FormulaValue::Empty(FormulaKind::Text);
  for (const std::string& t : args[0].texts) {
    std::size_t begin = 0;
    std::size_t i = 0;
    // Adds the piece from `begin` to `end`. Empty pieces are dropped unless asked for: "a,,b"
    // gives a and b, or a, "" and b.
    auto emit = [&](std::size_t end) {
      if (end > begin || includeEmpty) r.texts.emplace_back(t, begin, end - begin);
    };
    while (i < t.size()) {
      // Steps by whole characters, so a byte inside a longer character that happens to equal a
      // separator doesn't split it.
      const std::size_t n = FormulaCharLen(t, i);
      if (n == 1 && IsListSeparator(seps, t[i])) {
        // CR LF is one line break.
        const bool crlf = t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n' && newline;
        // The piece must be emitted before `begin` moves past the separator, since the lambda
        // reads `begin` by reference.
        emit(i);
        i += crlf ? 2 : 1;
        begin = i;
      } else {
        i += n;
      }
      // Tested at every step, so a long text full of separators stops soon after the limit and not
      // once the whole list is built.
      if (r.texts.size() > kFormulaMaxEntries) return st::kFormulaListTooLarge;
    }
    // The last piece has no separator after it. With empties included, "a," gives a and "".
    emit(t.size());
  }
  // The emit after the inner loop can add one entry more, and an empty text never enters that
  // loop, so the limit is tested again.
  if (r.texts.size() > kFormulaMaxEntries) return st::kFormulaListTooLarge;
  // The result always has at least one entry; FnElements counts this single empty text as 0.
  if (r.texts.empty()) r.texts.emplace_back();
  out = std::move(r);
  return st::kOk;
}

// @Replace(list; from; to): entries equal to from[i] become to[i], or "" when
// `to` has no entry i.
Status FnReplace(FormulaEval& ev, const FormulaNode&,
                 std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out) || !FormulaWantText(args[1], out) ||
      !FormulaWantText(args[2], out)) {
    return st::kOk;
  }
  if (Status s = FormulaCharge(ev, args[0].Bytes() + args[1].Bytes() + args[0].Count()); s != st::kOk) {
    return s;
  }
  // The keys are views into args[1], which must stay unchanged while the map is in use. emplace
  // keeps the first position of a repeated text, so the earliest match in `from` decides the
  // replacement.
  std::unordered_map<std::string_view, std::size_t> index;
  for (std::size_t k = 0; k < args[1].texts.size(); ++k) index.emplace(args[1].texts[k], k);
  FormulaValue r = FormulaValue::Empty(FormulaKind::Text);
  std::size_t total = 0;
  for (const std::string& t : args[0].texts) {
    const auto found = index.find(t);
    if (found == index.end()) {
      r.texts.push_back(t);
    } else {
      r.texts.push_back(found->second < args[2].texts.size() ? args[2].texts[found->second] : "");
    }
    total += r.texts.back().size();
    // Short entries can turn into long ones, so the input size doesn't bound the result: 1,000
    // one-byte entries replaced by a 20,000-byte text make 20,000,000 bytes, over the limit of
    // 16,777,216.
    if (total > kFormulaMaxValueBytes) return st::kFormulaListTooLarge;
  }
  out = std::move(r);
  return st::kOk;
}

// Position (from 1) of the value in the list, 0 when absent.
Status FnMember(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!SameKindLists(args[0], args[1], out)) return st::kOk;
  if (Status s = FormulaCharge(ev, args[1].Count() + args[1].Bytes() / 16); s != st::kOk) return s;
  double position = 0;
  // Only the first entry of args[0] is looked up, and an empty list gives 0. Texts match byte for
  // byte, so case matters, and the first match wins: b in a, b, b gives 2.
  if (args[0].Count() > 0) {
    const std::string key = EntryKey(args[0], 0);
    for (std::size_t k = 0; k < args[1].Count(); ++k) {
      if (EntryKey(args[1], k) == key) {
        position = static_cast<double>(k + 1);
        break;
      }
    }
  }
  out = FormulaValue::Number(position);
  return st::kOk;
}

// 1 when every entry of the first list is in the second.
Status FnIsMember(FormulaEval& ev, const FormulaNode&,
                  std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!SameKindLists(args[0], args[1], out)) return st::kOk;
  if (Status s = FormulaCharge(ev, args[0].Count() + args[1].Count() + args[0].Bytes() / 8 +
                                       args[1].Bytes() / 8);
      s != st::kOk) {
    return s;
  }
  // The set keeps the work near the sum of both lists, as charged above, and not their product.
  std::unordered_set<std::string> keys;
  for (std::size_t k = 0; k < args[1].Count(); ++k) keys.insert(EntryKey(args[1], k));
  // Stays true when the first list has no entries, so an empty list counts as contained in any
  // list of the same kind.
  bool all = true;
  for (std::size_t k = 0; k < args[0].Count() && all; ++k) all = keys.count(EntryKey(args[0], k)) > 0;
  out = FormulaValue::Bool(all);
  return st::kOk;
}

Status FnUnique(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>& args, FormulaValue& out) {
  const FormulaValue& v = args[0];
  if (!FormulaWantEntries(v, out)) return st::kOk;
  if (Status s = FormulaCharge(ev, v.Count() + v.Bytes() / 8); s != st::kOk) return s;
  std::unordered_set<std::string> seen;
  FormulaValue r = FormulaValue::Empty(v.kind);
  for (std::size_t k = 0; k < v.Count(); ++k) {
    // insert reports whether the key was new, so the first of equal entries is kept and the order
    // is preserved: b, a, b becomes b, a.
    if (seen.insert(EntryKey(v, k)).second) AppendListEntry(r, v, k);
  }
  out = std::move(r);
  return st::kOk;
}

// The first n entries, or the last -n.
Status FnSubset(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>& args, FormulaValue& out) {
  const FormulaValue& v = args[0];
  long long n = 0;
  if (!FormulaOneInt(args[1], out, -65535, 65535, &n)) return st::kOk;
  if (!FormulaWantEntries(v, out)) return st::kOk;
  // Fractions were already truncated, so 0.5 also arrives here as 0 and gives an error.
  if (n == 0) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  const std::size_t count = v.Count();
  // `take` never exceeds `count`, so the subtraction below can't wrap. With 5 entries, n = -2
  // takes 2 starting at index 3, and n = -9 takes all 5 starting at index 0.
  const std::size_t take = std::min<std::size_t>(count, static_cast<std::size_t>(n > 0 ? n : -n));
  const std::size_t from = n > 0 ? 0 : count - take;
  if (Status s = FormulaCharge(ev, take); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(v.kind);
  for (std::size_t k = from; k < from + take; ++k) AppendListEntry(r, v, k);
  out = std::move(r);
  return st::kOk;
}

}  // namespace vorta
