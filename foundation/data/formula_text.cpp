#include "foundation/data/formula_text.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

struct StateFunction {
  std::string_view name;
  std::uint32_t bit;
};

// Compared in this order at every "@".
constexpr StateFunction kStateFunctions[] = {
    {"@IsNewDoc", formula_flag::kNewDoc},
    {"@IsDocBeingLoaded", formula_flag::kBeingLoaded},
    {"@IsDocBeingRecalculated", formula_flag::kBeingRecalculated},
    {"@IsDocBeingMailed", formula_flag::kBeingMailed},
    {"@IsDocBeingSaved", formula_flag::kBeingSaved},
    {"@IsDocBeingEdited", formula_flag::kBeingEdited},
};

constexpr std::string_view kKeywords[] = {"SELECT", "FIELD", "DEFAULT", "ENVIRONMENT", "REM"};

bool IsNameStart(char c) {
  return IsAsciiLetter(c) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// Length of the string constant at `at` ("..." with backslash escapes, or
// {...}), as the compiler reads it; an unterminated one runs to the end.
std::size_t ConstantLength(std::string_view text, std::size_t at) {
  if (text[at] == '{') {
    const std::size_t close = text.find('}', at + 1);
    return close == std::string_view::npos ? text.size() - at : close + 1 - at;
  }
  std::size_t i = at + 1;
  while (i < text.size()) {
    if (text[i] == '\\') {
      i += 2;
      continue;
    }
    if (text[i] == '"') return i + 1 - at;
    ++i;
  }
  return text.size() - at;
}

struct Rewrite {
  std::string_view field;       // empty: @ThisName and @ThisValue stay
  std::string_view clientType;  // empty: @ClientType stays
  std::uint32_t flags = 0;
};

// The replacement for the @function at the start of `text`, with the
// length it replaces; 0 when none applies.
std::size_t Replacement(const Rewrite& rw, std::string_view text, std::string* out) {
  if (!rw.field.empty()) {
    if (AsciiStartsWithNoCase(text, "@ThisName")) {
      out->assign(1, '"').append(rw.field).push_back('"');
      return 9;
    }
    if (AsciiStartsWithNoCase(text, "@ThisValue")) {
      *out = std::string(rw.field);
      return 10;
    }
  }
  if (!rw.clientType.empty() && AsciiStartsWithNoCase(text, "@ClientType")) {
    out->assign(1, '"').append(rw.clientType).push_back('"');
    return 11;
  }
  for (const StateFunction& fn : kStateFunctions) {
    if (AsciiStartsWithNoCase(text, fn.name)) {
      *out = (rw.flags & fn.bit) != 0 ? "@Yes" : "@No";
      return fn.name.size();
    }
  }
  return 0;
}

// One pass over the text; string constants are copied as they stand.
bool RewriteText(const Rewrite& rw, std::string_view text, std::string* out) {
  bool replaced = false;
  std::string replacement;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '{') {
      const std::size_t n = ConstantLength(text, i);
      out->append(text.substr(i, n));
      i += n;
      continue;
    }
    if (c == '@') {
      if (const std::size_t n = Replacement(rw, text.substr(i), &replacement); n != 0) {
        out->append(replacement);
        i += n;
        replaced = true;
        continue;
      }
    }
    out->push_back(c);
    ++i;
  }
  return replaced;
}

}  // namespace

bool IsFormulaFieldName(const char* name) {
  if (name == nullptr || !IsNameStart(name[0])) return false;
  for (const char* p = name + 1; *p != '\0'; ++p) {
    if (!IsNameStart(*p) && !IsAsciiDigit(*p)) return false;
  }
  for (std::string_view keyword : kKeywords) {
    if (AsciiEqualNoCase(name, keyword)) return false;
  }
  return true;
}

std::uint16_t PrepareFormulaText(const char* fieldName, std::uint32_t flags,
                                 std::uint32_t /*textOption*/, void* formula, std::uint16_t length,
                                 std::uint16_t capacity) {
  if ((flags & formula_flag::kStarting) == 0 || formula == nullptr || length == 0) return length;

  MemOwner textHandle;
  std::uint16_t textLength = 0;
  if (FormulaDecompile(formula, length, textHandle.out(), &textLength) != st::kOk) return length;
  std::string text;
  if (textLength > 0) {
    const void* p = MemLock(textHandle.get());
    if (p == nullptr) return length;
    text.assign(static_cast<const char*>(p), textLength);
    MemUnlock(textHandle.get());
  }
  textHandle.reset();

  Rewrite rw;
  rw.flags = flags;
  if ((flags & formula_flag::kThisField) != 0 && IsFormulaFieldName(fieldName)) rw.field = fieldName;
  if ((flags & formula_flag::kClientRaziz) != 0) {
    rw.clientType = "Raziz";
  } else if ((flags & formula_flag::kClientWeb) != 0) {
    rw.clientType = "Web";
  }
  std::string rewritten;
  if (!RewriteText(rw, text, &rewritten)) return length;
  if (rewritten.size() > kFormulaMaxText) return length;

  MemOwner compiled;
  std::uint16_t compiledLength = 0;
  if (FormulaCompile(rewritten.data(), static_cast<std::uint16_t>(rewritten.size()), nullptr,
                     compiled.out(), &compiledLength, nullptr) != st::kOk)
    return length;
  if (compiledLength == 0 || compiledLength > capacity) return length;
  const void* p = MemLock(compiled.get());
  if (p == nullptr) return length;
  std::memcpy(formula, p, compiledLength);
  MemUnlock(compiled.get());
  return compiledLength;
}

}  // namespace vorta
