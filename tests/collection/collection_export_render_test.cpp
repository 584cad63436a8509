// The collection's HTML export through the library's own document
// exporter: the pages are checked by html5lib and xmllint, and every link
// of a table of contents names a file the export wrote; the MHT and EML
// files parse as messages without a defect.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "collection/core/object/coll_entries.h"
#include "files/disk/disk_dirs.h"
#include "tests/collection/collection_export_fixture.h"

namespace vorta::testing {
namespace {

// html5lib's strict parse knows only the HTML5 document type.
constexpr char kHtml5Strict[] =
    "/usr/bin/python3 -c \"import sys,re,html5lib; t=open(sys.argv[1],'rb').read().decode('utf-8'); "
    "t=re.sub(r'^<!DOCTYPE[^>]*>','<!DOCTYPE html>',t); html5lib.HTMLParser(strict=True).parse(t)\" ";

// Exports with the library's own exporters and gives the written files to outside checkers, so
// python3 with html5lib and xmllint must be installed on the host. Files go to the "out"
// directory, which SetUp creates, and the tests follow the links found in a table of contents back
// to files on disk.
class CollectionRender : public CollectionExportTest {
 protected:
  // Single quotes keep spaces and other special characters from the shell; the path itself must
  // not contain one.
  static std::string Quoted(const std::string& path) { return "'" + path + "'"; }
  void SetUp() override {
    CollectionExportTest::SetUp();
    // Has to follow the base SetUp, which has just installed the recording exporters.
    LibraryExporters();
    ASSERT_EQ(CreateDirectoryPath("out"), 1);
  }
  // In strict mode html5lib raises an exception at the first parse error, so python ends with a
  // non-zero code. The output and the start of the page are printed only on failure.
  void Strict(const std::string& name) {
    std::string out;
    EXPECT_EQ(test_support::RunCommand(kHtml5Strict + Quoted(Host(name)), &out), 0) << name << "\n" << out << "\n"
                                                                             << Read(name).substr(0, 3000);
  }
  // The DTD is loaded so that named entities can be resolved, but nothing may be fetched from the
  // network.
  void Xml(const std::string& name) {
    std::string out;
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet --loaddtd " + Quoted(Host(name)), &out), 0)
        << name << "\n" << out << "\n" << Read(name).substr(0, 3000);
  }
  // The file names the links reach: the attribute's entities and the
  // URL's escapes undone.
  static std::vector<std::string> Links(const std::string& html) {
    std::vector<std::string> out;
    // A link with a fragment doesn't match at all, because the closing quote must follow directly;
    // jumps within a page are therefore left out.
    const std::regex href("href=\"([^\"#]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
      std::string link = std::regex_replace(std::string((*it)[1]), std::regex("&amp;"), "&");
      std::string name;
      for (std::size_t i = 0; i < link.size(); ++i) {
        // Needs two more characters after the percent sign. In "a%20b" the digits "20" become a
        // space, and the index moves on to "b".
        if (link[i] == '%' && i + 2 < link.size()) {
          name += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          name += link[i];
        }
      }
      out.push_back(name);
    }
    return out;
  }
};

TEST_F(CollectionRender, FlatTableLinksEveryDocumentFile) {
  for (const char* options : {"IncludeTOC='Yes'", "IncludeTOC='Yes' UseSubdirectory='Yes'",
                              "IncludeTOC='Yes' UniqueIDFormula='Subject'"}) {
    DestroyCollectionEntries(c_);
    // Reset along with the entries, so each option set starts from an empty collection and the
    // table must have exactly three links.
    c_->count = 0;
    // With UniqueIDFormula='Subject' the file names come from the subjects, so the ampersand tests
    // how such a name is written and linked.
    const std::vector<std::string> unids = {Add({{"Subject", "first & one"}}), Add({{"Subject", "second"}}),
                                            Add({{"Subject", "third"}})};
    ASSERT_TRUE(HtmlFile("out\\coll.html", options, "HTML")) << options;
    const std::string toc = Read("out\\coll.html");
    ASSERT_FALSE(toc.empty()) << options;
    const std::vector<std::string> links = Links(toc);
    EXPECT_EQ(links.size(), 3u) << options << "\n" << toc;
    for (const std::string& link : links) {
      EXPECT_TRUE(Exists("out\\" + link)) << options << ": " << link;
      Strict("out\\" + link);
    }
    Strict("out\\coll.html");
  }
}

TEST_F(CollectionRender, CategoryTablesLinkTheirFiles) {
  Add({{"Subject", "one"}, {"Cat", "A"}});
  Add({{"Subject", "two"}, {"Cat", "A"}});
  Add({{"Subject", "three"}, {"Cat", "B"}});
  ASSERT_TRUE(HtmlFile("out\\cats.html", "IncludeTOC='Yes' Title='Subject' Category1='Cat' UniqueIDFormula='Subject'", "HTML"));
  const std::vector<std::string> master = Links(Read("out\\cats.html"));
  // One page for each category value, A and B; the master page links to these pages and not to the
  // documents.
  EXPECT_EQ(master, (std::vector<std::string>{"cats_toc1.html", "cats_toc2.html"}));
  for (const std::string& page : master) {
    Strict("out\\" + page);
    for (const std::string& link : Links(Read("out\\" + page))) EXPECT_TRUE(Exists("out\\" + link)) << link;
  }
  // Category A holds the first two documents, in the order they were added.
  EXPECT_EQ(Links(Read("out\\cats_toc1.html")), (std::vector<std::string>{"cats_one.html", "cats_two.html"}));
}

// FrontPages and EndPages open and close the flat table; the document
// pages do without them.
TEST_F(CollectionRender, FlatTableWithFrontAndEndPages) {
  auto page = [&](const char* text) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    std::vector<std::uint8_t> run = {0x85, 0xFF, 0, 0, 1, 0, 0, 10};
    run.insert(run.end(), text, text + std::strlen(text));
    // The length can be filled in only once the text is there: 8 bytes plus the 11 of
    // "FRONTMATTER" make 19. It is written as one byte, so the whole run must stay below 256.
    run[2] = static_cast<std::uint8_t>(run.size());
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run.data(), static_cast<std::uint32_t>(run.size())), 0);
    // Kept in notes_ and not closed here, because the item returned is built on this open note.
    notes_.push_back(note);
    return NewItem(note);
  };
  KeldoRTItem* front = page("FRONTMATTER");
  KeldoRTItem* end = page("ENDMATTER");
  AddDocuments(2);
  ASSERT_TRUE(ExportCollectionToHtmlFile(c_, "out\\pages.html", "HTML", "IncludeTOC='Yes'", 0,
                                         {.frontPages = front, .endPages = end}));
  const std::string toc = Read("out\\pages.html");
  const std::size_t first = toc.find("FRONTMATTER");
  EXPECT_NE(toc.find("<title>Table of Contents</title>"), std::string::npos) << toc;
  // The search starts after the head, since the title element holds the same words and would be
  // found first.
  const std::size_t title = toc.find("Table of Contents", toc.find("</head>"));
  const std::size_t last = toc.find("ENDMATTER");
  ASSERT_NE(first, std::string::npos) << toc;
  ASSERT_NE(last, std::string::npos) << toc;
  EXPECT_LT(first, title);
  EXPECT_GT(last, title);
  Strict("out\\pages.html");
  for (const std::string& link : Links(toc)) EXPECT_EQ(Read("out\\" + link).find("FRONTMATTER"), std::string::npos);
  // The export does not take over the front and end pages, so the test destroys them itself.
  front->Destroy(1);
  end->Destroy(1);
}

// Pass-through text is written raw into a memory output.
TEST_F(CollectionRender, CombinedDocumentAsXhtml) {
  AddDocuments(3);
  // The generator is told no size, so the buffer must have the full size of an output block.
  std::vector<char> block(kCollectionOutputBlock, '\0');
  std::uint32_t length = 0;
  GenerateCollectionHtml(c_, "XHTML", "Capsule='Yes'", 0, block.data(), &length, {});
  ASSERT_EQ(c_->status, 0);
  // Uses the length handed back, as the rest of the block is only zero filling.
  const std::string page(block.data(), length);
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile("out\\all.xhtml", "wb", &f), 0);
  std::fwrite(page.data(), 1, page.size(), f);
  std::fclose(f);
  EXPECT_NE(page.find("href=\"#capsuleDoc3\""), std::string::npos) << page.substr(0, 3000);
  EXPECT_NE(page.find("<div id='DcapsuleDoc2'>"), std::string::npos);
  Xml("out\\all.xhtml");
}

// Each document's message parses with Python's email parser (policy=default)
// without a defect in the message or any part.
TEST_F(CollectionRender, MhtAndEmlFilesParseWithoutDefects) {
  const std::vector<std::string> unids = AddDocuments(2);
  struct Case {
    const char* target;
    bool mht;
  };
  for (const Case& t : {Case{"out\\mail.mht", true}, Case{"out\\mail.eml", false}}) {
    Calls().clear();
    // Cleared so that a status left by the first format is not taken for a failure of the second.
    c_->status = 0;
    const bool ok = t.mht ? ExportCollectionToMhtFile(c_, t.target, {"", "HTML", "", 0, "", 0}, {})
                          : ExportCollectionToEmlFile(c_, t.target, {"", "HTML", "", 0, "", 0}, {});
    EXPECT_TRUE(ok) << t.target << " status " << c_->status;
    const std::string extension = t.mht ? ".mht" : ".eml";
    for (const std::string& unid : unids) {
      // The target only supplies the stem: "out\\mail.mht" becomes one file per document, with an
      // underscore and the document's id before the extension.
      const std::string name = "out\\mail_" + unid + extension;
      const std::string text = Read(name);
      ASSERT_FALSE(text.empty()) << name;
      std::string out;
      EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_MIME_CHECK " message " + Quoted(Host(name)), &out), 0)
          << name << "\n" << out << "\n" << text.substr(0, 3000);
      // The checker's output must also name an HTML part, so a message that parses but lacks the
      // page still fails.
      EXPECT_NE(out.find("text/html"), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace vorta::testing
