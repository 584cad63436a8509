// The printer of chunk definitions.
#include "richtext/records/scan/definition_text.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/elements/names/element_kinds.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

std::string_view RelationWord(ClauseRelation relation) {
  switch (relation) {
    case ClauseRelation::Everything: return "Everything";
    case ClauseRelation::Contains: return "";
    case ClauseRelation::Inside: return "Inside ";
    case ClauseRelation::Outside: return "Outside ";
    case ClauseRelation::Before: return "Before ";
    case ClauseRelation::After: return "After ";
    case ClauseRelation::StartsWith: return "Starts With ";
    case ClauseRelation::EndsWith: return "Ends With ";
  }
  return "Error ";
}

std::string_view ModeWord(TextMatchMode mode) {
  switch (mode) {
    case TextMatchMode::Starts: return "Starts ";
    case TextMatchMode::Ends: return "Ends ";
    case TextMatchMode::Substring: return "Substring ";
    case TextMatchMode::Id: return "ID ";
    case TextMatchMode::Name: return "Name ";
    case TextMatchMode::Font: return "Font ";
    case TextMatchMode::NotFont: return "NotFont ";
    default: return "";
  }
}

// Whether the text holds the quote as a character of its own; the same
// byte as the trail byte of a wider character is no quote to the parser.
bool HoldsQuote(std::string_view text, char quote) {
  for (std::size_t i = 0; i < text.size(); i += TextLeadLength(static_cast<std::uint8_t>(text[i]))) {
    if (text[i] == quote) return true;
  }
  return false;
}

// The quote character the text does not hold, so that it reads back whole.
// A parsed text never holds its own quote, so one is always free.
char QuoteFor(std::string_view text) {
  for (char q : {'"', '\'', '|'}) {
    if (!HoldsQuote(text, q)) return q;
  }
  return '"';
}

void AppendClause(std::string& s, const ElementSpecClause& c) {
  s += RelationWord(c.relation);
  if (!(c.relation == ClauseRelation::Everything && c.kind == ElementKind::Everything)) {
    s += ElementKindName(c.kind, "Error");
    s += ' ';
  }
  if (c.matchMode != TextMatchMode::None && c.text != nullptr) {
    // Match texts are held in the platform set; the printed form is in the
    // host set, as the definition was written.
    const bool font = c.matchMode == TextMatchMode::Font || c.matchMode == TextMatchMode::NotFont;
    const std::string text = font ? std::string(c.text) : FromPlatform(c.text);
    const char quote = QuoteFor(text);
    s += ModeWord(c.matchMode);
    s += quote;
    s += text;
    s += quote;
    s += ' ';
  }
  if (c.relation == ClauseRelation::Everything) return;
  if (c.rangeCount == 0) {
    s += '*';
    return;
  }
  const std::uint32_t count = c.rangeCount < kMaxClauseRanges ? c.rangeCount : kMaxClauseRanges;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i != 0) s += ',';
    s += std::to_string(c.rangeStart[i]);
    if (c.rangeEnd[i] > c.rangeStart[i]) {
      s += '-';
      s += std::to_string(c.rangeEnd[i]);
    }
  }
}

}  // namespace

Status ChunkDefinitionText(KeldoSession*, const ElementSpecClause* list, char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return st::kBadArgument;
  std::string s;
  if (list == nullptr) s = "Everything";
  for (const ElementSpecClause* c = list; c != nullptr; c = c->next) {
    AppendClause(s, *c);
    if (c->next != nullptr) s += "; ";
  }
  if (s.size() >= capacity) {
    out[0] = '\0';
    return st::kBufferTooSmall;
  }
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return 0;
}

}  // namespace vorta
