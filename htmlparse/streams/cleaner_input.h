// htmlparse/streams/:
// The cleaner's streams and characters: the input stream (a C file, a text
// in memory or a rich-text record chain) decoded from six encodings, the
// output sink into the record layer's printer with its spill file, UTF-8
// characters of the token buffer, the character set a page declares, and
// the HTML entity tables (shared with the renderer). The entity name hash
// is process-wide: filled on first use or by the cleaner's tables, kept
// until they are freed.
//
// The cleaner's input stream: characters of a C file, a text in memory or
// the text records of a rich-text record chain, decoded from the option
// char-encoding's encoding, with tabs expanded and line and column kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace vorta {

struct HtmlLexer;
struct ParsedItem;
struct RecordNode;

constexpr std::int32_t kEndOfInput = -1;

// The characters delivered while a construct that may never close is read
// (owned by the lexer): when the input ends inside it they are read again.
struct CharJournal {
  std::int32_t* codes = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

struct CleanerInput {
  std::uint32_t isoState = 0;
  std::uint32_t pushed = 0;
  std::uint32_t nbspSpace = 0;
  std::int32_t pushedChar = 0;
  std::uint32_t tabs = 0;
  std::uint32_t lastColumn = 1;
  std::uint32_t column = 1;
  std::uint32_t line = 1;
  std::uint32_t encoding = 0;
  std::FILE* file = nullptr;
  const std::uint8_t* text = nullptr;
  std::uint32_t textLength = 0;
  std::uint32_t textPosition = 0;
  ParsedItem* richText = nullptr;
  // Rich text: the record being read and the rest of its text.
  RecordNode* record = nullptr;
  const std::uint8_t* cursor = nullptr;
  const std::uint8_t* cursorEnd = nullptr;
  bool recordsEnded = false;
  // Bytes read ahead while decoding UTF-8 that did not continue the
  // sequence: read again next, in order.
  std::uint8_t heldBytes[6] = {};
  std::uint32_t heldCount = 0;
  std::uint32_t heldNext = 0;
  // A character read ahead after a CR: delivered next.
  std::int32_t heldChar = -1;
  bool fileEnded = false;
  // Characters delivered again before the source (not owned).
  const std::int32_t* replay = nullptr;
  std::uint32_t replayCount = 0;
  std::uint32_t replayNext = 0;
  // While set, every character delivered is recorded there too.
  CharJournal* journal = nullptr;
  // Set by NewLexer: the lexer that Windows characters (code 128 to 159)
  // are reported to, and its reporter, which lives above the input.
  HtmlLexer* lexer = nullptr;
  void (*reportWindowsChar)(HtmlLexer* lexer, std::uint32_t character) = nullptr;
};

// Each gives a new stream (free with CleanerFree), or null.
CleanerInput* OpenInputFromFile(std::FILE* file);
CleanerInput* OpenInputFromString(const char* text, std::uint32_t length);  // 0: the text's own length
CleanerInput* OpenInputFromRichText(ParsedItem* item);

std::int32_t ReadRawChar(CleanerInput* input);
std::int32_t ReadChar(CleanerInput* input);
void UngetChar(std::int32_t c, CleanerInput* input);
bool InputAtEnd(const CleanerInput* input);

// What ends a caller's run of characters: the printable ASCII characters
// it reads one at a time, and whether a character beyond ASCII does.
// Control characters and DEL end every run (ReadChar steps them).
struct RunStops {
  bool ascii[128] = {};
  bool beyondAscii = false;
};

// The stops at every printable ASCII character for which `stop` holds.
template <class Stop>
constexpr RunStops MakeRunStopsWhere(Stop stop, bool beyondAscii) {
  RunStops stops;
  for (std::uint32_t c = 0; c < 128; ++c) stops.ascii[c] = c < 0x20 || c == 0x7F || stop(static_cast<char>(c));
  stops.beyondAscii = beyondAscii;
  return stops;
}

constexpr RunStops MakeRunStops(std::string_view stopAt, bool beyondAscii) {
  return MakeRunStopsWhere([stopAt](char c) { return stopAt.find(c) != std::string_view::npos; }, beyondAscii);
}

// A run of characters ahead in the source that ReadChar would deliver one
// by one, each as itself, and that the token buffer stores as the same
// bytes: its bytes and how many characters they are.
struct CharRun {
  std::string_view bytes;
  std::uint32_t chars = 0;
};

// The run ahead up to the first character `stops` names or that needs a
// step of ReadChar's (a line end, tab, control or Windows code, a sequence
// that is cut, overlong or beyond four bytes, a byte of a set that is not
// UTF-8 beyond ASCII); empty while characters are held, pushed back or
// replayed, and for a file, which is read a character at a time.
CharRun RunAhead(const CleanerInput* input, const RunStops& stops);
// Consumes the run (or a run's first characters) as that many ReadChar
// calls would: the column, the journal, the no-break flag.
void TakeRun(CleanerInput* input, const CharRun& run);

// The published mappings: Windows-1252 for 0x80-0x9F (0 where it defines
// nothing) and Mac OS Roman for every byte.
std::uint32_t Windows1252Code(std::uint32_t byte);
std::uint32_t MacRomanCode(std::uint32_t byte);

}  // namespace vorta
