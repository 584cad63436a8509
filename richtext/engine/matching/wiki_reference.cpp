// Splitting a wiki reference into target, anchor and shown text.
#include "richtext/engine/matching/wiki_reference.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace vorta {

bool ParseWikiReference(std::string_view text, std::string_view open, std::string_view close, std::string_view tag,
                        WikiReference* out) {
  if (open.size() != 2 || close.size() != 2) return false;
  const std::size_t minimum = tag.empty() ? 5 : 5 + tag.size() + 1;
  if (text.size() < minimum) return false;
  if (text.substr(0, 2) != open || text.substr(text.size() - 2) != close) return false;
  std::size_t from = 2;
  if (!tag.empty()) {
    if (!AsciiEqualNoCase(text.substr(2, tag.size()), tag)) return false;
    from += tag.size() + 1;
  }
  const std::string_view inner = text.substr(from, text.size() - 2 - from);

  WikiReference r;
  std::size_t i = 0;
  for (; i < inner.size(); ++i) {
    if (inner[i] == '#') r.hash = i;
    if (inner[i] == '|') {
      r.bar = true;
      break;
    }
  }
  r.target = inner.substr(0, i);
  if (r.bar) {
    // Up to and including the closing delimiter's first character, less
    // the trailing ones equal to it, keeping one.
    std::string_view shown = text.substr(from + i + 1, inner.size() - i);
    while (shown.size() > 1 && shown.back() == close[0]) shown.remove_suffix(1);
    r.shown = shown;
  } else {
    r.shown = r.hash > 0 ? r.target.substr(0, r.hash) : r.target;
  }
  *out = r;
  return true;
}

}  // namespace vorta
