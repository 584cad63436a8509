/*
 * Lets the lexer go back over a construct that is still open when the input ends. BeginReplayable
 * attaches the lexer's journal to the input and notes the place; EndReplayable detaches it once
 * the construct has closed. ReplayConstruct instead turns the journal into an array the input
 * replays, and sets a bit in neverCloses by which the lexer knows not to open that kind again.
 */
#include "htmlparse/lexer/construct_replay.h"

#include <cstring>
#include <string_view>

#include "htmlparse/runtime/cleaner_runtime.h"

namespace vorta {

void BeginReplayable(HtmlLexer* lexer) {
  CleanerInput* in = lexer->input;
  lexer->journal.count = 0;
  lexer->journal.line = in->line;
  lexer->journal.column = in->column;
  in->journal = &lexer->journal;
}

void EndReplayable(HtmlLexer* lexer) {
  lexer->journal.count = 0;
  if (lexer->input != nullptr) lexer->input->journal = nullptr;
}

bool Replayable(const HtmlLexer* lexer) { return lexer->input != nullptr && lexer->input->journal != nullptr; }

namespace {

bool EndsTagName(std::int32_t c) { return c == '>' || c == '/' || c == ' ' || c == '\n'; }

// Whether codes[at...] spell the name, ignoring ASCII case, and end there.
bool NameAt(const CharJournal& journal, std::uint32_t at, std::string_view name) {
  // The code after the name is read too, hence >=: for "</xmp>" at is 2 and the name takes 3, so
  // at least 6 codes must be held.
  if (at + name.size() >= journal.count) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    std::int32_t c = journal.codes[at + i];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != name[i]) return false;
  }
  return EndsTagName(journal.codes[at + name.size()]);
}

}  // namespace

bool JournalHoldsTextElementEnd(const HtmlLexer* lexer) {
  const CharJournal& journal = lexer->journal;
  for (std::uint32_t i = 0; i + 1 < journal.count; ++i) {
    if (journal.codes[i] != '<' || journal.codes[i + 1] != '/') continue;
    for (std::string_view name : {"title", "textarea", "xmp", "iframe", "noembed", "noframes"})
      if (NameAt(journal, i + 2, name)) return true;
  }
  return false;
}

void ReplayConstruct(HtmlLexer* lexer, std::uint32_t kind) {
  CleanerInput* in = lexer->input;
  CharJournal& journal = lexer->journal;
  in->journal = nullptr;
  lexer->neverCloses |= kind;
  // A character pushed back was taken out of the journal: it comes last.
  if (in->pushed != 0 && in->pushedChar != kEndOfInput && journal.count < journal.capacity)
    journal.codes[journal.count++] = in->pushedChar;
  in->pushed = 0;
  // Characters of an earlier replay not read yet follow the new ones.
  const std::uint32_t rest = in->replayCount - in->replayNext;
  const std::uint32_t total = journal.count + rest;
  // The extra byte keeps the request above zero when there is nothing to replay.
  auto* codes = static_cast<std::int32_t*>(CleanerAlloc(std::size_t{total} * sizeof(std::int32_t) + 1));
  if (codes == nullptr) return;
  if (journal.count > 0) std::memcpy(codes, journal.codes, std::size_t{journal.count} * sizeof(std::int32_t));
  // in->replay may point into lexer->replayCodes, left by an earlier replay, so the unread part
  // has to be copied before that array is freed.
  if (rest > 0) std::memcpy(codes + journal.count, in->replay + in->replayNext, std::size_t{rest} * sizeof(std::int32_t));
  CleanerFree(lexer->replayCodes);
  lexer->replayCodes = codes;
  in->replay = codes;
  in->replayCount = total;
  in->replayNext = 0;
  in->line = journal.line;
  in->column = journal.column;
  journal.count = 0;
}

}  // namespace vorta
