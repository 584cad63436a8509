/*
 * Checks the cleaner's low-level plumbing: the character tables, the readers that turn rich text
 * records or a file into characters, the output sink that spills into a file, and the copy and
 * compare helpers. Expected table values come from Python's codecs at run time, so the test needs
 * an interpreter on the machine. Input tests open a reader, pull characters until the end marker
 * and free the reader. Output tests open a sink over a small local buffer, push bytes or
 * characters and then look at the buffer, the sink's fields or the spilled file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/streams/cleaner_output.h"
#include "richtext/records/chain/core/record_chain.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/cleaner_seams.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test_support::FreshCleaner;

// The script is placed between double quotes on a shell command line, so it must hold no double
// quote of its own. It prints numbers parted by spaces; empty pieces are skipped, which lets a
// trailing space pass: "8364 0 " gives 8364 and 0. Text that is not a number makes std::stoi
// throw.
std::vector<std::int32_t> Codes(const std::string& python) {
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"" + python + "\"", &out), 0) << out;
  std::vector<std::int32_t> codes;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find(' ', at);
    if (end == std::string::npos) end = out.size();
    if (end > at) codes.push_back(std::stoi(out.substr(at, end - at)));
    at = end + 1;
  }
  return codes;
}

TEST(Streams, TablesEqualPythonsCodecs) {
  // Bytes that cp1252 leaves undefined, such as 0x81, are printed as 0, so Windows1252Code has to
  // return 0 for them too.
  const std::vector<std::int32_t> windows = Codes(
      "import sys\nfor b in range(0x80,0xa0):\n  try: sys.stdout.write(str(ord(bytes([b]).decode('cp1252')))+' ')\n"
      "  except UnicodeDecodeError: sys.stdout.write('0 ')");
  // A failed or short run must stop here, since the loop indexes the vector without a check.
  ASSERT_EQ(windows.size(), 32u);
  for (std::uint32_t b = 0x80; b < 0xA0; ++b) EXPECT_EQ(Windows1252Code(b), static_cast<std::uint32_t>(windows[b - 0x80])) << b;
  const std::vector<std::int32_t> mac =
      Codes("import sys\nsys.stdout.write(' '.join(str(ord(bytes([b]).decode('mac_roman'))) for b in range(256)))");
  ASSERT_EQ(mac.size(), 256u);
  for (std::uint32_t b = 0; b < 256; ++b) EXPECT_EQ(MacRomanCode(b), static_cast<std::uint32_t>(mac[b])) << b;
}

// A chain of records over test-owned bytes.
struct Chain {
  // Nodes and byte vectors move while these vectors grow, so pointers between them are set in Link
  // alone. Call it after the last record is added, and again if more follow; the chain must
  // outlive the item it returns.
  std::vector<std::vector<std::uint8_t>> data;
  std::vector<RecordNode> nodes;
  ParsedItem parsed;
  void Text(const std::string& text) {
    // The text starts after an eight-byte head. Its first two bytes are the signature 0xFF85, low
    // byte first, and the rest of the head stays zero; "ab" makes a record of ten bytes.
    std::vector<std::uint8_t> b(8 + text.size());
    b[0] = 0x85;
    b[1] = 0xFF;
    for (std::size_t i = 0; i < text.size(); ++i) b[8 + i] = static_cast<std::uint8_t>(text[i]);
    Add(0xFF85, std::move(b));
  }
  void Paragraph() { Add(129, {129, 2}); }
  void Add(std::uint16_t sig, std::vector<std::uint8_t> bytes) {
    data.push_back(std::move(bytes));
    nodes.emplace_back();
    nodes.back().signature = sig;
  }
  ParsedItem* Link() {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].data = data[i].data();
      nodes[i].length = static_cast<std::uint32_t>(data[i].size());
      nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
      nodes[i].previous = i > 0 ? &nodes[i - 1] : nullptr;
    }
    parsed.firstRecord = nodes.empty() ? nullptr : &nodes[0];
    parsed.lastRecord = nodes.empty() ? nullptr : &nodes.back();
    return &parsed;
  }
};

// Takes over the input: it is freed here and the caller must not use it again. Each character is
// narrowed to one byte.
std::string ReadAll(CleanerInput* input) {
  std::string out;
  for (std::int32_t c = ReadChar(input); c != kEndOfInput; c = ReadChar(input)) out.push_back(static_cast<char>(c));
  CleanerFree(input);
  return out;
}

TEST(Streams, RichTextRecordsReadAsText) {
  FreshCleaner();
  Chain chain;
  chain.Paragraph();
  chain.Text("ab");
  chain.Paragraph();
  chain.Text("cd");
  // The paragraph before any text adds nothing, while the one between the two texts reads as a
  // single space.
  EXPECT_EQ(ReadAll(OpenInputFromRichText(chain.Link())), "ab cd");
  Chain empty;
  empty.Text("");
  EXPECT_EQ(ReadAll(OpenInputFromRichText(empty.Link())), "");
}

TEST(Streams, FileInputAndPushBack) {
  FreshCleaner();
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("x\ny", file);
  std::rewind(file);
  CleanerInput* input = OpenInputFromFile(file);
  EXPECT_EQ(ReadChar(input), 'x');
  EXPECT_EQ(ReadChar(input), '\n');
  EXPECT_EQ(input->line, 2u);
  UngetChar('\n', input);
  EXPECT_EQ(input->line, 1u);
  EXPECT_EQ(ReadChar(input), '\n');
  EXPECT_EQ(ReadChar(input), 'y');
  EXPECT_EQ(ReadChar(input), kEndOfInput);
  EXPECT_TRUE(InputAtEnd(input));
  CleanerFree(input);
  std::fclose(file);
}

// Gives each test an empty directory for spilled files, so that the names found taken are just
// those the test made itself.
class SpillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("spill");
    // A fatal failure in SetUp keeps the test body from running without a directory.
    ASSERT_FALSE(dir_.empty());
    SetCleanerTempDirectory(dir_);
  }
  void TearDown() override {
    // The cleaner's directory outlives the fixture object, so it is reset before the directory is
    // removed.
    SetCleanerTempDirectory("");
    test_support::RemoveTempDir(dir_);
  }
  void Write(PrinterSink* sink, const std::string& bytes) {
    for (char c : bytes) OutputByte(static_cast<unsigned char>(c), sink);
  }
  std::string Contents(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

TEST_F(SpillTest, TwelveBytesIntoTenSpillToTheFirstFreeName) {
  std::ofstream(dir_ + "/$MIME_PART") << "taken";
  char buffer[10];
  PrinterSink sink;
  OpenCleanerOutput(&sink, buffer, sizeof buffer);
  // The buffer takes ten bytes and the text has twelve, so the sink must move to a file, carrying
  // over what it had already buffered.
  Write(&sink, "0123456789ab");
  ASSERT_NE(sink.file, nullptr);
  EXPECT_EQ(sink.status, 0);
  // Closing flushes the stream; without it Contents could read a file that is still short.
  std::fclose(sink.file);
  // The sink keeps the full name, while the ten-byte buffer has room for nine characters and a
  // terminator: "$MIME_PAR".
  EXPECT_STREQ(sink.fileName, "$MIME_PART_1");
  // The buffer holds as much of the name as it can.
  EXPECT_EQ(std::string(buffer, sink.written), std::string("$MIME_PART_1").substr(0, sizeof buffer - 1));
  EXPECT_EQ(std::string(sink.tempPath), dir_ + "/$MIME_PART_1");
  EXPECT_EQ(Contents("$MIME_PART_1"), "0123456789ab");
  EXPECT_EQ(Contents("$MIME_PART"), "taken");  // a taken name stays as it was
}

TEST_F(SpillTest, AllNamesTakenGiveTheSinkAStatus) {
  std::ofstream(dir_ + "/$MIME_PART") << "x";
  // Together with the plain name this takes kSpillNames names, the last one numbered kSpillNames -
  // 1.
  for (std::uint32_t n = 1; n < kSpillNames; ++n) std::ofstream(dir_ + "/$MIME_PART_" + std::to_string(n)) << "x";
  char buffer[4];
  PrinterSink sink;
  OpenCleanerOutput(&sink, buffer, sizeof buffer);
  Write(&sink, "abcdef");
  EXPECT_EQ(sink.file, nullptr);
  EXPECT_NE(sink.status, 0);
}

// The run-time's copies and compares keep their C forms: exact byte
// counts, a negative count for the whole text, signed characters.
TEST(CleanerRuntime, CopiesAndCompares) {
  char to[32] = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
  // In UTF-8 "Grü" is already four bytes, so the fifth byte keeps its old 'x'.
  CleanerStrnCpy(to, "Grüße", 4);  // four bytes, no terminator
  EXPECT_EQ(std::string(to, 5), "Grüx");
  CleanerStrnCpy(to, "Ωμ", -1);
  EXPECT_STREQ(to, "Ωμ");
  CleanerStrCpy(to, "中");
  CleanerStrCat(to, "文😀");
  EXPECT_STREQ(to, "中文😀");
  EXPECT_EQ(CleanerStrnCmp("abcX", "abcY", 3), 0);
  EXPECT_EQ(CleanerStrnCmp("abcX", "abcY", 4), -1);
  EXPECT_EQ(CleanerStrnCmp("b", "a", 5), 1);
  EXPECT_EQ(CleanerStrnCmp("ab", "ab", 9), 0);
  // As a signed character 0xC3 is -61, which sorts below 'a' at 97.
  EXPECT_EQ(CleanerStrnCmp("\xC3", "a", 1), -1);  // characters compare signed
  // The count is in bytes: four bytes are two Cyrillic letters, and the copy gets a terminator of
  // its own.
  char* copy = CleanerStrnDup("Привет", 4);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "Пр");
  CleanerFree(copy);
  EXPECT_EQ(CleanerStrnDup(nullptr, 3), nullptr);
  EXPECT_EQ(CleanerStrnDup("x", -1), nullptr);
  unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ClearMemory(block + 2, 4);
  const unsigned char cleared[8] = {1, 2, 0, 0, 0, 0, 7, 8};
  EXPECT_EQ(std::memcmp(block, cleared, sizeof block), 0);
}

// The compares that ignore ASCII case: equality through the class map,
// the sign of the first difference as written; bytes past ASCII compare
// as they are.
TEST(CleanerRuntime, CompareIgnoringCase) {
  InitCleaner(1);
  struct Case {
    const char* a;
    const char* b;
    int whole;  // CleanerStrCaseCmp's sign
  };
  // 'b' - 'C' is 98 - 67 = 31, a positive result, although the folded letters would order the
  // other way. "Ä" and "ä" share their first UTF-8 byte and differ in the second, 0x84 against
  // 0xA4, so they are not equal.
  const Case cases[] = {
      {"JavaScript", "javascript", 0}, {"Ελληνικά", "Ελληνικά", 0}, {"ab", "AC", 'b' - 'C'},
      {"abc", "ab", 'c'},              {"Ä", "ä", -1},              {"", "", 0},
  };
  for (const Case& c : cases) {
    const int got = CleanerStrCaseCmp(c.a, c.b);
    // Both sides are reduced to -1, 0 or 1, because the size of the difference is not what this
    // table states.
    EXPECT_EQ(got < 0 ? -1 : got > 0 ? 1 : 0, c.whole < 0 ? -1 : c.whole > 0 ? 1 : 0) << c.a << " " << c.b;
  }
  EXPECT_EQ(CleanerStrCaseCmp("ab", "AC"), 'b' - 'C');  // as written, not as folded
  EXPECT_EQ(CleanerStrnCaseCmp("JAVASCRIPT:void", "javascript:", 11), 0);
  EXPECT_EQ(CleanerStrnCaseCmp("jscriptX", "JScript", 7), 0);
  // The counted compare orders the folded letters: the raw difference 'c' - 'D' would be 31, yet
  // the result is -1.
  EXPECT_EQ(CleanerStrnCaseCmp("abc", "ABD", 3), -1);
  EXPECT_EQ(CleanerStrnCaseCmp("abd", "ABC", 3), 1);
  EXPECT_EQ(CleanerStrnCaseCmp("ab", "AB", 9), 0);  // both end within the count
  EXPECT_EQ(CleanerStrnCaseCmp("a", "ab", 2), -1);
  EXPECT_EQ(CleanerStrCaseContains("text/JavaScript; русский", "javascript"), 1);
  EXPECT_EQ(CleanerStrCaseContains("中文 JSCRIPT", "jscript"), 1);
  EXPECT_EQ(CleanerStrCaseContains("java", "javascript"), 0);  // the part is longer
  EXPECT_EQ(CleanerStrCaseContains("vbscript", "javascript"), 0);
  EXPECT_EQ(CleanerStrCaseContains("x", ""), 1);
}

TEST(Output, CharactersInUtf8AndIso2022) {
  char buffer[64] = {};
  PrinterSink sink;
  sink.outputEncoding = kEncodingUtf8;
  OpenCleanerOutput(&sink, buffer, sizeof buffer);
  // One character for each UTF-8 length, from one byte to four, ten bytes in all.
  for (std::uint32_t c : {0x41u, 0xE9u, 0x201Cu, 0x1F600u}) OutputChar(c, &sink);
  EXPECT_EQ(std::string(buffer, sink.written), "A\xC3\xA9\xE2\x80\x9C\xF0\x9F\x98\x80");
  PrinterSink iso;
  iso.outputEncoding = kEncodingIso2022;
  char out[16] = {};
  OpenCleanerOutput(&iso, out, sizeof out);
  // The first four codes are ESC, '$', '(' and 'B' and pass unchanged. After them 0xE1 and 0xE2
  // lose their high bit and come out as 'a' (0x61) and 'b' (0x62).
  for (std::uint32_t c : {27u, 36u, 40u, 66u, 0xE1u, 0xE2u}) OutputChar(c, &iso);
  EXPECT_EQ(std::string(out, iso.written), "\x1B$(Bab");
}

}  // namespace
}  // namespace vorta
