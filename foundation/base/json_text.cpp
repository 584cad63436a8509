/*
 * Parses JSON text with cJSON and, where it refuses, says which member or byte is at fault and
 * why. ParseJsonText first scans the raw text for escaped zero characters, then parses, then walks
 * the tree for numbers too large to hold. When the parser itself fails, its stop position is
 * turned into a reason by scanning the text again for excess depth, non-JSON number words and
 * broken surrogate pairs.
 */
#include "foundation/base/json_text.h"

#include <cmath>

#include "foundation/base/status.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

bool IsHex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return false;
  for (std::size_t i = at; i < at + 4; ++i)
    if (!IsHexDigitChar(text[i])) return false;
  return true;
}

// The four characters must have passed IsHex4, as no digit is checked here; "00E9" gives 233.
unsigned Hex4(std::string_view text, std::size_t at) {
  unsigned v = 0;
  for (std::size_t i = at; i < at + 4; ++i) v = v * 16 + static_cast<unsigned>(HexDigitValue(text[i]));
  return v;
}

// The deepest nesting of the text up to `stop`, strings left out.
std::size_t DepthBefore(std::string_view text, std::size_t stop) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < stop && i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The offset of the first \u escape of a surrogate without its pair at or
// after `from`, npos when there is none.
std::size_t LoneSurrogate(std::string_view text, std::size_t from) {
  for (std::size_t i = text.find("\\u", from); i != std::string_view::npos; i = text.find("\\u", i + 2)) {
    if (i > 0 && text[i - 1] == '\\') continue;
    if (!IsHex4(text, i + 2)) continue;
    const unsigned unit = Hex4(text, i + 2);
    if (unit >= 0xDC00 && unit <= 0xDFFF) return i;
    if (unit < 0xD800 || unit > 0xDBFF) continue;
    const bool paired = text.substr(i + 6, 2) == "\\u" && IsHex4(text, i + 8) && Hex4(text, i + 8) >= 0xDC00 &&
                        Hex4(text, i + 8) <= 0xDFFF;
    if (!paired) return i;
    i += 6;
  }
  return std::string_view::npos;
}

// The first number the parser could not hold, with the member it stands in.
const cJSON* NumberOutOfRange(const cJSON* node, const char** member) {
  // Siblings are walked in the loop and children by recursion. An array element has no name and
  // keeps the one around it, so {"a":[1,1e999]} reports "a". The name is put back after a subtree
  // without a find, or a later element would be reported under an inner member.
  for (; node != nullptr; node = node->next) {
    if (node->string != nullptr) *member = node->string;
    if (cJSON_IsNumber(node) && !std::isfinite(node->valuedouble)) return node;
    const char* outer = *member;
    if (const cJSON* bad = NumberOutOfRange(node->child, member); bad != nullptr) return bad;
    *member = outer;
  }
  return nullptr;
}

}  // namespace

std::string JsonParseFailure(std::string_view text, std::size_t stop) {
  if (stop >= text.size()) return "the text breaks off after its " + std::to_string(text.size()) + " bytes";
  const std::string at = " at byte " + std::to_string(stop + 1);
  // The scan includes the byte at the stop, so that a bracket the parser refused there is counted.
  if (DepthBefore(text, stop + 1) >= kJsonDepthLimit)
    return "the text is nested deeper than " + std::to_string(kJsonDepthLimit) + " arrays and objects" + at;
  for (const std::string_view word : {"NaN", "Infinity", "-Infinity"}) {
    if (text.substr(stop, word.size()) == word)
      return "the text holds " + std::string(word) + ", which is no JSON number," + at;
  }
  // The parser stops at the first one, in the string it stands in.
  if (const std::size_t lone = LoneSurrogate(text, 0); lone < text.find('"', stop + 1)) {
    return "the text holds half of a surrogate pair (" + std::string(text.substr(lone, 6)) +
           "), which stands for no character, at byte " + std::to_string(lone + 1);
  }
  return "the text is malformed" + at;
}

bool JsonTextHoldsNul(std::string_view text, std::string* member, bool* inName) {
  std::string last;  // the string just read, a member name when ':' follows
  std::string name;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] == ':') name = last;
    if (text[p] != '"') continue;
    const std::size_t start = ++p;
    bool nul = false;
    for (; p < text.size() && text[p] != '"'; ++p) {
      if (text[p] != '\\') continue;
      if (text.substr(p + 1, 5) == "u0000") nul = true;
      if (p + 1 < text.size()) ++p;
    }
    last.assign(text.substr(start, p - start));
    if (nul) {
      std::size_t after = p + 1;
      while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n' ||
                                     text[after] == '\r'))
        ++after;
      const bool isName = after < text.size() && text[after] == ':';
      *member = isName ? last : name;
      if (inName != nullptr) *inName = isName;
      return true;
    }
  }
  return false;
}

JsonTree ParseJsonText(const char* json, JsonRefusal* refusal) {
  *refusal = JsonRefusal{};
  const std::string_view text(json);
  std::string member;
  bool inName = false;
  // Has to look at the raw text: cJSON holds strings as NUL-ended C texts, so after parsing a zero
  // character could not be told from the end.
  if (JsonTextHoldsNul(text, &member, &inName)) {
    *refusal = {member.empty() ? "JSON" : member,
                inName ? "the member name holds a zero character (\\u0000), which an item name cannot keep"
                       : "the value holds a zero character (\\u0000), which a text item cannot keep",
                lib::kInvalid};
    return JsonTree(nullptr, cJSON_Delete);
  }
  // Read up to the NUL, the parser's stop can be the end of the text: a
  // text that breaks off is told from a malformed one.
  const char* end = nullptr;
  JsonTree tree(cJSON_ParseWithOpts(json, &end, 0), cJSON_Delete);
  if (tree == nullptr) {
    const std::size_t stop = end != nullptr && end >= text.data() ? static_cast<std::size_t>(end - text.data()) : 0;
    *refusal = {"JSON", JsonParseFailure(text, stop), lib::kInvalid};
    return tree;
  }
  const char* name = "";
  // `name` points into the tree, so the refusal is filled in before the tree is released.
  if (NumberOutOfRange(tree.get(), &name) != nullptr) {
    *refusal = {name[0] != '\0' ? name : "JSON", std::string(StatusTextView(lib::kNumberRange)), lib::kNumberRange};
    tree.reset();
  }
  return tree;
}

}  // namespace vorta
