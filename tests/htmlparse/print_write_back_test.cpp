// MIME write-back with the printer installed: an HTML part is rebuilt from
// the parsed tree attached to the chain, and a part larger than its block
// spills into a file that is attached and then deleted.
#include <cstring>
#include <filesystem>
#include <string>

#include "htmlparse/print/tree_printers.h"
#include "htmlparse/streams/cleaner_output.h"
#include "platform/ods/ods.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/print_support.h"
#include "tests/richtext/records/record_fixture.h"
#include "tests/support/cleaner_seams.h"

namespace vorta::testing {
namespace {

// Adds to the record fixture what a MIME write-back needs here: the printer's hooks, a directory
// of its own for spill files, and a container marked as MIME. The directory starts empty for each
// test, so counting its entries tells whether a spill file was left behind.
class PrintWriteBackTest : public RecordTest {
 protected:
  void SetUp() override {
    // Has to run first, since dir_ and state_ used below come from the base fixture.
    RecordTest::SetUp();
    test_support::FreshCleaner();
    InstallHtmlPrinter();
    spill_ = dir_ + "/spill";
    std::filesystem::create_directories(spill_);
    SetCleanerTempDirectory(spill_);
    state_->containerType = kContainerMime;
  }
  void TearDown() override {
    // The hooks and the temporary directory are process-wide, so both are put back here, before
    // the base class takes its own state down.
    InstallPrinterHooks(PrinterHooks{});
    SetCleanerTempDirectory("");
    RecordTest::TearDown();
  }
  static Bytes Part(const std::string& headers, const std::string& body) { return MimePartValue(headers, body); }
  // Skips everything ahead of the body, then drops trailing zero bytes. It fits only a part whose
  // headers are exactly this one text/html line, 25 bytes with its line end; any other header
  // would shift the result, and a shorter value must not be passed.
  static std::string BodyOf(const Bytes& value) {
    const std::size_t prefix = 2 + OdsLength(ods::kMimePart) + 5 + std::strlen("Content-Type: text/html\r\n");
    std::string body(value.begin() + static_cast<long>(prefix), value.end());
    while (!body.empty() && body.back() == '\0') body.pop_back();
    return body;
  }
  // Attaches the parse's top-level nodes to the chain.
  static void Attach(ParsedItem* p, const HtmlParse& parse) {
    // Only pointers are stored, and the nodes belong to the caller's parse, which is local to the
    // test. That is why the tests set htmlTrees back to null once the chain is written.
    p->htmlTreeContext = reinterpret_cast<HtmlParserContext*>(parse.lexer);
    p->htmlTrees = parse.root->content;
  }
  std::size_t SpillFiles() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(spill_)) ++n;
    return n;
  }
  std::string spill_;
};

TEST_F(PrintWriteBackTest, HtmlPartIsRebuiltWithTheInsertTextOnce) {
  const std::vector<Bytes> parts = {Part("Content-Type: text/plain\r\n", "plain"),
                                    Part("Content-Type: text/html\r\n", "<p>old</p>")};
  AppendValues(parts);
  ParsedItem* p = Read();
  test_support::TextParse page("<html><body><p>new &amp; <b>bold</b></p></body></html>");
  ASSERT_EQ(page.status, 0);
  Attach(p, page.parse);
  // Has to be set before the write, which places it as the first content of the body.
  std::strcpy(session_->ConvertText, "<div>memo</div>");
  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  p->htmlTrees = nullptr;

  const auto values = ReadValues();
  ASSERT_EQ(values.size(), 2u);
  // The plain-text part must come back byte for byte; only the HTML part is printed anew, from the
  // attached tree and not from its old text.
  EXPECT_EQ(values[0], parts[0]);
  EXPECT_EQ(BodyOf(values[1]),
            "<html>\n"
            "  <head>\n"
            "    <title>\n"
            "    </title>\n"
            "  </head>\n"
            "\n"
            "  <body>\n"
            "    <div>memo</div>\n"
            "    <p>new &amp; \n"
            "    <b>bold</b>\n"
            "    </p>\n"
            "  </body>\n"
            "</html>\n");
  EXPECT_EQ(SpillFiles(), 0u);
}

TEST_F(PrintWriteBackTest, InsertTextIsWrittenOncePerSink) {
  test_support::TextParse page("<body><p>a</p></body>");
  ASSERT_EQ(page.status, 0);
  test_support::BufferSink out;
  // The break inside this text splits it: the part before it comes out at column 0, the rest at
  // the body's indent of four.
  out.sink.pendingText = "<hr>\nmemo";
  test_support::PrintTree(&out.sink, page.parse, test_support::Layout::Xml);
  test_support::PrintTree(&out.sink, page.parse, test_support::Layout::Xml);
  const std::string text = out.text();
  const std::size_t first = text.find("  <body>\n<hr>\n    memo");
  ASSERT_NE(first, std::string::npos) << text;
  // The match above is 22 characters long, so a search from 30 on covers the rest of the first
  // tree and the whole second one.
  EXPECT_EQ(text.find("memo", first + 30), std::string::npos) << text;
  // The pointer is cleared once the text is written, which is what keeps the second print from
  // repeating it.
  EXPECT_EQ(out.sink.pendingText, nullptr);
}

TEST_F(PrintWriteBackTest, LargePartSpillsIntoAnAttachedFile) {
  AppendValues({Part("Content-Type: text/html\r\n", "<p>old</p>")});
  ParsedItem* p = Read();
  // 4000 paragraphs of 32 characters give 128,000 bytes before any layout, enough to outgrow the
  // block.
  const std::string page = "<html><body>" + test_support::Repeat("<p>Some text of a long page.</p>", 4000) +
                           "</body></html>";
  test_support::TextParse parse(page);
  ASSERT_EQ(parse.status, 0);
  Attach(p, parse.parse);
  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  p->htmlTrees = nullptr;

  const auto values = ReadValues();
  ASSERT_EQ(values.size(), 1u);
  // The part's body now holds the name of the attached file in place of the HTML.
  EXPECT_EQ(BodyOf(values[0]).rfind("$MIME_PART", 0), 0u);
  BlockId item, value;
  std::uint32_t size = 0;
  // The 5 is the length of "$FILE"; a result of 0 means that the note has such an item.
  EXPECT_EQ(ItemInfo(note_, "$FILE", 5, &item, nullptr, &value, &size), 0);
  EXPECT_EQ(SpillFiles(), 0u);  // deleted once attached
}

TEST_F(PrintWriteBackTest, TakenSpillNameMovesOn) {
  // An empty file takes the first name, so the spill has to pick the next one and leave this file
  // alone.
  std::FILE* taken = std::fopen((spill_ + "/$MIME_PART").c_str(), "w");
  ASSERT_NE(taken, nullptr);
  std::fclose(taken);
  AppendValues({Part("Content-Type: text/html\r\n", "<p>old</p>")});
  ParsedItem* p = Read();
  test_support::TextParse parse("<body>" + test_support::Repeat("<p>text</p>", 8000) + "</body>");
  ASSERT_EQ(parse.status, 0);
  Attach(p, parse.parse);
  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  p->htmlTrees = nullptr;
  // The suffix matters: a check for "$MIME_PART" alone would also accept the name that was taken.
  EXPECT_EQ(BodyOf(ReadValues()[0]).rfind("$MIME_PART_1", 0), 0u);
  EXPECT_EQ(SpillFiles(), 1u);  // only the file that was there
}

}  // namespace
}  // namespace vorta::testing
