// The full-text query text into the engine's match syntax: every term
// comes out as one quoted string with its quotes doubled, so the match
// text has balanced quotes and nothing outside them but " AND ".
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/lookup/fulltext.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view query(reinterpret_cast<const char*>(data), size);
  std::string match;
  if (FtTranslateQuery(query, &match) != 0) {
    if (!match.empty()) std::abort();
    return 0;
  }
  if (match.empty() || match.front() != '"' || match.back() != '"') std::abort();
  // Outside a string only " AND " may stand; inside, a quote comes doubled.
  bool inside = false;
  for (std::size_t i = 0; i < match.size(); ++i) {
    if (match[i] == '"') {
      if (inside && i + 1 < match.size() && match[i + 1] == '"') {
        ++i;
        continue;
      }
      inside = !inside;
      continue;
    }
    if (!inside) {
      if (match.compare(i, 5, " AND ") != 0) std::abort();
      i += 4;
    }
  }
  if (inside) std::abort();
  return 0;
}
