#include "htmlparse/lexer/attribute_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "htmlparse/lexer/construct_replay.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/runtime/char_class.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/streams/entities.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

// The buffer's bytes from `start` on, zero-terminated where they end.
const char* BufferFrom(const HtmlLexer* lexer, std::uint32_t start) {
  return lexer->buffer != nullptr ? lexer->buffer + start : "";
}

bool IsQuote(std::int32_t c) { return c == '"' || c == '\''; }
bool White(std::int32_t c) { return c >= 0 && IsWhite(static_cast<std::uint32_t>(c)); }

std::int32_t SkipWhite(CleanerInput* in) {
  std::int32_t c = ReadChar(in);
  while (White(c)) c = ReadChar(in);
  return c;
}

// A code point in the platform's native character set.
void AppendNative(HtmlLexer* lexer, std::uint32_t code) {
  std::string utf8;
  if (code < 0x80) utf8.push_back(static_cast<char>(code));
  else if (code < 0x800) utf8 = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  else if (code < 0x10000)
    utf8 = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
  else
    utf8 = {static_cast<char>(0xF0 | ((code >> 18) & 0x07)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  const std::string native = ToPlatform(utf8);
  if (native.empty() || native.size() > 6) return AppendByte(lexer, code & 0xFF);
  for (char b : native) AppendByte(lexer, static_cast<unsigned char>(b));
}

// A block up to "%>" or "?>", without its delimiters; its text stays in
// the buffer.
HtmlNode* ReadServerBlock(HtmlLexer* lexer, std::int32_t closing, std::uint32_t type) {
  const std::uint32_t start = lexer->bufferSize;
  for (std::int32_t c = ReadChar(lexer->input); c != kEndOfInput; c = ReadChar(lexer->input)) {
    if (c == closing) {
      const std::int32_t d = ReadChar(lexer->input);
      if (d == '>') break;
      UngetChar(d, lexer->input);
    }
    AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  }
  return NewTextNodeAt(lexer->nodes, type, start, lexer->bufferSize);
}

// A quoted run of a server value, copied whole with its quotes. A run the
// input ends inside was none: its characters are read again, and the quote
// is an ordinary character of the value (false).
bool ReadQuotedRun(HtmlLexer* lexer, std::int32_t quote) {
  const std::uint32_t kind = quote == '"' ? kOpenDoubleQuote : kOpenSingleQuote;
  if ((lexer->neverCloses & kind) != 0) return false;
  CleanerInput* in = lexer->input;
  const std::uint32_t start = lexer->bufferSize;
  BeginReplayable(lexer);
  AppendCodePoint(lexer, static_cast<std::uint32_t>(quote));
  std::int32_t c = ReadChar(in);
  for (; c != kEndOfInput && c != quote; c = ReadChar(in)) AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  if (c == kEndOfInput) {
    ReplayConstruct(lexer, kind);
    TruncateBuffer(lexer, start);
    return false;
  }
  EndReplayable(lexer);
  AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  return true;
}

const char* ReadServerValue(HtmlLexer* lexer, std::int32_t* quoteOut) {
  CleanerInput* in = lexer->input;
  const std::uint32_t start = lexer->bufferSize;
  AppendByte(lexer, '<');
  std::int32_t c = ReadChar(in);
  const bool delimited = c == '%' || c == '?' || c == '@';
  for (; c != kEndOfInput; c = ReadChar(in)) {
    if (c == '>') {
      if (delimited) {
        AppendByte(lexer, '>');
      } else {
        UngetChar(c, in);
      }
      break;
    }
    if (!delimited && White(c)) break;
    if (IsQuote(c) && ReadQuotedRun(lexer, c)) {
      if (c == '"') *quoteOut = '\'';
      continue;
    }
    AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  }
  return BufferFrom(lexer, start);
}

constexpr std::uint32_t kNoTag = 0xFFFFFFFFu;

// Raw content up to a "<" (what may follow it is read one by one) or a
// ">" that may end an end tag; a comment in it up to what may end the
// comment or close the container's end tag.
constexpr RunStops kRawContentRun = MakeRunStops("<>", false);
constexpr RunStops kRawCommentRun = MakeRunStops(">/ ", false);

// Where "<" + name (or "</" + name) begins when the buffer ends with it
// after `from`, ignoring case; kNoTag when it does not.
std::uint32_t TagNameBefore(const HtmlLexer* lexer, std::uint32_t from, std::string_view name, bool endTag) {
  const std::uint32_t length = static_cast<std::uint32_t>(name.size()) + (endTag ? 2u : 1u);
  if (name.empty() || lexer->bufferSize < from + length) return kNoTag;
  const std::uint32_t at = lexer->bufferSize - length;
  const char* p = lexer->buffer + at;
  if (p[0] != '<' || (endTag && p[1] != '/')) return kNoTag;
  const char* tag = p + (endTag ? 2 : 1);
  return AsciiEqualNoCase(std::string_view(tag, name.size()), name) ? at : kNoTag;
}

// The rest of a comment in raw content. The container's end tag still
// ends the content, as in HTML, unless in a script a script start tag in
// the comment escaped it: true, the end tag read and the buffer cut there.
bool ReadRawComment(HtmlLexer* lexer, const HtmlNode* container) {
  CleanerInput* in = lexer->input;
  const std::string_view name = container->element != nullptr ? container->element : "";
  const bool script = IsTag(container, gTags.script);
  const std::uint32_t from = lexer->bufferSize;
  bool escaped = false;
  for (;;) {
    AppendRun(lexer, kRawCommentRun);
    std::int32_t g = ReadChar(in);
    if (g == kEndOfInput) break;
    if (g == '>' || g == '/' || White(g)) {
      if (const std::uint32_t at = TagNameBefore(lexer, from, name, true); at != kNoTag) {
        if (!escaped) {
          while (g != '>' && g != kEndOfInput) g = ReadChar(in);
          TruncateBuffer(lexer, at);
          return true;
        }
        escaped = false;
      } else if (script && TagNameBefore(lexer, from, name, false) != kNoTag) {
        escaped = true;
      }
    }
    AppendCodePoint(lexer, static_cast<std::uint32_t>(g));
    if (g == '>' && lexer->bufferSize - from >= 3 && std::memcmp(lexer->buffer + lexer->bufferSize - 3, "-->", 3) == 0) {
      lexer->buffer[lexer->bufferSize - 3] = '>';
      TruncateBuffer(lexer, lexer->bufferSize - 2);
      return false;
    }
  }
  return false;
}

}  // namespace

HtmlNode* ReadAspBlock(HtmlLexer* lexer) { return ReadServerBlock(lexer, '%', NodeAsp); }
HtmlNode* ReadPhpBlock(HtmlLexer* lexer) { return ReadServerBlock(lexer, '?', NodePhp); }

namespace {

bool IsDigitOf(std::int32_t c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Reads what the reference after "&" holds into the buffer: "#", an
// optional "x" and the digits of a number, as HTML reads them (the
// character after the digits is the text's again), or a run of name
// characters. True when a ";" ended it (and was read).
bool ReadReferenceText(CleanerInput* in, HtmlLexer* lexer, bool* numeric) {
  std::int32_t c = ReadChar(in);
  *numeric = c == '#';
  if (*numeric) {
    AppendByte(lexer, '#');
    c = ReadChar(in);
    const bool hex = c == 'x' || c == 'X';
    if (hex) {
      AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
      c = ReadChar(in);
    }
    for (; IsDigitOf(c, hex); c = ReadChar(in)) AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  } else {
    for (; c >= 0 && IsNameChar(static_cast<std::uint32_t>(c)); c = ReadChar(in))
      AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  }
  if (c == ';') return true;
  UngetChar(c, in);
  return false;
}

// The character of a numeric reference as HTML gives it: no digits give
// none (0); zero, a surrogate and a number past the last code point give
// the replacement character.
std::uint32_t NumericCode(std::string_view text) {
  std::string_view digits = text.substr(2);
  const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
  if (hex) digits.remove_prefix(1);
  if (digits.empty()) return 0;
  std::uint32_t n = 0;
  for (char c : digits) {
    const std::uint32_t d = c <= '9' ? static_cast<std::uint32_t>(c - '0')
                                     : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
    n = n * (hex ? 16u : 10u) + d;
    if (n > 0x10FFFF) return 0xFFFD;
  }
  if (n == 0 || (n >= 0xD800 && n <= 0xDFFF)) return 0xFFFD;
  return EntityCode(text);
}

}  // namespace

void ReadEntityReference(HtmlLexer* lexer, std::uint32_t mode, bool inAttribute) {
  CleanerInput* in = lexer->input;
  const std::uint32_t p = lexer->bufferSize - 1;
  const std::uint32_t line = in->line;
  const std::uint32_t column = in->column > 1 ? in->column - 1 : 1;
  bool numeric = false;
  bool semicolon = ReadReferenceText(in, lexer, &numeric);
  std::string text(lexer->buffer + p, lexer->bufferSize - p);
  std::uint32_t code = 0;
  // What follows the name that the reference stands for: text again.
  std::string rest;
  char32_t named[2] = {};
  int namedCount = 0;
  if (numeric) {
    code = NumericCode(text);
  } else if (semicolon || !inAttribute) {
    code = EntityCode(text);
    const std::string_view name = std::string_view(text).substr(1);
    if (code == 0 && IsLegacyEntityName(name)) code = LegacyEntityCode(name);
    // HTML reads the names of its oldest set without a ";", also at the
    // start of a longer name ("&notit;" is "¬it;"), and no other name so.
    if (code != 0 && !semicolon && !IsLegacyEntityName(name)) code = 0;
    // A name beyond the oldest table, with its ";": HTML's whole table,
    // before the oldest names at its start.
    if (code == 0 && semicolon && (namedCount = NamedReferenceChars(name, named)) > 0) code = named[0];
    for (std::size_t n = text.size() - 1; code == 0 && n >= 3; --n) {
      if (!IsLegacyEntityName(std::string_view(text).substr(1, n - 1))) continue;
      code = LegacyEntityCode(std::string_view(text).substr(1, n - 1));
      rest = text.substr(n);
      text.resize(n);
      if (semicolon) rest += ';';
      semicolon = false;
    }
  } else {
    // In an attribute a name without ";" that the value goes on after
    // ("?a=1&copy=2") is no reference.
    const std::int32_t next = ReadChar(in);
    UngetChar(next, in);
    const bool goesOn = next == '=' || (next >= 0 && next < 0x80 && IsAsciiAlnum(static_cast<char>(next)));
    if (!goesOn && IsLegacyEntityName(std::string_view(text).substr(1))) code = LegacyEntityCode(std::string_view(text).substr(1));
  }
  if (code == 32) in->nbspSpace = 1;
  if (code == 0) {
    lexer->line = line;
    lexer->column = column;
    if (text.size() > 1) {
      ReportEntityProblem(lexer, kUnknownEntity, text.c_str(), code);
      if (semicolon) AppendByte(lexer, ';');
    } else {
      ReportEntityProblem(lexer, kUnescapedAmpersand, text.c_str(), code);
      if (semicolon) AppendByte(lexer, ';');
    }
    return;
  }
  if (!semicolon && rest.empty()) ReportEntityProblem(lexer, kMissingSemicolon, text.c_str(), code);
  TruncateBuffer(lexer, p);
  const std::uint32_t encoding = in->encoding;
  if (code == 32 && (mode == ModePreformatted || encoding < kEncodingUtf8)) {
    AppendByte(lexer, ' ');
  } else if (code == 160 && (mode == ModePreformatted || encoding < kEncodingUtf8)) {
    if (lexer->wasWhite == 0 || mode == ModePreformatted) AppendByte(lexer, ' ');
  } else {
    for (int i = 0; i < std::max(namedCount, 1); ++i) {
      const std::uint32_t c = i == 0 ? code : named[i];
      if (encoding == kEncodingRaw) AppendNative(lexer, c);
      else AppendCodePoint(lexer, c);
    }
  }
  if (code == '&' && gCleanerOptions.quoteAmpersand == 0) AppendTextToBuffer(lexer, "amp;");
  AppendTextToBuffer(lexer, rest.c_str());
}

namespace {

// What a name or value reads one character at a time: what ends it, and
// in a value what is counted, a reference, a backslash and (unless kept
// literally) a space, which folds into one before it.
constexpr RunStops kAttributeNameRun = MakeRunStops("=<> ", false);
constexpr RunStops kUnquotedRun = MakeRunStops(">\"'</ &\\", false);
constexpr RunStops kDoubleQuotedRun = MakeRunStops("\"<>& \\", false);
constexpr RunStops kSingleQuotedRun = MakeRunStops("'<>& \\", false);
constexpr RunStops kDoubleQuotedLiteralRun = MakeRunStops("\"<>&\\", false);
constexpr RunStops kSingleQuotedLiteralRun = MakeRunStops("'<>&\\", false);

const RunStops& ValueRun(std::int32_t delimiter, bool literal) {
  if (delimiter == '"') return literal ? kDoubleQuotedLiteralRun : kDoubleQuotedRun;
  if (delimiter == '\'') return literal ? kSingleQuotedLiteralRun : kSingleQuotedRun;
  return kUnquotedRun;
}

}  // namespace

bool IsValidAttributeName(const char* name) {
  if (name == nullptr || !IsLetter(static_cast<unsigned char>(name[0]))) return false;
  for (const char* p = name + 1; *p != 0; ++p)
    if (!IsNameChar(static_cast<unsigned char>(*p))) return false;
  return true;
}

const char* ReadAttributeName(HtmlLexer* lexer, bool* emptyFlag, HtmlNode** aspOut, HtmlNode** phpOut, bool* endList) {
  CleanerInput* in = lexer->input;
  *endList = true;
  std::int32_t c;
  for (;;) {
    c = ReadChar(in);
    if (c == '/') {
      const std::int32_t d = ReadChar(in);
      if (d == '>') {
        *emptyFlag = true;
        return nullptr;
      }
      UngetChar(d, in);
      break;
    }
    if (c == '>') return nullptr;
    if (c == '<') {
      const std::int32_t d = ReadChar(in);
      if (d == '%') {
        *aspOut = ReadAspBlock(lexer);
        *endList = false;
        return nullptr;
      }
      if (d == '?') {
        *phpOut = ReadPhpBlock(lexer);
        *endList = false;
        return nullptr;
      }
      UngetChar(d, in);
      ReportAttributeProblem(lexer, lexer->token, nullptr, kUnexpectedGt);
      return nullptr;
    }
    if (IsQuote(c)) {
      ReportAttributeProblem(lexer, lexer->token, nullptr, kUnexpectedQuoteMark);
      continue;
    }
    if (c == kEndOfInput) {
      ReportAttributeProblem(lexer, lexer->token, nullptr, kAttrEndOfFile);
      UngetChar(c, in);
      return nullptr;
    }
    if (White(c)) continue;
    break;
  }
  const std::uint32_t start = lexer->bufferSize;
  const bool fold = gCleanerOptions.inputXml == 0;
  for (; c != kEndOfInput; c = ReadChar(in)) {
    if (c == '=' || c == '>' || c == '<') {
      UngetChar(c, in);
      break;
    }
    if (White(c)) break;
    AppendCodePoint(lexer, static_cast<std::uint32_t>(FoldNameCase(static_cast<std::uint32_t>(c), false)));
    const std::uint32_t from = lexer->bufferSize;
    if (AppendRun(lexer, kAttributeNameRun) > 0 && fold) LowerBufferFrom(lexer, from);
  }
  if (c == kEndOfInput) UngetChar(c, in);
  const char* name = StoreName(lexer->nodes, BufferFrom(lexer, start));
  TruncateBuffer(lexer, start);
  *endList = false;
  return name;
}

const char* ReadAttributeValue(HtmlLexer* lexer, const char* name, bool foldCase, bool* emptyFlag,
                               std::int32_t* quoteOut) {
  CleanerInput* in = lexer->input;
  *quoteOut = '"';
  std::int32_t c = SkipWhite(in);
  if (c != '=') {
    UngetChar(c, in);
    return nullptr;
  }
  c = SkipWhite(in);
  std::int32_t delimiter = 0;
  if (IsQuote(c)) {
    delimiter = c;
  } else if (c == '<') {
    return ReadServerValue(lexer, quoteOut);
  } else {
    UngetChar(c, in);
  }
  const std::uint32_t start = lexer->bufferSize;
  std::uint32_t brackets = 0;
  bool seenGt = false;
  const bool literal = gCleanerOptions.literalAttributes != 0;
  const RunStops& stops = ValueRun(delimiter, literal);
  for (;;) {
    const std::uint32_t from = lexer->bufferSize;
    if (AppendRun(lexer, stops) > 0 && foldCase) LowerBufferFrom(lexer, from);
    c = ReadChar(in);
    if (c == kEndOfInput) {
      ReportAttributeProblem(lexer, lexer->token, nullptr, kAttrEndOfFile);
      UngetChar(c, in);
      break;
    }
    if (delimiter == 0) {
      if (c == '>') {
        UngetChar(c, in);
        break;
      }
      if (IsQuote(c)) {
        ReportAttributeProblem(lexer, lexer->token, nullptr, kUnexpectedQuoteMark);
        break;
      }
      if (c == '<') ReportAttributeProblem(lexer, lexer->token, nullptr, kUnexpectedGt);
      if (c == '/') {
        const std::int32_t d = ReadChar(in);
        if (d == '>' && !IsUrlAttribute(name)) {
          *emptyFlag = true;
          UngetChar(d, in);
          break;
        }
        UngetChar(d, in);
      }
      if (White(c)) break;
    } else {
      if (c == delimiter) break;
      if (c == '\r' || c == '\n') continue;
      if (c == '<' || c == '>') ++brackets;
      if (c == '>') seenGt = true;
    }
    if (c == '&') {
      AppendByte(lexer, '&');
      ReadEntityReference(lexer, ModeIgnoreSpace, true);
      continue;
    }
    if (c == '\\') {
      const std::int32_t d = ReadChar(in);
      if (d == '\n') {
        AppendByte(lexer, '\n');
        continue;
      }
      UngetChar(d, in);
    }
    if (White(c) && !literal) {
      if (lexer->bufferSize > start && lexer->buffer[lexer->bufferSize - 1] == ' ') continue;
      c = ' ';
    }
    if (foldCase) c = static_cast<std::int32_t>(ToLower(static_cast<std::uint32_t>(c)));
    AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  }
  // A value its own closing quote ended is read whole, as HTML reads it,
  // whatever markup it holds (data attributes carry pages of it): only a
  // quote the input never closed is missing.
  if (brackets > 10 && seenGt && !literal && !IsScriptAttribute(name) && (delimiter == 0 || c != delimiter)) {
    const bool script = IsUrlAttribute(name) && lexer->bufferSize - start >= 11 &&
                        AsciiStartsWithNoCase(std::string_view(lexer->buffer + start, lexer->bufferSize - start), "javascript:");
    // The value then holds the rest of the page. Browsers drop such a tag
    // at the end of the input and show what came before it; so does a run
    // that reads pages as they do.
    if (!script && TakesUnknownTags()) ReportAttributeProblem(lexer, nullptr, nullptr, kAttrEndOfFile);
    else if (!script) ReportError(lexer, nullptr, nullptr, kMissingQuoteMark);
  }
  if (delimiter != 0) *quoteOut = delimiter;
  return delimiter != 0 || lexer->bufferSize > start ? BufferFrom(lexer, start) : nullptr;
}

namespace {

// Whether the list (the tag's attributes read so far) has one of the name.
// A tag of many attributes keeps their names in a set, so that a tag of
// thousands is not read in quadratic time.
class NamesSeen {
 public:
  bool Has(const HtmlAttrValue* list, const char* name) {
    if (set_.empty() && count_ < kScanned) {
      for (const HtmlAttrValue* a = list; a != nullptr; a = a->next)
        if (a->name != nullptr && AsciiEqualNoCase(a->name, name)) return true;
      return false;
    }
    if (set_.empty())
      for (const HtmlAttrValue* a = list; a != nullptr; a = a->next)
        if (a->name != nullptr) set_.insert(Folded(a->name));
    return set_.count(Folded(name)) != 0;
  }
  void Add(const char* name) {
    ++count_;
    if (!set_.empty()) set_.insert(Folded(name));
  }

 private:
  static constexpr std::size_t kScanned = 16;
  static std::string Folded(const char* name) {
    std::string s(name);
    for (char& c : s) c = AsciiLower(c);
    return s;
  }
  std::size_t count_ = 0;
  std::unordered_set<std::string> set_;
};

}  // namespace

HtmlAttrValue* ReadAttributeList(HtmlLexer* lexer, bool* emptyFlag) {
  HtmlAttrValue* list = nullptr;
  NamesSeen seen;
  while (!AtEndOfInput(lexer) && !CleanerFailed()) {
    HtmlNode* asp = nullptr;
    HtmlNode* php = nullptr;
    bool endList = false;
    const char* name = ReadAttributeName(lexer, emptyFlag, &asp, &php, &endList);
    if (name != nullptr) {
      std::int32_t quote = '"';
      const std::uint32_t valueStart = lexer->bufferSize;
      const char* value = ReadAttributeValue(lexer, name, false, emptyFlag, &quote);
      const bool valid = IsValidAttributeName(name);
      if (!valid) ReportAttributeProblem(lexer, lexer->token, value, kBadAttributeValue);
      // A name the tag gave before keeps its first value, as HTML reads it.
      const bool repeated = valid && seen.Has(list, name);
      if (repeated) ReportAttributeProblem(lexer, lexer->token, name, kRepeatedAttribute);
      HtmlAttrValue* a = valid && !repeated ? NewAttribute(lexer->nodes, name, value) : nullptr;
      TruncateBuffer(lexer, valueStart);
      if (!valid || repeated) continue;
      if (a == nullptr) break;
      a->quote = quote;
      a->definition = FindAttributeDef(a);
      a->next = list;
      list = a;
      seen.Add(name);
      continue;
    }
    if (asp != nullptr || php != nullptr) {
      HtmlAttrValue* a = NewAttribute(lexer->nodes, nullptr, nullptr);
      if (a == nullptr) {
        FreeNode(asp);
        FreeNode(php);
        break;
      }
      a->aspBlock = asp;
      a->phpBlock = php;
      a->next = list;
      list = a;
      continue;
    }
    if (endList) break;
  }
  return list;
}

namespace {

// The next character of raw content; a CR LF pair or a lone CR is one line
// feed.
std::int32_t ReadLineChar(CleanerInput* in) {
  const std::int32_t c = ReadChar(in);
  if (c != '\r') return c;
  const std::int32_t d = ReadChar(in);
  if (d != '\n') UngetChar(d, in);
  return '\n';
}

// Whether the buffer ends in "</" and `name` (ignoring case) just before
// the last character; the place of its "<" when it does.
bool EndsInEndTag(const HtmlLexer* lexer, std::string_view name, std::uint32_t* at) {
  const std::uint32_t size = static_cast<std::uint32_t>(name.size()) + 2;
  if (lexer->bufferSize < lexer->textStart + size + 1) return false;
  const std::uint32_t from = lexer->bufferSize - 1 - size;
  const std::string_view seen(lexer->buffer + from, size);
  if (seen[0] != '<' || seen[1] != '/' || !AsciiEqualNoCase(seen.substr(2), name)) return false;
  *at = from;
  return true;
}

}  // namespace

HtmlNode* ReadRawText(HtmlLexer* lexer, HtmlNode* container, RawText kind) {
  CleanerInput* in = lexer->input;
  lexer->line = in->line;
  lexer->column = in->column;
  lexer->textStart = lexer->textEnd = lexer->bufferSize;
  const std::string_view name = container->element != nullptr ? container->element : "";
  bool found = false;
  for (;;) {
    const std::int32_t c = ReadLineChar(in);
    if (c == kEndOfInput || CleanerFailed()) break;
    if (c == '&' && kind == RawText::kToEndTagWithReferences) {
      AppendByte(lexer, '&');
      ReadEntityReference(lexer, ModePreformatted, false);
      continue;
    }
    AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
    if (kind == RawText::kToEndOfInput || !(c == '>' || c == '/' || IsWhite(static_cast<std::uint32_t>(c)))) continue;
    std::uint32_t at = 0;
    if (!EndsInEndTag(lexer, name, &at)) continue;
    // The end tag's attributes, if any, go with it.
    for (std::int32_t e = c; e != '>' && e != kEndOfInput;) e = ReadChar(in);
    TruncateBuffer(lexer, at);
    found = true;
    break;
  }
  if (!found && kind != RawText::kToEndOfInput) ReportWarning(lexer, container, nullptr, kMissingEndTagFor);
  lexer->textEnd = lexer->bufferSize;
  if (lexer->textEnd <= lexer->textStart) return nullptr;
  return MakeTextToken(lexer);
}

HtmlNode* ReadRawContent(HtmlLexer* lexer, HtmlNode* container) {
  CleanerInput* in = lexer->input;
  lexer->line = in->line;
  lexer->column = in->column;
  lexer->textStart = lexer->textEnd = lexer->bufferSize;
  const bool javascript = IsTag(container, gTags.script) && IsJavaScriptElement(container);
  const std::string_view name = container->element != nullptr ? container->element : "";
  std::uint32_t candidate = 0;
  bool haveCandidate = false;
  bool found = false;
  for (;;) {
    AppendRun(lexer, kRawContentRun);
    const std::int32_t c = ReadLineChar(in);
    if (c == kEndOfInput || CleanerFailed()) break;
    AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
    if (c == '<') {
      const std::int32_t d = ReadChar(in);
      if (d != '!') {
        UngetChar(d, in);
        continue;
      }
      const std::int32_t e = ReadChar(in);
      if (e != '-') {
        UngetChar(e, in);
        continue;
      }
      const std::int32_t f = ReadChar(in);
      if (f != '-') {
        UngetChar(f, in);
        continue;
      }
      // A comment: its characters are kept up to "-->", of which only ">".
      if (ReadRawComment(lexer, container)) {
        found = true;
        break;
      }
      continue;
    }
    if (c == '/' && lexer->bufferSize >= lexer->textStart + 2 && lexer->buffer[lexer->bufferSize - 2] == '<') {
      if (haveCandidate) {
        lexer->line = in->line;
        lexer->column = in->column > 3 ? in->column - 3 : 1;
        ReportWarning(lexer, nullptr, nullptr, kBadCdataContent);
      }
      candidate = lexer->bufferSize - 2;
      haveCandidate = true;
      continue;
    }
    if (c == '>' && haveCandidate) {
      std::string_view seen(lexer->buffer + candidate + 2, lexer->bufferSize - 1 - candidate - 2);
      while (!seen.empty() && IsWhite(static_cast<unsigned char>(seen.back()))) seen.remove_suffix(1);
      if (AsciiEqualNoCase(seen, name)) {
        TruncateBuffer(lexer, candidate);
        found = true;
        break;
      }
      ReportWarning(lexer, nullptr, nullptr, kBadCdataContent);
      if (javascript) {
        AppendByte(lexer, 0);
        if (lexer->bufferSize == 0 || lexer->buffer == nullptr) break;
        std::memmove(lexer->buffer + candidate + 2, lexer->buffer + candidate + 1, lexer->bufferSize - candidate - 2);
        lexer->buffer[candidate + 1] = '\\';
      }
      haveCandidate = false;
    }
  }
  if (!found) ReportWarning(lexer, container, nullptr, kMissingEndTagFor);
  lexer->textEnd = lexer->bufferSize;
  if (lexer->textEnd <= lexer->textStart) return nullptr;
  return MakeTextToken(lexer);
}

}  // namespace vorta
