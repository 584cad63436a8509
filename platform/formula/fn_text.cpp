// Text @functions and the text helpers of the evaluator.
//
// Positions and lengths count characters of the platform set
// (platform/text/platform_set.h). Case mapping is Unicode's, through ICU,
// for texts beyond ASCII.
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "platform/formula/fn_impl.h"
#include "platform/formula/formula.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"

namespace vorta {
namespace {

// Cuts, searches, trims, splits and replaces text for formula calls, and supplies the evaluator's
// helpers for characters, spaces, case and collation. The entry points check their arguments, then
// work through the texts of a list, often by giving FormulaMapTexts a lambda for a single text.
// Counts in characters become byte offsets through FormulaCharOffset before a text is cut, as one
// character may take several bytes. An argument of the wrong kind ends the call with status kOk
// and the outcome in `out`; a refused charge or an exceeded size limit ends it with another
// status.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 32) : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c + 32) : c; }
// Both tests are needed: a byte below 0x80 that the platform set uses as a lead byte is not a
// character by itself, so such a text must take the Unicode path.
bool IsPlainAsciiText(std::string_view s) {
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || TextIsLeadByte(b)) return false;
  }
  return true;
}

enum class CaseMap { Upper, Lower, Proper };

std::string MapCase(std::string_view s, CaseMap map) {
  if (IsPlainAsciiText(s)) {
    std::string r(s);
    bool inWord = false;
    for (char& c : r) {
      const bool letter = IsUpper(c) || IsLower(c);
      // Digits count as word characters though they have no case, so in "3rd ave" the r stays
      // small and Proper gives "3rd Ave".
      const bool wordChar = letter || (c >= '0' && c <= '9');
      if (map == CaseMap::Upper || (map == CaseMap::Proper && letter && !inWord)) {
        c = ToUpper(c);
      } else {
        c = ToLower(c);
      }
      inWord = wordChar;
    }
    return r;
  }
  const std::u16string in = PlatformToUtf16(s);
  std::u16string out;
  out.reserve(in.size() + 8);
  bool inWord = false;
  for (std::size_t i = 0; i < in.size();) {
    UChar32 c = 0;
    U16_NEXT(in.data(), i, in.size(), c);
    const bool letter = u_isalpha(c) != 0;
    // A combining mark keeps the word open, so the letter after a decomposed accent is not taken
    // for the start of a new word.
    const bool wordChar = u_isalnum(c) != 0 || u_getCombiningClass(c) != 0;
    if (map == CaseMap::Upper || (map == CaseMap::Proper && letter && !inWord)) {
      // This maps one code point to one code point, so a sharp s stays as it is and does not
      // become "SS".
      c = u_toupper(c);
    } else {
      c = u_tolower(c);
    }
    inWord = wordChar;
    if (U_IS_BMP(c)) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return Utf16ToPlatform(out);
}

// The two arguments of @Left and its kind: a text and a count or a text.
struct CutArgs {
  FormulaValue source;
  bool byCount = false;
  long long count = 0;
  std::string marker;
};

bool ReadCutArgs(std::vector<FormulaValue>& args, FormulaValue& out, CutArgs* a) {
  if (!FormulaWantText(args[0], out)) return false;
  // The text is moved out of `args`, so the caller must not rely on args[0] afterwards.
  a->source = std::move(args[0]);
  if (args[1].kind == FormulaKind::Number) {
    a->byCount = true;
    return FormulaOneInt(args[1], out, -(1LL << 40), 1LL << 40, &a->count);
  }
  return FormulaOneText(args[1], out, &a->marker);
}

enum class Cut { Left, Right, LeftBack, RightBack };

std::string CutText(const std::string& s, const CutArgs& a, Cut cut) {
  if (a.byCount) {
    const long long total = static_cast<long long>(FormulaCharCount(s));
    // The clamp keeps `n` and `total - n` within the text: a negative count acts as 0 and a large
    // one as the full length. For "abcdef" and 2, Left gives "ab", Right "ef", LeftBack "abcd" and
    // RightBack "cdef".
    const long long n = std::clamp(a.count, 0LL, total);
    switch (cut) {
      case Cut::Left: return s.substr(0, FormulaCharOffset(s, static_cast<std::size_t>(n)));
      case Cut::Right: return s.substr(FormulaCharOffset(s, static_cast<std::size_t>(total - n)));
      case Cut::LeftBack: return s.substr(0, FormulaCharOffset(s, static_cast<std::size_t>(total - n)));
      case Cut::RightBack: return s.substr(FormulaCharOffset(s, static_cast<std::size_t>(n)));
    }
  }
  const bool back = cut == Cut::LeftBack || cut == Cut::RightBack;
  // For "a/b/c" and "/", Left gives "a", Right "b/c", LeftBack "a/b" and RightBack "c". An empty
  // marker is found at 0 from the front and at the end from the back, so Left gives "" and
  // LeftBack the whole text.
  const std::size_t pos = back ? s.rfind(a.marker) : s.find(a.marker);
  if (pos == std::string::npos) return "";
  if (cut == Cut::Left || cut == Cut::LeftBack) return s.substr(0, pos);
  return s.substr(pos + a.marker.size());
}

Status CutFunction(FormulaEval& ev, std::vector<FormulaValue>& args, FormulaValue& out, Cut cut) {
  CutArgs a;
  if (!ReadCutArgs(args, out, &a)) return st::kOk;
  return FormulaMapTexts(ev, a.source, out, [&](const std::string& t) { return CutText(t, a, cut); });
}

enum class Match { Contains, Begins, Ends };

Status MatchFunction(FormulaEval& ev, std::vector<FormulaValue>& args, FormulaValue& out, Match m) {
  if (!FormulaWantText(args[0], out) || !FormulaWantText(args[1], out)) return st::kOk;
  std::size_t bytes = 0;
  for (const auto& t : args[0].texts) bytes += t.size();
  // Charged for the full pairing before the loops, which may stop at the first hit: 3 search texts
  // against 2 texts of 10 bytes together cost 3 * (2 + 10) = 36.
  if (Status s = FormulaCharge(ev, args[1].texts.size() * (args[0].texts.size() + bytes));
      s != st::kOk) {
    return s;
  }
  for (const std::string& t : args[0].texts) {
    for (const std::string& sub : args[1].texts) {
      bool hit = false;
      switch (m) {
        case Match::Contains: hit = t.find(sub) != std::string::npos; break;
        case Match::Begins: hit = t.size() >= sub.size() && t.compare(0, sub.size(), sub) == 0; break;
        case Match::Ends:
          // The size test must come first: with a longer search text the subtraction would wrap
          // and compare would throw.
          hit = t.size() >= sub.size() && t.compare(t.size() - sub.size(), sub.size(), sub) == 0;
          break;
      }
      if (hit) {
        out = FormulaValue::Bool(true);
        return st::kOk;
      }
    }
  }
  out = FormulaValue::Bool(false);
  return st::kOk;
}

std::string TrimText(const std::string& t) { return FormulaCollapseSpaces(t, false); }

}  // namespace

// `pos` must be below s.size(), as the byte there is read. The minimum covers a character cut
// short at the end of the text, so that a step does not run past it.
std::size_t FormulaCharLen(std::string_view s, std::size_t pos) {
  const std::size_t n = TextLeadLength(static_cast<std::uint8_t>(s[pos]));
  return std::min(n, s.size() - pos);
}

std::size_t FormulaCharCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += FormulaCharLen(s, i)) ++count;
  return count;
}

// Stops at the end of the text, so a count that is too large returns s.size(), a position substr
// accepts.
std::size_t FormulaCharOffset(std::string_view s, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < chars && i < s.size(); ++k) i += FormulaCharLen(s, i);
  return i;
}

std::string FormulaCollapseSpaces(std::string_view s, bool lineBreaks) {
  std::string r;
  r.reserve(s.size());
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || (lineBreaks && (c == '\n' || c == '\r'))) {
      // A run is only remembered here and written before the next kept character, so trailing
      // blanks vanish. With nothing kept yet it is not even remembered, so leading ones vanish
      // too: "  a \t b " gives "a b".
      space = !r.empty();
      continue;
    }
    if (space) r.push_back(' ');
    space = false;
    r.push_back(c);
  }
  return r;
}

std::string FormulaUpper(std::string_view s) { return MapCase(s, CaseMap::Upper); }
std::string FormulaLower(std::string_view s) { return MapCase(s, CaseMap::Lower); }

// Reduces the order to -1, 0 or 1, with 0 left for texts of identical bytes.
int FormulaCollate(std::string_view a, std::string_view b) {
  const int c = TextCollate(a, b, kTextRespectAccents | kTextRespectCase);
  if (c != 0) return c < 0 ? -1 : 1;
  // Texts the collation finds equal still order, byte by byte.
  const int d = a.compare(b);
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

Status FnLeft(FormulaEval& ev, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  return CutFunction(ev, args, out, Cut::Left);
}
Status FnRight(FormulaEval& ev, const FormulaNode&,
               std::vector<FormulaValue>& args, FormulaValue& out) {
  return CutFunction(ev, args, out, Cut::Right);
}
Status FnLeftBack(FormulaEval& ev, const FormulaNode&,
                  std::vector<FormulaValue>& args, FormulaValue& out) {
  return CutFunction(ev, args, out, Cut::LeftBack);
}
Status FnRightBack(FormulaEval& ev, const FormulaNode&,
                   std::vector<FormulaValue>& args, FormulaValue& out) {
  return CutFunction(ev, args, out, Cut::RightBack);
}

// @Middle(text; offset or start text; count or end text). A negative count
// takes characters to the left of the start.
Status FnMiddle(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out)) return st::kOk;
  long long offset = 0, count = 0;
  std::string start, end;
  const bool byOffset = args[1].kind == FormulaKind::Number;
  const bool byCount = args[2].kind == FormulaKind::Number;
  if (byOffset ? !FormulaOneInt(args[1], out, 0, 1LL << 40, &offset)
               : !FormulaOneText(args[1], out, &start)) {
    return st::kOk;
  }
  if (byCount ? !FormulaOneInt(args[2], out, -(1LL << 40), 1LL << 40, &count)
              : !FormulaOneText(args[2], out, &end)) {
    return st::kOk;
  }
  return FormulaMapTexts(ev, args[0], out, [&](const std::string& t) -> std::string {
    std::size_t left = 0, right = 0;  // byte positions before and after the start mark
    if (byOffset) {
      // An offset has no width, so both positions meet; a start text leaves its own width between
      // them. In "abcdef", offset 3 gives 3 and 3, while start text "cd" gives 2 and 4, so that
      // count 1 yields "e" and count -1 yields "b".
      left = right = FormulaCharOffset(t, static_cast<std::size_t>(offset));
    } else {
      left = t.find(start);
      if (left == std::string::npos) return "";
      right = left + start.size();
    }
    if (!byCount) {
      // The search begins behind the start mark, so the same text can serve as both marks. Without
      // an end mark the rest of the text is taken.
      const std::size_t stopAt = t.find(end, right);
      return t.substr(right, stopAt == std::string::npos ? std::string::npos : stopAt - right);
    }
    if (count >= 0) {
      const std::string_view rest(t.data() + right, t.size() - right);
      return std::string(rest.substr(0, FormulaCharOffset(rest, static_cast<std::size_t>(count))));
    }
    const std::string_view before(t.data(), left);
    const std::size_t have = FormulaCharCount(before);
    const std::size_t take = std::min<std::size_t>(have, static_cast<std::size_t>(-count));
    return std::string(before.substr(FormulaCharOffset(before, have - take)));
  });
}

Status FnContains(FormulaEval& ev, const FormulaNode&,
                  std::vector<FormulaValue>& args, FormulaValue& out) {
  return MatchFunction(ev, args, out, Match::Contains);
}
Status FnBegins(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>& args, FormulaValue& out) {
  return MatchFunction(ev, args, out, Match::Begins);
}
Status FnEnds(FormulaEval& ev, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  return MatchFunction(ev, args, out, Match::Ends);
}

Status FnUppercase(FormulaEval& ev, const FormulaNode&,
                   std::vector<FormulaValue>& args, FormulaValue& out) {
  return FormulaMapTexts(ev, args[0], out, [](const std::string& t) { return FormulaUpper(t); });
}
Status FnLowercase(FormulaEval& ev, const FormulaNode&,
                   std::vector<FormulaValue>& args, FormulaValue& out) {
  return FormulaMapTexts(ev, args[0], out, [](const std::string& t) { return FormulaLower(t); });
}
Status FnProperCase(FormulaEval& ev, const FormulaNode&,
                    std::vector<FormulaValue>& args, FormulaValue& out) {
  return FormulaMapTexts(ev, args[0], out, [](const std::string& t) { return MapCase(t, CaseMap::Proper); });
}

// Spaces at the ends go, inner runs become one; in a list, empty entries go.
Status FnTrim(FormulaEval& ev, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  FormulaValue mapped;
  if (Status s = FormulaMapTexts(ev, args[0], mapped, TrimText); s != st::kOk) return s;
  if (mapped.IsError()) {
    out = std::move(mapped);
    return st::kOk;
  }
  FormulaValue r = FormulaValue::Empty(FormulaKind::Text);
  for (auto& t : mapped.texts) {
    if (!t.empty()) r.texts.push_back(std::move(t));
  }
  // A list whose entries were all blank becomes one empty text, not an empty list; {" a ", " "}
  // becomes {"a"}.
  if (r.texts.empty()) r.texts.emplace_back();
  out = std::move(r);
  return st::kOk;
}

Status FnLength(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>& args, FormulaValue& out) {
  const FormulaValue& arg = args[0];
  if (!FormulaWantText(arg, out)) return st::kOk;
  if (Status s = FormulaCharge(ev, arg.Bytes()); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(FormulaKind::Number);
  for (const auto& t : arg.texts) r.numbers.push_back(static_cast<double>(FormulaCharCount(t)));
  out = std::move(r);
  return st::kOk;
}

// @Word(text; separator; n): the n-th word between separators (from the end
// when n is negative); "" when there is none.
Status FnWord(FormulaEval& ev, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out)) return st::kOk;
  std::string sep;
  long long n = 0;
  if (!FormulaOneText(args[1], out, &sep) || !FormulaOneInt(args[2], out, -65535, 65535, &n)) {
    return st::kOk;
  }
  // An empty separator would be found at `begin` again and again without moving it, so the loop
  // below would not end.
  if (sep.empty()) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  return FormulaMapTexts(ev, args[0], out, [&](const std::string& t) -> std::string {
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    while (true) {
      const std::size_t at = t.find(sep, begin);
      // Neighbouring separators give an empty word, and a text without the separator is one word,
      // so `words` is never empty. The views point into `t`, so the chosen word is copied into a
      // string before it is returned.
      words.emplace_back(t.data() + begin, (at == std::string::npos ? t.size() : at) - begin);
      if (at == std::string::npos) break;
      begin = at + sep.size();
    }
    const long long count = static_cast<long long>(words.size());
    // With three words, n = 2 gives index 1 and n = -1 gives 3 - 1 = 2. Zero selects no word and
    // gives "", as does a number beyond either end.
    const long long index = n > 0 ? n - 1 : count + n;
    if (n == 0 || index < 0 || index >= count) return "";
    return std::string(words[static_cast<std::size_t>(index)]);
  });
}

// Each text of `from` found in the source (left to right, the first listed
// winning at a position) becomes the text of `to` at the same position, or
// the last of `to` when it is shorter.
Status FnReplaceSubstring(FormulaEval& ev, const FormulaNode&,
                          std::vector<FormulaValue>& args, FormulaValue& out) {
  if (!FormulaWantText(args[0], out) || !FormulaWantText(args[1], out) ||
      !FormulaWantText(args[2], out)) {
    return st::kOk;
  }
  const auto& from = args[1].texts;
  const auto& to = args[2].texts;
  if (Status s = FormulaCharge(ev, args[0].Bytes() * (from.size() + 1)); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(FormulaKind::Text);
  std::size_t total = 0;
  for (const std::string& t : args[0].texts) {
    std::string res;
    std::size_t i = 0;
    while (i < t.size()) {
      bool replaced = false;
      for (std::size_t k = 0; k < from.size(); ++k) {
        const std::string& f = from[k];
        // An empty search text would match without moving `i`, so it is passed over.
        if (!f.empty() && t.compare(i, f.size(), f) == 0) {
          // With `from` a, b, c and `to` x, y, the text c has k = 2 and min(2, 1) picks y. The
          // empty test comes first because size() - 1 would wrap on an empty list.
          res += to.empty() ? std::string() : to[std::min(k, to.size() - 1)];
          i += f.size();
          replaced = true;
          break;
        }
      }
      if (!replaced) {
        // A whole character is copied, so the next comparison does not start inside a multi-byte
        // one.
        const std::size_t n = FormulaCharLen(t, i);
        res.append(t, i, n);
        i += n;
      }
      // `total` holds the bytes of the finished texts, so the limit covers the whole list and not
      // just the current text.
      if (res.size() + total > kFormulaMaxValueBytes) return st::kFormulaListTooLarge;
    }
    total += res.size();
    r.texts.push_back(std::move(res));
  }
  out = std::move(r);
  return st::kOk;
}

}  // namespace vorta
