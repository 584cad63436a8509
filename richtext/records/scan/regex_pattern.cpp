// Regular expressions on PCRE2, with bounded matching.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "richtext/records/scan/regex_pattern.h"

#include <pcre2.h>

#include <cstdio>
#include <new>

namespace vorta {

// Owns its three PCRE2 objects, which FreeMatchPattern releases together. The match data is
// overwritten by each match, so one pattern cannot serve two matches at the same time.
struct MatchPattern {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_match_data* data = nullptr;
  // No match is shorter; a text left shorter than this is not searched.
  // Zero when the pattern asks the matcher to skip such shortcuts, or
  // when the matcher checks the text's UTF-8 (which it reports even then).
  std::uint32_t shortest = 0;
};

namespace {

std::uint32_t ShortestMatch(const pcre2_code* code) {
  std::uint32_t options = 0;
  std::uint32_t shortest = 0;
  // ALLOPTIONS also reports options set at the start of the pattern itself, such as (*UTF), which
  // the compile call's own arguments would not show.
  if (pcre2_pattern_info(code, PCRE2_INFO_ALLOPTIONS, &options) != 0 ||
      (options & (PCRE2_NO_START_OPTIMIZE | PCRE2_UTF)) != 0)
    return 0;
  return pcre2_pattern_info(code, PCRE2_INFO_MINLENGTH, &shortest) == 0 ? shortest : 0;
}

}  // namespace

void FreeMatchPattern(void* pattern) {
  auto* p = static_cast<MatchPattern*>(pattern);
  if (p == nullptr) return;
  // The PCRE2 free functions accept null, so a pattern whose creation stopped halfway can be
  // released here too.
  pcre2_match_data_free(p->data);
  pcre2_match_context_free(p->context);
  pcre2_code_free(p->code);
  delete p;
}

MatchPattern* CompileMatchPattern(std::string_view pattern, char* message, std::size_t capacity, bool utf8) {
  // Emptied first, so that after a success the caller does not read an old message.
  if (message != nullptr && capacity != 0) message[0] = '\0';
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   utf8 ? PCRE2_UTF : 0, &error,
                                   &offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR text[256] = {};
    pcre2_get_error_message(error, text, sizeof text);
    if (message != nullptr && capacity != 0)
      std::snprintf(message, capacity, "Error in regex at offset %d: %s\n", static_cast<int>(offset),
                    reinterpret_cast<const char*>(text));
    return nullptr;
  }
  auto* p = new (std::nothrow) MatchPattern;
  if (p != nullptr) {
    p->code = code;
    p->shortest = ShortestMatch(code);
    p->context = pcre2_match_context_create(nullptr);
    p->data = pcre2_match_data_create(kPatternPairs, nullptr);
  }
  if (p == nullptr || p->context == nullptr || p->data == nullptr) {
    // Without a MatchPattern nothing owns the compiled code, so it is freed directly. Otherwise
    // FreeMatchPattern releases it along with whichever parts were created.
    if (p == nullptr) pcre2_code_free(code);
    FreeMatchPattern(p);
    if (message != nullptr && capacity != 0) std::snprintf(message, capacity, "Out of memory for regex\n");
    return nullptr;
  }
  // The limits live in the match context, so they bind only because MatchPatternAt passes that
  // context to every match.
  pcre2_set_match_limit(p->context, kPatternMatchLimit);
  pcre2_set_depth_limit(p->context, kPatternDepthLimit);
  return p;
}

std::uint32_t ShortestPatternMatch(const MatchPattern* pattern) { return pattern != nullptr ? pattern->shortest : 0; }

Status MatchPatternAt(MatchPattern* pattern, const char* text, std::uint32_t length, std::uint32_t start,
                      std::int32_t (&offsets)[kPatternOffsets], int* pairs) {
  *pairs = 0;
  for (std::int32_t& o : offsets) o = -1;
  if (pattern == nullptr || text == nullptr || start > length) return lib::kInvalid;
  // The check above keeps start within length, so the subtraction cannot wrap. With a shortest
  // match of 3, length 10 and start 8, only 2 bytes remain and the answer is no match.
  if (length - start < pattern->shortest) return 0;
  // The whole text is passed along with the start, not a pointer moved forward, so lookbehinds and
  // anchors see what precedes it and the offsets count from the beginning of the text.
  const int rc = pcre2_match(pattern->code, reinterpret_cast<PCRE2_SPTR>(text), length, start, 0, pattern->data,
                             pattern->context);
  if (rc == PCRE2_ERROR_NOMATCH) return 0;
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
    return lib::kPatternTooCostly;
  if (rc < 0) return lib::kInvalid;
  // 0: more groups than pairs; every pair is filled.
  const int filled = rc == 0 ? kPatternPairs : rc;
  const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(pattern->data);
  for (int i = 0; i < filled; ++i) {
    // A group that took no part keeps its -1. For (a)|(b) on "b" the matcher returns 3: pair 0 is
    // 0 to 1, pair 1 is unset and pair 2 is 0 to 1. On "a" it returns 2, and pair 2 stays -1
    // because the loop never reaches it.
    if (vector[2 * i] == PCRE2_UNSET) continue;
    offsets[2 * i] = static_cast<std::int32_t>(vector[2 * i]);
    offsets[2 * i + 1] = static_cast<std::int32_t>(vector[2 * i + 1]);
  }
  *pairs = filled;
  return 0;
}

}  // namespace vorta

#undef PCRE2_CODE_UNIT_WIDTH
