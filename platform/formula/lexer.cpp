// Tokens of the formula language.
#include <cmath>
#include <cstdlib>

#include "platform/formula/formula.h"
#include "platform/formula/syntax.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"

namespace vorta {
namespace {

// Splits a formula text into tokens that carry their place in the source and, for constants and
// names, the decoded value. The main loop skips white space, chooses a scanner by the first
// character, and relies on that scanner to push one token and move the position behind it. The
// first failure ends the run with a status and the offset where the faulty token starts; tokens
// found before it stay in the output. Texts and brackets are walked by whole characters, while
// names follow one rule shared by the tokenizer and FormulaIsName.
bool IsFormulaSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsFormulaDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Bytes of the character at `i` (at least 1, so that a walk always moves):
// the bytes after a group byte may look like quotes, brackets or
// backslashes, and never end a text or start an escape.
std::size_t CharBytes(std::string_view s, std::size_t i) {
  std::uint32_t bytes = 0;
  TextCodePoint(s.substr(i), &bytes);
  return bytes > 0 ? bytes : 1;
}

// The bytes of the name character at `i`, 0 when there is none. Names are
// the items' names, in any script: ASCII letters, "_" and "$", digits after
// the first character, the single bytes above 0x7F (accented letters), and
// the longer characters that are letters (marks, digits and connectors
// after the first).
std::size_t NameCharBytes(std::string_view s, std::size_t i, bool first) {
  const char c = s[i];
  // Bytes from 0x80 up are taken here one at a time, so a lead byte tested further down is always
  // below 0x80.
  if (IsAsciiLetter(c) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80) return 1;
  if (IsFormulaDigit(c)) return first ? 0 : 1;
  if (!TextIsLeadByte(static_cast<std::uint8_t>(c))) return 0;
  const std::string_view rest = s.substr(i);
  // The first character must be a letter; later ones need only not separate words, which lets in
  // marks and digits of other scripts.
  const bool fits = first ? TextCharIs(rest, CharClass::Letter) : !TextIsWordSeparator(rest);
  return fits ? CharBytes(s, i) : 0;
}

// The end of the name that starts at `i` (`i` itself when none does).
std::size_t NameEnd(std::string_view s, std::size_t i) {
  std::size_t j = i;
  // The test j == i is true only for the first character, where digits are refused. For "A2+B" the
  // walk takes "A" and "2", gets 0 for "+" and ends at 2.
  for (std::size_t n; j < s.size() && (n = NameCharBytes(s, j, j == i)) > 0;) j += n;
  return j;
}

// The month must already be 1 to 12, since it indexes the table; ParseTimeConst checks it first.
// By the century rule February has 29 days in 2000 but 28 in 1900.
int FormulaDaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[month - 1];
}

// Reads 1..maxDigits digits; false when there is none.
bool ReadInt(std::string_view s, std::size_t* i, int maxDigits, int* out) {
  int n = 0, v = 0;
  // The digit limit also keeps the int from overflowing. Surplus digits stay unread for the
  // caller's next test: with a limit of 2, "123/" yields 12 and then fails because "3" is not the
  // expected slash.
  while (*i < s.size() && IsFormulaDigit(s[*i]) && n < maxDigits) {
    v = v * 10 + (s[*i] - '0');
    ++*i;
    ++n;
  }
  *out = v;
  return n > 0;
}

// Only the blank is skipped, so a tab or line break inside a time constant makes it invalid.
void SkipSpaces(std::string_view s, std::size_t* i) {
  while (*i < s.size() && s[*i] == ' ') ++*i;
}

// "DD/MM/YYYY", "HH:MM[:SS[.hh]]", or a date, spaces, a time.
bool ParseTimeConst(std::string_view s, FormulaTimeConst* t) {
  std::size_t i = 0;
  SkipSpaces(s, &i);
  // A slash anywhere means that a date must come first; without one the whole text has to be a
  // time.
  const std::size_t slash = s.find('/');
  if (slash != std::string_view::npos) {
    if (!ReadInt(s, &i, 2, &t->day) || i >= s.size() || s[i] != '/') return false;
    ++i;
    if (!ReadInt(s, &i, 2, &t->month) || i >= s.size() || s[i] != '/') return false;
    ++i;
    const std::size_t yearStart = i;
    // The year needs exactly four digits, so "24" is refused rather than read as the year 24.
    if (!ReadInt(s, &i, 4, &t->year) || i - yearStart != 4) return false;
    if (t->month < 1 || t->month > 12 || t->year < 1) return false;
    if (t->day < 1 || t->day > FormulaDaysInMonth(t->year, t->month)) return false;
    t->hasDate = true;
    SkipSpaces(s, &i);
  }
  if (i < s.size()) {
    if (!ReadInt(s, &i, 2, &t->hour) || i >= s.size() || s[i] != ':') return false;
    ++i;
    const std::size_t minuteStart = i;
    // Minutes and seconds need two digits, while the hour may have one: "9:05" is accepted, "9:5"
    // is not.
    if (!ReadInt(s, &i, 2, &t->minute) || i - minuteStart != 2) return false;
    if (i < s.size() && s[i] == ':') {
      ++i;
      const std::size_t secondStart = i;
      if (!ReadInt(s, &i, 2, &t->second) || i - secondStart != 2) return false;
      if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        const std::size_t hStart = i;
        if (!ReadInt(s, &i, 2, &t->hundredth)) return false;
        // A single digit is a tenth of a second, so ".5" becomes 50 hundredths, while ".05" stays
        // 5.
        if (i - hStart == 1) t->hundredth *= 10;
      }
    }
    // Hundredths need no range test, because two digits cannot exceed 99.
    if (t->hour > 23 || t->minute > 59 || t->second > 59) return false;
    t->hasTime = true;
    SkipSpaces(s, &i);
  }
  // Anything left over makes the constant invalid, and so does an empty one, which reaches this
  // point with neither part set.
  return i == s.size() && (t->hasDate || t->hasTime);
}

// The leading letter separates keywords from time constants, which start with a digit: "OU1" is a
// keyword, "12:30" is not.
bool IsKeywordText(std::string_view s) {
  if (s.empty() || !IsAsciiLetter(s[0])) return false;
  for (char c : s) {
    if (!IsAsciiLetter(c) && !IsFormulaDigit(c)) return false;
  }
  return true;
}

// Holds a view of the text, which must outlive the lexer. Both pointers must be valid, and the
// error position is written only on failure.
struct Lexer {
  Lexer(std::string_view text, std::vector<FormulaToken>* o, std::uint32_t* e)
      : s(text), out(o), errorPos(e) {}

  std::string_view s;
  std::size_t i = 0;
  std::vector<FormulaToken>* out;
  std::uint32_t* errorPos;

  Status Fail(Status status, std::size_t at) {
    *errorPos = static_cast<std::uint32_t>(at);
    return status;
  }

  // Records kind and place only. Scanners fill in the value through out->back() right afterwards,
  // before another token is pushed. The length covers the source spelling, including quotes or
  // brackets.
  void Push(FormulaTok kind, std::size_t start, std::size_t len) {
    FormulaToken t;
    t.kind = kind;
    t.pos = static_cast<std::uint32_t>(start);
    t.len = static_cast<std::uint32_t>(len);
    out->push_back(std::move(t));
  }

  Status QuotedText(std::size_t start) {
    std::string text;
    std::size_t j = start + 1;
    while (true) {
      // The error points at the opening quote, because the end of the text would not show which
      // constant was left open.
      if (j >= s.size()) return Fail(st::kFormulaUnterminatedText, start);
      const char c = s[j];
      if (c == '"') break;
      if (c == '\\') {
        if (j + 1 >= s.size()) return Fail(st::kFormulaUnterminatedText, start);
        // The backslash is dropped and the whole next character is taken literally, so \n gives
        // the letter n, not a line break.
        const std::size_t n = CharBytes(s, j + 1);  // \" and \\ and any other escaped character
        text.append(s.substr(j + 1, n));
        j += 1 + n;
        continue;
      }
      const std::size_t n = CharBytes(s, j);
      text.append(s.substr(j, n));
      j += n;
    }
    Push(FormulaTok::Text, start, j + 1 - start);
    out->back().text = std::move(text);
    i = j + 1;
    return st::kOk;
  }

  // The first `c` at or after `from` that is a character of its own.
  std::size_t FindChar(char c, std::size_t from) const {
    for (std::size_t j = from; j < s.size(); j += CharBytes(s, j))
      if (s[j] == c) return j;
    return std::string_view::npos;
  }

  Status BracedText(std::size_t start) {
    const std::size_t close = FindChar('}', start + 1);
    if (close == std::string_view::npos) return Fail(st::kFormulaUnterminatedText, start);
    Push(FormulaTok::Text, start, close + 1 - start);
    // Braces know no escapes: quotes and backslashes are kept as they stand, and the first "}"
    // ends the text.
    out->back().text = std::string(s.substr(start + 1, close - start - 1));
    i = close + 1;
    return st::kOk;
  }

  Status Bracket(std::size_t start) {
    const std::size_t close = FindChar(']', start + 1);
    // What the bracket was meant to hold is not known yet, so an unclosed keyword also reports a
    // bad time.
    if (close == std::string_view::npos) return Fail(st::kFormulaBadTime, start);
    std::string_view inner = s.substr(start + 1, close - start - 1);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    if (IsKeywordText(inner)) {
      Push(FormulaTok::Keyword, start, close + 1 - start);
      out->back().text = std::string(inner);
    } else {
      FormulaTimeConst t;
      if (!ParseTimeConst(inner, &t)) return Fail(st::kFormulaBadTime, start);
      Push(FormulaTok::Time, start, close + 1 - start);
      out->back().time = t;
    }
    i = close + 1;
    return st::kOk;
  }

  // Run calls this only at a digit or at a point followed by a digit. "5." and ".5" are both
  // accepted.
  Status Number(std::size_t start) {
    std::size_t j = start;
    while (j < s.size() && IsFormulaDigit(s[j])) ++j;
    if (j < s.size() && s[j] == '.') {
      ++j;
      while (j < s.size() && IsFormulaDigit(s[j])) ++j;
    }
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
      std::size_t k = j + 1;
      if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
      // An "e" right after the digits must start an exponent, so "1e" is an error and not a number
      // followed by a name.
      if (k >= s.size() || !IsFormulaDigit(s[k])) return Fail(st::kFormulaBadNumber, start);
      while (k < s.size() && IsFormulaDigit(s[k])) ++k;
      j = k;
    }
    // Refuses a number that runs into a name or a second point, such as "12ab" or "1.2.3", instead
    // of splitting it into two tokens.
    if (j < s.size() && (NameCharBytes(s, j, false) > 0 || s[j] == '.')) return Fail(st::kFormulaBadNumber, start);
    // strtod needs a terminating NUL, which a view into the formula does not have, hence the copy.
    const std::string digits(s.substr(start, j - start));
    if (digits == ".") return Fail(st::kFormulaBadNumber, start);
    const double v = std::strtod(digits.c_str(), nullptr);
    // A value too large for a double, such as 1e999, comes back as infinity and is refused.
    if (!std::isfinite(v)) return Fail(st::kFormulaBadNumber, start);
    Push(FormulaTok::Number, start, j - start);
    out->back().number = v;
    i = j;
    return st::kOk;
  }

  // Operators: the longest spelling wins, so "*-" is permuted subtraction.
  bool Operator(std::size_t start) {
    struct Op {
      std::string_view text;
      FormulaTok tok;
    };
    // The first matching row is taken, so longer spellings must stand before their own beginnings:
    // "*<=" before "*<", and that before "*".
    static constexpr Op kOps[] = {
        {"*<>", FormulaTok::PermNotEqual}, {"*!=", FormulaTok::PermNotEqual},
        {"*<=", FormulaTok::PermLessEqual}, {"*>=", FormulaTok::PermGreaterEqual},
        {":=", FormulaTok::Assign},         {"<>", FormulaTok::NotEqual},
        {"!=", FormulaTok::NotEqual},       {"=!", FormulaTok::NotEqual},
        {"><", FormulaTok::NotEqual},       {"<=", FormulaTok::LessEqual},
        {">=", FormulaTok::GreaterEqual},   {"*+", FormulaTok::PermPlus},
        {"*-", FormulaTok::PermMinus},      {"**", FormulaTok::PermTimes},
        {"*/", FormulaTok::PermDivide},     {"*=", FormulaTok::PermEqual},
        {"*<", FormulaTok::PermLess},       {"*>", FormulaTok::PermGreater},
        {"+", FormulaTok::Plus},            {"-", FormulaTok::Minus},
        {"*", FormulaTok::Times},           {"/", FormulaTok::Divide},
        {"=", FormulaTok::Equal},           {"<", FormulaTok::Less},
        {">", FormulaTok::Greater},         {"&", FormulaTok::And},
        {"|", FormulaTok::Or},              {"!", FormulaTok::Not},
        {":", FormulaTok::Colon},           {";", FormulaTok::Semicolon},
        {"(", FormulaTok::LParen},          {")", FormulaTok::RParen},
    };
    for (const Op& op : kOps) {
      // Near the end of the text substr returns fewer characters, so a longer operator simply
      // fails to match.
      if (s.substr(start, op.text.size()) == op.text) {
        Push(op.tok, start, op.text.size());
        i = start + op.text.size();
        return true;
      }
    }
    return false;
  }

  Status Run() {
    while (true) {
      while (i < s.size() && IsFormulaSpace(s[i])) ++i;
      if (i >= s.size()) break;
      const std::size_t start = i;
      const char c = s[i];
      Status status = st::kOk;
      if (c == '"') {
        status = QuotedText(start);
      } else if (c == '{') {
        status = BracedText(start);
      } else if (c == '[') {
        status = Bracket(start);
      } else if (IsFormulaDigit(c) || (c == '.' && i + 1 < s.size() && IsFormulaDigit(s[i + 1]))) {
        status = Number(start);
      } else if (c == '@') {
        std::size_t j = i + 1;
        while (j < s.size() && (IsAsciiLetter(s[j]) || IsFormulaDigit(s[j]) || s[j] == '_')) ++j;
        // Only a bare "@" fails here. Whether the function exists is not checked, so an unknown
        // name still becomes a token.
        if (j == i + 1) return Fail(st::kFormulaUnknownFunction, start);
        Push(FormulaTok::Function, start, j - start);
        out->back().text = std::string(s.substr(start, j - start));
        i = j;
      } else if (const std::size_t j = NameEnd(s, i); j > i) {
        Push(FormulaTok::Name, start, j - start);
        out->back().text = std::string(s.substr(start, j - start));
        i = j;
      } else if (!Operator(start)) {
        return Fail(st::kFormulaUnexpected, start);
      }
      if (status != st::kOk) return status;
    }
    // The closing token lets a reader look ahead without testing for the end of the vector. An
    // empty text gives just this token, at offset 0.
    Push(FormulaTok::End, s.size(), 0);
    return st::kOk;
  }
};

}  // namespace

Status FormulaTokenize(std::string_view text, std::vector<FormulaToken>* out,
                       std::uint32_t* errorPos) {
  out->clear();
  std::uint32_t dummy = 0;
  Lexer lexer(text, out, errorPos != nullptr ? errorPos : &dummy);
  return lexer.Run();
}

// The test for an empty text is needed because NameEnd would return 0 for it, which equals its
// size.
bool FormulaIsName(std::string_view text) { return !text.empty() && NameEnd(text, 0) == text.size(); }

// Works byte by byte on a copy, so the length never changes: "Subj_1" becomes "SUBJ_1". Bytes
// above 0x7F keep their value.
std::string FormulaFold(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace vorta
