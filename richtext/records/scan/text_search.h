// Text search and replacement inside text runs and other stored strings of
// the platform set.
//
// FindTextWildcard finds a pattern under the chunk's search settings: with
// wildcards "?" stands for one character and the first "*" for any run of
// characters; case and accents compare as the settings say in every part of
// the pattern; with word boundaries the match must stand as a whole word.
// Positions step by characters, never into the middle of one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/status.h"
#include "platform/text/xlate.h"

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;

// Byte offset of the first match of `pattern` in `text`, or -1.
// *matchLength (may be null) receives the pattern length at the start and
// the matched byte length on success. The regular-expression flag is passed
// along by callers and not used; so is the handle (the set is fixed).
std::int32_t FindTextWildcard(const char* text, std::uint16_t textLength, const char* pattern,
                              std::uint16_t patternLength, std::uint32_t wildcards, std::uint32_t caseSensitive,
                              std::uint32_t accentSensitive, std::uint32_t wordBoundaries,
                              std::uint32_t regularExpression, std::uint16_t* matchLength,
                              const XlateHandle* handle);

// The chunk's search switches (TextWildcards, CaseSensitive,
// AccentSensitive, SearchWordBoundaries, RegularExpression).
struct TextSearchSettings {
  std::uint32_t wildcards = 0;
  std::uint32_t caseSensitive = 0;
  std::uint32_t accentSensitive = 1;
  std::uint32_t wordBoundaries = 0;
  std::uint32_t regularExpression = 0;
};

// A match of FindTextMatch: its byte offset and the bytes it takes.
struct TextMatch {
  std::size_t at = 0;
  std::size_t length = 0;
};

// The search of FindTextWildcard over texts of any length, under the
// switches as the chunk holds them (the regular-expression switch is not
// used). The text is walked once for the part of the pattern before its
// "*" and once for the part after it, each character compared with at most
// that part: never worse than the text's length times the pattern's, and
// linear in the text for a short pattern such as "*x". Each part is
// compared only where a byte search finds a character that may equal its
// first one (runs of plain bytes that cannot are passed by blocks).
bool FindTextMatch(std::string_view text, std::string_view pattern, const TextSearchSettings& settings,
                   TextMatch* out);

using chunk_member::kUserReplaceText;  // the script method whose matches raise ActOnReplaceText

// A search text and the text that replaces it, for a replacement of many
// texts at once.
struct ReplacementEntry {
  std::string_view search;
  std::string_view replacement;
};

// What one replacement run needs of the operation: the search and
// replacement texts (length 0: up to the NUL; a null replacement is empty),
// or a table of them replaced in one pass over the text (a replacement is
// never searched again), the operation's member id, the chunk with its
// settings (the wildcard switch is the operation's own).
struct TextReplaceRequest {
  KeldoSession* session = nullptr;
  const char* searchText = nullptr;
  std::uint32_t searchLength = 0;
  const char* replacementText = nullptr;
  std::uint32_t replacementLength = 0;
  std::uint16_t operationId = 0;
  std::uint32_t wildcardsOn = 0;
  KeldoRTChunk* ownerChunk = nullptr;
  TextSearchSettings settings;
  const std::vector<ReplacementEntry>* table = nullptr;  // when set, the search and replacement texts are not read
};

// The first match in `text` (`length` bytes) of the request's search text,
// or of any entry of its table (at one offset the earlier entry): offset -1
// when there is none; `entry` is the table's entry, null for the search text.
struct ReplaceMatch {
  std::int32_t offset = -1;
  std::uint16_t length = 0;
  const ReplacementEntry* entry = nullptr;
};
ReplaceMatch FindReplaceMatch(const char* text, std::uint16_t length, const TextReplaceRequest& request,
                              const XlateHandle* handle);

// Replaces every match of the search text in `text` (`length` bytes) and
// writes the result into `result`. For UserReplaceText each match raises
// ActOnReplaceText in text order and takes the script's answer. A failed
// event is returned with `result` left as it was.
Status ReplaceTextInRun(const char* text, std::uint16_t length, const TextReplaceRequest& request,
                        std::string& result);

// Expands a regular-expression replacement template into `out` (replaced):
// "$n" (a digit must follow; n at most 33 and below the capture count) is
// group n of the match, "\$" keeps both characters, every other byte is
// copied. An empty template gives the whole match. Offsets are pairs of
// start and end per group, as the matcher fills them; a group outside the
// subject gives nothing. Returns the length written.
std::uint32_t ExpandRegexReplacement(std::string& out, const char* subject, std::uint16_t subjectLength,
                                     std::uint16_t secondLength, const std::int32_t* offsets,
                                     std::int32_t captureCount, const char* replacementTemplate);
// The same with the template's length known (it ends there, NUL or not).
std::uint32_t ExpandRegexReplacement(std::string& out, const char* subject, std::uint16_t subjectLength,
                                     const std::int32_t* offsets, std::int32_t captureCount,
                                     std::string_view replacementTemplate);

// A replacement template held for the matches of a run and expanded for
// each as ExpandRegexReplacement expands it, without reading the template
// again: it is split into its copied texts and its "$n" once, when a
// template other than the one held is taken (null: the empty template).
class RegexReplacement {
 public:
  void Take(const char* replacementTemplate);
  // The expansion's first `room` bytes into `out`; their count.
  std::uint32_t Expand(char* out, std::uint32_t room, const char* subject, std::uint16_t subjectLength,
                       const std::int32_t* offsets, std::int32_t captureCount) const;

 private:
  // Bytes of the template copied as they stand (group < 0), or a "$n".
  struct Part {
    std::uint32_t at = 0;
    std::uint32_t length = 0;
    std::int32_t group = -1;
  };
  bool taken_ = false;
  std::string text_;
  std::vector<Part> parts_;
};

// 1 when the first n characters (all when n is 0), up to a NUL, are
// hexadecimal digits; an empty text gives 1.
std::uint32_t IsHexDigits(const char* text, std::uint16_t n);

}  // namespace vorta
