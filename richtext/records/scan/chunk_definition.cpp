// The chunk-definition parser.
#include "richtext/records/scan/chunk_definition.h"

#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "foundation/base/memory.h"
#include "platform/text/ascii_case.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr char kModule[] = "rtdefine";

// A word and the numeric value it stands for. The value is cast straight to the clause's
// enumeration, so each table must stay in step with its enumerators.
struct Keyword {
  std::string_view word;
  std::uint16_t value;
};

constexpr Keyword kRelationWords[] = {
    {"CONTAINS", 2}, {"INSIDE", 3}, {"OUTSIDE", 4}, {"BEFORE", 5}, {"AFTER", 6}, {"START", 7}, {"END", 8},
};

// Tested in this order; the first that begins the kind word wins. "HR" is the
// canonical name the printed form uses for kind 27, so it parses back.
constexpr Keyword kKindWords[] = {
    {"EVERYTHING", 0},     {"TABLE", 1},          {"HOTSPOT", 2},
    {"COLUMN", 6},         {"ROW", 5},            {"BUTTON", 3},
    {"SECTION", 4},        {"DOCLINK", 8},        {"FILE", 7},
    {"RECORD", 12},        {"STYLIZEDTEXT", 10},  {"RAWTEXT", 11},
    {"OLEOBJECT", 13},     {"ANCHOR", 14},        {"GRAPHICHOTSPOT", 33},
    {"GRAPHIC", 15},       {"HYPERLINK", 16},     {"POPUP", 18},
    {"ACTIONHOTSPOT", 17}, {"FIELD", 19},         {"EVENT", 20},
    {"PARAGRAPHLIST", 36}, {"BULLETLIST", 41},    {"NUMBERLIST", 42},
    {"PRESECTIONPARAGRAPH", 43}, {"PRETABLEPARAGRAPH", 44}, {"PARAGRAPH", 21},
    {"XML", 22},           {"HTML", 25},          {"XHTML", 26},
    {"SUBFORM", 23},       {"COMPUTEDTEXT", 24},  {"HORIZONTALRULE", 27},
    {"PASSTHRUHTML", 28},  {"LAYER", 29},         {"LAYOUT", 30},
    {"URLLINK", 31},       {"IMAGEHOTSPOT", 33},  {"IMAGEMAP", 32},
    {"IGNORE", 34},        {"DELIMITEDHTML", 37}, {"PAGEBREAK", 38},
    {"RTFIELD", 46},       {"PRERTFIELDPARAGRAPH", 45}, {"TEXTPARAGRAPH", 40},
    {"TEXT", 9},           {"NONBLANKTEXT", 35},  {"TAGGEDTEXT", 39},
    {"HR", 27},
};

// These values are cast to TextMatchMode. A quoted text without one of these words is compared for
// equality.
constexpr Keyword kMatchWords[] = {
    {"STARTS", 2}, {"ENDS", 3}, {"SUBSTR", 4}, {"ID", 6}, {"NAME", 7}, {"FONT", 8}, {"NOTFONT", 9},
};

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// A text closes with the same character that opened it, so an apostrophe can stand inside double
// quotes.
constexpr bool IsQuote(char c) { return c == '\'' || c == '"' || c == '|'; }

// Host text is UTF-8. A malformed sequence would be replaced when the text
// is translated, so the text could neither match nor print back as written.
bool WellFormedHostText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    // The lead byte gives the length of the character; 0 marks bytes that cannot start one, such
    // as 0xC0 or a stray trail byte. A lone 0xC3 at the end fails because its second byte would
    // lie past the text.
    const std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The definition as given; positions are byte offsets at character starts.
// Keywords compare without regard to case; quoted texts keep theirs.
struct Source {
  std::string_view original;

  // Moves by whole characters, so that a search does not take a byte inside a longer character for
  // a delimiter. A character cut short by the end of the text steps to the end and no further.
  std::size_t Step(std::size_t i) const {
    const std::uint32_t n = TextLeadLength(static_cast<std::uint8_t>(original[i]));
    return i + n <= original.size() ? i + n : original.size();
  }
  // First position in [from, to) whose character is the single byte `c`.
  std::size_t Find(std::size_t from, std::size_t to, char c) const {
    for (std::size_t i = from; i < to; i = Step(i)) {
      if (original[i] == c) return i;
    }
    return to;
  }
  // Returns `to` when there is no blank, which callers use as the sign that the word fills the
  // rest of the clause.
  std::size_t FindBlank(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; i = Step(i)) {
      if (IsBlank(original[i])) return i;
    }
    return to;
  }
  std::size_t SkipBlanks(std::size_t from, std::size_t to) const {
    while (from < to && IsBlank(original[from])) ++from;
    return from;
  }
  // The test of `at` comes first because a start beyond `to` would make the length wrap.
  bool Begins(std::size_t at, std::size_t to, std::string_view keyword) const {
    return at <= to && AsciiStartsWithNoCase(original.substr(at, to - at), keyword);
  }
};

// A keyword needs only to begin the word in the source, so "TABLES" reads as TABLE. Longer words
// must therefore stand before their own beginnings in a table: GRAPHICHOTSPOT comes before
// GRAPHIC.
const Keyword* MatchKeyword(const Source& src, std::size_t at, std::size_t to, std::span<const Keyword> words) {
  for (const Keyword& k : words) {
    if (src.Begins(at, to, k.word)) return &k;
  }
  return nullptr;
}

// The decimal number at the start of a part (blanks before it allowed,
// anything after it ignored); 0 when there is none. False for a number
// above kMaxOrdinal or below zero: it is out of range, never cut, wrapped
// or read without its sign.
bool LeadingNumber(std::string_view part, std::uint32_t* out) {
  std::size_t i = 0;
  while (i < part.size() && IsBlank(part[i])) ++i;
  // Only a minus directly followed by a digit is refused; a lone "-" reads as no number and gives
  // 0.
  if (i + 1 < part.size() && part[i] == '-' && IsAsciiDigit(part[i + 1])) return false;
  std::uint32_t value = 0;
  for (; i < part.size() && IsAsciiDigit(part[i]); ++i) {
    const auto digit = static_cast<std::uint32_t>(part[i] - '0');
    // The limit is tested before multiplying, so the value cannot overflow. Were the limit 100, a
    // value of 10 with the digit 1 would compare 10 against (100 - 1) / 10 = 9 and be refused.
    if (value > (kMaxOrdinal - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *out = value;
  return true;
}

// Reads the ordinals at the end of a clause. Blank text means the first element, a "*" anywhere
// means every element and is stored as a count of 0, and otherwise each part between commas
// becomes one range. "2-4,7" gives the starts 2 and 7 with the ends 4 and 0. The list is appended
// at rangeCount, so the clause must arrive with 0 there.
DefinitionFault ParseRanges(std::string_view text, ElementSpecClause& clause) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  if (first == text.size()) {
    clause.rangeCount = 1;
    clause.rangeStart[0] = 1;
    clause.rangeEnd[0] = 0;
    return DefinitionFault::None;
  }
  if (text.find('*') != std::string_view::npos) {
    clause.rangeCount = 0;
    return DefinitionFault::None;
  }
  std::size_t at = 0;
  while (true) {
    std::size_t comma = text.find(',', at);
    std::string_view part = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    // The count is tested before the slot is taken, so a surplus part fails before anything is
    // written past the arrays.
    if (clause.rangeCount == kMaxClauseRanges) return DefinitionFault::TooManyRanges;
    const std::uint32_t i = clause.rangeCount++;
    if (!LeadingNumber(part, &clause.rangeStart[i])) return DefinitionFault::NumberOutOfRange;
    clause.rangeEnd[i] = 0;
    // An end of 0 marks a single ordinal. "5-" has nothing behind the dash, so it keeps the 0 and
    // means just 5.
    const std::size_t dash = part.size() > 1 ? part.find('-', 1) : std::string_view::npos;
    if (dash != std::string_view::npos && dash + 1 < part.size() &&
        !LeadingNumber(part.substr(dash + 1), &clause.rangeEnd[i]))
      return DefinitionFault::NumberOutOfRange;
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return DefinitionFault::None;
}

struct ClauseBounds {
  std::size_t begin = 0;
  std::size_t end = 0;  // the ";" that closes the clause, or the end; a quoted text may move it
};

// Fills one clause from left to right: an optional relation, the kind, an optional match mode with
// a quoted text, then the ordinals. `CONTAINS TEXT STARTS "ab" 2` yields kind 9, match mode 2, the
// text ab and the ordinal 2. On a fault the clause may be partly filled, and the caller is
// expected to free it.
DefinitionFault ParseClause(KeldoSession* session, const Source& src, ClauseBounds& bounds,
                            const ElementSpecClause* previous, ElementSpecClause& clause) {
  std::size_t end = bounds.end;
  std::size_t i = src.SkipBlanks(bounds.begin, end);
  // Apart from EVERYTHING a clause must hold a blank after its first word, so a bare "TABLE" is
  // refused although "TABLE 1" is accepted.
  if (src.FindBlank(i, end) == end && !src.Begins(i, end, "EVERYTHING")) return DefinitionFault::NoBlank;
  if (src.Begins(i, end, "EVERYTHING")) {
    clause.relation = ClauseRelation::Everything;
    clause.kind = ElementKind::Everything;
    clause.rangeCount = 0;
    return DefinitionFault::None;
  }

  // The relation may be left out, in which case the clause starts with its kind and means
  // Contains.
  clause.relation = ClauseRelation::Contains;
  if (const Keyword* rel = MatchKeyword(src, i, end, kRelationWords)) {
    clause.relation = static_cast<ClauseRelation>(rel->value);
    i = src.SkipBlanks(src.FindBlank(i, end), end);
    // Only these two relations may be followed by WITH; skipping it puts `i` on the kind word.
    if ((clause.relation == ClauseRelation::StartsWith || clause.relation == ClauseRelation::EndsWith) &&
        src.Begins(i, end, "WITH"))
      i = src.SkipBlanks(src.FindBlank(i, end), end);
  }

  const Keyword* kind = MatchKeyword(src, i, end, kKindWords);
  if (kind == nullptr) return DefinitionFault::UnknownKind;
  clause.kind = static_cast<ElementKind>(kind->value);
  if (clause.kind == ElementKind::Row || clause.kind == ElementKind::Column) {
    // A row or column is counted within a table, so the clause before it must contain a table, row
    // or column. For the first clause of a definition that is the parent passed in.
    const bool tableBefore = previous != nullptr && previous->relation == ClauseRelation::Contains &&
                             (previous->kind == ElementKind::Table || previous->kind == ElementKind::Row ||
                              previous->kind == ElementKind::Column);
    if (!tableBefore) return DefinitionFault::RowOutsideTable;
  }

  // The tail behind the kind word.
  const std::size_t blank = src.FindBlank(i, end);
  if (blank == end) return ParseRanges("1", clause);
  const std::size_t tail = src.SkipBlanks(blank, end);
  // As long as quoteAt equals `end` there is no quoted text, and the ordinals are read from
  // rangesAt.
  std::size_t quoteAt = end;
  std::size_t rangesAt = tail;
  clause.matchMode = TextMatchMode::None;
  if (tail < end && (IsAsciiDigit(src.original[tail]) || src.original[tail] == '*')) {
    rangesAt = tail;
  } else if (tail < end && IsQuote(src.original[tail])) {
    clause.matchMode = TextMatchMode::Equals;
    quoteAt = tail;
  } else {
    clause.matchMode = TextMatchMode::Equals;
    std::size_t scan = tail;
    if (const Keyword* mode = MatchKeyword(src, tail, end, kMatchWords)) {
      clause.matchMode = static_cast<TextMatchMode>(mode->value);
      scan = tail + mode->word.size();
    }
    // Words between the mode and its text are passed over until a quote, a digit or a "*" turns
    // up.
    std::size_t s = scan;
    for (; s < end; s = src.Step(s)) {
      const char c = src.original[s];
      if (c == '*' || IsAsciiDigit(c) || IsQuote(c)) break;
      // A minus sign makes the ordinal negative, which names no element.
      if (c == '-' && s + 1 < end && IsAsciiDigit(src.original[s + 1])) return DefinitionFault::NumberOutOfRange;
    }
    if (s < end && IsQuote(src.original[s])) {
      quoteAt = s;
    } else {
      // Without a quoted text there is nothing to compare, so a mode word that was found is
      // dropped.
      clause.matchMode = TextMatchMode::None;
      rangesAt = s;
    }
  }

  if (quoteAt < end) {
    const char quote = src.original[quoteAt];
    const std::size_t textBegin = quoteAt + 1;
    std::size_t close = src.Find(textBegin, end, quote);
    // In `TEXT "a;b" 2` the clause first ends at the ";" inside the quotes. The closing quote is
    // then found behind it, and the clause is extended to the next ";" or the end of the
    // definition. If there is no closing quote at all, the text runs to the clause's first end.
    if (close == end) {
      // A ";" inside the quotes belongs to the text: look for the closing
      // quote past it, and close the clause at the next ";" after that.
      const std::size_t further = src.Find(end, src.original.size(), quote);
      if (further < src.original.size()) {
        close = further;
        end = src.Find(close + 1, src.original.size(), ';');
        // Passed back so that the caller resumes behind the extended clause and does not parse its
        // remainder as another one.
        bounds.end = end;
      }
    }
    // Whole characters only: a text that runs to the end of the definition
    // may end in a lead byte without its trail, which would swallow the
    // closing quote of the printed form.
    std::size_t whole = textBegin;
    while (whole < close && whole + TextLeadLength(static_cast<std::uint8_t>(src.original[whole])) <= close)
      whole += TextLeadLength(static_cast<std::uint8_t>(src.original[whole]));
    // A text compared with stored text is held in the platform set, as
    // stored text is; a font specification stays as written.
    std::string_view quoted = src.original.substr(textBegin, whole - textBegin);
    std::string platform;
    if (clause.matchMode != TextMatchMode::Font && clause.matchMode != TextMatchMode::NotFont) {
      if (!WellFormedHostText(quoted)) return DefinitionFault::BadText;
      // `quoted` now views `platform`, which must therefore live until the bytes have been copied
      // below.
      platform = ToPlatform(quoted);
      quoted = platform;
    }
    // Measured after translation, which can change the number of bytes. The copy belongs to the
    // clause and is released with it.
    const std::size_t length = quoted.size();
    clause.text = static_cast<char*>(KeldoAllocate(session, __LINE__, kModule, static_cast<std::uint32_t>(length + 1), 0));
    if (clause.text == nullptr) return DefinitionFault::NoMemory;
    std::memcpy(clause.text, quoted.data(), length);
    clause.text[length] = '\0';
    // A text without a closing quote leaves no room for ordinals, and the empty remainder then
    // selects the first element.
    rangesAt = close < end ? src.SkipBlanks(close + 1, end) : end;
  }
  return ParseRanges(src.original.substr(rangesAt, end - rangesAt), clause);
}

// The memory comes from the library's allocator and the object is constructed in place, so it has
// to be destroyed by hand and returned through KeldoFree, not with delete.
ElementSpecClause* NewClause(KeldoSession* session) {
  void* memory = KeldoAllocate(session, __LINE__, kModule, sizeof(ElementSpecClause), 1);
  return memory == nullptr ? nullptr : new (memory) ElementSpecClause();
}

}  // namespace

// Parses the clauses between ";" into a linked list that the caller releases with
// FreeElementSpecList. The result is all or nothing: one bad clause discards the list. Null with
// no fault means that the definition was null, empty or nothing but ";". `parent` only gives the
// first clause its context and does not become part of the list.
ElementSpecClause* ParseElementSpec(KeldoSession* session, const ElementSpecClause* parent, const char* definition,
                                    std::uint32_t* singleOut, DefinitionFault* fault) {
  DefinitionFault ignored = DefinitionFault::None;
  DefinitionFault& result = fault != nullptr ? *fault : ignored;
  result = DefinitionFault::None;
  if (singleOut != nullptr) *singleOut = 1;
  if (definition == nullptr || definition[0] == '\0') return nullptr;
  const std::size_t length = std::strlen(definition);
  if (length > kMaxDefinitionLength) {
    result = DefinitionFault::TooLong;
    return nullptr;
  }

  Source src;
  src.original = std::string_view(definition, length);

  ElementSpecClause* head = nullptr;
  ElementSpecClause* last = nullptr;
  const ElementSpecClause* previous = parent;
  std::size_t at = 0;
  while (at < length) {
    ClauseBounds bounds{at, src.Find(at, length, ';')};
    // Stepping over the ";" here lets doubled or leading separators pass without producing a
    // clause.
    if (bounds.end == at) {  // an empty part between two ";"
      at = src.Step(at);
      continue;
    }
    ElementSpecClause* clause = NewClause(session);
    if (clause == nullptr) {
      result = DefinitionFault::NoMemory;
    } else {
      result = ParseClause(session, src, bounds, previous, *clause);
      // The clause is linked before its result is checked, so that freeing the list also releases
      // a failed clause and any text it already owns.
      if (last == nullptr) head = clause;
      else last->next = clause;
      last = clause;
    }
    if (result != DefinitionFault::None) {
      FreeElementSpecList(session, head);
      if (singleOut != nullptr) *singleOut = 0;
      return nullptr;
    }
    // The definition counts as single only if each clause contains exactly one ordinal. "TABLE 2"
    // is stored as start 2 and end 0 and qualifies; "TABLE 2-5" does not, and one such clause
    // clears the flag for the whole list.
    const bool single = clause->relation == ClauseRelation::Contains && clause->rangeCount == 1 &&
                        clause->rangeEnd[0] <= clause->rangeStart[0];
    if (!single && singleOut != nullptr) *singleOut = 0;
    previous = clause;
    at = bounds.end < length ? bounds.end + 1 : length;
  }
  return head;
}

void FreeElementSpecList(KeldoSession* session, ElementSpecClause* list) {
  while (list != nullptr) {
    // The link and the text pointer must be read before the clause that holds them is destroyed.
    ElementSpecClause* next = list->next;
    if (list->text != nullptr) KeldoFree(session, __LINE__, kModule, list->text);
    list->~ElementSpecClause();
    KeldoFree(session, __LINE__, kModule, list);
    list = next;
  }
}

bool OrdinalInRanges(const ElementSpecClause& clause, std::uint32_t n) {
  if (clause.rangeCount == 0) return true;
  // Holding the count to the array size keeps the loop inside the arrays whatever the clause says.
  const std::uint32_t count = clause.rangeCount < kMaxClauseRanges ? clause.rangeCount : kMaxClauseRanges;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t start = clause.rangeStart[i];
    const std::uint32_t end = clause.rangeEnd[i];
    // An end that is not above the start means a single ordinal. Start 2 with end 4 accepts 2, 3
    // and 4, while start 3 with end 0, or start 3 with end 2, accepts only 3.
    if (start < end ? (n >= start && n <= end) : n == start) return true;
  }
  return false;
}

ElementSpecClause* LastClause(ElementSpecClause* list) {
  while (list != nullptr && list->next != nullptr) list = list->next;
  // Null for an empty list, so a caller must test the result before linking to it.
  return list;
}

}  // namespace vorta
