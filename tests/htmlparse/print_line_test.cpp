/*
 * Prints short texts through the line printer under chosen options and compares the exact output.
 * Each row of kCases names a function that changes the global options, a text with its input
 * encoding and print mode, and the result; the parameterized test resets the cleaner, applies the
 * function and prints. The tests after it drive the pending line directly. That line is shared
 * state: printing calls collect characters in it, and a flush writes it to a sink.
 */
#include <gtest/gtest.h>

#include <string>

#include "htmlparse/run/option_rules.h"
#include "tests/htmlparse/clean_support.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/print_support.h"

namespace vorta {
namespace {

using test_support::PrintedText;

struct LineCase {
  const char* name;
  // Runs after the reset and before printing, so it has to set only what differs from the
  // defaults.
  void (*options)();
  // How the bytes of text are read, independent of the charEncoding option, which decides how they
  // are written. In CDATA mode C2 A0 comes out as a plain space when read as Latin-1, ASCII or
  // raw, but is kept when read as UTF-8.
  std::uint32_t inputEncoding;
  const char* text;
  std::uint32_t mode;
  // Null means that the text must come out unchanged, followed by one line feed.
  const char* expected;
};

// Lets the test call the options function of a row without a null check.
void Defaults() {}
void Wrap10() { gCleanerOptions.wrap = 10; }
void Wrap5() { gCleanerOptions.wrap = 5; }
// ReconcileOptions runs after the assignment so that it sees the width of 0; the other functions
// set their field alone.
void WrapOff() {
  gCleanerOptions.wrap = 0;
  ReconcileOptions();
}
void Numeric() { gCleanerOptions.numericEntities = 1; }
void InputXml() { gCleanerOptions.inputXml = 1; }
void QuoteMarks() { gCleanerOptions.quoteMarks = 1; }
void NoQuoteNbsp() { gCleanerOptions.quoteNbsp = 0; }
void NoQuoteAmpersand() { gCleanerOptions.quoteAmpersand = 0; }
void Ascii() { gCleanerOptions.charEncoding = kEncodingAscii; }
// The two calls touch different options, so their order does not matter; the same holds for the
// other combined functions.
void AsciiNumeric() {
  Ascii();
  Numeric();
}
void AsciiInputXml() {
  Ascii();
  InputXml();
}
void Latin1() { gCleanerOptions.charEncoding = kEncodingLatin1; }
void Latin1Numeric() {
  Latin1();
  Numeric();
}
void Mac() { gCleanerOptions.charEncoding = kEncodingMac; }
void Raw() { gCleanerOptions.charEncoding = kEncodingRaw; }
void Clean() { gCleanerOptions.clean = 1; }
void CleanAscii() {
  Clean();
  Ascii();
}

constexpr std::uint32_t kUtf8 = kEncodingUtf8, kLatin1 = kEncodingLatin1, kAscii = kEncodingAscii,
                        kRaw = kEncodingRaw;

// 200 characters with many possible break points. It has to stay above the table, which stores its
// c_str() while being initialized, and objects in one source file are initialized from top to
// bottom.
const std::string kLong = test_support::Repeat("word ", 40);

// With a width of 10, "aaaa bbbb cccc" breaks after nine characters and the space at the break
// disappears; with two spaces there, one remains at the start of the next line. A cut E2 80 is
// printed byte by byte, as &acirc; for U+00E2 and then &#128;. The clean option acts before the
// encoding rule, so U+2014 gives "-" in ASCII and not a reference. Literals are split before a, b
// or another hex digit, which would otherwise extend the escape.
const LineCase kCases[] = {
    // Wrapping.
    {"wrap at a space drops one space", Wrap10, kUtf8, "aaaa bbbb cccc", PrintNormal, "aaaa bbbb\ncccc\n"},
    {"two spaces at the break keep one", Wrap10, kUtf8, "aaaa bbbb  cc", PrintNormal, "aaaa bbbb\n cc\n"},
    {"no wrap point: no forced break", Wrap5, kUtf8, "abcdefghij", PrintNormal, "abcdefghij\n"},
    {"preformatted spaces set no wrap point", Wrap5, kUtf8, "ab cd ef gh", PrintPreformatted, "ab cd ef gh\n"},
    {"line feed flushes", Wrap10, kUtf8, "ab\ncd", PrintNormal, "ab\ncd\n"},
    {"wrap 0 never breaks", WrapOff, kUtf8, kLong.c_str(), PrintNormal, nullptr},
    // No-break runs.
    {"space in a no-wrap run", Wrap5, kUtf8, "a b c d e", PrintNoWrap, "a&nbsp;b&nbsp;c&nbsp;d&nbsp;e\n"},
    {"no-wrap space with numeric-entities", Numeric, kUtf8, "a b", PrintNoWrap, "a&#160;b\n"},
    {"no-wrap space with input-xml", InputXml, kUtf8, "a b", PrintNoWrap, "a&#160;b\n"},
    // Comment and CDATA modes.
    {"comment passes markup and nbsp", Defaults, kUtf8, "<a&b>\xC2\xA0", PrintComment, "<a&b>\xC2\xA0\n"},
    {"cdata passes markup", Defaults, kUtf8, "<a&b>", PrintCData, "<a&b>\n"},
    {"cdata nbsp read as latin-1 is a space", Defaults, kLatin1, "a\xC2\xA0" "b", PrintCData, "a b\n"},
    {"cdata nbsp read as ascii is a space", Defaults, kAscii, "a\xC2\xA0" "b", PrintCData, "a b\n"},
    {"cdata nbsp read as raw is a space", Defaults, kRaw, "a\xC2\xA0" "b", PrintCData, "a b\n"},
    {"cdata nbsp read as utf-8 stays", Defaults, kUtf8, "a\xC2\xA0" "b", PrintCData, "a\xC2\xA0" "b\n"},
    // Markup escaping.
    {"markup characters", Defaults, kUtf8, "<a & \"b\" 'c'>", PrintNormal, "&lt;a &amp; \"b\" 'c'&gt;\n"},
    {"quote-marks", QuoteMarks, kUtf8, "\"b\" 'c'", PrintNormal, "&quot;b&quot; &#39;c&#39;\n"},
    {"quote-ampersand off", NoQuoteAmpersand, kUtf8, "a&b", PrintNormal, "a&b\n"},
    {"nbsp quoted", Defaults, kUtf8, "a\xC2\xA0" "b", PrintNormal, "a&nbsp;b\n"},
    {"nbsp quoted numerically", Numeric, kUtf8, "a\xC2\xA0" "b", PrintNormal, "a&#160;b\n"},
    {"nbsp unquoted", NoQuoteNbsp, kUtf8, "a\xC2\xA0" "b", PrintNormal, "a\xC2\xA0" "b\n"},
    {"nbsp in raw output", Raw, kUtf8, "a\xC2\xA0" "b", PrintNormal, "a\xA0" "b\n"},
    // Output encodings.
    {"utf-8 keeps characters", Defaults, kUtf8, "caf\xC3\xA9 \xE2\x80\x94", PrintNormal,
     "caf\xC3\xA9 \xE2\x80\x94\n"},
    {"ascii named reference", Ascii, kUtf8, "caf\xC3\xA9", PrintNormal, "caf&eacute;\n"},
    {"ascii control as decimal", Ascii, kUtf8, "a\x01" "b", PrintNormal, "a&#1;b\n"},
    {"ascii keeps tab", Ascii, kUtf8, "a\tb", PrintNormal, "a\tb\n"},
    {"ascii numeric-entities", AsciiNumeric, kUtf8, "caf\xC3\xA9", PrintNormal, "caf&#233;\n"},
    {"ascii with input-xml gives decimals", AsciiInputXml, kUtf8, "caf\xC3\xA9", PrintNormal, "caf&#233;\n"},
    {"utf-8 with input-xml keeps characters", InputXml, kUtf8, "caf\xC3\xA9", PrintNormal, "caf\xC3\xA9\n"},
    {"latin-1 keeps its range", Latin1, kUtf8, "caf\xC3\xA9", PrintNormal, "caf\xE9\n"},
    {"latin-1 named above 255", Latin1, kUtf8, "a\xE2\x80\x94" "b", PrintNormal, "a&mdash;b\n"},
    {"latin-1 numeric above 255", Latin1Numeric, kUtf8, "a\xE2\x80\x94" "b", PrintNormal, "a&#8212;b\n"},
    {"latin-1 unknown above 255", Latin1, kUtf8, "\xE4\xB8\x80", PrintNormal, "&#19968;\n"},
    {"latin-1 controls 127 to 159", Latin1, kUtf8, "\x7F\xC2\x85", PrintNormal, "&#127;&#133;\n"},
    {"mac output references", Mac, kUtf8, "caf\xC3\xA9", PrintNormal, "caf&eacute;\n"},
    {"clean maps quotes and dashes", Clean, kUtf8, "\xE2\x80\x9C" "a\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x98" "b\xE2\x80\x99",
     PrintNormal, "\"a\" - 'b'\n"},
    {"clean leaves the rest of the range", Clean, kUtf8, "\xE2\x80\x95", PrintNormal, "\xE2\x80\x95\n"},
    {"clean before the ascii rule", CleanAscii, kUtf8, "\xE2\x80\x94", PrintNormal, "-\n"},
    // Stray and cut bytes.
    {"stray continuation in ascii", Ascii, kUtf8, "a\x80" "b", PrintNormal, "a&#128;b\n"},
    {"stray continuation in latin-1", Latin1, kUtf8, "a\x80" "b", PrintNormal, "a&#128;b\n"},
    {"stray continuation in utf-8", Defaults, kUtf8, "a\x80" "b", PrintNormal, "a\xC2\x80" "b\n"},
    {"cut sequence at the end", Ascii, kUtf8, "a\xE2\x80", PrintNormal, "a&acirc;&#128;\n"},
};

// googletest finds this through argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const LineCase& row, std::ostream* os) { *os << row.name; }

class LineRows : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRows, PrintsAsExpected) {
  const LineCase& row = GetParam();
  test_support::FreshCleaner();
  row.options();
  const std::string out = PrintedText(row.text, row.mode, row.inputEncoding);
  if (row.expected != nullptr) {
    // Both sides are converted the same way, so a mismatch in non-ASCII bytes is readable in the
    // report.
    EXPECT_EQ(test_support::VisibleBytes(out), test_support::VisibleBytes(row.expected));
  } else {
    EXPECT_EQ(out, std::string(row.text) + "\n");
  }
  // The options are global, so the row clears its own changes before the next test runs.
  test_support::FreshCleaner();
}

INSTANTIATE_TEST_SUITE_P(Cases, LineRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test_support::RowName(info.param.name); });

// On an empty line the conditional flush writes nothing, while the plain flush writes a bare line
// feed without the indent of 4. The text then collected gets its indent of 2 only when it is
// flushed.
TEST(PrintLine, FlushWritesAnEmptyLineCondFlushNothing) {
  test_support::FreshCleaner();
  test_support::BufferSink out(64);
  CondFlushPrintLine(&out.sink, 4);
  FlushPrintLine(&out.sink, 4);
  PrintString("<x>");
  FlushPrintLine(&out.sink, 2);
  EXPECT_EQ(out.text(), "\n  <x>\n");
}

TEST(PrintLine, GrowsPastItsFirstCapacity) {
  test_support::FreshCleaner();
  // One run without spaces offers no wrap point, so the pending line has to hold all 5000
  // characters at once.
  const std::string text(5000, 'x');
  EXPECT_EQ(PrintedText(text, PrintNormal, kUtf8), text + "\n");
  EXPECT_GE(CurrentPrintLine().capacity, 5001u);
}

// A store past the capacity grows the line; freeing it leaves nothing.
TEST(PrintLine, StoresGrowTheLineAndFreeingEmptiesIt) {
  test_support::FreshCleaner();
  AddLineChar(0x1F600, 0);
  // Jumps far past the first store. Index 700 needs at least 701 slots, and the value at index 0
  // has to survive the growth. Each slot holds a whole code point, not UTF-8 bytes.
  AddLineChar(0x3A9, 700);
  EXPECT_GE(CurrentPrintLine().capacity, 701u);
  EXPECT_EQ(CurrentPrintLine().buffer[0], 0x1F600u);
  EXPECT_EQ(CurrentPrintLine().buffer[700], 0x3A9u);
  FreePrintLine();
  EXPECT_EQ(CurrentPrintLine().buffer, nullptr);
  EXPECT_EQ(CurrentPrintLine().capacity, 0u);
}

TEST(PrintLine, RangeStopsAtTheBufferEnd) {
  test_support::FreshCleaner();
  test_support::TextLexer t("abc");
  test_support::BufferSink out(64);
  // The range asks for offsets 1 to 1000 of a three-character text, so printing starts at b and
  // must stop after c.
  PrintTextRange(&out.sink, PrintNormal, 0, &t.lexer, 1, 1000);
  FlushPrintLine(&out.sink, 0);
  EXPECT_EQ(out.text(), "bc\n");
}

}  // namespace
}  // namespace vorta
