/*
 * Checks how the style sheet behind a link element is found, read and cut into pieces before a CSS
 * parser gets it. In most tests a recorder takes the parser's place and collects the pieces in
 * fed_, which it reaches through gFed. Load parses a small page, finds its link and runs
 * LoadLinkedStyleSheet on it. The text comes from a file under dir_, resolved against the base
 * path, or from the archive that Package leaves on the session, so these must be set up before
 * Load. The last test puts the real parser back and reads the rule store instead.
 */
#include "htmlimport/convert/linked_sheets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/zip/zipstor.h"
#include "foundation/base/session.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/node_queries.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/import_seams.h"

namespace vorta {
namespace {

// The parser hook is a plain function with no argument for the test object, so the recorder finds
// the running test's vector here. It is set in SetUp and null again after TearDown.
std::vector<std::string>* gFed = nullptr;

// Takes the text by its length, so it needs no closing zero, and copies it, since the caller's
// buffer may not outlast the call. Returning 0 reports success to the loader.
Status RecordSheet(ImportHtmlContext*, RenderContext* other, const char* text, std::uint32_t length) {
  EXPECT_EQ(other, nullptr);
  gFed->emplace_back(text, length);
  return 0;
}

// Looks into a node's content before going on to its next sibling, so the first link in document
// order wins. A null node gives null.
HtmlNode* FindLink(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (ElementNamed(n, "link")) return n;
    if (HtmlNode* found = FindLink(n->content)) return found;
  }
  return nullptr;
}

class LinkedSheetsTest : public testing::DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    test_support::FreshCleaner();
    gFed = &fed_;
    InstallImportDrivers({.parseCss = &RecordSheet});
    context_.session = session();
  }
  void TearDown() override {
    ResetImportDrivers();
    // Package allocates the archive and leaves it on the session, so it is released here. The
    // pointer is cleared before the base class tears the session down, which would otherwise still
    // hold a deleted object.
    if (session()->state->packageArchive != nullptr) ZipStorageDeletingDtor(session()->state->packageArchive, 1);
    session()->state->packageArchive = nullptr;
    gFed = nullptr;
    DataStoreTest::TearDown();
  }
  // The parsed page lives only for this call, so nothing taken from its nodes may be kept
  // afterwards; fed_ holds copies.
  Status Load(const std::string& linkMarkup) {
    const test_support::TextParse page("<head>" + linkMarkup + "</head><body><p>x</p></body>");
    HtmlNode* link = FindLink(page.parse.root);
    EXPECT_NE(link, nullptr) << linkMarkup;
    return LoadLinkedStyleSheet(&context_, link);
  }
  // Builds the archive with one storage, saves it to disk and loads it into a second one, so the
  // loader reads an archive that has gone through a real file. The session then points to the
  // second storage, which TearDown deletes. A second call in one test would lose the first
  // archive.
  void Package(const std::string& name, const std::string& data) {
    ZipStorage* z = ZipStorageCtor(new (std::nothrow) ZipStorage, session());
    ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
    ASSERT_EQ(ZipAddFile(z, name.c_str(), data.data(), static_cast<std::uint32_t>(data.size()), true, true, false), 0);
    ASSERT_EQ(ZipExportClose(z), 0);
    const std::string path = dir_ + "/package.zip";
    ASSERT_EQ(ZipExportSave(z, path.c_str()), 0);
    ZipStorageDeletingDtor(z, 1);
    ZipStorage* r = ZipStorageCtor(new (std::nothrow) ZipStorage, session());
    ASSERT_EQ(ZipLoadFile(r, path.c_str()), 0);
    ASSERT_EQ(ZipArchiveOpen(r), 0);
    ZipListEntries(r);
    session()->state->packageArchive = r;
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  void UseBase(const std::string& base) { std::snprintf(context_.basePath, sizeof context_.basePath, "%s", base.c_str()); }

  std::vector<std::string> fed_;
  ImportHtmlContext context_;
};

TEST_F(LinkedSheetsTest, RelDecidesWhetherToLoad) {
  // The backslash in front makes the base absolute. A relative base such as "rel/" gives 259 for
  // the same link, as the table in PathsAndWebAddresses shows.
  UseBase("\\" + dir_ + "/");
  WriteFile("a.css", "p { color: red }\n");
  EXPECT_EQ(Load("<link rel='alternate stylesheet' href='a.css'>"), 0);
  EXPECT_TRUE(fed_.empty());
  EXPECT_EQ(Load("<link href='a.css'>"), 0);
  EXPECT_EQ(fed_, (std::vector<std::string>{"p { color: red }", " "}));  // the line end is pending at the end
  // The rel value matches in any case: the call gets as far as the missing href and returns 259,
  // where a rel that is not accepted returns 0.
  EXPECT_EQ(Load("<link rel=STYLESHEET>"), 259);  // no href
}

TEST_F(LinkedSheetsTest, FileLinesBecomeBlanksAndRulesFeedAtTheirBrace) {
  UseBase("\\" + dir_ + "/");
  // Tabs, line ends and runs of blanks each shrink to one blank. The brace inside the comment
  // feeds the single blank pending before it, and the word "note" is never fed.
  WriteFile("split.css", "h1 {\n\tcolor:  blue;\r\n  margin: 0 } /* note } */ .x { a: b }\n");
  EXPECT_EQ(Load("<link rel=stylesheet href='split.css'>"), 0);
  // The text-mode read leaves no CR; a '}' inside a comment feeds what is
  // pending and ends the comment.
  EXPECT_EQ(fed_, (std::vector<std::string>{"h1 { color: blue; margin: 0 }", " ", " */ .x { a: b }", " "}));
}

TEST_F(LinkedSheetsTest, PathsAndWebAddresses) {
  WriteFile("a.css", "a { b: c }");
  std::filesystem::create_directories(dir_ + "/css");
  WriteFile("css/e.css", "e { f: g }");
  // The last field counts pieces, not bytes. The files here have no final line end, so a good load
  // feeds one piece, not two. In the editor row the base has no closing slash: both "../" are
  // dropped and one slash is kept, which gives dir_ + "/css/e.css".
  struct Case {
    std::string base;
    std::uint32_t flags;
    std::string href;
    Status want;
    std::size_t fed;
  } cases[] = {
      {"", 0, "a.css", 259, 0},                        // relative link under a relative base
      {"rel/", 0, "a.css", 259, 0},
      {"", 0, "http://example.com/a.css", 259, 0},     // nothing is fetched
      {"\\" + dir_ + "/", 0, "https://example.com/a.css", 259, 0},
      {"\\" + dir_ + "/", 0, "missing.css", 259, 0},
      {"", 0, "\\" + dir_ + "/a.css", 0, 1},           // an absolute link
      {"\\" + dir_ + "/", 0, "../a.css", 0, 1},          // "../" dropped
      {"\\" + dir_ + "", import_html::kEditorFlag, "../../css/e.css", 0, 1},  // one '/' stays
      {"", 0, "\\etc\\passwd", 259, 0},                // outside every root
      {"\\" + dir_ + "/", 0, "../../../../../../etc/passwd", 259, 0},
  };
  for (const Case& c : cases) {
    fed_.clear();
    UseBase(c.base);
    context_.importFlags = c.flags;
    EXPECT_EQ(Load("<link rel=stylesheet href='" + c.href + "'>"), c.want) << c.base << " " << c.href;
    EXPECT_EQ(fed_.size(), c.fed) << c.base << " " << c.href;
  }
}

TEST_F(LinkedSheetsTest, PackageEntriesAreChunkedAtTheirLastBrace) {
  const std::string rules = "p { color: red }\r\n\r\n.a { b: c }" + std::string(100, ' ') + ".d { e: f }";
  Package("css/site.css", rules + " /* trailing comment */ .g { h: i");
  // The leading "./" is dropped before the lookup, because the entry is stored as css/site.css.
  // Whatever follows the last brace, here a comment and the unclosed .g rule, is not fed.
  EXPECT_EQ(Load("<link rel=stylesheet href='./css/site.css'>"), 0);
  EXPECT_EQ(fed_, (std::vector<std::string>{"p { color: red }", " .a { b: c }", " .d { e: f }"}));
  fed_.clear();
  EXPECT_EQ(Load("<link rel=stylesheet href='css/none.css'>"), 0);  // a missing entry loads nothing
  EXPECT_TRUE(fed_.empty());
  // Web addresses go to the file source even with a package open.
  EXPECT_EQ(Load("<link rel=stylesheet href='HTTP://example.com/site.css'>"), 259);
}

TEST_F(LinkedSheetsTest, PackageLastChunkWithoutABraceKeepsItsFirstHundredBytes) {
  // The hundred bytes count from the start of the text: the rule takes 10, the blank 1 and the w's
  // the remaining 89.
  const std::string text = "q { r: s } " + std::string(150, 'w') + " tail";
  Package("s.css", text);
  EXPECT_EQ(Load("<link rel=stylesheet href='s.css'>"), 0);
  ASSERT_EQ(fed_.size(), 2u);
  EXPECT_EQ(fed_[0], "q { r: s }");
  EXPECT_EQ(fed_[1], " " + std::string(89, 'w'));
}

TEST_F(LinkedSheetsTest, LongBlocksFeedAtABlankAndLongWordsNeverOverflow) {
  // Five characters plus 333 copies of six make 2003, and the closing " }" makes 2005. The first
  // blank past 2000 characters is at offset 2000, so the first piece is 2001 long and "y; }" is
  // left for the next.
  std::string block = "div {";
  while (block.size() < 2001) block += " x: y;";
  block += " }";
  std::vector<std::string> pieces;
  fed_.clear();
  FeedStyleSheetText(&context_, block, SheetSource::File);
  ASSERT_GE(fed_.size(), 2u);
  EXPECT_GT(fed_[0].size(), 2000u);
  EXPECT_LE(fed_[0].size(), 2002u);
  EXPECT_EQ(fed_[0].back(), ' ');
  std::string joined;
  for (const std::string& piece : fed_) joined += piece;
  EXPECT_EQ(joined, block);
  fed_.clear();
  // A word with no blank and no brace offers no place to cut, so only the size limit can end a
  // piece, from either source.
  const std::string word(10000, 'z');
  FeedStyleSheetText(&context_, word, SheetSource::File);
  FeedStyleSheetText(&context_, word, SheetSource::Package);
  for (const std::string& piece : fed_) EXPECT_LE(piece.size(), 2047u);
}

// With the real parser the rules reach the import's rule store.
TEST_F(LinkedSheetsTest, RulesReachTheStoreFromBothSources) {
  ResetImportDrivers();
  // Flattens the three lists in the order id, class, element. A store that was never made gives an
  // empty list. Within the element list em comes before h1, although the sheet has h1 first.
  auto rules = [this] {
    std::vector<std::string> out;
    if (context_.ruleStore == nullptr) return out;
    const CssRuleStore* store = context_.ruleStore;
    for (const CssRuleList* list : {&store->byId, &store->byClass, &store->byElement})
      for (const CssRule* r = list->head; r != nullptr; r = r->next)
        out.push_back(std::string(r->selector != nullptr ? r->selector->name : "") + "{" +
                      std::string(r->declarations.view()) + "}");
    return out;
  };
  UseBase("\\" + dir_ + "/");
  WriteFile("site.css", "h1 {\n  color: blue }\n/* c */ em { font-weight: bold }\n");
  EXPECT_EQ(Load("<link rel=stylesheet href='site.css'>"), 0);
  EXPECT_EQ(rules(), (std::vector<std::string>{"em{ font-weight: bold }", "h1{ color: blue }"}));
  // Without a fresh store the second sheet's rules would join the first's and the next comparison
  // would see both. The pointer is cleared so that the next load makes a new store.
  DeleteCssRuleStore(context_.ruleStore, css::kFreeObject);
  context_.ruleStore = nullptr;
  Package("p.css", "td { padding: 1px }\r\nth { margin: 0 }");
  EXPECT_EQ(Load("<link href='p.css'>"), 0);
  EXPECT_EQ(rules(), (std::vector<std::string>{"td{ padding: 1px }", "th{ margin: 0 }"}));
  DeleteCssRuleStore(context_.ruleStore, css::kFreeObject);
  context_.ruleStore = nullptr;
}

}  // namespace
}  // namespace vorta
