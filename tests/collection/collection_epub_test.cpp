// The collection's EPUB export through the library's own page generator:
// every package is checked by epubcheck and unzip, and the entry list,
// the package document and the reading aids are read back from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/docexport/coll_epub.h"
#include "collection/core/object/coll_entries.h"
#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "foundation/elements/colors/colors.h"
#include "render/links/link_icons.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/view/view_design.h"
#include "richtext/records/para/image_resource_note.h"
#include "script/classes/error_table.h"
#include "tests/collection/collection_export_fixture.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/richtext/records/chain_builder.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/text_count.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

// Exports a small collection to a package below "out" and reads it back with outside tools. A test
// fills the collection c_ of the base fixture, calls Export, lets Valid run epubcheck and unzip's
// own test, and then searches single entries as text. The commands go through Run, which leaves
// the exit status in last_ until the next command replaces it. Documents must be saved before they
// join the collection, and their universal id text is the key to their pages, since a page is
// named after it.
class CollectionEpub : public CollectionExportTest {
 protected:
  void SetUp() override {
    CollectionExportTest::SetUp();
    LibraryExporters();
    // The answer 1 is needed before anything else, as the tests write their packages and helper
    // files below this folder.
    ASSERT_EQ(CreateDirectoryPath("out"), 1);
  }
  // Single quotes keep the shell from splitting or expanding a path. The text itself must not hold
  // a single quote, which would end the quoting early.
  static std::string Quoted(const std::string& path) { return "'" + path + "'"; }
  std::string Run(const std::string& command) {
    std::string out;
    // Callers that care about success must look at last_ before they run another command.
    last_ = test_support::RunCommand(command, &out);
    return out;
  }
  // Front and end pages stay the caller's: null means none, and the same items can be passed to
  // several exports before they are destroyed.
  bool Export(const std::string& file, const std::string& options, KeldoRTItem* front = nullptr,
              KeldoRTItem* end = nullptr) {
    return ExportCollectionToEpubFile(c_, file.c_str(), "XHTML", options.c_str(), 0, nullptr, front, end);
  }
  // The package passes epubcheck with warnings as failures, and unzip's test.
  void Valid(const std::string& file) {
    const std::string host = Quoted(Host(file));
    // The checker's output is kept for the failure message, because the exit status alone would
    // not tell which rule the package broke.
    std::string out = Run(test_support::EpubCheckCommand(Host(file)));
    EXPECT_EQ(last_, 0) << file << "\n" << out;
    out = Run("unzip -tq " + host);
    EXPECT_EQ(last_, 0) << out;
  }
  // The entry names in archive order.
  std::vector<std::string> Entries(const std::string& file) {
    // The -Z1 switch prints bare names, one to a line, which is what makes the order of the
    // entries testable.
    const std::string out = Run("unzip -Z1 " + Quoted(Host(file)));
    std::vector<std::string> names;
    std::size_t at = 0;
    // Takes a name for each line end found: "a\nb\n" gives a and b. Text after the last line end
    // is dropped, so no empty name is added.
    for (std::size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) names.push_back(out.substr(at, nl - at));
    return names;
  }
  std::string Entry(const std::string& file, const std::string& name) {
    // The -p switch writes the entry's bare bytes, so pictures come back whole as well as text.
    // The status is not checked here; callers look for expected text.
    return Run("unzip -p " + Quoted(Host(file)) + " " + Quoted(name));
  }
  int last_ = 0;

  // A document whose "Body" holds these memory-form records (stored as
  // the writer stores them), with attachments; its universal id text.
  std::string AddRecords(const std::vector<Bytes>& records,
                         const std::vector<std::pair<std::string, std::string>>& files = {}) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    // Serves only to convert records to their stored form, so it is bound to no note.
    KeldoRTItem converter(session(), nullptr);
    Bytes value;
    // The records are appended to one value in the order given; together they become a single
    // "Body" item.
    for (const Bytes& r : records) AppendStoredRecord(&converter, r, &value);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
    for (const auto& [name, content] : files)
      EXPECT_EQ(AttachBufferAsFile(db_, note, name.c_str(), content.data(), static_cast<std::uint32_t>(content.size())), 0);
    ItemSetText(note, "Subject", "pictures");
    // Saved after the item and the attachments are in place and before the collection takes the
    // note, so that the export finds the finished document.
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    EXPECT_NE(CollectionAddDocument(c_, note), 0);
    char text[kUnidTextSize];
    // Taken while the note is still open. Tests use this text to find "EPUB/xhtml/<id>.xhtml" and
    // the pictures named after the document.
    FormatNoteUnid(note, text);
    NoteClose(note);
    return text;
  }
  // A picture of `kind`: BEGIN, picture, image header, one segment, END;
  // a PNG's header leaves its size and count to a header extension.
  static std::vector<Bytes> PictureOf(test_support::PictureKind kind) {
    // Drawn at 16 by 8 pixels, the same size the image header states below; the byte count in the
    // header is that of the drawn file.
    const auto p = test_support::DrawPicture(kind, 16, 8);
    const auto size = static_cast<std::uint32_t>(p.bytes.size());
    if (kind == test_support::PictureKind::Png)
      return {BeginOf(153), Picture(), ImageHeader(3, 16, 8, 0, 0), HeaderExtension(size, 1), ImageSegment(p.bytes),
              EndOf(153)};
    return {BeginOf(153), Picture(), ImageHeader(test_support::PictureType(kind), 16, 8, size, 1),
            ImageSegment(p.bytes), EndOf(153)};
  }
  // Splices record lists into one, so a text run, a picture of several records and another text
  // run can be written side by side in a call.
  static std::vector<Bytes> Joined(std::initializer_list<std::vector<Bytes>> parts) {
    std::vector<Bytes> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  // The database's default form, its body these records.
  void DefaultForm(const std::vector<Bytes>& body) {
    NoteHandle form = 0;
    ASSERT_EQ(NoteCreate(db_, &form), 0);
    ItemSetText(form, "$TITLE", "Memo");
    ItemSetText(form, "$Flags", "");
    ASSERT_EQ(NoteSetClass(form, 4), 0);
    KeldoRTItem converter(session(), nullptr);
    Bytes value;
    for (const Bytes& r : body) AppendStoredRecord(&converter, r, &value);
    ASSERT_EQ(ItemAppend(form, 0, "$Body", 5, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
    // The form is saved first; then its note id is entered as the database's default form, and
    // only after that is the handle closed.
    ASSERT_EQ(NoteUpdate(form, 1), 0);
    ASSERT_EQ(DbSetSpecialNote(db_, kSpecialDefaultForm, NoteGetId(form)), 0);
    NoteClose(form);
  }
  static bool Has(const std::vector<std::string>& entries, const std::string& name) {
    return std::find(entries.begin(), entries.end(), name) != entries.end();
  }
};

// The wanted list is compared as a whole, so an additional entry or a changed order fails as
// surely as a missing one. The EPUB container format requires "mimetype" to be the first entry and
// to be stored uncompressed.
TEST_F(CollectionEpub, FlatPackageHasItsEntriesInOrder) {
  const std::vector<std::string> ids = AddDocuments(3);
  ASSERT_TRUE(Export("out/flat.epub", "RenderWithForm='No'"));
  Valid("out/flat.epub");
  const std::vector<std::string> want = {"mimetype",
                                         "EPUB/xhtml/" + ids[0] + ".xhtml",
                                         "EPUB/xhtml/" + ids[1] + ".xhtml",
                                         "EPUB/xhtml/" + ids[2] + ".xhtml",
                                         "META-INF/container.xml",
                                         "EPUB/css/stylesheet.css",
                                         "EPUB/content.opf",
                                         "EPUB/xhtml/nav.xhtml",
                                         "EPUB/icons/brokenlink.gif",
                                         "EPUB/toc.ncx"};
  EXPECT_EQ(Entries("out/flat.epub"), want);
  // "mimetype" is stored, its 20 bytes as they are.
  const std::string listing = Run("unzip -v " + Quoted(Host("out/flat.epub")));
  // The columns are length, method and packed size. Equal sizes with "Stored" show that no
  // compression was applied; the spacing is that of unzip's listing.
  EXPECT_NE(listing.find("      20  Stored       20"), std::string::npos) << listing;
  EXPECT_EQ(Entry("out/flat.epub", "mimetype"), "application/epub+zip");
  const std::string opf = Entry("out/flat.epub", "EPUB/content.opf");
  EXPECT_NE(opf.find("<dc:title>EPub File: out/flat.epub</dc:title>\r\n"), std::string::npos) << opf;
  const std::string ncx = Entry("out/flat.epub", "EPUB/toc.ncx");
  // The NCX names the package's own identifier.
  const std::size_t id = opf.find("<dc:identifier id=\"uuid_id\">") + 28;
  // The search position was moved 28 characters on, the length of the opening identifier tag, and
  // 36 characters are the text form of a UUID.
  EXPECT_NE(ncx.find("<meta content=\"" + opf.substr(id, 36) + "\" name=\"dtb:uid\"/>"), std::string::npos) << ncx;
  // Three documents give a fourth point because the table of contents takes one of its own.
  EXPECT_NE(ncx.find("<navPoint id=\"vrsx-4\" playOrder=\"4\">"), std::string::npos);
  EXPECT_NE(ncx.find("<text>Document 3</text>"), std::string::npos);
}

TEST_F(CollectionEpub, TablePositionFollowsTheOption) {
  AddDocuments(2);
  struct Case {
    const char* options;
    std::vector<std::string> spine;
  };
  // With two documents, a position of 0 or none puts the table first and 1 puts it after the first
  // page, while 2, 9 and -1 all put it last. A number in IncludeTOC is a minimum: 2 is reached and
  // gives a table, 3 is not.
  const std::vector<Case> cases = {
      {"", {"html_toc", "html1", "html2"}},
      {"TOCPositionAfter='0'", {"html_toc", "html1", "html2"}},
      {"TOCPositionAfter='1'", {"html1", "html_toc", "html2"}},
      {"TOCPositionAfter='2'", {"html1", "html2", "html_toc"}},
      {"TOCPositionAfter='9'", {"html1", "html2", "html_toc"}},
      {"TOCPositionAfter='-1'", {"html1", "html2", "html_toc"}},
      {"IncludeTOC='No' TOCPositionAfter='1'", {"html1", "html2"}},
      {"IncludeTOC='3'", {"html1", "html2"}},
      {"IncludeTOC='2'", {"html_toc", "html1", "html2"}},
  };
  // The rows export to the same path, so each package must replace the one before it.
  for (const Case& t : cases) {
    SCOPED_TRACE(t.options);
    ASSERT_TRUE(Export("out/pos.epub", std::string("RenderWithForm='No' ") + t.options));
    Valid("out/pos.epub");
    const std::string opf = Entry("out/pos.epub", "EPUB/content.opf");
    std::string spine;
    // The spine is built as one block and searched from its opening to its closing tag, so neither
    // an extra page nor another order can slip through.
    for (const std::string& id : t.spine) spine += "    <itemref idref=\"" + id + "\"/>\r\n";
    EXPECT_NE(opf.find("  <spine toc=\"ncx\">\r\n" + spine + "  </spine>"), std::string::npos) << opf;
    // The navigation document is always listed, once.
    EXPECT_EQ(test::Occurrences(opf, "properties=\"nav\""), 1u);
    // Both documents are in each wanted spine, so a third item can only be the table.
    const bool toc = t.spine.size() == 3;
    EXPECT_EQ(opf.find("type=\"toc\"") != std::string::npos, toc);
    // The NCX must agree with the package document: without a table in the spine it has no point
    // that leads to the navigation page.
    EXPECT_EQ(Entry("out/pos.epub", "EPUB/toc.ncx").find("xhtml/nav.xhtml") != std::string::npos, toc);
  }
}

// A number for IncludeTOC= counts the entries the collection holds: a view
// range is one entry, however many documents its view gives.
TEST_F(CollectionEpub, TableCountCountsEntriesNotTheirDocuments) {
  for (const char* subject : {"alpha", "beta", "gamma"}) Doc(db_, {{"Form", "Memo"}, {"Subject", subject}});
  View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
  // The call answers with the number of documents, 3, although late binding puts a single view
  // range on the list; the next check confirms that first and last are the same entry.
  ASSERT_EQ(CollectionAddByViewName(c_, "", "test.rzd", "BySubject", nullptr, "LateBinding=Yes"), 3u);
  ASSERT_EQ(c_->entries.first, c_->entries.last);
  const auto hasToc = [&](const char* file) {
    EXPECT_TRUE(Export(file, "RenderWithForm='No' IncludeTOC='2'"));
    Valid(file);
    return Entry(file, "EPUB/content.opf").find("type=\"toc\"") != std::string::npos;
  };
  // One entry is below the wanted 2, so there is no table, even though the view yields three
  // documents.
  EXPECT_FALSE(hasToc("out/one.epub"));
  AddDocuments(1);
  // Range and document make two entries, which reaches the limit.
  EXPECT_TRUE(hasToc("out/two.epub"));
}

TEST_F(CollectionEpub, OptionTextsStayXmlSafe) {
  Add({{"Subject", "Fish & <Chips> \"quoted\""}});
  AddDocuments(1);
  // The option values stand in single quotes and hold the characters that XML reserves. They end
  // up in three files, the package document, the navigation page and the NCX, and have to be
  // escaped in each.
  const std::string options =
      "RenderWithForm='No' dc:title='Tom & Jerry <1>' dc:creator='A & B' dc:description='x<y' "
      "BookProducedBy='Me & Co' TOCTitle='Q & A' TitlePage='Front & Back' dc:language='en'";
  ASSERT_TRUE(Export("out/safe.epub", options));
  Valid("out/safe.epub");
  const std::string opf = Entry("out/safe.epub", "EPUB/content.opf");
  EXPECT_NE(opf.find("<dc:title>Tom &amp; Jerry &lt;1&gt;</dc:title>"), std::string::npos) << opf;
  // BookProducedBy adds more than a name: a second element refines it with the role code "bkp".
  EXPECT_NE(opf.find("<meta refines=\"#producer\" property=\"role\" scheme=\"marc:relators\">bkp</meta>"),
            std::string::npos);
  // A TitlePage text is enough to put a title page into the reading order, with no cover named.
  EXPECT_NE(opf.find("<itemref idref=\"titlepage\"/>"), std::string::npos);
  const std::string nav = Entry("out/safe.epub", "EPUB/xhtml/nav.xhtml");
  EXPECT_NE(nav.find("<h1>Q &amp; A</h1>"), std::string::npos) << nav;
  // The subject comes from the document and not from an option, and its double quotes are escaped
  // as well.
  EXPECT_NE(nav.find("Fish &amp; &lt;Chips&gt; &quot;quoted&quot;"), std::string::npos) << nav;
  EXPECT_NE(Entry("out/safe.epub", "EPUB/toc.ncx").find("<text>Q &amp; A</text>"), std::string::npos);
}

TEST_F(CollectionEpub, SingleDocumentIsTheTitle) {
  Add({{"Subject", "Only one"}});
  ASSERT_TRUE(Export("out/one.epub", "RenderWithForm='No'"));
  Valid("out/one.epub");
  // Without dc:title a lone document lends its subject to the book; the package of three documents
  // above falls back to a title made from the file name.
  EXPECT_NE(Entry("out/one.epub", "EPUB/content.opf").find("<dc:title>Only one</dc:title>"), std::string::npos);
  EXPECT_NE(Entry("out/one.epub", "EPUB/toc.ncx").find("<text>Only one</text>"), std::string::npos);
}

TEST_F(CollectionEpub, LevelsNestUpToExpand) {
  AddDocuments(5);
  // Parent, response, response to it, a jump of two levels, back to the top.
  const std::uint16_t levels[] = {0, 1, 2, 2, 0};
  int i = 0;
  // The array must have a level for each of the five entries, as the index is not checked.
  for (CollectionEntry* e = c_->entries.first; e != nullptr; e = e->next) e->level = levels[i++];
  struct Case {
    const char* expand;
    std::size_t listed;
  };
  // Expand='2' lists the levels below 2, which are 0, 1 and 0, so three documents; '3' lists all
  // five. '0' still lists the two at the top level.
  for (const Case& t : {Case{"Expand='0'", 2}, Case{"Expand='2'", 3}, Case{"Expand='3'", 5}}) {
    SCOPED_TRACE(t.expand);
    ASSERT_TRUE(Export("out/levels.epub", std::string("RenderWithForm='No' ") + t.expand));
    Valid("out/levels.epub");
    const std::string nav = Entry("out/levels.epub", "EPUB/xhtml/nav.xhtml");
    EXPECT_EQ(test::Occurrences(nav, "<li>"), t.listed) << nav;
    // Nested lists are opened and closed as the level changes, so equal numbers of opening and
    // closing tags show that the final step back to level 0 closed what was open.
    EXPECT_EQ(test::Occurrences(nav, "<li>"), test::Occurrences(nav, "</li>"));
    EXPECT_EQ(test::Occurrences(nav, "<ol>"), test::Occurrences(nav, "</ol>"));
    const std::string ncx = Entry("out/levels.epub", "EPUB/toc.ncx");
    // One point more than the documents listed, for the table of contents itself.
    EXPECT_EQ(test::Occurrences(ncx, "<navPoint "), t.listed + 1) << ncx;
    EXPECT_EQ(test::Occurrences(ncx, "<navPoint "), test::Occurrences(ncx, "</navPoint>"));
  }
}

TEST_F(CollectionEpub, FrontEndTitleAndCoverPages) {
  // Builds a page item from a note that is never saved; the export reads it through the open note.
  auto page = [&](const char* text) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    std::vector<std::uint8_t> run = {0x85, 0xFF, 0, 0, 1, 0, 0, 10};
    run.insert(run.end(), text, text + std::strlen(text));
    // The record states its own length, header included: 8 bytes and the 11 of "FRONTMATTER" make
    // 19. Just one byte is set here, so the text must stay short.
    run[2] = static_cast<std::uint8_t>(run.size());
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run.data(), static_cast<std::uint32_t>(run.size())), 0);
    // The note goes into the fixture's list instead of being closed here, because the item
    // returned is used long after this lambda ends.
    notes_.push_back(note);
    return NewItem(note);
  };
  KeldoRTItem* front = page("FRONTMATTER");
  KeldoRTItem* end = page("ENDMATTER");
  AddDocuments(2);
  // A GIF on disk for the cover.
  const char* gif = BuiltInLinkIcon(LinkIconKind::kDoclink);
  // Base64 text is longer than what it decodes to, so its length is a sufficient buffer size; the
  // vector is then cut to the count the decoder returns.
  std::vector<std::uint8_t> bytes(std::strlen(gif));
  bytes.resize(Base64Decode(gif, bytes.data(), static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(bytes.size())));
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile("out/cover.gif", "wb", &f), 0);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  struct Case {
    const char* options;
    bool cover;
  };
  // The second row names a file that was not written, the third an image resource the test did not
  // create. In both the export must succeed and leave the cover out.
  for (const Case& t : {Case{"TitlePage='The Book' CoverImg='out/cover.gif'", true},
                        Case{"TitlePage='The Book' CoverImg='out/none.gif'", false},
                        Case{"TitlePage='The Book' CoverImgRes='cover.png'", false}}) {
    SCOPED_TRACE(t.options);
    ASSERT_TRUE(Export("out/pages.epub", std::string("RenderWithForm='No' ") + t.options, front, end));
    Valid("out/pages.epub");
    const std::vector<std::string> entries = Entries("out/pages.epub");
    ASSERT_GE(entries.size(), 3u);
    // Both edge pages are written straight after "mimetype", before the documents. The reading
    // order comes from the spine, where the end pages still stand last.
    EXPECT_EQ(entries[1], "EPUB/xhtml/FrontPages.xhtml");
    EXPECT_EQ(entries[2], "EPUB/xhtml/EndPages.xhtml");
    EXPECT_NE(Entry("out/pages.epub", "EPUB/xhtml/FrontPages.xhtml").find("FRONTMATTER"), std::string::npos);
    const std::string opf = Entry("out/pages.epub", "EPUB/content.opf");
    EXPECT_NE(opf.find("<itemref idref=\"titlepage\"/>\r\n    <itemref idref=\"frontpages\"/>\r\n"), std::string::npos)
        << opf;
    EXPECT_NE(opf.find("<itemref idref=\"endpages\"/>\r\n  </spine>"), std::string::npos);
    // The manifest and the title page must agree: a cover is either listed and shown, or neither.
    EXPECT_EQ(opf.find("id=\"cover\"") != std::string::npos, t.cover);
    EXPECT_EQ(Entry("out/pages.epub", "EPUB/xhtml/titlepage.xhtml").find("../images/cover.gif") != std::string::npos,
              t.cover);
  }
  // Destroyed after the last row, since the same two items went into each export.
  front->Destroy(1);
  end->Destroy(1);
}

TEST_F(CollectionEpub, BodyEpubAndRenderingWithTheForm) {
  const std::string plain = Add({{"Subject", "plain"}});
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  // The third byte is the record's full length: 8 bytes of header and 4 of text make 12.
  const std::uint8_t body[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'B', 'O', 'D', 'Y'};
  const std::uint8_t epub[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'E', 'P', 'U', 'B'};
  ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, body, sizeof body), 0);
  // With both items present the export is expected to take this one in place of "Body", not in
  // addition to it.
  ASSERT_EQ(ItemAppend(note, 0, "BodyEpub", 8, 1, epub, sizeof epub), 0);
  ItemSetText(note, "Subject", "with both");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  ASSERT_NE(CollectionAddDocument(c_, note), 0);
  char text[kUnidTextSize];
  FormatNoteUnid(note, text);
  NoteClose(note);
  const std::string both = text;
  ASSERT_TRUE(Export("out/body.epub", "RenderWithForm='No'"));
  Valid("out/body.epub");
  const std::string page = Entry("out/body.epub", "EPUB/xhtml/" + both + ".xhtml");
  EXPECT_NE(page.find("EPUB"), std::string::npos) << page;
  // The search is case-sensitive, so the lower-case body tag of the page itself does not match.
  EXPECT_EQ(page.find("BODY"), std::string::npos) << page;
  // Rendered with the database's default form: every document has its page.
  DefaultForm({TextRunOf("THE FORM")});
  // Leaving out RenderWithForm is what turns the form on here; the earlier export had to switch it
  // off.
  ASSERT_TRUE(Export("out/form.epub", ""));
  Valid("out/form.epub");
  const std::vector<std::string> entries = Entries("out/form.epub");
  // The first document has just a subject and no body, and it must still get a page with the
  // form's text.
  for (const std::string& id : {plain, both}) {
    EXPECT_TRUE(Has(entries, "EPUB/xhtml/" + id + ".xhtml")) << id;
    EXPECT_NE(Entry("out/form.epub", "EPUB/xhtml/" + id + ".xhtml").find("THE FORM"), std::string::npos) << id;
  }
}

TEST_F(CollectionEpub, CategoriesGetTheirPages) {
  // Two documents share both category values and the third has another, so three documents give
  // two category pages.
  Add({{"Subject", "one"}, {"Cat", "A & B"}, {"Sub", "x"}});
  Add({{"Subject", "two"}, {"Cat", "A & B"}, {"Sub", "x"}});
  Add({{"Subject", std::string(80, 'w')}, {"Cat", "C"}, {"Sub", ""}});
  // A response: its indentation counts towards the cut.
  c_->entries.last->level = 1;
  ASSERT_TRUE(Export("out/cats.epub", "RenderWithForm='No' Title='Subject' Category1='Cat' Category2='Sub'"));
  Valid("out/cats.epub");
  const std::vector<std::string> entries = Entries("out/cats.epub");
  // A name that is absent gives entries.size(), which is larger than the position of any entry.
  const auto at = [&](const std::string& name) { return std::find(entries.begin(), entries.end(), name) - entries.begin(); };
  // The category pages come after the package document and before the navigation page, although
  // the spine lists them behind that page and ahead of the documents.
  EXPECT_LT(at("EPUB/content.opf"), at("EPUB/xhtml/toc1.xhtml"));
  EXPECT_LT(at("EPUB/xhtml/toc2.xhtml"), at("EPUB/xhtml/nav.xhtml"));
  EXPECT_EQ(entries.back(), "EPUB/toc.ncx");
  const std::string opf = Entry("out/cats.epub", "EPUB/content.opf");
  EXPECT_NE(opf.find("<itemref idref=\"html_toc\"/>\r\n    <itemref idref=\"html_toc1\"/>\r\n    <itemref "
                     "idref=\"html_toc2\"/>\r\n    <itemref idref=\"html1\"/>"),
            std::string::npos)
      << opf;
  const std::string first = Entry("out/cats.epub", "EPUB/xhtml/toc1.xhtml");
  EXPECT_NE(first.find("<title>TOC - A &amp; B / x</title>"), std::string::npos) << first;
  EXPECT_EQ(test::Occurrences(first, "<div style=\"padding-bottom:8px;\">"), 2u);
  const std::string second = Entry("out/cats.epub", "EPUB/xhtml/toc2.xhtml");
  // The empty second category adds nothing, not even the " / " that joins the two values on the
  // other page.
  EXPECT_NE(second.find("<title>TOC - C</title>"), std::string::npos) << second;
  // The cut counts characters of markup: three "&#160;" of six characters each take 18 of the 70
  // allowed, so 52 of the 80 letters remain before the ellipsis.
  EXPECT_NE(second.find(">&#160;&#160;&#160;" + std::string(52, 'w') + "&#8230;</a>"), std::string::npos) << second;
  const std::string nav = Entry("out/cats.epub", "EPUB/xhtml/nav.xhtml");
  EXPECT_EQ(nav.find("<h1>"), std::string::npos);
  EXPECT_NE(nav.find("<li><a href=\"toc1.xhtml\">A &amp; B / x</a></li>"), std::string::npos) << nav;
  const std::string ncx = Entry("out/cats.epub", "EPUB/toc.ncx");
  // The NCX splits what the navigation page shows as one link, "A & B / x", so the second category
  // has a text of its own.
  EXPECT_NE(ncx.find("<text>x</text>"), std::string::npos) << ncx;
  EXPECT_EQ(test::Occurrences(ncx, "<navPoint "), 4u);
  EXPECT_EQ(test::Occurrences(ncx, "<content src=\"xhtml/toc2.xhtml\"/>"), 1u);
}

TEST_F(CollectionEpub, PicturesBecomeImageEntries) {
  using test_support::PictureKind;
  // Kept in a variable because the same picture goes into both documents.
  const std::vector<Bytes> gif = PictureOf(PictureKind::Gif89);
  const std::string first = AddRecords(Joined({{TextRunOf("before")}, gif, PictureOf(PictureKind::Jpeg),
                                               PictureOf(PictureKind::Png), {TextRunOf("after")}}));
  // The same picture in a second document is written a second time.
  const std::string second = AddRecords(Joined({{TextRunOf("again")}, gif}));
  ASSERT_TRUE(Export("out/pictures.epub", "RenderWithForm='No'"));
  Valid("out/pictures.epub");
  const std::vector<std::string> entries = Entries("out/pictures.epub");
  std::vector<std::string> images;
  for (const std::string& e : entries)
    if (e.rfind("EPUB/images/", 0) == 0) images.push_back(e);
  // Three pictures of the first document and the repeated GIF of the second; sharing the repeated
  // one would give three.
  ASSERT_EQ(images.size(), 4u) << ::testing::PrintToString(entries);
  // Each document's graphics come just before its page, named by the
  // document, the item and the graphic's place, with no dot but the last.
  const auto at = [&](const std::string& name) { return std::find(entries.begin(), entries.end(), name) - entries.begin(); };
  for (const std::string& image : images) {
    const bool ofFirst = image.find(first) != std::string::npos;
    EXPECT_LT(at(image), at("EPUB/xhtml/" + (ofFirst ? first : second) + ".xhtml")) << image;
    EXPECT_EQ(image.rfind("EPUB/images/" + (ofFirst ? first : second) + "-Body", 0), 0u) << image;
    EXPECT_EQ(std::count(image.begin(), image.end(), '.'), 1) << image;
  }
  // The fourth picture belongs to the second document and comes after the first one's page, so the
  // package is written document by document.
  EXPECT_LT(at("EPUB/xhtml/" + first + ".xhtml"), at(images[3]));
  const std::string opf = Entry("out/pictures.epub", "EPUB/content.opf");
  for (const char* type : {"image/gif", "image/jpeg", "image/png"})
    EXPECT_NE(opf.find(std::string("id=\"imgemb")), std::string::npos) << type;
  EXPECT_EQ(test::Occurrences(opf, "id=\"imgemb"), 4u) << opf;
  // Cutting off the 5 characters of "EPUB/" gives the path relative to the package document, which
  // lies in that folder. The ids are numbered from 1 in the order of the entries.
  EXPECT_NE(opf.find("<item href=\"" + images[0].substr(5) + "\" id=\"imgemb1\" media-type=\"image/"),
            std::string::npos) << opf;
  // The page shows each picture from where it lies.
  const std::string page = Entry("out/pictures.epub", "EPUB/xhtml/" + first + ".xhtml");
  // The page lies one folder down, in "xhtml", so its path to the picture starts with "../".
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(page.find("../" + images[i].substr(5)), std::string::npos) << page;
}

TEST_F(CollectionEpub, RenderedPagesKeepTheirPictures) {
  // Rendered through the form: the pictures still bear the document's id.
  // A native bitmap becomes a GIF; a metafile is no picture the package
  // can show, and gets no file.
  DefaultForm(Joined({{TextRunOf("drawn")}, PictureOf(test_support::PictureKind::Gif89), BitmapPicture(),
                      {BeginOf(153), Picture(), MetafileHeader(1), BlankMetafileSegment(), EndOf(153)}}));
  // The document itself holds no picture, so whatever is found below came from the form.
  const std::string id = AddRecords({TextRunOf("text")});
  ASSERT_TRUE(Export("out/rendered.epub", ""));
  Valid("out/rendered.epub");
  const std::vector<std::string> entries = Entries("out/rendered.epub");
  std::size_t images = 0;
  for (const std::string& e : entries)
    if (e.rfind("EPUB/images/", 0) == 0) {
      ++images;
      // The name carries the document's id and "Body", although the records lie in the form's
      // "$Body".
      EXPECT_EQ(e.rfind("EPUB/images/" + id + "-Body", 0), 0u) << e;
      EXPECT_EQ(e.substr(e.size() - 4), ".gif") << e;
    }
  // Three pictures go in and two files come out: the GIF and the converted bitmap.
  EXPECT_EQ(images, 2u) << ::testing::PrintToString(entries);
  const std::string page = Entry("out/rendered.epub", "EPUB/xhtml/" + id + ".xhtml");
  // The metafile leaves no image tag behind either, which would point at a file that is not there.
  EXPECT_EQ(test::Occurrences(page, "<img "), 2u) << page;
}

TEST_F(CollectionEpub, AttachmentsAndImageResourcesAreInThePackage) {
  // An image resource of the database, named once as it is and once by a
  // formula: one file, one item.
  const auto logo = test_support::DrawPicture(test_support::PictureKind::Gif87, 20, 10);
  ChainBuilder chain;
  chain.Add(SigPicture, Picture(20, 10));
  chain.Add(SigImageHeader, ImageHeader(1, 20, 10, static_cast<std::uint32_t>(logo.bytes.size()), 1));
  chain.Add(SigImageSegment, ImageSegment(logo.bytes));
  // The resource is created before the export so that both references can be resolved by its name.
  ASSERT_EQ(CreateImageResourceNote("logo.gif", chain.parsed()->firstRecord, db_, false), 0);
  // The second reference is a formula that joins "logo" and ".gif", so the sharing has to work on
  // the computed name and not on the text in the record.
  const std::string resources = AddRecords(Joined({{TextRunOf("logo"), BeginOf(153), Picture(20, 10),
                                                    ImageResourceRef("logo.gif", false), EndOf(153)},
                                                   {BeginOf(153), Picture(20, 10),
                                                    ImageResourceRef("\"logo\" + \".gif\"", true), EndOf(153)}}));
  const std::string attached = AddRecords({TextRunOf("see "), AttachmentHotspot("report.doc"), TextRunOf("r"), HotspotEnd()},
                                          {{"report.doc", "report"}});
  ASSERT_TRUE(Export("out/res.epub", "RenderWithForm='No'"));
  Valid("out/res.epub");
  const std::vector<std::string> entries = Entries("out/res.epub");
  // The attachment's picture lies in a folder named after the document, which keeps equal file
  // names of different documents apart.
  EXPECT_TRUE(Has(entries, "EPUB/xhtml/" + attached + "/report.doc.gif")) << ::testing::PrintToString(entries);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "EPUB/imageres/db1/logo.gif"), 1) << ::testing::PrintToString(entries);
  const std::string opf = Entry("out/res.epub", "EPUB/content.opf");
  EXPECT_NE(opf.find("<item href=\"xhtml/" + attached + "/report.doc.gif\""), std::string::npos) << opf;
  EXPECT_NE(opf.find("<item href=\"imageres/db1/logo.gif\" id=\"imgres1\" media-type=\"image/gif\"/>"),
            std::string::npos) << opf;
  // Counts the folder name in the whole manifest, so a second item under another id would be
  // noticed too.
  EXPECT_EQ(test::Occurrences(opf, "imageres/"), 1u);
  const std::string page = Entry("out/res.epub", "EPUB/xhtml/" + resources + ".xhtml");
  EXPECT_NE(page.find("../imageres/db1/logo.gif"), std::string::npos) << page;
}

TEST_F(CollectionEpub, ThemedTablesOfContents) {
  DbSetTitle(db_, "Minutes & Notes");
  AddDocuments(3);
  // The levels are now 0, 0 and 1. Of the three rows, the second is followed by a deeper one and
  // the third by none, which leaves a single separator, after the first.
  c_->entries.last->level = 1;
  // The theme's pictures go in only with a table of contents.
  for (const char* extra : {"IncludeTOC='No'", "TOCTitle='Q & A' Threadmap='Yes'"}) {
    SCOPED_TRACE(extra);
    ASSERT_TRUE(Export("out/theme.epub", std::string("RenderWithForm='No' UseTheme='Blue' Expand='2' ") + extra));
    Valid("out/theme.epub");
    const std::vector<std::string> entries = Entries("out/theme.epub");
    // Looks at the extra options alone; the fixed part of the option text holds a "No" as well.
    // The second set of options must therefore stay free of that word.
    const bool toc = std::string(extra).find("No") == std::string::npos;
    EXPECT_EQ(Has(entries, "EPUB/icons/titlebarLeft.jpg"), toc) << ::testing::PrintToString(entries);
    EXPECT_EQ(Has(entries, "EPUB/icons/tocicon.gif"), toc);
    // The remaining checks read the table's pictures and page, which this package does not have.
    if (!toc) continue;
    const auto at = [&](const std::string& name) { return std::find(entries.begin(), entries.end(), name) - entries.begin(); };
    EXPECT_LT(at("EPUB/icons/brokenlink.gif"), at("EPUB/icons/titlebarLeft.jpg"));
    EXPECT_EQ(at("EPUB/icons/titlebarLeft.jpg") + 1, at("EPUB/icons/GradientTitleBar.jpg"));
    // The pictures have their stated sizes.
    struct Size {
      const char* entry;
      int width, height;
    };
    for (const Size& z : {Size{"EPUB/icons/titlebarLeft.jpg", 946, 99}, Size{"EPUB/icons/GradientTitleBar.jpg", 1643, 66},
                          Size{"EPUB/icons/tocicon.gif", 16, 16}, Size{"EPUB/icons/brokenlink.gif", 21, 21}}) {
      const std::string bytes = Entry("out/theme.epub", z.entry);
      int width = 0, height = 0;
      // Decoding reads the real pixel size from the entry, so a damaged picture or one stored
      // under another's name is caught as well.
      ASSERT_TRUE(test_support::GdDecodes(Bytes(bytes.begin(), bytes.end()), &width, &height)) << z.entry;
      EXPECT_EQ(width, z.width) << z.entry;
      EXPECT_EQ(height, z.height) << z.entry;
    }
    const std::string opf = Entry("out/theme.epub", "EPUB/content.opf");
    EXPECT_NE(opf.find("    <item href=\"icons/titlebarLeft.jpg\" id=\"titlebarLeft\" media-type=\"image/jpeg\"/>\r\n"
                       "    <item href=\"icons/GradientTitleBar.jpg\" id=\"GradientTitleBar\" media-type=\"image/jpeg\"/>"),
              std::string::npos) << opf;
    const std::string nav = Entry("out/theme.epub", "EPUB/xhtml/nav.xhtml");
    EXPECT_NE(nav.find("url(../icons/GradientTitleBar.jpg)"), std::string::npos) << nav;
    // The heading shows the database's title, escaped, beside the TOCTitle text that is checked
    // next.
    EXPECT_NE(nav.find("font-family: Arial;'>Minutes &amp; Notes</span>"), std::string::npos) << nav;
    EXPECT_NE(nav.find("font-family: Arial;'>Q &amp; A</span></div></td></tr>"), std::string::npos) << nav;
    // The response is indented; the list for reading systems is there too.
    EXPECT_NE(nav.find("font-family: Arial;'>&#160;&#160;&#160;<a href='"), std::string::npos) << nav;
    EXPECT_NE(nav.find("<nav epub:type=\"toc\" id=\"toc\" hidden=\"hidden\">"), std::string::npos);
    // Expand='2' takes in levels 0 and 1, so the response is listed along with the two others.
    EXPECT_EQ(test::Occurrences(nav, "<li>"), 3u);
    // A separator follows a row unless the next row is deeper.
    EXPECT_EQ(test::Occurrences(nav, "background:rgb(206,225,252);'></td></tr>"), 1u) << nav;
  }
}

TEST_F(CollectionEpub, ThemedCategoryPages) {
  Add({{"Subject", "one"}, {"Cat", "A"}});
  Add({{"Subject", "two"}, {"Cat", "A"}});
  Add({{"Subject", "three"}, {"Cat", "B"}});
  ASSERT_TRUE(Export("out/tcats.epub", "RenderWithForm='No' UseTheme='Blue' Title='Subject' Category1='Cat'"));
  Valid("out/tcats.epub");
  const std::string first = Entry("out/tcats.epub", "EPUB/xhtml/toc1.xhtml");
  EXPECT_NE(first.find("style='border-spacing:0;border-collapse:collapse;'"), std::string::npos) << first;
  EXPECT_NE(first.find("style='border-spacing:0;border:0;border-collapse: separate;'"), std::string::npos) << first;
  // Without a TOCTitle the heading starts with the word "Contents", followed by the category of
  // the page.
  EXPECT_NE(first.find(">Contents - A</span>"), std::string::npos) << first;
  // Just the two documents of category A; the one of B belongs to the other page.
  EXPECT_EQ(test::Occurrences(first, "<a href='"), 2u);
  const std::string nav = Entry("out/tcats.epub", "EPUB/xhtml/nav.xhtml");
  // The navigation page links a category twice: in the themed table, with single quotes, and in
  // the plain list, with double quotes. The quotes tell the two apart.
  EXPECT_NE(nav.find("<a href='toc2.xhtml'>B</a>"), std::string::npos) << nav;
  EXPECT_NE(nav.find("<li><a href=\"toc2.xhtml\">B</a></li>"), std::string::npos) << nav;
}

TEST_F(CollectionEpub, EdgePagesTakeTheirBackgroundAndLinksTheirIcons) {
  // A page note whose "$Info" holds a background colour.
  auto page = [&](const char* text, std::uint8_t red) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    KeldoRTItem converter(session(), nullptr);
    Bytes value;
    AppendStoredRecord(&converter, TextRunOf(text), &value);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
    std::uint8_t info[24] = {};
    info[0] = 134;
    // The record's size, the same as that of the array, which has to be kept in step with it.
    info[1] = 24;
    PutU16(info, 4, 0x0080);
    ColorValue colour;
    colour.flags = kColorRgb;
    // Red alone varies between the two pages: 254 with green and blue at 255 is written as
    // #feffff.
    colour.red = red;
    colour.green = colour.blue = 255;
    WriteColorValue(info + 14, colour);
    EXPECT_EQ(ItemAppend(note, 0, "$Info", 5, 1, info, sizeof info), 0);
    // Kept open for the item, which is read during the export further down.
    notes_.push_back(note);
    return NewItem(note);
  };
  struct Case {
    const char* entry;
    std::uint8_t red;
    const char* background;
  };
  // White adds nothing; any other colour is the page's background.
  const Case cases[] = {{"EPUB/xhtml/FrontPages.xhtml", 254, "background-color: #feffff;"},
                        {"EPUB/xhtml/EndPages.xhtml", 255, "background-color: #ffffff;"}};
  // The texts are made in the order of the cases: front with the first colour, end with the
  // second.
  KeldoRTItem* front = page("FRONT", cases[0].red);
  KeldoRTItem* end = page("END", cases[1].red);
  Add({{"Subject", "target"}});
  // A document with a link: the package carries the four link icons.
  AddRecords({TextRunOf("see "), Doclink(""), TextRunOf("there")});
  ASSERT_TRUE(Export("out/edges.epub", "RenderWithForm='No'", front, end));
  Valid("out/edges.epub");
  for (const Case& t : cases)
    EXPECT_NE(Entry("out/edges.epub", t.entry).find(t.background), std::string::npos) << t.entry;
  const std::vector<std::string> entries = Entries("out/edges.epub");
  // One document link is enough to bring in the icons of all four link kinds; the flat package at
  // the top, which has no link, lists none of them.
  for (const char* icon : {"doclink", "viewlink", "dblink", "anchorlink"}) {
    EXPECT_TRUE(Has(entries, std::string("EPUB/icons/") + icon + ".gif")) << icon;
    EXPECT_NE(Entry("out/edges.epub", "EPUB/content.opf")
                  .find(std::string("<item href=\"icons/") + icon + ".gif\" id=\"" + icon + "\" media-type=\"image/gif\"/>"),
              std::string::npos)
        << icon;
  }
  front->Destroy(1);
  end->Destroy(1);
}

TEST_F(CollectionEpub, ExtensionsOfOtherExportsAreRefused) {
  AddDocuments(1);
  struct Case {
    const char* file;
    bool accepted;
  };
  // The ending is compared without regard to case: "EPUB" is accepted and "HTML" refused. A zip
  // ending and a name with no ending are accepted too.
  for (const Case& t : {Case{"out/a.EPUB", true}, Case{"out/a.zip", true}, Case{"out/noext", true},
                        Case{"out/a.HTML", false}, Case{"out/a.json", false}, Case{"out/a.mht", false}}) {
    SCOPED_TRACE(t.file);
    // Status and error code stay in the collection between calls, so they are cleared to make each
    // row's result its own.
    c_->status = 0;
    c_->errorCode = 0;
    EXPECT_EQ(Export(t.file, "RenderWithForm='No'"), t.accepted);
    // A refusal must come before anything is written, so no file may be left behind.
    EXPECT_EQ(Exists(t.file), t.accepted);
    EXPECT_EQ(c_->status, t.accepted ? 0 : 1028);
    EXPECT_EQ(c_->errorCode, t.accepted ? 0 : 20017);
  }
}

// A book of no document is no export: the call fails with the error that
// names the file, rather than answering true with no file written.
TEST_F(CollectionEpub, EmptyCollectionWritesNothingAndFails) {
  EXPECT_FALSE(Export("out/empty.epub", ""));
  EXPECT_FALSE(Exists("out/empty.epub"));
  EXPECT_EQ(c_->errorCode, script_error::kApiError);
}

TEST_F(CollectionEpub, UnwritableFileIsAFailure) {
  AddDocuments(1);
  // An ordinary file takes the name the export needs for a folder, so the folder cannot be made
  // and the write must fail.
  ASSERT_EQ(OsWriteFile("out/blocker", std::span<const std::uint8_t>()), 0);  // where the folder would be made
  EXPECT_FALSE(Export("out/blocker/x.epub", "RenderWithForm='No'"));
  // Any status but 0 will do, as the value depends on how the write failed.
  EXPECT_NE(c_->status, 0);
}

TEST_F(CollectionEpub, LabelsAreCutOnBoundaries) {
  struct Case {
    std::string text, want;
  };
  const std::string a70(70, 'a');
  // The limit is in bytes and leaves a little slack: 72 letters stay whole, 73 are cut to 70 and
  // an ellipsis. An entity starting at 67 would end at 72 and is dropped; one starting at 65 ends
  // at exactly 70 and is kept.
  const std::vector<Case> cases = {
      {std::string(72, 'a'), std::string(72, 'a')},
      {std::string(73, 'a'), a70 + "&#8230;"},
      // A two-byte character across the cut is left out whole.
      {std::string(69, 'a') + "\xC3\xA9" + "bbbb", std::string(69, 'a') + "&#8230;"},
      // So is an entity.
      {std::string(67, 'a') + "&amp;bbbbbb", std::string(67, 'a') + "&#8230;"},
      {std::string(65, 'a') + "&amp;bbbbbb", std::string(65, 'a') + "&amp;&#8230;"},
  };
  for (const Case& t : cases) EXPECT_EQ(EpubLabel(t.text), t.want) << t.text;
}

TEST_F(CollectionEpub, SortKeysBecomeXml) {
  struct Case {
    const char* key;
    const char* want;
  };
  // XML itself defines five named entities, so "&eacute;" and "&nbsp;" must become numbers, 233
  // and 160. References that XML already understands pass unchanged, while a bare or unknown '&'
  // is escaped, so that text is not escaped twice.
  for (const Case& t : {Case{"Fish &amp; Chips", "Fish &amp; Chips"}, Case{"caf&eacute;", "caf&#233;"},
                        Case{"a&nbsp;b", "a&#160;b"}, Case{"&#8230; and &#x41;", "&#8230; and &#x41;"},
                        Case{"bare & sign", "bare &amp; sign"}, Case{"&unknown; x", "&amp;unknown; x"},
                        Case{"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"}, Case{"tail &", "tail &amp;"}})
    EXPECT_EQ(EpubKeyXml(t.key), t.want) << t.key;
}

}  // namespace
}  // namespace vorta::testing
