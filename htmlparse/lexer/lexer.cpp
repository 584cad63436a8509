// GetToken: the lexer's state machine over the input's characters.
#include <cstring>
#include <string_view>

#include "htmlparse/lexer/attribute_reader.h"
#include "htmlparse/lexer/construct_replay.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/inline_stack.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/runtime/char_class.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/checkers.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

enum LexState : std::uint32_t {
  StateText = 0,
  StateAfterLt = 1,
  StateEndTag = 2,
  StateStartTag = 3,
  StateComment = 4,
  StateDocType = 5,
  StateProcIns = 6,
  StateCData = 8,
  StateSection = 9,
  StateAsp = 10,
  StateJste = 11,
  StatePhp = 12,
};

// One call of GetToken.
struct Call {
  HtmlLexer* lexer;
  CleanerInput* in;
  std::uint32_t mode;
  bool first = true;
  std::uint32_t constructStart = 0;  // where the "<" of the construct being read lies
  bool ended = false;                // the input ended inside a construct
};

void TakeLocus(HtmlLexer* lexer) {
  lexer->line = lexer->input->line;
  lexer->column = lexer->input->column;
}

std::uint8_t LastByte(const HtmlLexer* lexer) {
  return lexer->bufferSize > 0 ? static_cast<std::uint8_t>(lexer->buffer[lexer->bufferSize - 1]) : 0;
}

HtmlNode* Deliver(HtmlLexer* lexer, HtmlNode* token) {
  lexer->token = token;
  if (token != nullptr) ++lexer->tokenCount;
  return token;
}

// Text pending before a construct goes out first; the construct's opening
// characters are dropped and the state already names the construct.
HtmlNode* EnterConstruct(Call& call, std::uint32_t state, std::uint32_t dropFrom, bool dropTrailingSpace = false) {
  HtmlLexer* lexer = call.lexer;
  TruncateBuffer(lexer, dropFrom);
  lexer->state = state;
  lexer->textEnd = lexer->bufferSize;
  if (dropTrailingSpace && lexer->textEnd > lexer->textStart && LastByte(lexer) == ' ') --lexer->textEnd;
  if (lexer->textEnd > lexer->textStart) return MakeTextToken(lexer);
  lexer->textStart = lexer->bufferSize;
  return nullptr;
}

constexpr RunStops kNameRun = MakeRunStopsWhere([](char c) { return !IsNameChar(static_cast<unsigned char>(c)); }, true);

std::uint32_t ReadTagName(HtmlLexer* lexer) {
  const bool fold = gCleanerOptions.inputXml == 0;
  if (fold && lexer->bufferSize > lexer->textStart)
    lexer->buffer[lexer->textStart] = static_cast<char>(ToLower(static_cast<std::uint8_t>(lexer->buffer[lexer->textStart])));
  std::int32_t c;
  for (;;) {
    const std::uint32_t from = lexer->bufferSize;
    if (AppendRun(lexer, kNameRun) > 0 && fold) LowerBufferFrom(lexer, from);
    c = ReadChar(lexer->input);
    if (c == kEndOfInput || !IsNameChar(static_cast<std::uint32_t>(c))) break;
    AppendCodePoint(lexer, fold ? ToLower(static_cast<std::uint32_t>(c)) : static_cast<std::uint32_t>(c));
  }
  lexer->textEnd = lexer->bufferSize;
  return static_cast<std::uint32_t>(c);
}

// Skips to and including the next ">"; false at the end of input.
bool SkipToGt(CleanerInput* in) {
  for (std::int32_t c = ReadChar(in); c != kEndOfInput; c = ReadChar(in))
    if (c == '>') return true;
  return false;
}

HtmlNode* FinishStartTag(Call& call, HtmlNode* token, bool empty) {
  HtmlLexer* lexer = call.lexer;
  if (token->tag == nullptr) token->tag = DeclareUnknownTag(token->element);
  if (empty) token->type = NodeStartEndTag;
  // Server blocks among the attributes keep their text in the buffer.
  bool blocks = false;
  for (const HtmlAttrValue* a = token->attributes; a != nullptr && !blocks; a = a->next)
    blocks = a->aspBlock != nullptr || a->phpBlock != nullptr;
  if (!blocks) TruncateBuffer(lexer, lexer->textStart);
  const bool takesContent = token->type == NodeStartTag && (token->tag == nullptr || (token->tag->model & ModelEmpty) == 0);
  if (takesContent || IsTag(token, gTags.br)) {
    const std::int32_t c = ReadChar(call.in);
    if (c == '\r') {
      const std::int32_t d = ReadChar(call.in);
      if (d != '\n' && d != ' ') UngetChar(d, call.in);
    } else if (c == '\n' || c == '\f' || (c == ' ' && !call.first)) {
      // swallowed
    } else {
      UngetChar(c, call.in);
    }
    lexer->wasWhite = 1;
  } else {
    lexer->wasWhite = 0;
  }
  lexer->state = StateText;
  if (token->tag == nullptr) {
    ReportError(lexer, nullptr, token, kUnknownElement);
  } else if (gCleanerOptions.inputXml == 0) {
    lexer->versions &= token->tag->versions;
    if ((token->tag->versions & kVersionProprietary) != 0 && (IsTag(token, gTags.nobr) || IsTag(token, gTags.wbr)) &&
        gCleanerOptions.clean == 0)
      ReportWarning(lexer, nullptr, token, kProprietaryElement);
    if (token->tag->attributeChecker != nullptr) {
      CheckDuplicateAttributes(lexer, token);
      token->tag->attributeChecker(lexer, token);
    } else {
      CheckAttributes(lexer, token);
    }
  }
  return token;
}

HtmlNode* ReadStartTag(Call& call) {
  HtmlLexer* lexer = call.lexer;
  const std::uint32_t c = ReadTagName(lexer);
  HtmlNode* token = NewToken(lexer, NodeStartTag);
  if (token == nullptr) return nullptr;
  bool empty = false;
  if (c != '>') {
    if (c == '/') UngetChar('/', call.in);
    token->attributes = ReadAttributeList(lexer, &empty);
  }
  return FinishStartTag(call, token, empty);
}

HtmlNode* ReadEndTag(Call& call) {
  HtmlLexer* lexer = call.lexer;
  call.in->column += 2;
  std::uint32_t c = ReadTagName(lexer);
  HtmlNode* token = NewToken(lexer, NodeEndTag);
  TruncateBuffer(lexer, lexer->textStart);
  while (static_cast<std::int32_t>(c) != kEndOfInput && c != '>') c = static_cast<std::uint32_t>(ReadChar(call.in));
  if (static_cast<std::int32_t>(c) == kEndOfInput) {
    UngetChar(kEndOfInput, call.in);
    FreeNode(token);
    call.ended = true;
    return nullptr;
  }
  lexer->state = StateText;
  lexer->wasWhite = 0;
  return token;
}

HtmlNode* FinishComment(Call& call, bool bad) {
  HtmlLexer* lexer = call.lexer;
  if (bad) ReportWarning(lexer, nullptr, nullptr, kMalformedComment);
  EndReplayable(lexer);
  lexer->textEnd = lexer->bufferSize;
  lexer->state = StateText;
  lexer->wasWhite = 0;
  HtmlNode* token = MakeCommentToken(lexer);
  if (token == nullptr) return nullptr;
  const std::int32_t c = ReadChar(call.in);
  if (c == '\n') {
    token->linebreak = 1;
  } else if (c == '\r') {
    token->linebreak = 1;
    const std::int32_t d = ReadChar(call.in);
    if (d != '\n') UngetChar(d, call.in);
  } else {
    UngetChar(c, call.in);
  }
  return token;
}

// "<!-->" and "<!--->" end the comment they open, as HTML reads them: an
// empty comment, its text the closing hyphens as any comment's.
HtmlNode* EmptyComment(Call& call) {
  TruncateBuffer(call.lexer, call.lexer->textStart);
  AppendTextToBuffer(call.lexer, "--");
  return FinishComment(call, false);
}

// The comment after a character was added; null while it goes on.
HtmlNode* CommentStep(Call& call, std::int32_t c, std::uint32_t& bad) {
  HtmlLexer* lexer = call.lexer;
  const bool opening = lexer->bufferSize == lexer->textStart + 1;
  if (opening && c == '>') return EmptyComment(call);
  if (c != '-') return nullptr;
  c = ReadChar(call.in);
  if (c == kEndOfInput) return call.ended = true, nullptr;
  if (opening && c == '>') return EmptyComment(call);
  AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
  if (c != '-') return nullptr;
  for (;;) {
    c = ReadChar(call.in);
    if (c == kEndOfInput) return call.ended = true, nullptr;
    if (c == '>') return FinishComment(call, bad != 0);
    // "--!>" ends a comment too, as HTML reads it.
    if (c == '!') {
      const std::int32_t d = ReadChar(call.in);
      if (d == '>') return FinishComment(call, true);
      UngetChar(d, call.in);
    }
    if (bad == 0) {
      lexer->line = call.in->line;
      lexer->column = call.in->column > 3 ? call.in->column - 3 : 1;
    }
    ++bad;
    if (gCleanerOptions.fixBadComments != 0 && lexer->bufferSize >= 2) lexer->buffer[lexer->bufferSize - 2] = '=';
    AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
    if (c == '-') continue;
    if (lexer->bufferSize >= 2) lexer->buffer[lexer->bufferSize - 2] = '=';
    return nullptr;
  }
}

HtmlNode* SpanTokenOf(HtmlLexer* lexer, std::uint32_t type) {
  EndReplayable(lexer);
  lexer->textEnd = lexer->bufferSize;
  lexer->state = StateText;
  return NewTextNodeAt(lexer->nodes, type, lexer->textStart, lexer->textEnd);
}

// States 10 to 12 and the section: the closing character, then ">".
HtmlNode* CloseWith(Call& call, std::int32_t c, std::int32_t closing, std::uint32_t type) {
  if (c != closing) return nullptr;
  const std::int32_t d = ReadChar(call.in);
  if (d != '>') {
    UngetChar(d, call.in);
    return nullptr;
  }
  TruncateBuffer(call.lexer, call.lexer->bufferSize - 1);
  return SpanTokenOf(call.lexer, type);
}

// The "<" and what follows it stay text.
HtmlNode* StayText(Call& call, const char* rest) {
  AppendTextToBuffer(call.lexer, rest);
  call.lexer->state = StateText;
  call.lexer->wasWhite = 0;
  return nullptr;
}

// A block whose kind was once found open at the end of the input cannot
// close: its "<" is text.
HtmlNode* EnterServerBlock(Call& call, std::uint32_t state, std::uint32_t kind) {
  if ((call.lexer->neverCloses & kind) != 0) return StayText(call, "");
  BeginReplayable(call.lexer);
  return EnterConstruct(call, state, call.constructStart);
}

// A comment is kept to be read again should it hold the end of an element
// read as text and never close (ReopenAsText).
HtmlNode* EnterComment(Call& call) {
  if ((call.lexer->neverCloses & kOpenComment) != 0) return StayText(call, "--");
  BeginReplayable(call.lexer);
  return EnterConstruct(call, StateComment, call.constructStart);
}

HtmlNode* AfterLessThan(Call& call, std::int32_t c) {
  HtmlLexer* lexer = call.lexer;
  CleanerInput* in = call.in;
  const std::uint32_t at = call.constructStart;
  if (c == '/') {
    const std::int32_t d = ReadChar(in);
    if (d == kEndOfInput) {
      UngetChar(d, in);
      return nullptr;
    }
    if (IsLetter(static_cast<std::uint32_t>(d))) {
      UngetChar(d, in);
      in->column = in->column >= 3 ? in->column - 2 : 1;
      return EnterConstruct(call, StateEndTag, at, call.mode == ModeIgnoreSpace);
    }
    UngetChar(d, in);
    lexer->state = StateText;
    return nullptr;
  }
  if (call.mode == ModeNoMarkup) {
    TruncateBuffer(lexer, lexer->bufferSize - 1);
    UngetChar(c, in);
    lexer->state = StateText;
    return nullptr;
  }
  if (c == '!') {
    const std::int32_t d = ReadChar(in);
    if (d == '-') {
      const std::int32_t e = ReadChar(in);
      if (e == '-') return EnterComment(call);
      ReportWarning(lexer, nullptr, nullptr, kMalformedComment);
      if (e != '>' && e != kEndOfInput) SkipToGt(in);
      TruncateBuffer(lexer, at);
      lexer->state = StateText;
      return nullptr;
    }
    if (d == 'd' || d == 'D') {
      call.mode = ModeIgnoreSpace;
      std::int32_t e = ReadChar(in);
      while (e != kEndOfInput && e != '>' && !IsWhite(static_cast<std::uint32_t>(e))) e = ReadChar(in);
      while (e != kEndOfInput && e != '>' && IsWhite(static_cast<std::uint32_t>(e))) e = ReadChar(in);
      UngetChar(e, in);
      return EnterConstruct(call, StateDocType, at);
    }
    if (d == '[') return EnterConstruct(call, StateSection, at);
    if (d != '>' && d != kEndOfInput) SkipToGt(in);
    TruncateBuffer(lexer, at);
    lexer->state = StateText;
    return nullptr;
  }
  if (c == '?') {
    BeginReplayable(lexer);  // it may turn out to be a PHP block
    return EnterConstruct(call, StateProcIns, at);
  }
  if (c == '%') return EnterServerBlock(call, StateAsp, kOpenAsp);
  if (c == '#') return EnterServerBlock(call, StateJste, kOpenJste);
  if (IsLetter(static_cast<std::uint32_t>(c))) {
    UngetChar(c, in);
    return EnterConstruct(call, StateStartTag, at);
  }
  lexer->state = StateText;
  lexer->wasWhite = 0;
  return nullptr;
}

// State 0 after c was added.
void TextStep(Call& call, std::int32_t c) {
  HtmlLexer* lexer = call.lexer;
  const auto u = static_cast<std::uint32_t>(c);
  const bool white = IsWhite(u);
  if (white && call.mode == ModeIgnoreSpace && lexer->bufferSize == lexer->textStart + 1) {
    TruncateBuffer(lexer, lexer->textStart);
    lexer->wasWhite = 0;
    TakeLocus(lexer);
    return;
  }
  if (c == '<') {
    call.constructStart = lexer->bufferSize - 1;
    lexer->state = StateAfterLt;
    return;
  }
  if (white) {
    const bool keep = call.mode == ModePreformatted || call.mode == ModeNoMarkup;
    if (lexer->wasWhite == 0) {
      lexer->wasWhite = 1;
      if (!keep && c != ' ') ReplaceLastByte(lexer, ' ');
    } else if (!keep) {
      TruncateBuffer(lexer, lexer->bufferSize - 1);
      TakeLocus(lexer);
    }
    return;
  }
  if (c == '&' && call.mode != ModeNoMarkup) ReadEntityReference(lexer, call.mode);
  if (call.mode == ModeIgnoreSpace) call.mode = ModeMixed;
  lexer->wasWhite = 0;
}

constexpr RunStops kTextRun = MakeRunStops("<& ", false);
constexpr RunStops kMixedTextRun = MakeRunStops("<&", false);

// A run of mixed content in the buffer from `from` on: each space that
// follows white space is dropped, and the place reported for the text
// moves past each space.
void FoldSpaces(HtmlLexer* lexer, std::uint32_t from, const CharRun& run) {
  lexer->wasWhite = FoldRepeatedSpaces(lexer, from, lexer->wasWhite != 0) ? 1 : 0;
  const std::size_t lastSpace = run.bytes.rfind(' ');
  if (lastSpace == std::string_view::npos) return;
  // The characters after the last space, counted back from the input's column.
  std::uint32_t after = 0;
  for (std::size_t i = lastSpace + 1; i < run.bytes.size(); ++i)
    after += (static_cast<unsigned char>(run.bytes[i]) & 0xC0) != 0x80 ? 1 : 0;
  lexer->line = lexer->input->line;
  lexer->column = lexer->input->column - after;
}

// Text read in runs: the characters that need no step of their own go to
// the buffer as they stand, and in mixed content the spaces among them
// fold to one. Each character gets what OweSpace and TextStep would give
// it read alone.
void ReadTextRun(Call& call) {
  HtmlLexer* lexer = call.lexer;
  CleanerInput* in = call.in;
  if (lexer->insertSpace != 0 || in->nbspSpace != 0) return;
  for (;;) {
    // A first space is owed as one; outside mixed content a space is read alone.
    const bool mixed = call.mode == ModeMixed && !call.first;
    const CharRun run = RunAhead(in, mixed ? kMixedTextRun : kTextRun);
    const std::uint32_t from = lexer->bufferSize;
    if (!AppendBytes(lexer, run.bytes)) return;
    TakeRun(in, run);
    if (mixed) {
      FoldSpaces(lexer, from, run);
      return;
    }
    lexer->wasWhite = 0;
    if (call.mode == ModeIgnoreSpace) call.mode = ModeMixed;
    call.first = false;
    // Mixed content now: the spaces that ended the run fold with what follows.
    if (call.mode != ModeMixed) return;
  }
}

// Whether a space is owed before c (the input's no-break flag, a first
// character, or white space in mixed content).
void OweSpace(Call& call, std::int32_t c) {
  HtmlLexer* lexer = call.lexer;
  if (call.mode == ModeIgnoreSpace) return;
  const bool spaceLike = c == ' ' || ((c == '\n' || c == 0) && (call.mode & 2) == 0);
  const bool owed = (lexer->insertSpace != 0 && call.mode != ModePreformatted) ||
                    (spaceLike && ((call.first && call.mode != ModePreformatted) || call.in->nbspSpace != 0 ||
                                   (call.mode == ModeMixed && lexer->wasWhite == 0)));
  if (owed) {
    AppendByte(lexer, ' ');
    lexer->wasWhite = 1;
    lexer->insertSpace = 0;
    call.in->nbspSpace = 0;
    call.first = false;
  } else if (call.mode == ModePreformatted && c == ' ' && call.first) {
    call.first = false;
    lexer->insertSpace = 0;
    call.in->nbspSpace = 0;
  }
}

// The characters of a construct that no state looks at one by one: up to
// the one that can end it (or, in a marked section, make it CDATA).
constexpr RunStops kCommentRun = MakeRunStops("->", false);
constexpr RunStops kDocTypeRun = MakeRunStops(" >", false);
constexpr RunStops kCDataRun = MakeRunStops("]", false);
constexpr RunStops kSectionRun = MakeRunStops("[]", false);
constexpr RunStops kAspRun = MakeRunStops("%", false);
constexpr RunStops kJsteRun = MakeRunStops("#", false);
constexpr RunStops kPhpRun = MakeRunStops("?", false);

void ReadConstructRun(HtmlLexer* lexer) {
  const RunStops* stops = nullptr;
  switch (lexer->state) {
    case StateComment: stops = &kCommentRun; break;
    case StateDocType: stops = &kDocTypeRun; break;
    case StateCData: stops = &kCDataRun; break;
    case StateSection: stops = &kSectionRun; break;
    case StateAsp: stops = &kAspRun; break;
    case StateJste: stops = &kJsteRun; break;
    case StatePhp: stops = &kPhpRun; break;
    default: return;
  }
  if (AppendRun(lexer, *stops) != 0 && lexer->state == StateDocType) lexer->wasWhite = 0;
}

// A server block that the input ended inside was none: its opening stays
// text and what followed it is read again. So is a comment that holds the
// end tag of an element whose content HTML reads as text (title,
// textarea, xmp, iframe, noembed, noframes): HTML has no comments there,
// and that element ends at its end tag. False when nothing is read again.
bool ReopenAsText(Call& call) {
  HtmlLexer* lexer = call.lexer;
  if (!Replayable(lexer)) return false;
  const char* opening = nullptr;
  std::uint32_t kind = 0;
  switch (lexer->state) {
    case StateAsp: opening = "<%", kind = kOpenAsp; break;
    case StateJste: opening = "<#", kind = kOpenJste; break;
    case StatePhp: opening = "<?", kind = kOpenPhp; break;
    case StateComment:
      if (JournalHoldsTextElementEnd(lexer)) opening = "<!--", kind = kOpenComment;
      break;
    default: break;
  }
  if (opening == nullptr) {
    EndReplayable(lexer);
    return false;
  }
  ReplayConstruct(lexer, kind);
  TruncateBuffer(lexer, lexer->textStart);
  AppendTextToBuffer(lexer, opening);
  lexer->state = StateText;
  lexer->wasWhite = 0;
  call.first = false;
  call.ended = false;
  return true;
}

HtmlNode* EndOfInput(Call& call) {
  HtmlLexer* lexer = call.lexer;
  switch (lexer->state) {
    case StateText:
      lexer->textEnd = lexer->bufferSize;
      if (lexer->textEnd <= lexer->textStart) return nullptr;
      UngetChar(kEndOfInput, call.in);
      if (LastByte(lexer) == ' ') --lexer->textEnd;
      if (lexer->textEnd <= lexer->textStart) return nullptr;
      return MakeTextToken(lexer);
    case StateComment:
      ReportWarning(lexer, nullptr, nullptr, kMalformedComment);
      lexer->textEnd = lexer->bufferSize;
      lexer->state = StateText;
      lexer->wasWhite = 0;
      return MakeCommentToken(lexer);
    case StateAfterLt:
      // The "<" that began nothing stays text with what came before it.
      lexer->state = StateText;
      lexer->textEnd = lexer->bufferSize;
      return lexer->textEnd > lexer->textStart ? MakeTextToken(lexer) : nullptr;
    default:
      // The construct is lost; text read before it in this call is not.
      lexer->state = StateText;
      lexer->textEnd = call.constructStart > lexer->textStart ? call.constructStart : lexer->textStart;
      return lexer->textEnd > lexer->textStart ? MakeTextToken(lexer) : nullptr;
  }
}

}  // namespace

HtmlNode* GetToken(HtmlLexer* lexer, std::uint32_t mode) {
  if (CleanerFailed()) return nullptr;
  if (lexer->pushed != 0) {
    lexer->pushed = 0;
    const bool waiting = lexer->pendingInline != nullptr || lexer->pendingNode != nullptr;
    if (lexer->token == nullptr || lexer->token->type != NodeText || !waiting) return lexer->token;
    // Text pushed back waits behind the inline elements re-opened before
    // it, as the node they were re-opened for; it is never dropped.
    if (lexer->pendingNode == nullptr) lexer->pendingNode = lexer->token;
    else if (lexer->pendingNode != lexer->token) return lexer->token;
  }
  if (lexer->pendingInline != nullptr || lexer->pendingNode != nullptr) return Deliver(lexer, NextReopenedInline(lexer));

  // The last token belongs to the parser now, which may have freed it: the
  // reports made while this one is read must not name it.
  lexer->token = nullptr;
  Call call{lexer, lexer->input, mode};
  CleanerInput* in = lexer->input;
  TakeLocus(lexer);
  lexer->wasWhite = 0;
  lexer->textStart = lexer->textEnd = lexer->bufferSize;
  call.constructStart = lexer->bufferSize;
  std::uint32_t badComment = 0;
  std::int32_t c;
  do {
    while (!call.ended && !CleanerFailed()) {
      // What a run leaves is a character that needs a step of its own.
      if (lexer->state == StateText) ReadTextRun(call);
      else ReadConstructRun(lexer);
      if ((c = ReadChar(in)) == kEndOfInput) break;
      if (lexer->state == StateText) OweSpace(call, c);
      if (c == '\r') {
        const std::int32_t d = ReadChar(in);
        if (d != '\n') UngetChar(d, in);
        c = '\n';
      }
      if (c == '\n' && (call.mode & 2) == 0) continue;
      AppendCodePoint(lexer, static_cast<std::uint32_t>(c));
      if (lexer->state == StateText) call.first = false;
      HtmlNode* token = nullptr;
      switch (lexer->state) {
        case StateText: TextStep(call, c); continue;
        case StateAfterLt: token = AfterLessThan(call, c); break;
        case StateEndTag: token = ReadEndTag(call); break;
        case StateStartTag: token = ReadStartTag(call); break;
        case StateComment: token = CommentStep(call, c, badComment); break;
        case StateDocType:
          if (IsWhite(static_cast<std::uint32_t>(c))) {
            if (lexer->wasWhite != 0) TruncateBuffer(lexer, lexer->bufferSize - 1);
            lexer->wasWhite = 1;
          } else if (c == '>') {
            TruncateBuffer(lexer, lexer->bufferSize - 1);
            token = SpanTokenOf(lexer, NodeDocType);
            if (token != nullptr) lexer->givenVersion = RecognizeDocTypeVersion(lexer, token);
          } else {
            lexer->wasWhite = 0;
          }
          break;
        case StateProcIns:
          if (lexer->bufferSize - lexer->textStart == 3 && std::memcmp(lexer->buffer + lexer->textStart, "php", 3) == 0) {
            if ((lexer->neverCloses & kOpenPhp) == 0) {
              lexer->state = StatePhp;
            } else {
              EndReplayable(lexer);
              TruncateBuffer(lexer, lexer->textStart);
              StayText(call, "<?php");
            }
          } else if (gCleanerOptions.assumeXmlProcIns == 0) {
            if (c == '>') {
              TruncateBuffer(lexer, lexer->bufferSize - 1);
              token = SpanTokenOf(lexer, NodeProcIns);
            }
          } else if (c == '?') {
            const std::int32_t d = ReadChar(in);
            if (d == kEndOfInput) {
              ReportWarning(lexer, nullptr, nullptr, kUnexpectedEndOfFile);
              UngetChar(d, in);
            } else if (d == '>') {
              token = SpanTokenOf(lexer, NodeProcIns);
            } else {
              UngetChar(d, in);
            }
          }
          break;
        case StateCData:
          if (c == ']') {
            const std::int32_t d = ReadChar(in);
            if (d != ']') {
              UngetChar(d, in);
              break;
            }
            const std::int32_t e = ReadChar(in);
            if (e == '>') {
              TruncateBuffer(lexer, lexer->bufferSize - 1);
              token = SpanTokenOf(lexer, NodeCData);
            } else {
              AppendByte(lexer, ']');
              UngetChar(e, in);
            }
          }
          break;
        case StateSection:
          if (c == '[' && lexer->bufferSize - lexer->textStart == 6 &&
              std::memcmp(lexer->buffer + lexer->textStart, "CDATA[", 6) == 0) {
            TruncateBuffer(lexer, lexer->textStart);
            lexer->state = StateCData;
            break;
          }
          token = CloseWith(call, c, ']', NodeSection);
          break;
        case StateAsp: token = CloseWith(call, c, '%', NodeAsp); break;
        case StateJste: token = CloseWith(call, c, '#', NodeJste); break;
        case StatePhp: token = CloseWith(call, c, '?', NodePhp); break;
        default: break;
      }
      if (token != nullptr) return Deliver(lexer, token);
      if (lexer->state == StateText && lexer->textStart > lexer->bufferSize) lexer->textStart = lexer->bufferSize;
    }
    if (CleanerFailed()) return nullptr;
  } while (ReopenAsText(call));
  return Deliver(lexer, EndOfInput(call));
}

}  // namespace vorta
