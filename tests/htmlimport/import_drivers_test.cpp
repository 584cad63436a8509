/*
 * Runs whole imports through the parse drivers and through ImportParsedHtml, which converts the
 * tree and writes the chain to the operation's writer. A case usually calls NewContext, sets
 * options if it needs them, parses, and then runs the head pass or the finishing driver. Import
 * options belong to the context and so must follow NewContext, while the cleaner's options are
 * global and are read straight after the parse. The note, the operation and the written records
 * outlast a context, so some tests compare against what an earlier step left there.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/status.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/convert/head_prepass.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/htmlimport/driver_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

using test_support::TextParse;

constexpr char kPage[] = "<html><head><title>t</title></head><body><p>x</p></body></html>";

using Option = std::uint32_t CleanerOptions::*;

// The class attribute of the first element below the node that has one.
const char* ClassOf(const HtmlNode* node) {
  // Searches in document order: a node's own attributes, then its content by recursion, then its
  // next sibling. Siblings of the starting node are searched too, and a null start gives null.
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    for (const HtmlAttrValue* a = n->attributes; a != nullptr; a = a->next)
      if (a->name != nullptr && std::strcmp(a->name, "class") == 0) return a->value;
    if (const char* inner = ClassOf(n->content); inner != nullptr) return inner;
  }
  return nullptr;
}

// Each option word sets its cleaner option; the XML drivers read only
// the last six words.
TEST_F(DriverTest, OptionWordsSetTheCleanerOptions) {
  // The option is a pointer to a member, so one loop can read a different field of gCleanerOptions
  // for each row.
  struct Case {
    const char* keywords;
    Option option;
    bool xml;
    std::uint32_t expected;
  };
  // "indent" appears twice because it sets two options. "reindent" and "x_clean" show that a
  // keyword counts as a whole word, not as the end of a longer one. The rows with empty keywords
  // hold options that are set without being asked for: writeBack for HTML, inputXml and
  // outputXhtml for XML.
  const Case cases[] = {
      {"indent", &CleanerOptions::indent, false, 1},         {"indent", &CleanerOptions::smartIndent, false, 1},
      {"xml", &CleanerOptions::inputXml, false, 1},          {"asxml", &CleanerOptions::outputXhtml, false, 1},
      {"asxhtml", &CleanerOptions::outputXhtml, false, 1},   {"omit", &CleanerOptions::hideEndTags, false, 1},
      {"upper", &CleanerOptions::upperCaseTags, false, 1},   {"clean", &CleanerOptions::clean, false, 1},
      {"numeric", &CleanerOptions::numericEntities, false, 1}, {"errors", &CleanerOptions::onlyErrors, false, 1},
      {"quiet", &CleanerOptions::quiet, false, 1},           {"slides", &CleanerOptions::split, false, 1},
      {"raw", &CleanerOptions::raw, false, 1},               {"", &CleanerOptions::writeBack, false, 1},
      {"reindent", &CleanerOptions::indent, false, 0},       {"x_clean", &CleanerOptions::clean, false, 0},
      {"indent", &CleanerOptions::indent, true, 0},          {"clean upper", &CleanerOptions::clean, true, 0},
      {"clean upper", &CleanerOptions::upperCaseTags, true, 0}, {"numeric", &CleanerOptions::numericEntities, true, 1},
      {"raw", &CleanerOptions::raw, true, 1},                {"", &CleanerOptions::inputXml, true, 1},
      {"", &CleanerOptions::outputXhtml, true, 1},
  };
  for (const Case& c : cases) {
    BeginCleanerRun();
    // Cleared after the run has begun, so that the 1 expected by the "quiet" row has to come from
    // the parse below.
    gCleanerOptions.quiet = 0;
    NewContext();
    const std::string doc = c.xml ? "<doc><a/></doc>" : kPage;
    const Status s = c.xml ? ParseXmlTextForImport(doc.c_str(), 0, c.keywords, Context())
                           : Parse(doc, c.keywords);
    EXPECT_EQ(s, 0) << c.keywords;
    EXPECT_EQ(gCleanerOptions.*c.option, c.expected) << c.keywords << (c.xml ? " (xml)" : "");
  }
}

// "CharEncoding=" is a prefix test; "Charset=" stands in for text input
// only; an unknown charset is UTF-8, an unknown encoding leaves the run's
// default, UTF-8, in force.
TEST_F(DriverTest, EncodingsFromTheKeywords) {
  // The file rows of the table read this page back; the size leaves out the string's terminating
  // zero, which would otherwise become part of the page.
  ASSERT_EQ(OsWriteFile("page.html", std::span<const std::uint8_t>(
                                         reinterpret_cast<const std::uint8_t*>(kPage), sizeof kPage - 1)),
            0);
  struct Case {
    bool file;
    const char* keywords;
    std::uint32_t expected;
  };
  // 'utf-8-plus' and 'Latin1x' match although they run on past the known name, and case does not
  // matter. When both keywords are given, CharEncoding= wins: 'raw' stays in force beside
  // Charset='mac'.
  const Case cases[] = {
      {false, "CharEncoding='utf-8-plus'", kEncodingUtf8},
      {false, "CharEncoding='Latin1x'", kEncodingLatin1},
      {false, "CharEncoding='windows-1252'", kEncodingLatin1},
      {false, "CharEncoding='us-ascii'", kEncodingAscii},
      {false, "CharEncoding='macintosh'", kEncodingMac},
      {false, "CharEncoding='ISO2022-jp'", kEncodingIso2022},
      {false, "CharEncoding='koi8'", kEncodingUtf8},
      {false, "Charset='nonsense'", kEncodingUtf8},
      {false, "Charset='latin1'", kEncodingLatin1},
      {false, "indent Charset='mac'", kEncodingMac},
      {false, "CharEncoding='raw' Charset='mac'", kEncodingRaw},
      {true, "CharEncoding='koi8'", kEncodingUtf8},
      {true, "CharEncoding='latin1'", kEncodingLatin1},
      {true, "Charset='latin1'", kEncodingLatin1},  // a file takes Charset= as it takes CharEncoding=
  };
  for (const Case& c : cases) {
    NewContext();
    const Status s = c.file ? ParseHtmlFileForImport("page.html", c.keywords, Context()) : Parse(kPage, c.keywords);
    EXPECT_EQ(s, 0) << c.keywords;
    EXPECT_EQ(gCleanerOptions.charEncoding, c.expected) << c.keywords;
  }
  NewContext();
  EXPECT_EQ(Parse(kPage, "Wrap=40"), 0);
  EXPECT_EQ(gCleanerOptions.wrap, 40u);
}

// Each import begins a run: the options and the generated class names of
// one import are not those of the next.
TEST_F(DriverTest, AnImportBeginsTheCleanersRun) {
  const std::string page = "<html><head><title>t</title></head><body><p style='color: red'>Grüße 😀</p></body></html>";
  // With "clean", the paragraph's style attribute turns into a generated class. The second round
  // has to give "c1" again; a counter carried over from the first would give another name. The
  // parse without keywords in between shows that wrap falls back from 40 to 68 and that no class
  // is generated.
  for (int run = 0; run < 2; ++run) {
    NewContext();
    ASSERT_EQ(Parse(page, "clean numeric Wrap=40"), 0);
    EXPECT_STREQ(ClassOf(Context()->tree), "c1") << run;
    NewContext();
    ASSERT_EQ(Parse(page, ""), 0);
    EXPECT_EQ(gCleanerOptions.numericEntities, 0u);
    EXPECT_EQ(gCleanerOptions.wrap, 68u);
    EXPECT_EQ(ClassOf(Context()->tree), nullptr);
  }
}

// Covers a null text, a null path and a file that does not exist. The drivers return before a tree
// is attached to the context, which the last check relies on.
TEST_F(DriverTest, MissingInputIs259) {
  EXPECT_EQ(ParseHtmlTextForImport(nullptr, 0, "indent", 1, Context(), op_), 259);
  EXPECT_EQ(ParseHtmlFileForImport("no-such-page.html", "indent", Context()), 259);
  EXPECT_EQ(ParseHtmlFileForImport(nullptr, "indent", Context()), 259);
  EXPECT_EQ(ParseHtmlRichTextForImport(nullptr, 0, "indent", Context()), 259);
  EXPECT_EQ(ParseXmlTextForImport(nullptr, 0, "indent", Context()), 259);
  EXPECT_EQ(ParseXmlFileForImport("no-such-page.xsp", "indent", Context()), 259);
  EXPECT_EQ(Context()->tree, nullptr);
}

// Nine nested tables import; a tenth with content is refused with the
// message, unless the text parse runs without its checks; an empty tenth
// is not looked into; XML is never checked.
TEST_F(DriverTest, TablesNestedTooDeep) {
  const std::string tenth = Nested(10, "deep");
  struct Case {
    std::string html;
    std::uint32_t checks;
    Status expected;
  };
  // The limit is on tables that hold something: nine levels around "nine" pass and ten around
  // "deep" do not. In the last row the tenth table is empty, so it passes although it is just as
  // deep.
  const Case cases[] = {
      {Nested(9, "nine"), 1, 0},
      {tenth, 1, 14409},
      {tenth, 0, 0},
      {Nested(9, "<table></table>"), 1, 0},
  };
  for (const Case& c : cases) {
    NewContext();
    LogClear();
    EXPECT_EQ(Parse(c.html, "indent", c.checks), c.expected) << c.html.size();
    const bool refused = c.expected == 14409;
    // The message has to reach both the log and the user, and neither of them when the import goes
    // through.
    EXPECT_EQ(LogContains("Vorta: HTML import aborted due to unsupported deeply nested tables"), refused);
    EXPECT_EQ(Shown("Vorta: HTML import aborted due to unsupported deeply nested tables"), refused);
  }
  ASSERT_EQ(OsWriteFile("deep.html", std::span<const std::uint8_t>(
                                         reinterpret_cast<const std::uint8_t*>(tenth.data()), tenth.size())),
            0);
  NewContext();
  // The file driver has no parameter for the checks, and it refuses the same page.
  EXPECT_EQ(ParseHtmlFileForImport("deep.html", "indent", Context()), 14409);
  NewContext();
  std::string xml = "<x>";
  // Twelve levels are well past the limit, so a result of 0 means that no check took place. The
  // same text then goes through the HTML driver with the "xml" keyword, which lifts the check as
  // well.
  for (int n = 0; n < 12; ++n) xml += "<table>";
  xml += "t";
  for (int n = 0; n < 12; ++n) xml += "</table>";
  xml += "</x>";
  EXPECT_EQ(ParseXmlTextForImport(xml.c_str(), 0, "", Context()), 0);
  NewContext();
  EXPECT_EQ(Parse(xml, "xml"), 0);
}

TEST_F(DriverTest, NestingAndRemoteImageTests) {
  struct Case {
    const char* html;
    bool remote;
  };
  // What counts is the src of an img, at any depth, that starts with http: or https: in either
  // case; "http:a" is enough. Other schemes, relative paths, an alt text and an address in plain
  // text do not count.
  const Case cases[] = {
      {"<p><img src='HTTPS://x/a.png'></p>", true}, {"<div><span><img src='http:a'></span></div>", true},
      {"<img src='cid:a'><img src='/a.png'>", false}, {"<img alt='http:'>", false},
      {"<p>http://x/a.png</p>", false},
  };
  for (const Case& c : cases) {
    test_support::TextParse page(c.html);
    ASSERT_EQ(page.status, 0);
    EXPECT_EQ(HasRemoteImages(page.parse.root), c.remote) << c.html;
  }
  test_support::TextParse two(Nested(2, "x"));
  // Deeper means strictly deeper: two levels exceed a limit of 1 but not a limit of 2.
  EXPECT_TRUE(TablesNestedDeeperThan(two.parse.root, 1, 0));
  EXPECT_FALSE(TablesNestedDeeperThan(two.parse.root, 2, 0));
  test_support::TextParse nine(Nested(9, "x"));
  EXPECT_TRUE(TablesNestedDeeperThan(nine.parse.root, 0, 0));  // 0 stands for 8
  EXPECT_FALSE(TablesNestedDeeperThan(nine.parse.root, 9, 0));
}

// The note of the operation's item: remote images wait for consent.
TEST_F(DriverTest, DelayedImagesMarking) {
  constexpr char kRemote[] = "<p><img src='http://example.com/a.png'></p>";
  // An item that is missing and one that is empty both read as "none".
  auto delayed = [&]() {
    char text[32] = {};
    return ItemGetTextJoined(note_, "$DelayedImages", text, sizeof text, ';') > 0 ? std::string(text)
                                                                                 : std::string("none");
  };
  EXPECT_EQ(Parse("<p><img src='a.png'></p>"), 0);
  EXPECT_EQ(delayed(), "none");
  NewContext();
  // The same page with the checks off leaves no mark, so the marking belongs to the checks, as the
  // nesting limit does.
  EXPECT_EQ(Parse(kRemote, "indent", 0), 0);
  EXPECT_EQ(delayed(), "none");
  NewContext();
  EXPECT_EQ(Parse(kRemote), 0);
  EXPECT_EQ(delayed(), "17");
  ASSERT_EQ(ItemSetText(note_, "$DelayedImagesOK", "1"), 0);
  NewContext();
  EXPECT_EQ(Parse(kRemote), 0);
  // The note still held "17" from the parse before, so "none" means that consent makes the parse
  // take the old mark away and not merely leave out a new one.
  EXPECT_EQ(delayed(), "none");
  // Without an item nothing is marked and nothing fails.
  op_->item = nullptr;
  NewContext();
  EXPECT_EQ(Parse(kRemote), 0);
}

// "PixelMultiplier=" and "EMMultiplier=" out of their ranges fall back.
TEST_F(DriverTest, UnitFactorFallbacks) {
  struct Case {
    const char* options;
    float pixels;
    float em;
  };
  // For pixels 0.5 and 120 are out of range and 20 is within it; for em 2 and 0.01 are out and 0.5
  // is within. A value that is no number falls back as well. Each row names at most one factor, so
  // the other has to show its default, 15 or 0.15.
  const Case cases[] = {
      {"PixelMultiplier=0.5", 15.0f, 0.15f}, {"PixelMultiplier=120", 15.0f, 0.15f},
      {"PixelMultiplier=20", 20.0f, 0.15f},  {"PixelMultiplier=abc", 15.0f, 0.15f},
      {"EMMultiplier=2", 15.0f, 0.15f},      {"EMMultiplier=0.5", 15.0f, 0.5f},
      {"EMMultiplier=0.01", 15.0f, 0.15f},   {"", 15.0f, 0.15f},
  };
  for (const Case& c : cases) {
    NewContext();
    ASSERT_EQ(Options(c.options), 0);
    ASSERT_EQ(Parse(kPage, "errors"), 0);
    // The factors are looked at after this call and not after the parse, as the finishing driver
    // is what reads them from the options.
    const Status s = ImportParsedHtml(nullptr, op_, Context());
    // The cleaner's verdict on the markup comes back as the status, so warnings and errors about
    // the page are accepted here; other codes mean that the import itself failed.
    EXPECT_TRUE(s == 0 || s == clean::kWarned || s == clean::kHadErrors) << s;
    EXPECT_FLOAT_EQ(Context()->pixelMultiplier, c.pixels) << c.options;
    EXPECT_FLOAT_EQ(Context()->emMultiplier, c.em) << c.options;
    EXPECT_FLOAT_EQ(Context()->inchesPerPoint, 1.0f / 72.0f);
    // The finishing driver releases the parse, so tree and lexer are gone and another import needs
    // a new context.
    EXPECT_EQ(Context()->tree, nullptr);
    EXPECT_EQ(Context()->lexer, nullptr);
  }
}

TEST_F(DriverTest, FlagsAndCharsetOfTheFinishingDriver) {
  // Values are taken with or without quotes, and yes and no in either case.
  ASSERT_EQ(Options("SuppressBlackBackground='yes' RetrieveURLImages=No charset=iso-8859-1"), 0);
  ASSERT_EQ(Parse(kPage, "errors"), 0);
  (void)ImportParsedHtml(nullptr, op_, Context());
  EXPECT_EQ(Context()->suppressBlackBackground, 1u);
  EXPECT_EQ(Context()->retrieveUrlImages, 0u);
  // The cleaner decoded the page: its text is UTF-8 whatever set is named.
  EXPECT_EQ(Context()->charsetId, import_html::kUtf8Charset);
  // No options are set this time, so the driver works from a fallback block of its own, which must
  // not stay on the context.
  NewContext();
  ASSERT_EQ(Parse(kPage, "errors"), 0);
  (void)ImportParsedHtml(nullptr, op_, Context());
  EXPECT_EQ(Context()->charsetId, import_html::kUtf8Charset);
  EXPECT_EQ(Context()->options, nullptr) << "the fallback block is freed";
  // Raw input keeps the bytes of its set, which the option names.
  NewContext();
  ASSERT_EQ(Options("charset=iso-8859-1"), 0);
  ASSERT_EQ(Parse(kPage, "errors CharEncoding='raw'"), 0);
  (void)ImportParsedHtml(nullptr, op_, Context());
  EXPECT_NE(Context()->charsetId, import_html::kUtf8Charset);
}

// The records of the chain go to the writer in order, an odd one padded;
// with "errors" nothing is written.
TEST_F(DriverTest, ChainAppendedThroughTheWriter) {
  // Eleven bytes: two of signature, two of length, four of font id and three of text. The chain
  // keeps the length of 11, but the writer hands it on as 12, pad byte included.
  const std::uint8_t odd[11] = {0x85, 0xFF, 11, 0, 1, 0, 0, 10, 'a', 'b', 'c'};
  const std::uint8_t paragraph[2] = {129, 2};
  ASSERT_EQ(Parse(kPage), 0);
  ASSERT_EQ(AppendImportRecord(paragraph, 129, 2, Context()), 0);
  ASSERT_EQ(AppendImportRecord(odd, 0xFF85, 11, Context()), 0);
  // While this pointer is set, the writer passes records to the chain instead of the output. The
  // finishing driver has to clear it before it writes, or the chain would be appended to itself.
  op_->writer.importContext = Context();
  const Status s = ImportParsedHtml(nullptr, op_, Context());
  EXPECT_NE(s, 263);
  EXPECT_EQ(op_->writer.importContext, nullptr);
  const std::vector<RecordNode*> out = Nodes(state_->outputRecords);
  // At least two, because the conversion of the page may add records of its own behind those put
  // in by hand.
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0]->signature, 129);
  EXPECT_EQ(out[1]->signature, 0xFF85);
  EXPECT_EQ(out[1]->length, 12u);
  EXPECT_EQ(Context()->chainHead, nullptr);
  EXPECT_EQ(Context()->chainTail, nullptr);

  NewContext();
  // The output still holds the records of the first import, so "nothing written" is checked as an
  // unchanged count.
  const std::size_t before = Nodes(state_->outputRecords).size();
  ASSERT_EQ(Parse(kPage, "errors"), 0);
  ASSERT_EQ(AppendImportRecord(paragraph, 129, 2, Context()), 0);
  const Status quiet = ImportParsedHtml(nullptr, op_, Context());
  EXPECT_TRUE(quiet == 0 || quiet == clean::kWarned || quiet == clean::kHadErrors) << quiet;
  EXPECT_EQ(Nodes(state_->outputRecords).size(), before);
}

// A chain over several slabs of the chain's memory is written whole, in
// order, and the item's records stay when the import is gone.
TEST_F(DriverTest, LongChainIsWrittenWhole) {
  std::string text;
  while (text.size() < 20000) text += "Grüße Καλημέρα Привет 你好 مرحبا 😀 ";
  constexpr int kRuns = 160;  // some 3 MB: more than one slab
  const std::size_t before = Nodes(state_->outputRecords).size();
  ASSERT_EQ(Parse(kPage), 0);
  for (int i = 0; i < kRuns; ++i) {
    // The number in front makes each run unique, so a lost, repeated or misplaced run shows up in
    // the comparison. It also changes the parity of the size: run 9 and run 10 differ by one byte,
    // so one of the two needs padding.
    const std::string run = std::to_string(i) + text;
    ASSERT_EQ(AppendImportText(run.data(), static_cast<std::uint32_t>(run.size()), nullptr, nullptr, Context()), 0);
  }
  const Status status = ImportParsedHtml(nullptr, op_, Context());
  EXPECT_TRUE(status == 0 || status == clean::kWarned) << status;
  // Drops the import and its chain memory before the output is read, so the written records must
  // hold their own copy of the text.
  NewContext();
  int runs = 0;
  const std::vector<RecordNode*> out = Nodes(state_->outputRecords);
  for (std::size_t i = before; i < out.size(); ++i) {
    const RecordNode* n = out[i];
    // Passes over records that are not ours, among them the page's own short text run.
    if (n->signature != SigTextRun || n->length < text.size() + kTextRunHeader) continue;
    const std::string run = std::to_string(runs) + text;
    // The written length includes the pad byte, so the text has to be cut by the size of the run
    // and not by the record's length.
    ASSERT_EQ(n->length, run.size() + kTextRunHeader + (run.size() & 1u)) << runs;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(n->data) + kTextRunHeader, run.size()), run) << runs;
    ++runs;
  }
  EXPECT_EQ(runs, kRuns);
}

// A record that missed the chain, or a failed append, is the result even
// when the parse counted warnings.
TEST_F(DriverTest, LostRecordsAreReported) {
  const std::uint8_t paragraph[2] = {129, 2};
  // The unclosed elements give the parse warnings to report, which must not hide the lost record.
  ASSERT_EQ(Parse("<p>unclosed <b>bold"), 0);
  ImportChainFailAllocationAfter(1);
  EXPECT_EQ(AppendImportRecord(paragraph, 129, 2, Context()), lib::kNoMemory);
  ImportChainFailAllocationAfter(0);
  // This append succeeds, yet the result is still kNoMemory: the context remembers the earlier
  // failure, and a later success does not wipe it out.
  ASSERT_EQ(AppendImportRecord(paragraph, 129, 2, Context()), 0);
  EXPECT_EQ(ImportParsedHtml(nullptr, op_, Context()), lib::kNoMemory);

  NewContext();
  ASSERT_EQ(Parse(kPage), 0);
  ASSERT_EQ(AppendImportRecord(paragraph, 129, 2, Context()), 0);
  ASSERT_EQ(AppendImportRecord(paragraph, 129, 2, Context()), 0);
  // Without an item the writer cannot append, so the failure comes while the chain is being
  // written out. The chain has to be released all the same, with two records still in it.
  op_->writer.item = nullptr;
  EXPECT_EQ(ImportParsedHtml(nullptr, op_, Context()), lib::kInvalid);
  EXPECT_EQ(Context()->chainHead, nullptr);
  op_->writer.item = &item_;
}

// A clean page converts without warnings into records.
TEST_F(DriverTest, ConversionStatusOfACleanPage) {
  // This is kPage with a doctype in front; the status has to be exactly 0 here, where the tests
  // above also accept a warning.
  ASSERT_EQ(Parse("<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>"), 0);
  const Status s = ImportParsedHtml(nullptr, op_, Context());
  EXPECT_EQ(s, 0);
  EXPECT_FALSE(Nodes(state_->outputRecords).empty());
}

TEST_F(DriverTest, DoclinkTextLivesUntilTheFinishingDriver) {
  ASSERT_EQ(Parse(kPage, "DoclinkText='Open it'"), 0);
  ASSERT_NE(Context()->doclinkText, nullptr);
  EXPECT_STREQ(Context()->doclinkText, "Open it");
  (void)ImportParsedHtml(nullptr, op_, Context());
  EXPECT_EQ(Context()->doclinkText, nullptr);
  NewContext();
  // The text "Link" is treated as if no text had been given, so nothing is stored.
  ASSERT_EQ(Parse(kPage, "DoclinkText='Link'"), 0);
  EXPECT_EQ(Context()->doclinkText, nullptr);
  // The setting takes precedence over the keyword: the parse below asks for "Open it" and gets the
  // setting's text.
  EnvSetOverride("PlimLinksDocLinkText", "From the settings");
  NewContext();
  ASSERT_EQ(Parse(kPage, "DoclinkText='Open it'"), 0);
  ASSERT_NE(Context()->doclinkText, nullptr);
  EXPECT_STREQ(Context()->doclinkText, "From the settings");
  // The override is not part of the context, so it has to be removed by hand or later tests would
  // see it.
  EnvClearOverride("PlimLinksDocLinkText");
}

// The head pre-pass: title and meta data as items, style sheets by type.
TEST_F(DriverTest, HeadPrePass) {
  const std::string longTitle(2000, 't');
  // One page for several rules: of two metas with the same name the last one wins, so Author is
  // "Bob"; $Readers is not stored, nor is a meta without content, without a name or with a name of
  // 300 characters.
  const std::string page = "<html><head><title>" + longTitle +
                           "</title><meta name='Author' content='Ann'><meta name='Author' content='Bob'>"
                           "<meta name='$Readers' content='[Admin]'><meta name='Empty'>"
                           "<meta content='no name'><meta name='" +
                           std::string(300, 'n') + "' content='long'></head><body><p>x</p></body></html>";
  ASSERT_EQ(Options("TitleField='Subject' StoreMetaData='yes'"), 0);
  ASSERT_EQ(Parse(page), 0);
  PrepareHtmlTree(op_, Context(), FindHeadElement(Context()->tree), 1);
  // Larger than the title of 2000 characters, so the cut to 1024 comes from the pass and not from
  // this buffer.
  char buf[4096] = {};
  EXPECT_EQ(ItemGetText(note_, "Subject", buf, sizeof buf), 1024u);
  EXPECT_EQ(std::string(buf), longTitle.substr(0, 1024));
  EXPECT_EQ(ItemText("Author"), "Bob");
  EXPECT_FALSE(ItemExists(note_, "$Readers"));
  EXPECT_FALSE(ItemExists(note_, "Empty"));
  EXPECT_FALSE(ItemExists(note_, std::string(300, 'n')));
  EXPECT_EQ(Context()->ruleStore, nullptr);
  // The two operations of the pass that change nothing.
  EXPECT_EQ(NoChangeForOperation(nullptr, op_, nullptr, 7), 0);
  EXPECT_EQ(NoChangeForOperation2(nullptr, op_, nullptr, 7), 0);
  EXPECT_EQ(ItemText("Author"), "Bob");
  // Text put in before its target by AppendText marks the item modified;
  // appended after it, or by another operation, it does not.
  const struct {
    std::uint16_t opCode;
    std::uint32_t appendMode;
    std::uint16_t modified;
  } marks[] = {{op::kAppendText, kInsertBefore, 1}, {op::kAppendText, kAppendAfter, 0},
               {op::kAppendTable, kInsertBefore, 0}};
  for (const auto& m : marks) {
    SCOPED_TRACE(m.opCode * 10 + m.appendMode);
    // A new item for each row, so a mark set by one row cannot carry over to the next.
    KeldoRTItem item(session_.get(), nullptr);
    KeldoRTChunk chunk(session_.get(), nullptr);
    chunk.item = &item;
    chunk.appendMode = m.appendMode;
    op_->chunk = &chunk;
    op_->opCode = m.opCode;
    EXPECT_EQ(MarkItemModifiedOnAppendText(nullptr, op_, nullptr, 7), 0);
    EXPECT_EQ(item.modified, m.modified);
    // The chunk lives on this loop's stack, so the operation must let go of it before the round
    // ends.
    op_->chunk = nullptr;
  }
  op_->opCode = op::kAppendText;
  EXPECT_EQ(MarkItemModifiedOnAppendText(nullptr, op_, nullptr, 7), 0) << "no chunk";
  EXPECT_EQ(MarkItemModifiedOnAppendText(nullptr, nullptr, nullptr, 7), 0);

  NewContext();
  ASSERT_EQ(Options("TitleField='Subject' StoreMetaData='No'"), 0);
  ASSERT_EQ(Parse("<html><head><title></title><meta name='Other' content='x'></head><body></body></html>"), 0);
  PrepareHtmlTree(op_, Context(), FindHeadElement(Context()->tree), 1);
  // An empty title still writes the item: Subject held 1024 characters from the first page and now
  // exists with no text.
  EXPECT_EQ(ItemGetText(note_, "Subject", buf, sizeof buf), 0u);
  EXPECT_TRUE(ItemExists(note_, "Subject"));
  EXPECT_FALSE(ItemExists(note_, "Other"));
}

TEST_F(DriverTest, StyleElementsByType) {
  struct Case {
    const char* type;
    bool parsed;
  };
  // A style element counts as CSS when its type is missing, empty, without a value or text/css in
  // either case. The rule store is created when a sheet is parsed, so its presence tells the two
  // outcomes apart.
  const Case cases[] = {{"", true}, {" type='text/css'", true}, {" type='TEXT/CSS'", true}, {" type", true},
                        {" type=''", true}, {" type='text/javascript'", false}};
  for (const Case& c : cases) {
    NewContext();
    ASSERT_EQ(Parse(std::string("<html><head><style") + c.type + ">p { color: red }</style></head><body></body></html>"),
              0);
    PrepareHtmlTree(op_, Context(), FindHeadElement(Context()->tree), 1);
    EXPECT_EQ(Context()->ruleStore != nullptr, c.parsed) << c.type;
  }
}

// Started at the root, the pass reaches the head through the html element.
TEST_F(DriverTest, PrePassFromTheRoot) {
  ASSERT_EQ(Options("StoreMetaData=Yes TitleField=Subject"), 0);
  // The page has no html or head tags; the parser supplies both elements, and the pass has to find
  // its way down through them.
  ASSERT_EQ(Parse("<title>From the root</title><meta name='Kind' content='report'><p>x</p>"), 0);
  PrepareHtmlTree(op_, Context(), Context()->tree, 1);
  EXPECT_EQ(ItemText("Kind"), "report");
  EXPECT_EQ(ItemText("Subject"), "From the root");
}

// The style text on the running chunk's side record goes into the rule
// store before the page's own sheets, once although the pre-pass and the
// converter's first level both take it, and only as far as its length.
TEST_F(DriverTest, ChunkStyleTextIsParsedOnce) {
  struct Case {
    const char* text;
    std::uint32_t length;
    const char* colour;  // the p's colour from the rules; null for none
  };
  static constexpr char kSheet[] = "p { color: red } h2 { color: blue }";
  // The first rule of the sheet, "p { color: red }", is exactly 16 characters long, so a length of
  // 16 ends just before the h2 rule. A null text and a length of 0 both count as no style text.
  const Case cases[] = {
      {nullptr, 0, nullptr}, {kSheet, 0, nullptr}, {kSheet, 16, "red"}, {kSheet, sizeof kSheet - 1, "red"}};
  for (const Case& c : cases) {
    KeldoRTChunk chunk(session_.get(), nullptr);
    ASSERT_NE(chunk.side, nullptr);
    chunk.side->styleText = c.text;
    chunk.side->styleTextLength = c.length;
    op_->chunk = &chunk;
    NewContext();
    ASSERT_EQ(Parse("<html><head><title>t</title></head><body><p>x</p></body></html>"), 0);
    // A marker value: it survives when there is no style text to parse and is overwritten with 0
    // when there is.
    Context()->lastStatus = 7;
    PrepareHtmlTree(op_, Context(), FindHeadElement(Context()->tree), 1);
    // A parsed style text leaves the status at 0, whatever it was.
    EXPECT_EQ(Context()->lastStatus, c.colour != nullptr ? 0 : 7) << c.length;
    // The body follows the head as its sibling. Converting it is the second occasion on which the
    // style text could be taken.
    HtmlNode* body = FindHeadElement(Context()->tree)->next;
    ASSERT_NE(body, nullptr);
    ConvertHtmlTree(op_, Context(), body, 1);
    op_->chunk = nullptr;
    const std::string label = std::to_string(c.length);
    if (c.colour == nullptr) {
      // The page has no sheet of its own, so without style text there is no reason to create a
      // rule store.
      EXPECT_EQ(Context()->ruleStore, nullptr) << label;
      continue;
    }
    ASSERT_NE(Context()->ruleStore, nullptr) << label;
    const CssRule* rule = Context()->ruleStore->byElement.head;
    ASSERT_NE(rule, nullptr) << label;
    const std::string_view declarations = rule->declarations.view();
    // The first and the last place of the colour are the same when it does not occur twice, as it
    // would if the text had been parsed by both passes. The lookup below shows that it is there at
    // all.
    EXPECT_EQ(declarations.find(c.colour), declarations.rfind(c.colour)) << declarations;
    // Only the text within the length: the h2 rule past it is not read.
    EXPECT_EQ(Context()->ruleStore->byElement.count, c.length == 16 ? 1u : 2u) << label;
    std::uint32_t owned = 0;
    HtmlNode* p = body->content;
    ASSERT_NE(p, nullptr);
    // The call sets owned to nonzero when the returned string belongs to the caller, who then has
    // to free it with CleanerFree.
    const char* colour = GetNodeStyleProperty(p, "color", &owned, Context()->ruleStore);
    ASSERT_NE(colour, nullptr) << label;
    // Copied so that the blanks left at the end of the declaration can be trimmed before the
    // comparison.
    std::string value(colour);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    EXPECT_EQ(value, c.colour) << label;
    if (owned != 0) CleanerFree(const_cast<char*>(colour));
  }
}

}  // namespace
}  // namespace vorta::testing
