// Comparing and classifying platform-set text: character comparison for
// the text matchers, word separators, character classes and collation.
//
// Comparisons follow ICU's root collation: ignoring accents makes é equal
// e, ignoring case makes A equal a. Characters ICU ignores altogether
// (controls) are compared by code point, so they never equal each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

// Flag bits of the character comparison and of the collation.
constexpr std::uint16_t kTextRespectAccents = 1;
constexpr std::uint16_t kTextRespectCase = 2;

// Compares the character at the start of `a` with the one at the start of
// `b` under `flags`. 0 means equal, anything else different (the sign is no
// collation order; use TextCollate to order texts).
int TextCompareChars(std::string_view a, std::string_view b, std::uint16_t flags);

// True when the character at the start of `text` separates words: anything
// but letters, digits, combining marks and connector punctuation ("_").
// An empty text is a separator (the end of the text).
bool TextIsWordSeparator(std::string_view text);

// True when the character at the start of `text` is a letter of a script
// that parts its words with spaces: such a letter beside a match means the
// match stands inside a word. Ideographs, kana and the scripts written
// without spaces (Thai and its neighbours) part no words this way.
bool TextIsWordLetter(std::string_view text);

// `text` with the case of its letters folded (A and Ä to a and ä, Σ and ς
// to σ): two texts that differ only in case fold to the same bytes, and a
// text of ASCII alone folds as its lower case.
std::string TextFoldCase(std::string_view text);

enum class CharClass : std::uint8_t { Letter, Digit, LetterOrDigit, Printable, Control, Space };

// Class test of the character at the start of `text` (false when empty).
// Agrees with the C locale on ASCII; beyond it uses Unicode properties.
bool TextCharIs(std::string_view text, CharClass cls);

// Collation of two platform texts under `flags` (kTextRespectAccents,
// kTextRespectCase): negative, 0 or positive.
int TextCollate(std::string_view a, std::string_view b, std::uint32_t flags);

// The collation key of a text under `flags`: byte-wise comparison of two
// keys orders them as TextCollate orders their texts. Sorting collates each
// text once this way instead of at every comparison.
// The key is appended to `out`, so that many keys can share one buffer.
void AppendTextCollationKey(std::string_view text, std::uint32_t flags, std::string* out);

// A shorter key of the same order for text of plain ASCII only (TAB, LF, CR
// and 0x20-0x7F), made without the collator. Such keys order one another as
// TextCollate orders their texts, but do not compare with the keys above.
// It is written at `key`, which has PlainCollationKeyRoom bytes: its length,
// or kNotPlainKey for any other text (with the bytes at `key` undefined).
// Many keys go into one buffer sized once.
inline constexpr std::size_t kNotPlainKey = static_cast<std::size_t>(-1);
constexpr std::size_t PlainCollationKeyRoom(std::size_t textLength, std::uint32_t flags) {
  return (flags & kTextRespectCase) != 0 ? 2 * textLength + 1 : textLength;
}
std::size_t WritePlainCollationKey(std::string_view text, std::uint32_t flags, char* key);

}  // namespace vorta
