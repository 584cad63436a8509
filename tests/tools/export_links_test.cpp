// Exports of a document with a GIF and a JPEG picture, a binary attachment,
// a table, a collapsible section and a link, and of collections of such
// documents, through the host: every page, archive and mail read back with
// its reader, every local link and cid: followed to a file or part the
// export wrote, every picture and attachment found byte for byte, every
// page passed by the Nu HTML checker, and the document unchanged by each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pictures.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The document: a section, text in four scripts and an emoji outside the
// BMP, text typed as markup, a table, a second one with a merged cell
// written where its holder stands and in a cell it covers, a link, both
// pictures and the file,
// attached once more under a name in three scripts.
constexpr char kDocumentSteps[] = R"(
 {"document": {"db": "links.rzd", "create": true, "items": {"Subject": "Grüße Ελληνικά", "Form": "Memo"}}, "as": "doc"},
 {"create": "KeldoRTItem", "as": "item"},
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"set": "item.ImportNativeImages", "value": true},
 {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
 {"call": "all.AppendText", "args": ["Inside the section"]},
 {"call": "all.MakeSection", "args": ["Section title", "Bold", ""]},
 {"call": "all.AppendParagraph", "args": [""]},
 {"call": "all.AppendText", "args": ["Привет 中文 مرحبا 😀 [<b>bold</b>]"]},
 {"call": "all.AppendParagraph", "args": [""]},
 {"call": "all.AppendTable", "args": [2, 2, "", "North", "South"]},
 {"call": "all.AppendParagraph", "args": [""]},
 {"call": "all.AppendTable", "args": [3, 3]},
 {"call": "item.DefineChunk", "args": ["Table 2"], "as": "grid"},
 {"call": "grid.MergeCells", "args": [1, 1, 2, 2]},
 {"call": "item.DefineChunk", "args": ["Table 2; Row 1; Column 1"], "as": "corner"},
 {"get": "corner.TargetRow", "as": "mergedRow"},
 {"get": "corner.TargetColumn", "as": "mergedColumn"},
 {"print": ["Merged cell:", "$mergedRow", "$mergedColumn"]},
 {"call": "item.DefineChunk", "args": ["Table 2; Row 2; Column 2"], "as": "merged"},
 {"call": "merged.AppendText", "args": ["Merged text"]},
 {"call": "item.DefineChunk", "args": ["Table 2; Row 1; Column 2"], "as": "covered"},
 {"call": "covered.AppendText", "args": ["Covered text"]},
 {"call": "all.AppendParagraph", "args": [""]},
 {"call": "all.AppendLink", "args": ["Home page", "https://example.org/"]},
 {"call": "all.AppendParagraph", "args": [""]},
 {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
 {"call": "all.AppendGraphic", "args": ["File", "photo.jpg", ""]},
 {"call": "all.AppendParagraph", "args": [""]},
 {"call": "all.AppendFileAttachment", "args": ["source.bin", "data-2026.bin"]},
 {"call": "all.AppendFileAttachment", "args": ["source.bin", "Grüße данные 中文.bin"]},
 {"call": "item.Save"},
 {"save": "doc", "as": "id"})";

class ExportLinksTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    fs::create_directories(Data(""));
    Write(Data("picture.gif"), test_support::DrawPicture(test_support::PictureKind::Gif89, 40, 24).bytes);
    Write(Data("photo.jpg"), test_support::DrawPicture(test_support::PictureKind::Jpeg, 32, 32).bytes);
    std::vector<std::uint8_t> file(3000);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>((i * 131 + 7) % 256);
    Write(Data("source.bin"), file);
    // The temporary directory of the run, to see that nothing is left there.
    temp_ = dir_ / "temp";
    fs::create_directories(temp_);
    const char* old = std::getenv("TMPDIR");
    oldTemp_ = old != nullptr ? old : "";
    hadTemp_ = old != nullptr;
    setenv("TMPDIR", temp_.c_str(), 1);
  }
  void TearDown() override {
    if (hadTemp_) setenv("TMPDIR", oldTemp_.c_str(), 1);
    else unsetenv("TMPDIR");
    HostRunTest::TearDown();
  }

  std::string Data(const std::string& name) const { return (dir_ / "data" / name).string(); }
  static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // The document's steps, then `more`.
  int RunWith(const std::string& more) {
    return Run("links.json", std::string("{\"steps\": [") + kDocumentSteps + more + "]}");
  }
  // The check of one output, which must carry the files `expected` names:
  // its text, or the faults it found.
  std::string Check(const std::string& kind, const std::string& file,
                    const std::vector<std::string>& carried = {"picture.gif", "photo.jpg", "source.bin"}) {
    std::string expected;
    for (const std::string& name : carried) expected += " '" + Data(name) + "'";
    std::string out;
    const int status = test_support::RunCommand(
        "/usr/bin/python3 " VORTA_LINKS_CHECK " " + kind + " '" + Data(file) + "'" + expected, &out);
    EXPECT_EQ(status, 0) << file << ":\n" << out;
    return out;
  }
  // The Nu HTML checker's errors over the pages `files` name, in one run.
  // The checker knows only the HTML5 document type: it reads copies that
  // carry it in place of the pages' own.
  std::string NuErrors(const std::vector<std::string>& files) const {
    const fs::path folder = dir_ / "nu";
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (std::string file : files) {
      std::ifstream in(Data(file), std::ios::binary);
      std::stringstream read;
      read << in.rdbuf();
      std::string page = read.str();
      if (page.rfind("<!DOCTYPE", 0) == 0) page.replace(0, page.find('>') + 1, "<!DOCTYPE html>");
      for (char& c : file)
        if (c == '/') c = '_';
      paths.push_back((folder / file).string());
      std::ofstream(paths.back(), std::ios::binary) << page;
    }
    std::string out;
    const int status = test_support::RunCommand(test_support::NuCheckCommand(VORTA_VNU_JAR, paths), &out);
    return status == 0 ? out : out + "exit " + std::to_string(status);
  }
  // Steps that read the stored document's text back, printed between
  // "BEGIN <name>" and "END <name>".
  static std::string ReadBody(const std::string& name) {
    return ",\n {\"call\": \"item.ConnectBackend\", \"args\": [\"$doc\", \"Body\", true]},"
           "\n {\"call\": \"item.GetAsText\", \"args\": [\"\"], \"as\": \"" +
           name + "\"},\n {\"print\": [\"BEGIN " + name + "\"]}, {\"print\": [\"$" + name +
           "\"]}, {\"print\": [\"END " + name + "\"]}";
  }
  // The document's text read back before any export, and after each one of
  // `exports` (the names their ReadBody steps used): all the same.
  void ExpectBodyUnchanged(const std::vector<std::string>& exports) const {
    EXPECT_NE(Between("before").find("Covered text"), std::string::npos) << out_.str();
    for (const std::string& name : exports) EXPECT_EQ(Between(name), Between("before")) << name;
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(temp_))
      if (e.is_regular_file()) files.push_back(e.path().string());
    return files;
  }

  fs::path temp_;
  std::string oldTemp_;
  bool hadTemp_ = false;
};

// Every page links what it shows to files written for it, whatever the
// folders; embedded pictures leave the attachment a file of its own.
TEST_F(ExportLinksTest, HtmlPagesLinkTheFilesTheyWrote) {
  struct Case {
    const char* file;
    const char* type;
    const char* options;
  };
  const Case cases[] = {
      {"plain.html", "HTML", ""},
      {"folders.html", "HTML", "ImageDirectory='pictures' AttachmentDirectory='files'"},
      {"deeper/page.html", "HTML", "ImageDirectory='pictures' AttachmentDirectory='files'"},
      {"inline.html", "HTML", "DataImages='Yes'"},
      {"new/folder/page.html", "HTML", ""},
      {"page.xhtml", "XHTML", ""},
  };
  std::string steps = ReadBody("before");
  for (const Case& c : cases)
    steps += std::string(",\n {\"call\": \"item.ConnectBackend\", \"args\": [\"$doc\", \"Body\", true]}") +
             ",\n {\"call\": \"item.ExportToHTML\", \"args\": [\"" + c.file + "\", \"" + c.type + "\", \"" +
             c.options + "\"], \"as\": \"r\"}, {\"print\": [\"exported " + c.file + "\", \"$r\"]}";
  steps += ReadBody("after");
  ASSERT_EQ(RunWith(steps), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("Merged cell: "), "2 2");
  // No export changes the document it reads.
  ExpectBodyUnchanged({"after"});
  // XHTML 1.0 takes its entities from its DTD, which the checker does not
  // read: xmllint validates that page.
  std::vector<std::string> pages;
  for (const Case& c : cases)
    if (std::string(c.type) == "HTML") pages.push_back(c.file);
  EXPECT_EQ(NuErrors(pages), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(fs::exists(Data(c.file)));
    const std::string text = Check(std::string(c.type) == "XHTML" ? "xhtml" : "html", c.file);
    for (const char* shown :
         {"Привет 中文 مرحبا 😀", "North", "Covered text Merged text", "Section title", "Inside the section",
          "Home page"})
      EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  }
  std::string out;
  EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet '" + Data("page.xhtml") + "'", &out), 0) << out;
  EXPECT_TRUE(fs::exists(Data("pictures/folders")));
  EXPECT_TRUE(fs::exists(Data("files/data-2026.bin")));
  // In UTF-8 on disk, as the page's percent-encoded link names it.
  EXPECT_TRUE(fs::exists(Data("files/Grüße данные 中文.bin")));
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

// The delimiters' markup goes into the page marked, but the document keeps
// its text: a later export and a read show it as typed.
TEST_F(ExportLinksTest, MarkDelimitedHtmlLeavesTheDocumentAsItWas) {
  ASSERT_EQ(RunWith(R"(,
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.ExportToHTML", "args": ["marked.html", "HTML", "MarkDelimitedHTML=Yes"]},
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.GetAsText", "args": [""], "as": "text"},
 {"print": ["After:", "$text"]},
 {"call": "item.ExportToHTML", "args": ["unmarked.html", "HTML", ""]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_EQ(NuErrors({"marked.html", "unmarked.html"}), "");
  EXPECT_NE(Printed("After: ").find("[<b>bold</b>]"), std::string::npos) << out_.str();
  const std::string marked = Check("html", "marked.html");
  EXPECT_NE(marked.find("bold"), std::string::npos) << marked;
  EXPECT_EQ(marked.find("<b>"), std::string::npos) << marked;
  std::ifstream in(Data("unmarked.html"), std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_EQ(page.str().find("DelimitedStart"), std::string::npos);
  EXPECT_NE(page.str().find("[&lt;b&gt;bold&lt;/b&gt;]"), std::string::npos) << page.str();
}

// A web archive and a mail carry each picture and the attachment as parts
// of their own, and every cid: of the page names one; the MIME tree holds
// the merged cell's text too.
TEST_F(ExportLinksTest, WebArchiveAndMailCarryTheirParts) {
  ASSERT_EQ(RunWith(ReadBody("before") + R"(,
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.ExportToMime", "args": ["page.mht", "", "", ""]})" + ReadBody("mht") + R"(,
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.ExportToMime", "args": ["page.eml", "", "", ""]})" + ReadBody("eml") + R"(,
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.ExportToMime", "args": ["page.json", "", "JSON='Yes'", "JSON='Yes'"]})" + ReadBody("json")),
            0)
      << err_.str() << out_.str();
  ExpectBodyUnchanged({"mht", "eml", "json"});
  for (const char* file : {"page.mht", "page.eml"}) {
    SCOPED_TRACE(file);
    const std::string text = Check("mime", file);
    EXPECT_NE(text.find("Section title"), std::string::npos) << text;
    EXPECT_NE(text.find("Covered text Merged text"), std::string::npos) << text;
  }
  std::ifstream in(Data("page.json"), std::ios::binary);
  std::stringstream tree;
  tree << in.rdbuf();
  EXPECT_NE(tree.str().find("Covered text"), std::string::npos) << tree.str();
  EXPECT_FALSE(fs::exists(Data("data-2026.bin")));
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

// ConvertFromHTML of the item's own HTML keeps its pictures: the page names
// each by its element address, and the import copies it from the item as
// it was, so a web archive of the result still carries the picture's bytes.
TEST_F(ExportLinksTest, ItemsOwnHtmlKeepsItsPictures) {
  ASSERT_EQ(Run("round.json", R"({"steps": [
 {"document": {"db": "round.rzd", "create": true, "items": {"Subject": "Grüße"}}, "as": "doc"},
 {"create": "KeldoRTItem", "as": "item"},
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"set": "item.ImportNativeImages", "value": true},
 {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
 {"call": "all.AppendText", "args": ["Привет 中文 😀"]},
 {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
 {"call": "item.Save"},
 {"save": "doc"},
 {"call": "item.ConvertToHTML", "args": ["Html", "HTML", ""]},
 {"call": "item.ConvertFromHTML", "args": ["Html", ""]},
 {"call": "item.Save"},
 {"save": "doc"},
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.ExportToMime", "args": ["round.mht", "", "", ""]}]})"),
            0)
      << err_.str() << out_.str();
  const std::string text = Check("mime", "round.mht", {"picture.gif"});
  EXPECT_NE(text.find("Привет 中文 😀"), std::string::npos) << text;
}

// One document's package: its page links the pictures and the attachment
// icons the package carries, the icon of the file named beyond ASCII in
// UTF-8 (spaces as "_"), and epubcheck finds nothing to warn of.
TEST_F(ExportLinksTest, DocumentPackageCarriesItsPictures) {
  ASSERT_EQ(RunWith(ReadBody("before") + R"(,
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.ExportToEPub", "args": ["page.epub", "", "dc:title='Page'", ""]})" + ReadBody("epub")),
            0)
      << err_.str() << out_.str();
  ExpectBodyUnchanged({"epub"});
  const std::string text = Check("epub", "page.epub", {"picture.gif", "photo.jpg"});
  for (const char* shown : {"Covered text Merged text", "Section title", "Inside the section"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  std::string listing;
  // zipfile reads the names as the language-encoding flag says.
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c 'import sys, zipfile; "
                                     "print(*zipfile.ZipFile(sys.argv[1]).namelist(), sep=\"\\n\")' '" +
                                         Data("page.epub") + "'",
                                     &listing),
            0)
      << listing;
  EXPECT_NE(listing.find("/data-2026.bin.gif\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("/Grüße_данные_中文.bin.gif\n"), std::string::npos) << listing;
  std::string check;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(Data("page.epub")), &check), 0) << check;
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

// Files whose names differ only in their extension, and a GIF file: the
// package holds an icon of its own for each attachment, drawn for it, and
// each link names its own.
TEST_F(ExportLinksTest, EachAttachmentLinksAnIconOfItsOwn) {
  ASSERT_EQ(Run("icons.json", R"({"steps": [
 {"document": {"db": "icons.rzd", "create": true, "items": {"Subject": "Icons"}}, "as": "doc"},
 {"create": "KeldoRTItem", "as": "item"},
 {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
 {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
 {"call": "all.AppendText", "args": ["Three files"]},
 {"call": "all.AppendFileAttachment", "args": ["source.bin", "report.pdf"]},
 {"call": "all.AppendFileAttachment", "args": ["source.bin", "report.txt"]},
 {"call": "all.AppendFileAttachment", "args": ["picture.gif", "picture.gif"]},
 {"call": "item.Save"},
 {"call": "item.ExportToEPub", "args": ["icons.epub", "", "dc:title='Icons'", ""]}]})"),
            0)
      << err_.str() << out_.str();
  Check("epub", "icons.epub", {});
  // Each picture of the package's pages: its alternate text, the entry it
  // names and that entry's digest.
  std::istringstream lines(Check("epub-icons", "icons.epub", {}));
  std::set<std::string> entries, digests;
  for (std::string alt, entry, digest; lines >> alt >> entry >> digest;) {
    EXPECT_EQ(entry, alt + ".gif") << lines.str();
    entries.insert(entry);
    digests.insert(digest);
  }
  EXPECT_EQ(entries.size(), 3u) << lines.str();
  EXPECT_EQ(digests.size(), 3u) << lines.str();
}

// Three documents, two with one subject (the formula's name) and one
// without a body: each gets
// its own page, in the HTML export and in the EPUB package; the table of
// contents links each.
TEST_F(ExportLinksTest, CollectionsGiveEveryDocumentItsPage) {
  std::string steps;
  for (const char* n : {"1", "2"})
    steps += std::string(R"(,
 {"document": {"db": "set.rzd", "create": true, "items": {"Subject": "Twins"}}, "as": "twin"},
 {"create": "KeldoRTItem", "as": "twinItem"},
 {"call": "twinItem.ConnectBackend", "args": ["$twin", "Body", true]},
 {"call": "twinItem.DefineChunk", "args": ["Everything"], "as": "twinAll"},
 {"set": "twinItem.ImportNativeImages", "value": true},
 {"call": "twinAll.AppendText", "args": ["Inside the section"]},
 {"call": "twinAll.MakeSection", "args": ["Section title", "Bold", ""]},
 {"call": "twinAll.AppendText", "args": ["Twin )") + n + R"("]},
 {"call": "twinAll.AppendTable", "args": [2, 2]},
 {"call": "twinItem.DefineChunk", "args": ["Table 1"], "as": "twinGrid"},
 {"call": "twinGrid.MergeCells", "args": [1, 1, 1, 2]},
 {"call": "twinItem.DefineChunk", "args": ["Table 1; Row 1; Column 1"], "as": "twinCovered"},
 {"call": "twinCovered.AppendText", "args": ["Covered twin"]},
 {"call": "twinItem.DefineChunk", "args": ["Everything"], "as": "twinAll"},
 {"call": "twinAll.AppendGraphic", "args": ["File", "picture.gif", ""]},
 {"call": "twinAll.AppendGraphic", "args": ["File", "photo.jpg", ""]},
 {"call": "twinAll.AppendFileAttachment", "args": ["source.bin", "data-2026.bin"]},
 {"call": "twinItem.Save"},
 {"save": "twin"})";
  ASSERT_EQ(RunWith(steps + R"(,
 {"document": {"db": "set.rzd", "create": true, "items": {"Subject": "No body"}}, "as": "bare"},
 {"save": "bare"},
 {"create": "KeldoCollection", "as": "c"},
 {"call": "c.AddByFormula", "args": ["", "set.rzd", "SELECT @All"], "as": "n"},
 {"print": ["Added:", "$n"]},
 {"call": "c.ExportToHTML", "args": ["set.html", "HTML", "IncludeTOC='Yes' UseSubdirectory='Yes' UniqueIDFormula='Subject' RenderWithForm='No'"], "as": "h"},
 {"call": "c.ExportToEPub", "args": ["set.epub", "RenderWithForm='No' dc:title='Set'"], "as": "e"},
 {"call": "c.ExportToWebArchive", "args": ["set.mht", "", "", ""], "as": "m"},
 {"call": "c.ExportToMailArchive", "args": ["set.eml", "", "", ""], "as": "l"},
 {"print": ["Exported:", "$h", "$e", "$m", "$l"]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_EQ(Printed("Added: "), "3");
  EXPECT_EQ(Printed("Exported: "), "True True True True");
  int twinPages = 0;
  std::vector<std::string> pages;
  for (const auto& e : fs::directory_iterator(Data("set"))) {
    if (e.path().extension() != ".html") continue;
    const std::string name = "set/" + e.path().filename().string();
    pages.push_back(name);
    const std::string page = Check("html", name, {});
    if (page.find("Twin") == std::string::npos) continue;
    Check("html", name);
    ++twinPages;
    EXPECT_NE(page.find("Covered twin"), std::string::npos) << page;
    EXPECT_NE(page.find("Section title"), std::string::npos) << page;
  }
  EXPECT_EQ(pages.size(), 3u);
  EXPECT_EQ(twinPages, 2);
  // The table of contents too: its page is titled as its heading.
  pages.push_back("set.html");
  EXPECT_EQ(NuErrors(pages), "");
  const std::string toc = Check("html", "set.html", {});
  std::string listing;
  ASSERT_EQ(test_support::RunCommand("unzip -Z1 '" + Data("set.epub") + "' | grep -c '^EPUB/xhtml/[0-9A-F]*\\.xhtml$'",
                                     &listing),
            0)
      << listing;
  EXPECT_EQ(listing, "3\n");
  // The package's pictures under names of their own, each page's links
  // leading to its entries, the section titles kept.
  const std::string package = Check("epub", "set.epub", {"picture.gif", "photo.jpg"});
  EXPECT_NE(package.find("Section title"), std::string::npos) << package;
  EXPECT_NE(package.find("Covered twin"), std::string::npos) << package;
  std::string check;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(Data("set.epub")), &check), 0) << check;
  // A web archive and a mail per document; the twins' carry their pictures
  // and their attachment.
  int archives = 0, twins = 0;
  for (const auto& e : fs::directory_iterator(Data(""))) {
    const std::string name = e.path().filename().string();
    if (name.rfind("set_", 0) != 0 || (e.path().extension() != ".mht" && e.path().extension() != ".eml")) continue;
    ++archives;
    if (Check("mime", name, {}).find("Twin") == std::string::npos) continue;
    ++twins;
    EXPECT_NE(Check("mime", name).find("Covered twin"), std::string::npos) << name;
  }
  EXPECT_EQ(archives, 6);
  EXPECT_EQ(twins, 4);
}

// Pages named by their subjects: a subject with characters that mean
// something in an address still names its page in the table of contents.
TEST_F(ExportLinksTest, TableOfContentsLinksNamesWithAddressCharacters) {
  const char* subjects[] = {"a#b", "c?d", "50% fertig", "Grüße Ελληνικά 😀"};
  std::string steps;
  for (const char* subject : subjects)
    steps += std::string(R"(,
 {"document": {"db": "named.rzd", "create": true, "items": {"Subject": )") + Quoted(subject) + R"(}}, "as": "n"},
 {"save": "n"})";
  ASSERT_EQ(RunWith(steps + R"(,
 {"create": "KeldoCollection", "as": "c"},
 {"call": "c.AddByFormula", "args": ["", "named.rzd", "SELECT @All"], "as": "added"},
 {"call": "c.ExportToHTML", "args": ["u.html", "HTML", "IncludeTOC='Yes' UseSubdirectory='Yes' UniqueIDFormula='Subject' RenderWithForm='No'"], "as": "h"},
 {"print": ["Exported:", "$h"]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_EQ(Printed("Exported: "), "True");
  for (const char* subject : subjects)
    EXPECT_TRUE(fs::exists(fs::path(Data("u")) / (std::string(subject) + ".html"))) << subject;
  // Every link of the contents leads to a page the export wrote.
  Check("html", "u.html", {});
  std::ifstream in(Data("u.html"));
  std::stringstream read;
  read << in.rdbuf();
  for (const char* link : {"href=\"u/a%23b.html\"", "href=\"u/c%3Fd.html\"", "href=\"u/50%25%20fertig.html\""})
    EXPECT_NE(read.str().find(link), std::string::npos) << link << "\n" << read.str();
}

// A data export before a page export leaves nothing of its own character
// set behind: the pages are named by their subjects as they read.
TEST_F(ExportLinksTest, PagesNamedAfterADataExportKeepTheirNames) {
  const char* subjects[] = {"Grüße Ελληνικά 😀", "Привет 中文"};
  std::string steps;
  for (const char* subject : subjects)
    steps += std::string(R"(,
 {"document": {"db": "named.rzd", "create": true, "items": {"Subject": )") + Quoted(subject) + R"(}}, "as": "n"},
 {"save": "n"})";
  steps += R"(,
 {"create": "KeldoCollection", "as": "c"},
 {"call": "c.AddByFormula", "args": ["", "named.rzd", "SELECT @All"], "as": "added"})";
  struct Before {
    const char* call;
    const char* args;
  };
  const Before befores[] = {{"ExportToCSV", R"("first.csv", "Subject", "")"},
                            {"ExportToCSV", R"("first.csv", "Subject", "Charset=ISO-8859-1")"},
                            {"ExportToJSON", R"("first.json", "Subject")"},
                            {"GenerateCSV", R"("Subject", "")"}};
  int n = 0;
  for (const Before& before : befores) {
    const std::string page = "p" + std::to_string(++n);
    steps += std::string(R"(,
 {"call": "c.)") + before.call + R"(", "args": [)" + before.args + R"(]},
 {"call": "c.ExportToHTML", "args": [")" + page + R"(.html", "HTML", "IncludeTOC='Yes' UniqueIDFormula='Subject' RenderWithForm='No'"], "as": "h"},
 {"print": ["Exported:", "$h"]})";
  }
  ASSERT_EQ(RunWith(steps), 0) << err_.str() << out_.str();
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(befores[i - 1].call + std::string(" ") + befores[i - 1].args);
    const std::string page = "p" + std::to_string(i);
    for (const char* subject : subjects)
      EXPECT_TRUE(fs::exists(fs::path(Data(page + "_" + subject + ".html")))) << subject;
    // Every link of the contents leads to a page the export wrote.
    Check("html", page + ".html", {});
  }
}

}  // namespace
}  // namespace vorta
