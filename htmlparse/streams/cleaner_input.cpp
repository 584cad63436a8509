/*
 * Turns a file, a text in memory or a chain of rich-text records into one stream of character
 * codes with line and column. Bytes come from ReadSourceByte, ReadRawChar decodes them, and
 * NextChar handles line ends, tabs, control characters and Windows codes. ReadChar and the
 * RunAhead and TakeRun pair bypass those steps for plain characters and must leave the same
 * position, flag and journal behind. Pushed-back, replayed and held characters go before the
 * source, so every path checks them first. The stream borrows its source and does not close or
 * free it.
 */
#include "htmlparse/streams/cleaner_input.h"

#include <cstring>

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/utf8_chars.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kTextRunHeader = 8;
constexpr std::uint32_t kFileSegmentHeader = 20;

CleanerInput* NewInput() {
  auto* input = static_cast<CleanerInput*>(CleanerAlloc(sizeof(CleanerInput)));
  if (input == nullptr) return nullptr;
  new (input) CleanerInput();
  // The encoding is fixed when the stream opens, whereas the tab size is read from the options at
  // each tab.
  input->encoding = gCleanerOptions.charEncoding;
  return input;
}

// The text of a record, or false for a record that carries none.
bool RecordText(const RecordNode* record, const std::uint8_t** begin, const std::uint8_t** end) {
  if (IsTextRunSignature(record->signature)) {
    // Text in the extra data wins over the record's own bytes, even when it is empty: the record
    // then counts as having no text.
    if (const auto* extra = static_cast<const TextRunExtra*>(record->extra); extra != nullptr && extra->text != nullptr) {
      *begin = reinterpret_cast<const std::uint8_t*>(extra->text);
      *end = *begin + extra->textLength;
      return extra->textLength > 0;
    }
    // A record no longer than its header has no text. The test also keeps the range from starting
    // beyond its end.
    if (record->data == nullptr || record->length <= kTextRunHeader) return false;
    *begin = record->data + kTextRunHeader;
    *end = record->data + record->length;
    return true;
  }
  if (record->signature == SigFileSegment && record->data != nullptr && record->length > kFileSegmentHeader) {
    *begin = record->data + kFileSegmentHeader;
    *end = record->data + record->length;
    return true;
  }
  return false;
}

// Moves to the next record with text; a paragraph record on the way stops
// the move and answers true (it reads as a space).
bool NextTextRecord(CleanerInput* input) {
  input->cursor = input->cursorEnd = nullptr;
  for (;;) {
    // A null record means the chain has not been started. It is null again after the last record,
    // so callers test recordsEnded first; otherwise reading would begin again at the first record.
    input->record = input->record == nullptr ? input->richText->firstRecord : NextRecord(input->richText, input->record);
    if (input->record == nullptr) {
      input->recordsEnded = true;
      return false;
    }
    // The cursor stays null here, so the read after the space moves on to the following record.
    if (input->record->signature == SigParagraph) return true;
    const std::uint8_t* begin = nullptr;
    const std::uint8_t* end = nullptr;
    if (RecordText(input->record, &begin, &end)) {
      input->cursor = begin;
      input->cursorEnd = end;
      return false;
    }
  }
}

// Loops because the current record's text may be used up: it then moves to the next record with
// text, gives a space for a paragraph, or ends.
std::int32_t ReadRichTextByte(CleanerInput* input) {
  for (;;) {
    if (input->cursor != nullptr && input->cursor < input->cursorEnd) return *input->cursor++;
    if (input->recordsEnded) return kEndOfInput;
    if (NextTextRecord(input)) return ' ';
    if (input->recordsEnded) return kEndOfInput;
  }
}

std::int32_t ReadSourceByte(CleanerInput* input) {
  if (input->heldNext < input->heldCount) {
    const std::int32_t b = input->heldBytes[input->heldNext++];
    // Both indexes return to 0 once the held bytes are used up, and reading goes on from the
    // source.
    if (input->heldNext == input->heldCount) input->heldNext = input->heldCount = 0;
    return b;
  }
  if (input->file != nullptr) {
    const int c = std::fgetc(input->file);
    if (c == EOF) {
      // fgetc also answers EOF on a read error, which feof does not show, so the end is noted here
      // for InputAtEnd.
      input->fileEnded = true;
      return kEndOfInput;
    }
    return c;
  }
  if (input->text != nullptr) {
    if (input->textPosition >= input->textLength) return kEndOfInput;
    return input->text[input->textPosition++];
  }
  if (input->richText != nullptr) return ReadRichTextByte(input);
  return kEndOfInput;
}

// Follows the escape sequences that switch character sets and sets the high bit on bytes of a
// two-byte set. After ESC $ B the state is 5, so 0x24 0x22 comes out as 0xA4 0xA2; ESC ( B leads
// through state 4 back to 0, where bytes pass unchanged. The escape bytes themselves are delivered
// too.
std::int32_t Iso2022Byte(CleanerInput* input, std::int32_t c) {
  if (c == 27) {
    input->isoState = 1;
    return c;
  }
  switch (input->isoState) {
    case 1: input->isoState = c == '$' ? 2 : c == '(' ? 4 : 0; break;
    case 2: input->isoState = c == '(' ? 3 : 5; break;
    case 3: input->isoState = 5; break;
    case 4: input->isoState = 0; break;
    case 5: return c | 0x80;
    default: break;
  }
  return c;
}

// A UTF-8 sequence; a byte that does not continue it is read again, and
// the lead byte then stands for itself.
std::int32_t Utf8Char(CleanerInput* input, std::int32_t lead) {
  int follow = 0;
  std::int32_t code = 0;
  // The lead byte's high bits tell how many bytes follow, and its low bits start the code. ASCII
  // and a stray continuation byte stand for themselves.
  if ((lead & 0xE0) == 0xC0) follow = 1, code = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) follow = 2, code = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) follow = 3, code = lead & 0x07;
  else if ((lead & 0xFC) == 0xF8) follow = 4, code = lead & 0x03;
  else if ((lead & 0xFE) == 0xFC) follow = 5, code = lead & 0x01;
  else return lead;
  std::uint8_t taken[6];
  for (int i = 0; i < follow; ++i) {
    const std::int32_t b = ReadSourceByte(input);
    if (b == kEndOfInput || (b & 0xC0) != 0x80) {
      if (b != kEndOfInput) taken[i++] = static_cast<std::uint8_t>(b);
      // For C3 41 the byte 41 is held and C3 returned, so 'A' is read next. Overwriting heldBytes
      // loses nothing: all held bytes but perhaps the last are continuation bytes, which start no
      // sequence, so a new one can only begin once the buffer is empty.
      std::memcpy(input->heldBytes, taken, static_cast<std::size_t>(i));
      input->heldCount = static_cast<std::uint32_t>(i);
      input->heldNext = 0;
      return lead;
    }
    taken[i] = static_cast<std::uint8_t>(b);
    code = (code << 6) | (b & 0x3F);
  }
  return code;
}

}  // namespace

CleanerInput* OpenInputFromFile(std::FILE* file) {
  CleanerInput* input = NewInput();
  if (input != nullptr) input->file = file;
  return input;
}

CleanerInput* OpenInputFromString(const char* text, std::uint32_t length) {
  CleanerInput* input = NewInput();
  if (input == nullptr) return nullptr;
  input->text = reinterpret_cast<const std::uint8_t*>(text);
  // Length 0 means the text is measured, so it must then be zero-terminated. The bytes are not
  // copied and have to outlive the stream.
  input->textLength = length != 0 || text == nullptr ? length : static_cast<std::uint32_t>(std::strlen(text));
  return input;
}

// Moves to the first text at once, so a chain with neither text nor paragraph records is at its
// end before any read.
CleanerInput* OpenInputFromRichText(ParsedItem* item) {
  CleanerInput* input = NewInput();
  if (input == nullptr) return nullptr;
  input->richText = item;
  if (item == nullptr) {
    input->recordsEnded = true;
    return input;
  }
  // A paragraph record at the start reads as nothing.
  NextTextRecord(input);
  return input;
}

bool InputAtEnd(const CleanerInput* input) {
  // A pushed-back character decides alone: pushing back the end of input keeps the stream at its
  // end, while any other character means there is more.
  if (input->pushed != 0) return input->pushedChar == kEndOfInput;
  if (input->replayNext < input->replayCount || input->heldNext < input->heldCount || input->heldChar >= 0 ||
      input->tabs > 0)
    return false;
  if (input->file != nullptr) return input->fileEnded || std::feof(input->file) != 0;
  if (input->text != nullptr) return input->textPosition >= input->textLength;
  if (input->richText != nullptr)
    return input->recordsEnded;
  return true;
}

std::int32_t ReadRawChar(CleanerInput* input) {
  std::int32_t c = ReadSourceByte(input);
  if (c == kEndOfInput) return c;
  // ISO 2022 and UTF-8 input return before nbspSpace is touched; Consume has to treat the flag
  // alike.
  if (input->encoding == kEncodingIso2022) return Iso2022Byte(input, c);
  if (input->encoding == kEncodingUtf8) return Utf8Char(input, c);
  // In raw input a 0xFF byte is the platform's no-break space.
  if (input->encoding == kEncodingRaw && c == 0xFF) {
    input->nbspSpace = 1;
    return ' ';
  }
  input->nbspSpace = 0;
  return c;
}

namespace {

// Counts position for characters that were processed once already, pushed back or replayed, so a
// tab's spaces arrive here as single spaces.
void Advance(CleanerInput* input, std::int32_t c) {
  if (c == '\n') {
    input->column = 1;
    ++input->line;
  } else if (c != kEndOfInput) {
    ++input->column;
  }
}

void Record(CharJournal* journal, std::int32_t c) {
  if (journal->count == journal->capacity) {
    const std::uint32_t capacity = journal->capacity == 0 ? 256 : journal->capacity * 2;
    auto* grown = static_cast<std::int32_t*>(CleanerRealloc(journal->codes, std::size_t{capacity} * sizeof(std::int32_t)));
    // Without memory the character is left out of the journal but still delivered. The old block
    // stays valid and CleanerRealloc has recorded the failure.
    if (grown == nullptr) return;
    journal->codes = grown;
    journal->capacity = capacity;
  }
  journal->codes[journal->count++] = c;
}

std::int32_t NextChar(CleanerInput* input) {
  if (input->pushed != 0) {
    input->pushed = 0;
    Advance(input, input->pushedChar);
    // lastColumn is left alone here: it still holds the column before this character, so the same
    // one can be pushed back again.
    return input->pushedChar;
  }
  // Saved before the column moves, as this is what UngetChar returns to. After a line end the
  // earlier column could not be worked out again.
  input->lastColumn = input->column;
  // Replayed codes are final: they are not decoded, mapped or reported a second time.
  if (input->replayNext < input->replayCount) {
    const std::int32_t c = input->replay[input->replayNext++];
    Advance(input, c);
    return c;
  }
  if (input->tabs > 0) {
    --input->tabs;
    ++input->column;
    return ' ';
  }
  for (;;) {
    std::int32_t c = input->heldChar;
    input->heldChar = -1;
    if (c < 0) c = ReadRawChar(input);
    if (c == kEndOfInput) return c;
    if (c == '\r' && input->encoding != kEncodingRaw) {
      // A line end: CR LF is one LF, a lone CR one too.
      const std::int32_t next = ReadRawChar(input);
      // Only a character other than LF is kept. In CR CR LF the second CR is held, then takes the
      // LF with it, which makes two line ends.
      if (next != '\n' && next != kEndOfInput) input->heldChar = next;
      c = '\n';
    }
    if (c == '\n') {
      input->column = 1;
      ++input->line;
      return c;
    }
    if (c == '\t') {
      const std::uint32_t size = gCleanerOptions.tabSize == 0 ? 4 : gCleanerOptions.tabSize;
      // Counts the spaces still owed after this one. With size 4 at column 3 that is 4 - 2 - 1 =
      // 1, so two spaces lead to column 5.
      input->tabs = size - ((input->column - 1) % size) - 1;
      ++input->column;
      return ' ';
    }
    // Zero is dropped in every encoding and ESC is kept in every one; the other control characters
    // that get this far pass only in raw input.
    if (c == 0) continue;
    if (c == 27) return c;
    if (c < 32 && input->encoding != kEncodingRaw) continue;
    // Raw and ISO 2022 bytes are delivered unmapped, so their values from 128 to 159 are neither
    // reported nor translated.
    if (input->encoding == kEncodingRaw || input->encoding == kEncodingIso2022) {
      ++input->column;
      return c;
    }
    if (input->encoding == kEncodingMac) c = static_cast<std::int32_t>(MacRomanCode(static_cast<std::uint32_t>(c)));
    if (c >= 128 && c <= 159) {
      // The reporter gets the code as read, before it is mapped, and also for codes that are then
      // dropped.
      if (input->lexer != nullptr && input->reportWindowsChar != nullptr)
        input->reportWindowsChar(input->lexer, static_cast<std::uint32_t>(c));
      // Code 128 becomes 8364, the euro sign. A code the mapping does not define gives 0, and the
      // loop goes on to the next character.
      c = static_cast<std::int32_t>(Windows1252Code(static_cast<std::uint32_t>(c)));
      if (c == 0) continue;
    }
    ++input->column;
    return c;
  }
}

}  // namespace

namespace {

// The bytes ahead in a text in memory or in the current record's text;
// empty where the next character is not the next byte's.
std::string_view SourceAhead(const CleanerInput* input) {
  // ISO 2022 bytes change the state and Mac bytes need mapping, so neither can be taken as they
  // stand; a file has no bytes in memory to show.
  if (input->pushed != 0 || input->replayNext < input->replayCount || input->tabs > 0 ||
      input->heldNext < input->heldCount || input->heldChar >= 0 || input->file != nullptr ||
      input->encoding == kEncodingIso2022 || input->encoding == kEncodingMac)
    return {};
  if (input->text != nullptr)
    return {reinterpret_cast<const char*>(input->text + input->textPosition), input->textLength - input->textPosition};
  // The view ends with the current record. A sequence that continues in the next record looks cut
  // here and is left to NextChar, which reads across.
  if (input->richText != nullptr && input->cursor != nullptr)
    return {reinterpret_cast<const char*>(input->cursor), static_cast<std::size_t>(input->cursorEnd - input->cursor)};
  return {};
}

// The length of the character at `at` when ReadChar would deliver it as
// itself with no step of its own and AppendCodePoint store it as these
// very bytes, its code in `code`; 0 when it needs ReadChar's steps. Beyond
// ASCII that is a UTF-8 sequence of two to four bytes, not overlong, for
// a code of 160 or above (below are the Windows codes).
std::uint32_t PlainCharAt(std::string_view bytes, std::size_t at, bool sequences, std::uint32_t* code) {
  const auto b = static_cast<unsigned char>(bytes[at]);
  if (b < 0x80) {
    *code = b;
    return b >= 0x20 && b != 0x7F ? 1 : 0;
  }
  if (!sequences) return 0;
  const std::uint32_t following = GetUtf8Char(bytes.data() + at, bytes.data() + bytes.size(), code);
  // The least code by number of following bytes. C2 A9 gives 169 and length 2; C2 85 gives 133,
  // below 160, and is left for the Windows step. A code under 0x800 in three bytes is overlong and
  // also refused.
  static constexpr std::uint32_t kLeast[] = {0, 0xA0, 0x800, 0x10000};
  if (following == 0 || following > 3 || *code < kLeast[following]) return 0;
  return following + 1;
}

}  // namespace

// Only looks ahead and consumes nothing; the run points into the source, so TakeRun must come
// before any other read. With a stop at '<', "café <" in UTF-8 gives 6 bytes and 5 characters, the
// space included.
CharRun RunAhead(const CleanerInput* input, const RunStops& stops) {
  const std::string_view ahead = SourceAhead(input);
  const bool sequences = input->encoding == kEncodingUtf8 && !stops.beyondAscii;
  std::size_t at = 0;
  std::uint32_t chars = 0;
  while (at < ahead.size()) {
    const auto b = static_cast<unsigned char>(ahead[at]);
    if (b < 0x80) {
      // The table alone decides for ASCII, so it must mark control characters and DEL, as
      // MakeRunStopsWhere does.
      if (stops.ascii[b]) break;
      ++at;
    } else {
      std::uint32_t code = 0;
      const std::uint32_t length = PlainCharAt(ahead, at, sequences, &code);
      if (length == 0) break;
      at += length;
    }
    ++chars;
  }
  return {ahead.substr(0, at), chars};
}

namespace {

// Moves past `size` bytes of `chars` characters as ReadChar would.
void Consume(CleanerInput* input, std::size_t size, std::uint32_t chars) {
  // Only a text or a record with a cursor gets here, since SourceAhead is empty for the rest.
  if (input->text != nullptr) input->textPosition += static_cast<std::uint32_t>(size);
  else input->cursor += size;
  if (input->encoding != kEncodingUtf8) input->nbspSpace = 0;
  // The column before the run's last character, so that one can be pushed back: three characters
  // from column 5 give lastColumn 7 and column 8. This needs chars of at least 1.
  input->lastColumn = input->column + chars - 1;
  input->column += chars;
}

}  // namespace

void TakeRun(CleanerInput* input, const CharRun& run) {
  // An empty run must not reach Consume, which would set lastColumn one too low.
  if (run.chars == 0) return;
  if (input->journal != nullptr) {
    const char* end = run.bytes.data() + run.bytes.size();
    for (const char* p = run.bytes.data(); p < end; ++p) {
      std::uint32_t code = 0;
      // GetUtf8Char answers the number of bytes after the lead, and the loop's own step passes the
      // lead. The journal thus gets one code per character, not per byte.
      p += GetUtf8Char(p, end, &code);
      Record(input->journal, static_cast<std::int32_t>(code));
    }
  }
  Consume(input, run.bytes.size(), run.chars);
}

std::int32_t ReadChar(CleanerInput* input) {
  // A character that needs no step of its own is taken as a run of one.
  if (const std::string_view ahead = SourceAhead(input); !ahead.empty()) {
    std::uint32_t code = 0;
    if (const std::uint32_t length = PlainCharAt(ahead, 0, input->encoding == kEncodingUtf8, &code); length != 0) {
      if (input->journal != nullptr) Record(input->journal, static_cast<std::int32_t>(code));
      Consume(input, length, 1);
      return static_cast<std::int32_t>(code);
    }
  }
  // Whatever is not plain goes through here, including all characters of a file and those pushed
  // back or replayed.
  const std::int32_t c = NextChar(input);
  if (input->journal != nullptr && c != kEndOfInput) Record(input->journal, c);
  return c;
}

// There is one place for a pushed-back character, so a second call before a read replaces the
// first. It must be the character read last, because the column returns to lastColumn.
void UngetChar(std::int32_t c, CleanerInput* input) {
  // Taken out of the journal because reading it again records it again; the end of input was not
  // recorded, so nothing is removed for it.
  if (input->journal != nullptr && c != kEndOfInput && input->journal->count > 0) --input->journal->count;
  input->pushed = 1;
  input->pushedChar = c;
  if (c == '\n' && input->line > 1) --input->line;
  input->column = input->lastColumn;
}

}  // namespace vorta
