/*
 * Reads and edits option strings of the form Name=value, where a value may be quoted. A value is
 * found either by searching the string each time or through an index of name positions built once;
 * both paths end in the same copying and the same yes/no and flag decisions, so they judge a value
 * alike. Names are passed with their "=", because the value is taken to start right after the
 * name's last character. The index holds pointers into the string, which must stay alive and
 * unchanged while the index is used. The rest covers comma lists, bare keywords, style properties
 * and writing quoted values.
 */
#include "foundation/base/options.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/base/text.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Any of these four may open a value, and the same character must close it; the other three are
// then plain text inside it.
constexpr bool IsQuote(char c) { return c == '\'' || c == '"' || c == '|' || c == '~'; }

bool Empty(const char* s) { return s == nullptr || *s == '\0'; }

// Copies the value that starts at `v` (the character after the name's "=").
void CopyValue(const char* v, char* output, std::uint16_t maximum) {
  // The output needs room for `maximum` + 1 bytes, as the terminator is not counted. A quoted
  // value without its closing quote runs to the end of the string; an unquoted one stops at the
  // first blank.
  const char* start = v;
  const char* end;
  if (IsQuote(*v)) {
    const char q = *v;
    start = v + 1;
    end = std::strchr(start, q);
    if (end == nullptr) end = start + std::strlen(start);
  } else {
    end = std::strchr(v, ' ');
    if (end == nullptr) end = v + std::strlen(v);
  }
  std::size_t n = static_cast<std::size_t>(end - start);
  if (n > maximum) n = maximum;
  std::memcpy(output, start, n);
  output[n] = '\0';
}

// Whether a name found at `at` counts: at the start, or after a character
// that is neither a letter or digit nor a quote.
bool CountsAt(const char* options, const char* at) {
  return at == options || (!IsAsciiAlnum(at[-1]) && !IsQuote(at[-1]));
}

// The value of the first counting occurrence of `name`, or null.
const char* FindValue(const char* options, const char* name) {
  // The search ignores case and goes on past hits that do not count. In "MyWidth=5 Width=7" the
  // name "Width=" is first met after the "y", which is refused, and the value read is 7.
  if (Empty(options) || Empty(name)) return nullptr;
  const std::size_t nl = std::strlen(name);
  for (const char* at = StrFindNoCase(options, name); at != nullptr;
       at = StrFindNoCase(at + 1, name)) {
    if (CountsAt(options, at)) return at + nl;
  }
  return nullptr;
}

const char* FindIndexedValue(const char* const* names, const std::uint16_t* lengths,
                             std::uint16_t count, const char* name) {
  if (names == nullptr || lengths == nullptr || count == 0 || Empty(name)) return nullptr;
  const std::size_t nl = std::strlen(name);
  for (std::uint16_t i = 0; i < count; ++i) {
    // The stored length includes the "=", so the caller's name must too. Comparing lengths first
    // keeps "Width=" from matching a longer name; the first entry that matches wins.
    if (lengths[i] == nl && AsciiEqualNoCase({names[i], nl}, {name, nl})) return names[i] + nl;
  }
  return nullptr;
}

// Reports presence even without an output buffer. When the option is absent the output is not
// touched, so callers must look at the result before they read the text.
std::uint32_t ReadAt(const char* value, char* output, std::uint16_t maximum) {
  if (value == nullptr) return 0;
  if (output != nullptr) CopyValue(value, output, maximum);
  return 1;
}

// The typed getters decide on the value text; without a caller's buffer
// they read into one of their own.
struct LocalOutput {
  // The constructor redirects the caller's own pointer to this buffer, so the object must live as
  // long as that pointer is used. A getter that relies on it must not pass a maximum above
  // kOptionMatchMax.
  char buffer[kOptionMatchMax + 1];
  explicit LocalOutput(char*& output) {
    if (output == nullptr) output = buffer;
  }
};

bool Is(const char* value, const char* word) { return AsciiEqualNoCase(value, word); }

std::uint32_t YesNo(std::uint32_t present, const char* value, std::uint32_t def) {
  // The presence test comes first because the text may be uninitialized when the option is absent.
  if (present == 0 || value[0] == '\0') return def;
  // Only the word opposite to the default changes the result: with a default of 1, "maybe" still
  // gives 1, and with 0 it gives 0. A nonzero default comes back as it was given, not as 1.
  if (def != 0) return Is(value, "No") ? 0 : def;
  return Is(value, "Yes") ? 1 : 0;
}

// Only "Yes" and "No" touch the bits of the mask; an absent option or any other word returns the
// flags as they came.
std::uint32_t Flag(std::uint32_t present, const char* value, std::uint32_t mask,
                   std::uint32_t flags) {
  if (present == 0) return flags;
  if (Is(value, "Yes")) return flags | mask;
  if (Is(value, "No")) return flags & ~mask;
  return flags;
}

// Leading decimal number: blanks, an optional sign, digits; 0 without one.
// Saturates instead of wrapping.
std::int64_t LeadingNumber(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  std::int64_t v = 0;
  for (; IsAsciiDigit(*s); ++s) {
    // Past 2^40 further digits are read but no longer added, so the value stays far from overflow
    // yet above every 32-bit bound it is clamped to. "12px" gives 12.
    if (v < (std::int64_t{1} << 40)) v = v * 10 + (*s - '0');
  }
  return negative ? -v : v;
}

// Signed clamp: a negative number is below any unsigned minimum.
std::int64_t Clamp(std::int64_t v, std::int64_t minimum, std::int64_t maximum) {
  if (v >= maximum) return maximum;
  if (v <= minimum) return minimum;
  return v;
}

}  // namespace

std::uint32_t GetOptionValue(const char* options, const char* name, char* output,
                             std::uint16_t maximum) {
  return ReadAt(FindValue(options, name), output, maximum);
}

std::uint32_t GetOption(const char* options, const char* name, char* output) {
  return GetOptionValue(options, name, output, kOptionValueMax);
}

// Steps over each value after noting its name, so a "Name=" inside a quoted value is not indexed.
// In "Title='x Width=3' Height=4" the entries are "Title=" and "Height=".
std::uint16_t IndexOptions(const char* options, const char** names, std::uint16_t* lengths,
                           std::uint16_t capacity) {
  if (Empty(options) || capacity == 0 || names == nullptr || lengths == nullptr) return 0;
  std::uint16_t count = 0;
  const char* p = options;
  while (*p != '\0') {
    if (!IsAsciiLetter(*p)) {
      ++p;
      continue;
    }
    const char* start = p;
    while (IsAsciiAlnum(*p)) ++p;
    // A word without "=" is passed over; the scan goes on from the character that ended it.
    if (*p != '=') continue;
    names[count] = start;
    // One more than the name, to take in the "=": "Width=5" is stored with length 6.
    // FindIndexedValue relies on this.
    lengths[count] = static_cast<std::uint16_t>(p - start + 1);
    if (++count == capacity) return capacity;
    ++p;
    if (*p == '\0') break;
    if (IsQuote(*p)) {
      const char* close = std::strchr(p + 1, *p);
      // Without a closing quote the rest of the string belongs to this value, so no further name
      // can follow.
      if (close == nullptr) break;
      p = close + 1;
    } else {
      const char* end = std::strpbrk(p, " \t\r\n");
      if (end == nullptr) break;
      p = end + 1;
    }
  }
  return count;
}

// Unlike IndexOptions this does not step over values, so it also lists names inside quoted ones:
// "Title='x Width=3'" gives "Title=" and "Width=". Lookups through this index then find what a
// direct search would, for names made of letters and digits.
std::uint16_t IndexCountingNames(const char* options, const char** names, std::uint16_t* lengths,
                                 std::uint16_t capacity) {
  if (Empty(options) || capacity == 0 || names == nullptr || lengths == nullptr) return 0;
  std::uint16_t count = 0;
  // A name of letters and digits that counts where FindValue finds it is a
  // whole run of them, followed by "=".
  for (const char* p = options; *p != '\0';) {
    if (!IsAsciiAlnum(*p)) {
      ++p;
      continue;
    }
    const char* start = p;
    while (IsAsciiAlnum(*p)) ++p;
    // The length limit leaves room for the "=" in the 16-bit length: 65,534 characters plus one is
    // the most it can hold.
    if (*p != '=' || !CountsAt(options, start) || p - start >= 0xFFFF) continue;
    names[count] = start;
    lengths[count] = static_cast<std::uint16_t>(p - start + 1);
    if (++count == capacity) break;
  }
  return count;
}

std::uint32_t HasIndexedOption(const char* const* names, const std::uint16_t* lengths,
                               std::uint16_t count, const char* name) {
  return FindIndexedValue(names, lengths, count, name) != nullptr ? 1 : 0;
}

std::uint32_t GetIndexedOptionValue(const char* const* names, const std::uint16_t* lengths,
                                    std::uint16_t count, const char* name, char* output,
                                    std::uint16_t maximum) {
  return ReadAt(FindIndexedValue(names, lengths, count, name), output, maximum);
}

std::uint32_t GetIndexedOption(const char* const* names, const std::uint16_t* lengths,
                               std::uint16_t count, const char* name, char* output) {
  return GetIndexedOptionValue(names, lengths, count, name, output, kOptionValueMax);
}

std::uint32_t GetOptionYesNo(const char* options, const char* name, char* output,
                             std::uint32_t defaultValue) {
  LocalOutput local(output);
  const std::uint32_t present = GetOptionValue(options, name, output, kOptionShortMax);
  return YesNo(present, output, defaultValue);
}

std::uint32_t GetIndexedOptionYesNo(const char* const* names, const std::uint16_t* lengths,
                                    std::uint16_t count, const char* name, char* output,
                                    std::uint32_t defaultValue) {
  LocalOutput local(output);
  const std::uint32_t present =
      GetIndexedOptionValue(names, lengths, count, name, output, kOptionShortMax);
  return YesNo(present, output, defaultValue);
}

// The default is returned as it is, without being clamped, when the option is absent or its value
// empty. A value without a leading number reads as 0 and is clamped like any other.
std::uint16_t GetOptionWordClamped(const char* options, const char* name, char* output,
                                   std::uint16_t minimum, std::uint16_t maximum,
                                   std::uint16_t defaultValue) {
  LocalOutput local(output);
  if (GetOptionValue(options, name, output, kOptionShortMax) == 0 || output[0] == '\0')
    return defaultValue;
  return static_cast<std::uint16_t>(Clamp(LeadingNumber(output), minimum, maximum));
}

std::int32_t GetOptionLongClamped(const char* options, const char* name, char* output,
                                  std::uint32_t minimum, std::uint32_t maximum,
                                  std::int32_t defaultValue) {
  LocalOutput local(output);
  if (GetOptionValue(options, name, output, kOptionLongMax) == 0 || output[0] == '\0')
    return defaultValue;
  // The clamped number is narrowed to a signed 32-bit result, so both bounds should be at most
  // 2,147,483,647.
  return static_cast<std::int32_t>(Clamp(LeadingNumber(output), minimum, maximum));
}

std::uint32_t GetOptionFlag(const char* options, const char* name, char* output,
                            std::uint32_t mask, std::uint32_t flags) {
  LocalOutput local(output);
  return Flag(GetOptionValue(options, name, output, kOptionShortMax), output, mask, flags);
}

std::uint32_t GetIndexedOptionFlag(const char* const* names, const std::uint16_t* lengths,
                                   std::uint16_t count, const char* name, char* output,
                                   std::uint32_t mask, std::uint32_t flags) {
  LocalOutput local(output);
  return Flag(GetIndexedOptionValue(names, lengths, count, name, output, kOptionShortMax), output,
              mask, flags);
}

// With an `offWord`, only that word clears the mask and other text leaves the flags alone. Without
// one, anything but the on word clears it, an empty value included. An absent option changes
// nothing in either case.
std::uint32_t GetIndexedOptionFlagMatch(const char* const* names, const std::uint16_t* lengths,
                                        std::uint16_t count, const char* name, char* output,
                                        std::uint32_t mask, std::uint32_t flags,
                                        const char* onWord, const char* offWord) {
  LocalOutput local(output);
  if (GetIndexedOptionValue(names, lengths, count, name, output, kOptionMatchMax) == 0)
    return flags;
  if (Is(output, onWord != nullptr ? onWord : "Yes")) return flags | mask;
  if (offWord != nullptr) return Is(output, offWord) ? flags & ~mask : flags;
  return flags & ~mask;
}

// Compares bytes exactly, so case matters and blanks around a comma belong to the item. Neither
// text needs a terminator, as only the lengths bound the reading.
std::uint32_t IsInCommaList(const char* list, std::uint16_t listLength, const char* word,
                            std::uint16_t wordLength) {
  if (list == nullptr || word == nullptr || listLength < wordLength) return 0;
  std::uint16_t i = 0;
  while (true) {
    // Keeps the comparison below from reading past the end of the list.
    if (listLength - i < wordLength) return 0;
    if (std::memcmp(list + i, word, wordLength) == 0) {
      // A match must also end an item: in "abc,ab" the word "ab" fits the start of "abc" but is
      // followed by "c", so only the second item counts.
      const std::uint16_t end = static_cast<std::uint16_t>(i + wordLength);
      if (end == listLength || list[end] == ',') return 1;
    }
    // On to the next item.
    while (i < listLength && list[i] != ',') ++i;
    if (i >= listLength) return 0;
    ++i;
  }
}

const char* FindFlagKeyword(const char* text, const char* keyword) {
  const char* found = nullptr;
  FindFlagKeywords(text, &keyword, 1, &found);
  return found;
}

void FindFlagKeywords(const char* text, const char* const* keywords, std::size_t count, const char** found) {
  // Each keyword's place is its own: a long list is read in parts.
  constexpr std::size_t kPart = 64;
  if (count > kPart) {
    FindFlagKeywords(text, keywords, kPart, found);
    FindFlagKeywords(text, keywords + kPart, count - kPart, found + kPart);
    return;
  }
  // Every entry is set before the early return, so the caller can read all of `found` even for an
  // empty text.
  for (std::size_t k = 0; k < count; ++k) found[k] = nullptr;
  if (Empty(text)) return;
  // The keywords by their first letter, each list in the callers' order,
  // so that a place in the text is compared only with those it may begin.
  constexpr std::uint8_t kNone = 0xFF;
  // `first` holds the head of a linked list for each uppercased first character, and `next` links
  // the keywords that share it. Indexes stay below 64, which leaves 0xFF free to mark the end of a
  // list.
  std::uint8_t first[256];
  std::uint8_t next[kPart];
  std::fill(std::begin(first), std::end(first), kNone);
  std::size_t left = 0;
  // Filled from the last keyword back, because each one is put at the head of its list. Empty
  // keywords join no list and are not counted in `left`, so their result stays null.
  for (std::size_t k = count; k-- > 0;) {
    if (Empty(keywords[k])) continue;
    std::uint8_t& head = first[static_cast<unsigned char>(AsciiUpper(keywords[k][0]))];
    next[k] = head;
    head = static_cast<std::uint8_t>(k);
    ++left;
  }
  // A keyword stands where no letter, digit or "_" comes before it and no
  // letter or digit after it; at the very start whatever follows.
  for (const char* at = text; *at != '\0' && left != 0; ++at) {
    if (at != text && (IsAsciiAlnum(at[-1]) || at[-1] == '_')) continue;
    for (std::size_t k = first[static_cast<unsigned char>(AsciiUpper(*at))]; k != kNone; k = next[k]) {
      // The first place found is kept. `left` counts the keywords still missing and ends the scan
      // early once it reaches 0.
      if (found[k] != nullptr) continue;
      const char* word = keywords[k];
      std::size_t n = 1;
      while (word[n] != '\0' && AsciiUpper(at[n]) == AsciiUpper(word[n])) ++n;
      if (word[n] != '\0') continue;
      // For the keyword "Read", the text "Readonly" matches at the very start, while "x Readonly"
      // does not match at all.
      if (at == text || at[n] == '\0' || !IsAsciiAlnum(at[n])) {
        found[k] = at;
        --left;
      }
    }
  }
}

// Edits the string in place and never lengthens it. Only one occurrence is removed per call, and 1
// means that one was found.
std::uint32_t RemoveOption(char* options, const char* name) {
  if (Empty(options) || Empty(name)) return 0;
  const std::size_t nl = std::strlen(name);
  char* at = StrFindNoCase(options, name);
  while (at != nullptr && at != options && IsAsciiAlnum(at[-1])) at = StrFindNoCase(at + 1, name);
  if (at == nullptr) return 0;
  char* v = at + nl;
  if (IsQuote(*v)) {
    char* close = std::strchr(v + 1, *v);
    char* end = close != nullptr ? close + 1 : v;
    // A quoted option is overwritten with blanks rather than closed up, so the options after it
    // keep their positions.
    std::memset(at, ' ', static_cast<std::size_t>(end - at));
  } else if (*v == ' ' || *v == '\0') {
    std::memset(at, ' ', nl);
  } else {
    char* space = std::strchr(v, ' ');
    if (space == nullptr) {
      *at = '\0';
    } else {
      const std::size_t total = std::strlen(options);
      const std::size_t cut = static_cast<std::size_t>(space + 1 - at);
      // The rest of the string moves down over the option, and the bytes left over at the end are
      // zeroed. Removing "A=" from "A=1 B=2" cuts 4 bytes, leaves "B=2" and clears the last 4 of
      // the 7. The ranges may overlap, hence memmove.
      std::memmove(at, space + 1, std::strlen(space + 1) + 1);
      std::memset(options + total - cut, '\0', cut);
    }
  }
  // Blanks left at the end by the cases above are trimmed, together with newlines.
  std::size_t n = std::strlen(options);
  while (n > 0 && (options[n - 1] == ' ' || options[n - 1] == '\n')) options[--n] = '\0';
  return 1;
}

std::uint32_t HasCssProperty(const char* style, const char* property) {
  if (Empty(style) || Empty(property)) return 0;
  const std::size_t pl = std::strlen(property);
  for (const char* at = StrFindNoCase(style, property); at != nullptr;
       at = StrFindNoCase(at + 1, property)) {
    // The "-" test keeps "color" from matching inside "background-color".
    if (at != style && (IsAsciiAlnum(at[-1]) || at[-1] == '-')) continue;
    const char* p = at + pl;
    while (*p == ' ') ++p;
    return *p == ':' ? 1 : 0;
  }
  return 0;
}

void AppendQuotedOptionValue(std::string* out, std::string_view value) {
  char quote = '~';
  // Takes the first quote character that the value does not contain, so the reader cannot meet a
  // closing quote too early: "it's" is put in double quotes. If all three occur, "~" is used.
  for (const char q : {'\'', '"', '|'}) {
    if (value.find(q) == std::string_view::npos) {
      quote = q;
      break;
    }
  }
  out->push_back(quote);
  // The option reader finds a name wherever "Name=" follows a blank, also
  // inside a quoted value: no "=" is left in the value.
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t stop = value.find_first_of("=~", at);
    out->append(value.substr(at, stop - at));
    if (stop == std::string_view::npos) break;
    // Each "=" becomes "-", so such a value does not read back unchanged: "a=b" is written as
    // 'a-b'. A "~" is dropped only when it is also the quote, since it would end the value there.
    if (value[stop] == '=') out->push_back('-');
    else if (quote != '~') out->push_back('~');
    at = stop + 1;
  }
  out->push_back(quote);
}

// The text holds its own quotes and can be placed directly after a "Name=".
std::string QuoteOptionValue(std::string_view value) {
  std::string quoted;
  AppendQuotedOptionValue(&quoted, value);
  return quoted;
}

}  // namespace vorta
