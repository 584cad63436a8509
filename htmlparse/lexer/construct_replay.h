// Constructs that may never close: a server block or a quoted run whose
// closing characters never come would swallow the rest of the page. What
// is read of one is kept; when the input ends inside it, it was none, and
// its characters are read again as what they are.
#pragma once

#include <cstdint>

#include "htmlparse/tree/html_node.h"

namespace vorta {

// Kinds of construct, as bits of the lexer's neverCloses: once one was
// found open at the end of the input, no later one of its kind can close.
constexpr std::uint32_t kOpenAsp = 1;
constexpr std::uint32_t kOpenJste = 2;
constexpr std::uint32_t kOpenPhp = 4;
constexpr std::uint32_t kOpenComment = 8;
constexpr std::uint32_t kOpenDoubleQuote = 16;
constexpr std::uint32_t kOpenSingleQuote = 32;

// Starts keeping the characters read (after the construct's opening).
void BeginReplayable(HtmlLexer* lexer);
// The construct closed: nothing is read again.
void EndReplayable(HtmlLexer* lexer);
bool Replayable(const HtmlLexer* lexer);
// Whether what was read of the construct holds "</" and the name of an
// element whose content HTML reads as text, as a whole tag name.
bool JournalHoldsTextElementEnd(const HtmlLexer* lexer);
// The input ended inside the construct: marks its kind and puts what was
// read of it before the rest of the input, at its place in the page.
void ReplayConstruct(HtmlLexer* lexer, std::uint32_t kind);

}  // namespace vorta
