// The reader of configuration texts: lines "name: value", a line that
// begins with white space continuing the one before it.
#include "htmlparse/run/config_reader.h"

#include <string>

#include "htmlparse/run/option_rules.h"
#include "htmlparse/runtime/char_class.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Bytes are read as unsigned, 0 to 255, so -1 can't be mistaken for a character of the text.
constexpr int kEndMark = -1;

}  // namespace

// One character of lookahead: current is the character being examined, and source points just past
// it. The readers below share this position, so each one starts where the one before it stopped.
struct ConfigReader {
  const unsigned char* source = nullptr;
  int current = kEndMark;
};
ConfigReader gConfigReader;
// Counts values that a reader could not interpret. Reading goes on after each of them;
// BeginCleanerRun sets the count back to 0.
std::uint32_t gBadOptionValues = 0;

namespace {

int ReadConfigChar() {
  // The terminating zero is never stepped over, so repeated reads at the end keep giving kEndMark.
  if (gConfigReader.source == nullptr || *gConfigReader.source == 0) return kEndMark;
  return *gConfigReader.source++;
}

void AdvanceConfigChar() {
  if (gConfigReader.current != kEndMark) gConfigReader.current = ReadConfigChar();
}

// The end mark is ruled out before the cast, which would turn -1 into a huge unsigned number.
bool CurrentIsWhite() { return gConfigReader.current != kEndMark && IsWhite(static_cast<std::uint32_t>(gConfigReader.current)); }

void SkipConfigWhite() {
  while (CurrentIsWhite()) AdvanceConfigChar();
}

// Passes one line break (CR, LF or CR LF) when there is one.
bool PassLineBreak() {
  bool passed = false;
  if (gConfigReader.current == '\r') {
    AdvanceConfigChar();
    passed = true;
  }
  if (gConfigReader.current == '\n') {
    AdvanceConfigChar();
    passed = true;
  }
  return passed;
}

// Moves to the start of the next logical line. After "wrap: 68" a line "  more" begins with white
// space and is skipped too, while "indent: no" stops the loop. An empty line counts as a
// continuation as well, because its line break is itself white space.
void SkipConfigLine() {
  for (;;) {
    while (gConfigReader.current != kEndMark && gConfigReader.current != '\r' && gConfigReader.current != '\n') AdvanceConfigChar();
    PassLineBreak();
    if (!CurrentIsWhite()) return;
  }
}

void CountBadOption() { ++gBadOptionValues; }

// Stops at white space, the end of the text or the limit. What is left of a longer word goes with
// the rest of the line when ReadValue skips it.
std::string ReadWord(std::size_t limit) {
  std::string word;
  while (gConfigReader.current != kEndMark && !CurrentIsWhite() && word.size() < limit) {
    word.push_back(static_cast<char>(gConfigReader.current));
    AdvanceConfigChar();
  }
  return word;
}

bool WordIs(const std::string& word, const char* text) { return CleanerStrCaseCmp(word.c_str(), text) == 0; }

void StoreText(char*& slot, const std::string& text) {
  char* copy = CleanerStrDup(text.c_str());
  // The old text is freed only once the copy exists, so a failed copy leaves the option with its
  // previous value.
  if (copy == nullptr) return;
  CleanerFree(slot);
  slot = copy;
}

// The text form of a value: quoted or up to the end of its logical line.
std::string ReadTextValue() {
  // Zero means unquoted; otherwise it holds the quote character that must close the value, so the
  // other kind of quote may appear inside.
  int delimiter = 0;
  if (gConfigReader.current == '"' || gConfigReader.current == '\'') {
    delimiter = gConfigReader.current;
    AdvanceConfigChar();
  }
  std::string text;
  bool started = false;
  while (gConfigReader.current != kEndMark && text.size() < 8190) {
    const int c = gConfigReader.current;
    if (delimiter != 0 && c == delimiter) {
      AdvanceConfigChar();
      // Whatever follows the closing quote is dropped, so the reader ends at the next logical
      // line, just as an unquoted value does.
      SkipConfigLine();
      break;
    }
    // A line break adds nothing to the text. The value goes on only if the next line begins with
    // white space, and this holds inside quotes too.
    if (c == '\r' || c == '\n') {
      PassLineBreak();
      if (!CurrentIsWhite()) break;
      continue;
    }
    if (IsWhite(static_cast<std::uint32_t>(c))) {
      // White space before the first character is dropped; after it, each white character becomes
      // one space. "a", a line break and "  b" give "a", two spaces and "b".
      if (started) text.push_back(' ');
    } else {
      started = true;
      text.push_back(static_cast<char>(c));
    }
    AdvanceConfigChar();
  }
  return text;
}

// Hands each word to the tag dictionary as soon as it is read. Commas and white space both
// separate, so "o:p, st1,,x" defines three tags and the empty item between the commas defines
// none. The list ends at a line that does not begin with white space, and the reader is then
// already on that line.
void ParseTagListOption(NewTagKind kind) {
  for (;;) {
    const int c = gConfigReader.current;
    if (c == kEndMark) return;
    if (c == ' ' || c == '\t' || c == ',') {
      AdvanceConfigChar();
      continue;
    }
    // Must come before the general white space test, which also accepts CR and LF and would run on
    // into the next option.
    if (c == '\r' || c == '\n') {
      PassLineBreak();
      if (!CurrentIsWhite()) return;
      continue;
    }
    if (IsWhite(static_cast<std::uint32_t>(c))) {
      AdvanceConfigChar();
      continue;
    }
    std::string word;
    while (gConfigReader.current != kEndMark && gConfigReader.current != ',' && !CurrentIsWhite() && word.size() < 1022) {
      int ch = gConfigReader.current;
      // Tag names are stored in lower case; only ASCII capitals change, as in 'P' (80) to 'p'
      // (112).
      if (ch >= 'A' && ch <= 'Z') ch += 32;
      word.push_back(static_cast<char>(ch));
      AdvanceConfigChar();
    }
    switch (kind) {
      case NewTagKind::Inline: DefineNewInlineTag(word.c_str()); break;
      case NewTagKind::Block: DefineNewBlockTag(word.c_str()); break;
      case NewTagKind::Empty: DefineNewEmptyTag(word.c_str()); break;
      case NewTagKind::Pre: DefineNewPreTag(word.c_str()); break;
      case NewTagKind::None: break;
    }
  }
}

// Reads leading digits only: "72pt" gives 72 and the rest of the line is skipped later. Without a
// digit, as in "-5", the option becomes 0 and the value is counted as bad.
void ParseIntOption(std::uint32_t& slot) {
  std::uint32_t value = 0;
  bool digits = false;
  while (gConfigReader.current >= '0' && gConfigReader.current <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(gConfigReader.current - '0');
    digits = true;
    AdvanceConfigChar();
  }
  if (!digits) CountBadOption();
  slot = value;
}

// The two boolean readers: the first character says yes or no (an inverted
// variable holds the opposite, and no digit counts).
void ReadBool(std::uint32_t& slot, bool inverted) {
  // Only looks at the character without passing it; ReadValue skips the line afterwards.
  const int c = gConfigReader.current;
  const bool yes = c == 't' || c == 'T' || c == 'y' || c == 'Y' || (!inverted && c == '1');
  const bool no = c == 'f' || c == 'F' || c == 'n' || c == 'N' || (!inverted && c == '0');
  if (!yes && !no) CountBadOption();
  // For markup, "no" stores 1 in onlyErrors and "yes" stores 0. An unrecognized value is counted
  // and then stored like "no".
  if (inverted) slot = yes ? 0 : 1;
  else slot = yes ? 1 : 0;
}

void ParseBoolOption(std::uint32_t& slot) { ReadBool(slot, false); }
void ParseInvBoolOption(std::uint32_t& slot) { ReadBool(slot, true); }

void ParseNameOption(char*& slot) {
  const std::string word = ReadWord(254);
  if (word.empty()) CountBadOption();
  StoreText(slot, word);
}

void ParseStringOption(char*& slot) { StoreText(slot, ReadTextValue()); }

void ParseCharEncodingOption(std::uint32_t& slot) {
  static constexpr std::pair<const char*, std::uint32_t> kWords[] = {
      {"ascii", kEncodingAscii},     {"us-ascii", kEncodingAscii},  {"iso-8859-1", kEncodingLatin1},
      {"iso88591", kEncodingLatin1}, {"latin1", kEncodingLatin1},   {"windows-1252", kEncodingLatin1},
      {"raw", kEncodingRaw},         {"utf8", kEncodingUtf8},       {"utf-8", kEncodingUtf8},
      {"iso2022", kEncodingIso2022}, {"mac", kEncodingMac}};
  // An unknown word is counted as bad and leaves the encoding as it was.
  const std::string word = ReadWord(62);
  for (const auto& [text, code] : kWords)
    if (WordIs(word, text)) {
      slot = code;
      return;
    }
  CountBadOption();
}

// Writes the options directly instead of taking a slot, since one word sets two of them: "auto"
// turns on both indent and smartIndent. An unknown word changes neither.
void ParseIndentOption() {
  const std::string word = ReadWord(62);
  CleanerOptions& o = gCleanerOptions;
  if (WordIs(word, "yes") || WordIs(word, "true")) o.indent = 1, o.smartIndent = 0;
  else if (WordIs(word, "no") || WordIs(word, "false")) o.indent = 0, o.smartIndent = 0;
  else if (WordIs(word, "auto")) o.indent = 1, o.smartIndent = 1;
  else CountBadOption();
}

// Returns whether the rest of the line is still to be skipped.
bool ParseDocTypeOption() {
  CleanerOptions& o = gCleanerOptions;
  if (gConfigReader.current == '"') {
    StoreText(o.docTypeIdentifier, ReadTextValue());
    o.docTypeMode = kDocTypeUser;
    // ReadTextValue has already passed the end of the line; skipping again would swallow the next
    // option.
    return false;
  }
  const std::string word = ReadWord(62);
  // Auto is set first, so a word that matches none of the tests below also selects it, without
  // being counted as bad.
  o.docTypeMode = kDocTypeAuto;
  if (word.empty()) CountBadOption();
  else if (WordIs(word, "omit")) o.docTypeMode = kDocTypeOmit;
  else if (WordIs(word, "strict")) o.docTypeMode = kDocTypeStrict;
  else if (WordIs(word, "loose") || WordIs(word, "transitional")) o.docTypeMode = kDocTypeLoose;
  return true;
}

// The row's type decides which of its members is used: number, text or tagKind. Text values and
// tag lists take in their continuation lines and stop on the next logical line, so they clear
// skipLine; the other readers stop within the line and need the rest skipped.
void ReadValue(const OptionRow& row) {
  SkipConfigWhite();
  CleanerOptions& o = gCleanerOptions;
  bool skipLine = true;
  switch (row.type) {
    case OptionType::Int: ParseIntOption(o.*row.number); break;
    case OptionType::Bool: ParseBoolOption(o.*row.number); break;
    case OptionType::InvBool: ParseInvBoolOption(o.*row.number); break;
    case OptionType::Name: ParseNameOption(o.*row.text); break;
    case OptionType::Text:
      ParseStringOption(o.*row.text);
      skipLine = false;
      break;
    case OptionType::TagList:
      ParseTagListOption(row.tagKind);
      skipLine = false;
      break;
    case OptionType::Encoding: ParseCharEncodingOption(o.*row.number); break;
    case OptionType::Indent: ParseIndentOption(); break;
    case OptionType::DocType: skipLine = ParseDocTypeOption(); break;
  }
  if (skipLine) SkipConfigLine();
}

}  // namespace

void ReadConfigText(const char* text) {
  // LookupOption finds nothing until the table is hashed; later calls return at once.
  InitConfig();
  gConfigReader.source = reinterpret_cast<const unsigned char*>(text);
  gConfigReader.current = ReadConfigChar();
  while (gConfigReader.current != kEndMark) {
    // A line that begins with '/' is a comment, and continuation lines after it are skipped with
    // it.
    if (gConfigReader.current == '/') {
      while (gConfigReader.current == '/') SkipConfigLine();
      continue;
    }
    std::string name;
    while (gConfigReader.current != kEndMark && gConfigReader.current != ':' && name.size() < 60) {
      name.push_back(static_cast<char>(gConfigReader.current));
      AdvanceConfigChar();
    }
    // The name is compared exactly as collected, so a space before the colon or a capital letter
    // makes it unknown.
    const OptionRow* row = gConfigReader.current == ':' ? LookupOption(name) : nullptr;
    if (row == nullptr) {
      SkipConfigLine();
      continue;
    }
    AdvanceConfigChar();
    ReadValue(*row);
  }
  gConfigReader.source = nullptr;
}

}  // namespace vorta
