// Text search and replacement in text runs.
#include "richtext/records/scan/text_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "foundation/base/session.h"
#include "foundation/base/short_copy.h"
#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"

namespace vorta {

namespace {

struct Pattern {
  std::string_view text;
  bool wildcards = false;
  std::uint16_t flags = 0;
};

std::size_t CharAt(std::string_view s, std::size_t at) {
  const std::uint32_t n = TextCharLength(s.substr(at));
  return n == 0 ? 1 : n;
}

// Bytes of `t` from `p` that `pat` matches character by character ("?" any
// one character when wildcards are on), or -1.
long MatchHere(std::string_view t, std::size_t p, std::string_view pat, const Pattern& how) {
  std::size_t i = p;
  std::size_t j = 0;
  while (j < pat.size()) {
    if (i >= t.size()) return -1;
    const std::size_t tl = CharAt(t, i);
    const std::size_t pl = CharAt(pat, j);
    const bool any = how.wildcards && pl == 1 && pat[j] == '?';
    if (!any && TextCompareChars(t.substr(i), pat.substr(j), how.flags) != 0) return -1;
    i += tl;
    j += pl;
  }
  return static_cast<long>(i - p);
}

bool SeparatorAt(std::string_view t, std::size_t at) { return at >= t.size() || TextIsWordSeparator(t.substr(at)); }

std::uint32_t CountChars(std::string_view s) {
  std::uint32_t n = 0;
  if (TextCharCount(s.data(), static_cast<std::uint32_t>(s.size()), &n) != 0) return static_cast<std::uint32_t>(s.size());
  return n;
}

// True when `s` holds at least `n` characters; it walks at most `n`.
bool HoldsChars(std::string_view s, std::uint32_t n) {
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < n; ++i, at += CharAt(s, at)) {
    if (at >= s.size()) return false;
  }
  return true;
}

// The byte offset of the first single-byte "*" of the pattern, or npos.
std::size_t FirstStar(std::string_view pattern) {
  for (std::size_t j = 0; j < pattern.size(); j += CharAt(pattern, j)) {
    if (pattern[j] == '*' && CharAt(pattern, j) == 1) return j;
  }
  return std::string_view::npos;
}

// Plain bytes (0x20-0x7F) are characters of their own, and one compares
// equal with another plain character only when the two differ at most in
// the case bit (ASCII has no accents). Every other byte may start a
// character equal to any: a lead byte, a control, the code page's upper
// half.
constexpr unsigned char kCaseBit = 0x20;
bool IsPlain(unsigned char b) { return static_cast<unsigned char>(b - 0x20) < 0x60; }
bool MayEqualPlain(unsigned char b, unsigned char folded) { return !IsPlain(b) || (b | kCaseBit) == folded; }

// Runs of bytes that cannot start a match are passed a block at a time.
constexpr std::size_t kBlock = 128;

bool BlockMayEqualPlain(const unsigned char* p, unsigned char folded) {
  unsigned char farthest = 0;   // the largest distance above 0x20: 0x60 and more is not plain
  unsigned char nearest = 0xFF;  // the least difference from the folded character: 0 is one
  for (std::size_t i = 0; i < kBlock; ++i) {
    farthest = std::max(farthest, static_cast<unsigned char>(p[i] - 0x20));
    nearest = std::min(nearest, static_cast<unsigned char>((p[i] | kCaseBit) ^ folded));
  }
  return farthest >= 0x60 || nearest == 0;
}

// The first offset at or after `from` whose byte may start a character
// equal to the plain one folded to `folded`, or the text's length.
std::size_t NextMayEqualPlain(std::string_view t, std::size_t from, unsigned char folded) {
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  std::size_t k = from;
  if (k < t.size() && MayEqualPlain(p[k], folded)) return k;  // close finds cost no block
  while (t.size() - k >= kBlock && !BlockMayEqualPlain(p + k, folded)) k += kBlock;
  while (k < t.size() && !MayEqualPlain(p[k], folded)) ++k;
  return k;
}

// Where a part of the pattern may start: the characters that can equal its
// first character, found by a byte search before the part is compared in
// full. A character of one byte that differs is passed without the full
// comparison, its verdict kept for the next time the byte is met.
class PartStarts {
 public:
  PartStarts(std::string_view part, const Pattern& how) : flags_(how.flags) {
    if (part.empty()) return;
    const std::size_t n = CharAt(part, 0);
    if (how.wildcards && n == 1 && part[0] == '?') return;
    first_ = part.substr(0, n);
    every_ = false;
    const auto lead = static_cast<unsigned char>(part[0]);
    if (n == 1 && IsPlain(lead)) folded_ = static_cast<unsigned char>(lead | kCaseBit);
  }

  // The first character start at or after `from` (itself one) where the
  // part may match, or npos. The bytes passed are characters of one byte.
  std::size_t Next(std::string_view t, std::size_t from) {
    if (every_) return from < t.size() ? from : std::string_view::npos;
    for (std::size_t k = from; k < t.size(); ++k) {
      if (folded_ != 0) k = NextMayEqualPlain(t, k, folded_);
      if (k >= t.size()) break;
      const auto b = static_cast<unsigned char>(t[k]);
      if (TextIsLeadByte(b) || Equals(t.substr(k, 1), b)) return k;
    }
    return std::string_view::npos;
  }

 private:
  bool Equals(std::string_view one, unsigned char b) {
    if (verdict_[b] == 0) verdict_[b] = TextCompareChars(one, first_, flags_) == 0 ? 1 : -1;
    return verdict_[b] > 0;
  }

  bool every_ = true;         // any character may start it (an empty part, or "?" first)
  unsigned char folded_ = 0;  // a plain first character with its case bit set
  std::string_view first_;
  std::uint16_t flags_ = 0;
  std::array<std::int8_t, 256> verdict_{};  // per byte: 0 not yet compared, 1 equal, -1 differs
};

// Where the first match of the suffix at or after `from` ends (with word
// boundaries, one followed by a separator), or npos.
std::size_t SuffixEnd(std::string_view t, std::size_t from, std::string_view suffix, const Pattern& how, bool words) {
  PartStarts starts(suffix, how);
  for (std::size_t k = starts.Next(t, from); k != std::string_view::npos; k = starts.Next(t, k + CharAt(t, k))) {
    const long tail = MatchHere(t, k, suffix, how);
    if (tail < 0) continue;
    const std::size_t end = k + static_cast<std::size_t>(tail);
    if (!words || SeparatorAt(t, end)) return end;
  }
  return std::string_view::npos;
}

}  // namespace

bool FindTextMatch(std::string_view t, std::string_view pattern, const TextSearchSettings& settings, TextMatch* out) {
  if (t.empty() || pattern.empty()) return false;
  Pattern how;
  how.text = pattern;
  how.wildcards = settings.wildcards != 0;
  how.flags = static_cast<std::uint16_t>((settings.caseSensitive != 0 ? kTextRespectCase : 0) |
                                         (settings.accentSensitive != 0 ? kTextRespectAccents : 0));
  // The "*" may match nothing, so with wildcards the text may be one shorter.
  const std::uint32_t patternChars = CountChars(pattern);
  if (!HoldsChars(t, how.wildcards ? patternChars - 1 : patternChars)) return false;

  // The first single-byte "*" splits the pattern into prefix and suffix.
  const std::size_t star = how.wildcards ? FirstStar(pattern) : std::string_view::npos;
  const std::string_view prefix = star == std::string_view::npos ? pattern : pattern.substr(0, star);
  const std::string_view suffix = star == std::string_view::npos ? std::string_view{} : pattern.substr(star + 1);
  const bool words = settings.wordBoundaries != 0;

  PartStarts starts(prefix, how);
  std::size_t before = 0;  // start of the character before `from`
  for (std::size_t from = 0;;) {
    const std::size_t p = starts.Next(t, from);
    if (p == std::string_view::npos) return false;
    if (p > from) before = p - 1;
    from = p + CharAt(t, p);
    const bool wordStart = !words || p == 0 || TextIsWordSeparator(t.substr(before));
    before = p;
    if (!wordStart) continue;
    const long head = MatchHere(t, p, prefix, how);
    if (head < 0) continue;
    const std::size_t rest = p + static_cast<std::size_t>(head);
    if (star == std::string_view::npos) {
      if (words && !SeparatorAt(t, rest)) continue;
      *out = {p, rest - p};
      return true;
    }
    if (suffix.empty()) {
      *out = {p, t.size() - p};
      return true;
    }
    // A later start ends its prefix later, so it only narrows where the
    // suffix may lie: the first start whose prefix matches decides (the
    // greedy match's one back-track point is the suffix's offset).
    const std::size_t end = SuffixEnd(t, rest, suffix, how, words);
    if (end == std::string_view::npos) return false;
    *out = {p, end - p};
    return true;
  }
}

std::int32_t FindTextWildcard(const char* text, std::uint16_t textLength, const char* pattern,
                              std::uint16_t patternLength, std::uint32_t wildcards, std::uint32_t caseSensitive,
                              std::uint32_t accentSensitive, std::uint32_t wordBoundaries, std::uint32_t,
                              std::uint16_t* matchLength, const XlateHandle*) {
  if (matchLength != nullptr) *matchLength = patternLength;
  if (text == nullptr || pattern == nullptr) return -1;
  TextSearchSettings settings;
  settings.wildcards = wildcards;
  settings.caseSensitive = caseSensitive;
  settings.accentSensitive = accentSensitive;
  settings.wordBoundaries = wordBoundaries;
  TextMatch found;
  if (!FindTextMatch({text, textLength}, {pattern, patternLength}, settings, &found)) return -1;
  if (matchLength != nullptr) *matchLength = static_cast<std::uint16_t>(found.length);
  return static_cast<std::int32_t>(found.at);
}

ReplaceMatch FindReplaceMatch(const char* text, std::uint16_t length, const TextReplaceRequest& request,
                              const XlateHandle* handle) {
  const TextSearchSettings& s = request.settings;
  ReplaceMatch best;
  auto find = [&](const char* pattern, std::size_t patternLength, const ReplacementEntry* entry) {
    if (patternLength == 0) return;
    std::uint16_t matched = 0;
    const std::int32_t offset =
        FindTextWildcard(text, length, pattern, static_cast<std::uint16_t>(std::min<std::size_t>(patternLength, 0xFFFF)),
                         request.wildcardsOn, s.caseSensitive, s.accentSensitive, s.wordBoundaries,
                         s.regularExpression, &matched, handle);
    if (offset < 0 || (best.offset >= 0 && offset >= best.offset)) return;
    best = ReplaceMatch{offset, matched, entry};
  };
  if (request.table != nullptr) {
    for (const ReplacementEntry& e : *request.table) find(e.search.data(), e.search.size(), &e);
    return best;
  }
  const char* search = request.searchText;
  find(search, search == nullptr ? 0 : (request.searchLength != 0 ? request.searchLength : std::strlen(search)),
       nullptr);
  return best;
}

Status ReplaceTextInRun(const char* text, std::uint16_t length, const TextReplaceRequest& request,
                        std::string& result) {
  if (text == nullptr) length = 0;
  std::string out;
  const char* replacement = request.replacementText != nullptr ? request.replacementText : "";
  const std::size_t replacementLength =
      request.replacementLength != 0 ? request.replacementLength : std::strlen(replacement);
  const XlateHandle* handle = SessionTranslation(request.session);

  std::size_t at = 0;
  while (at < length) {
    const ReplaceMatch match =
        FindReplaceMatch(text + at, static_cast<std::uint16_t>(length - at), request, handle);
    if (match.offset < 0) break;
    const std::int32_t offset = match.offset;
    const std::uint16_t matched = match.length;
    out.append(text + at, static_cast<std::size_t>(offset));
    const std::string found(text + at + offset, matched);
    at += static_cast<std::size_t>(offset) + matched;
    if (request.operationId == kUserReplaceText) {
      const char* answer = nullptr;
      std::uint16_t answerLength = 0;
      const Status status =
          RaiseActOnReplaceText(request.ownerChunk, found.c_str(), matched, &answer, &answerLength);
      if (status != 0) return status;
      if (answer != nullptr && answerLength != 0) out.append(answer, answerLength);
    } else if (match.entry != nullptr) {
      out.append(match.entry->replacement);
    } else if (replacementLength != 0) {
      out.append(replacement, replacementLength);
    }
    if (matched == 0) {  // never loop on an empty match
      const std::size_t n = CharAt(std::string_view(text, length), at);
      out.append(text + at, n);
      at += n;
    }
  }
  if (at < length) out.append(text + at, length - at);
  result = std::move(out);
  return 0;
}

std::uint32_t ExpandRegexReplacement(std::string& out, const char* subject, std::uint16_t subjectLength,
                                     std::uint16_t, const std::int32_t* offsets, std::int32_t captureCount,
                                     const char* replacementTemplate) {
  return ExpandRegexReplacement(out, subject, subjectLength, offsets, captureCount,
                                replacementTemplate != nullptr ? std::string_view(replacementTemplate)
                                                               : std::string_view());
}

namespace {

// Where group n of the match lies in the subject; nothing when it lies
// outside.
struct GroupSpan {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};
GroupSpan MatchGroupOf(const char* subject, std::uint16_t subjectLength, const std::int32_t* offsets, std::int32_t n) {
  if (subject == nullptr || offsets == nullptr) return {};
  const std::int32_t start = offsets[2 * n];
  const std::int32_t end = offsets[2 * n + 1];
  if (start < 0 || end < start || end > static_cast<std::int32_t>(subjectLength)) return {};
  return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)};
}

void AppendGroup(std::string& out, const char* subject, std::uint16_t subjectLength, const std::int32_t* offsets,
                 std::int32_t n) {
  const GroupSpan g = MatchGroupOf(subject, subjectLength, offsets, n);
  if (g.length != 0) out.append(subject + g.start, g.length);
}

// A "$n" stands for its group when n is at most 33 and below the count.
bool NamesGroup(std::int32_t n, std::int32_t captureCount) { return n <= 33 && n < captureCount; }

// Walks a template (not empty): `copy(at, length)` for bytes copied as they
// stand, `dollar(n, at, length)` for a "$n" (its own bytes stand when n
// names no group).
template <typename Copy, typename Dollar>
void ScanReplacement(std::string_view replacementTemplate, Copy copy, Dollar dollar) {
  const char* r = replacementTemplate.data();
  const std::size_t total = replacementTemplate.size();
  auto digitAt = [&](std::size_t at) { return at < total && IsAsciiDigit(r[at]); };
  for (std::size_t i = 0; i < total;) {
    if (r[i] == '$' && digitAt(i + 1) && (i == 0 || r[i - 1] != '\\')) {
      std::size_t j = i + 1;
      std::int32_t n = 0;
      for (; digitAt(j); ++j) {
        if (n <= 33) n = n * 10 + (r[j] - '0');
      }
      dollar(n, i, j - i);
      i = j;
      continue;
    }
    // Up to the next "$", the template is copied as it stands.
    const void* next = std::memchr(r + i + 1, '$', total - i - 1);
    const std::size_t k = next != nullptr ? static_cast<std::size_t>(static_cast<const char*>(next) - r) : total;
    copy(i, k - i);
    i = k;
  }
}

}  // namespace

std::uint32_t ExpandRegexReplacement(std::string& out, const char* subject, std::uint16_t subjectLength,
                                     const std::int32_t* offsets, std::int32_t captureCount,
                                     std::string_view replacementTemplate) {
  out.clear();
  if (replacementTemplate.empty()) {
    if (captureCount > 0) AppendGroup(out, subject, subjectLength, offsets, 0);
    return static_cast<std::uint32_t>(out.size());
  }
  const char* r = replacementTemplate.data();
  ScanReplacement(
      replacementTemplate, [&](std::size_t at, std::size_t length) { out.append(r + at, length); },
      [&](std::int32_t n, std::size_t at, std::size_t length) {
        if (NamesGroup(n, captureCount)) AppendGroup(out, subject, subjectLength, offsets, n);
        else out.append(r + at, length);
      });
  return static_cast<std::uint32_t>(out.size());
}

void RegexReplacement::Take(const char* replacementTemplate) {
  if (replacementTemplate == nullptr) replacementTemplate = "";
  if (taken_ && std::strcmp(replacementTemplate, text_.c_str()) == 0) return;
  taken_ = true;
  text_.assign(replacementTemplate);
  parts_.clear();
  if (text_.empty()) return;
  ScanReplacement(
      text_,
      [&](std::size_t at, std::size_t length) {
        parts_.push_back(Part{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length), -1});
      },
      [&](std::int32_t n, std::size_t at, std::size_t length) {
        parts_.push_back(Part{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length), n});
      });
}

std::uint32_t RegexReplacement::Expand(char* out, std::uint32_t room, const char* subject,
                                       std::uint16_t subjectLength, const std::int32_t* offsets,
                                       std::int32_t captureCount) const {
  std::uint32_t used = 0;
  auto put = [&](const char* bytes, std::uint32_t length) {
    const std::uint32_t n = std::min(length, room - used);
    CopyShort(out + used, bytes, n);
    used += n;
  };
  auto group = [&](std::int32_t n) {
    const GroupSpan g = MatchGroupOf(subject, subjectLength, offsets, n);
    if (g.length != 0) put(subject + g.start, g.length);
  };
  if (parts_.empty()) {
    if (captureCount > 0) group(0);
    return used;
  }
  for (const Part& part : parts_) {
    if (part.group >= 0 && NamesGroup(part.group, captureCount)) group(part.group);
    else put(text_.data() + part.at, part.length);
  }
  return used;
}

std::uint32_t IsHexDigits(const char* text, std::uint16_t n) {
  if (text == nullptr) return 0;
  for (std::uint32_t i = 0; text[i] != '\0' && (n == 0 || i < n); ++i) {
    if (!IsHexDigitChar(text[i])) return 0;
  }
  return 1;
}

}  // namespace vorta
