// A wiki reference in document text: the opening delimiter, an optional
// tag and the character after it, the target (a page name, with "#" and
// an anchor, or a URL-like form), an optional "|" and shown text, then
// the closing delimiter.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorta {

struct WikiReference {
  std::string_view target;  // before the first "|"
  std::string_view shown;   // the text the link shows
  std::size_t hash = 0;     // position in the target of the last "#" (0: none)
  bool bar = false;         // a "|" gave the shown text
};

// True when the whole of `text` is one reference between the two-character
// delimiters (and, with a tag, its inner text begins with the tag, case
// ignored); `out` then points into `text`.
bool ParseWikiReference(std::string_view text, std::string_view open, std::string_view close, std::string_view tag,
                        WikiReference* out);

}  // namespace vorta
