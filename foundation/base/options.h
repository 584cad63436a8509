// Option strings: name=value pairs that tune what a method does, such as
// Overwrite='Yes' TableWidth=5.
//
// Names are given with their "=" ("TitleFont=") and match without regard to
// case. A name counts at the start of the string or after a character that
// is neither an ASCII letter or digit nor a quote character, so "Font=" is
// not found inside "TitleFont=". A value quoted with ' " | or ~ runs to the
// next same quote (no escape); any other value ends at the first space
// (tabs and line ends belong to it). Every reader is tolerant: an absent
// option is not an error, and null or empty arguments read as absent.
//
// Output buffers receive the raw value text, NUL-terminated and cut to the
// reader's maximum, so they must hold the maximum plus one byte: 4,096 for
// GetOption, 11 for the yes/no, word and flag getters, 21 for the long
// getter, 61 for the flag-match getter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

constexpr std::uint16_t kOptionValueMax = 4095;
constexpr std::uint16_t kOptionShortMax = 10;  // yes/no, word and flag getters
constexpr std::uint16_t kOptionLongMax = 20;
constexpr std::uint16_t kOptionMatchMax = 60;

// An index of an option string's names, built once by IndexOptions for
// callers that read many options. It points into the string, which must
// stay unchanged while the index is used. The arrays are the caller's.
struct OptionIndex {
  const char** names = nullptr;     // where each name begins
  std::uint16_t* lengths = nullptr; // name lengths, "=" included
  std::uint16_t count = 0;
};

// 1 when present (the value, possibly empty, is in `output`), 0 when absent
// (`output` untouched).
std::uint32_t GetOptionValue(const char* options, const char* name, char* output,
                             std::uint16_t maximum);
std::uint32_t GetOption(const char* options, const char* name, char* output);

// Indexes names that begin with a letter, hold letters and digits and are
// followed by "="; values are passed over whole. Returns the count filled.
std::uint16_t IndexOptions(const char* options, const char** names, std::uint16_t* lengths,
                           std::uint16_t capacity);
inline OptionIndex MakeOptionIndex(const char* options, const char** names,
                                   std::uint16_t* lengths, std::uint16_t capacity) {
  return OptionIndex{names, lengths, IndexOptions(options, names, lengths, capacity)};
}

// Indexes every name of letters and digits where GetOption takes it, a
// name inside another option's value too, so that a look-up in the index
// gives what GetOption gives for such a name. Returns the count filled; a
// full index may miss later names.
std::uint16_t IndexCountingNames(const char* options, const char** names, std::uint16_t* lengths,
                                 std::uint16_t capacity);

std::uint32_t HasIndexedOption(const char* const* names, const std::uint16_t* lengths,
                               std::uint16_t count, const char* name);
std::uint32_t GetIndexedOptionValue(const char* const* names, const std::uint16_t* lengths,
                                    std::uint16_t count, const char* name, char* output,
                                    std::uint16_t maximum);
std::uint32_t GetIndexedOption(const char* const* names, const std::uint16_t* lengths,
                               std::uint16_t count, const char* name, char* output);

// Yes/no switch. Absent or empty: the default. With a non-zero default, "No"
// (any case) gives 0 and anything else the default; with default 0, "Yes"
// gives 1 and anything else 0.
std::uint32_t GetOptionYesNo(const char* options, const char* name, char* output,
                             std::uint32_t defaultValue);
std::uint32_t GetIndexedOptionYesNo(const char* const* names, const std::uint16_t* lengths,
                                    std::uint16_t count, const char* name, char* output,
                                    std::uint32_t defaultValue);

// The value's leading decimal number (blanks, sign, digits; 0 when there is
// none) clamped to [minimum, maximum]; absent or empty: the default.
// Negative numbers clamp to the minimum.
std::uint16_t GetOptionWordClamped(const char* options, const char* name, char* output,
                                   std::uint16_t minimum, std::uint16_t maximum,
                                   std::uint16_t defaultValue);
std::int32_t GetOptionLongClamped(const char* options, const char* name, char* output,
                                  std::uint32_t minimum, std::uint32_t maximum,
                                  std::int32_t defaultValue);

// "Yes" sets the mask bits in `flags`, "No" clears them, anything else
// (or absence) leaves the word as it is. Returns the new word.
std::uint32_t GetOptionFlag(const char* options, const char* name, char* output,
                            std::uint32_t mask, std::uint32_t flags);
std::uint32_t GetIndexedOptionFlag(const char* const* names, const std::uint16_t* lengths,
                                   std::uint16_t count, const char* name, char* output,
                                   std::uint32_t mask, std::uint32_t flags);
// The value equal to `onWord` (null: "Yes") sets the bits. With an
// `offWord`, that value clears them and any other leaves the word; without
// one, any other value (the empty one too) clears them. Absent: unchanged.
std::uint32_t GetIndexedOptionFlagMatch(const char* const* names, const std::uint16_t* lengths,
                                        std::uint16_t count, const char* name, char* output,
                                        std::uint32_t mask, std::uint32_t flags,
                                        const char* onWord, const char* offWord);

// 1 when an item of the comma-separated list equals the word (with regard
// to case), else 0.
std::uint32_t IsInCommaList(const char* list, std::uint16_t listLength, const char* word,
                            std::uint16_t wordLength);

// Place of a keyword in a blank-separated list of flags ("PAGINATE_BEFORE
// KEEP_TOGETHER"), without regard to case; null when it does not stand there.
const char* FindFlagKeyword(const char* text, const char* keyword);
// The same for each of `count` keywords into found[i], in one pass over
// the text.
void FindFlagKeywords(const char* text, const char* const* keywords, std::size_t count, const char** found);

// Removes an option from the string in place. 1 when it was found.
std::uint32_t RemoveOption(char* options, const char* name);

// 1 when a CSS property is set in a style text ("width : 5px"), else 0.
std::uint32_t HasCssProperty(const char* style, const char* property);

// A value spliced into an option string, so that nothing in it can end
// the value or read as another option: each "=" becomes "-", and it is
// quoted with the first of ' " | ~ it does not hold (with all four, ~ is
// dropped from it).
std::string QuoteOptionValue(std::string_view value);
// QuoteOptionValue's text appended to `out`.
void AppendQuotedOptionValue(std::string* out, std::string_view value);

}  // namespace vorta
