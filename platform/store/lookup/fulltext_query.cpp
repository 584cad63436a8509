// The platform's query text into the engine's match syntax: words and
// "quoted phrases", each an engine string, ANDed.
#include "platform/store/base/store_status.h"
#include "platform/store/lookup/fulltext.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

constexpr std::size_t kMaxQuery = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The engine's words are runs of letters and digits; a term of none
// matches nothing and is left out.
bool HasWord(std::string_view term) {
  for (char c : term)
    if (IsAsciiAlnum(c) || static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// One term as an engine string: quotes doubled, so nothing in it is syntax.
void AppendTerm(std::string_view term, std::string* match) {
  if (!HasWord(term)) return;
  if (!match->empty()) *match += " AND ";
  *match += '"';
  for (char c : term) {
    if (c == '"') *match += '"';
    *match += c;
  }
  *match += '"';
}

}  // namespace

Status FtTranslateQuery(std::string_view query, std::string* match) {
  match->clear();
  if (query.size() > kMaxQuery) return st::kFtBadQuery;
  std::size_t i = 0;
  while (i < query.size()) {
    if (IsSpace(query[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    if (query[i] == '"') {
      end = query.find('"', i + 1);
      if (end == std::string_view::npos) {
        match->clear();
        return st::kFtBadQuery;
      }
      if (end > i + 1) AppendTerm(query.substr(i + 1, end - i - 1), match);
      i = end + 1;
      continue;
    }
    while (end < query.size() && !IsSpace(query[end]) && query[end] != '"') ++end;
    AppendTerm(query.substr(i, end - i), match);
    i = end;
  }
  return match->empty() ? st::kFtBadQuery : st::kOk;
}

}  // namespace vorta
