// The EPUB export of a stored document: the package passes epubcheck
// (warnings fail it) and unzip -tq, "mimetype" comes first and stored,
// and the titles, language and pictures follow the options and the page.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "richtext/item/object/export_backends.h"
#include "export_fixture.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

// Exports the fixture's stored note to EPUB through the installed backend table, then judges the
// written zip from outside, with unzip and epubcheck. A plain file name lands in the temporary
// directory, where HostFile finds it again. The tests read content.opf, toc.ncx and the page as
// text and look for exact strings, so attribute order and escaping count. The export works on
// item_, so a test that replaces the stored Body connects a new item before it exports.
class EpubExportTest : public ExportFixture {
 protected:
  Status Export(const char* file, const std::string& options) {
    return CurrentExportBackends().exportToEPub(item_, file, "EREADER", options.c_str(),
                                                static_cast<std::uint32_t>(options.size()), 0);
  }
  // Every check of a written package; answers the named entry's text.
  std::string CheckPackage(const std::string& path, const char* entry) {
    // The offsets are those of a zip local file header: the signature at 0, the compression method
    // at 8 and the entry name at 30. The name "mimetype" has 8 characters, so its data begins at
    // 30 + 8 = 38, which holds only if the header carries no extra field.
    const std::string zip = ReadFile(path);
    EXPECT_GT(zip.size(), 38u);
    EXPECT_EQ(zip.substr(0, 4), std::string("PK\3\4", 4));
    EXPECT_EQ(zip[8] | zip[9] << 8, 0) << "mimetype is stored";
    EXPECT_EQ(zip.substr(30, 8), "mimetype");
    EXPECT_EQ(zip.substr(38, 20), "application/epub+zip");
    std::string out;
    EXPECT_EQ(Run("unzip -tq '" + path + "'", &out), 0) << out;
    EXPECT_EQ(Run(test_support::EpubCheckCommand(path), &out), 0) << out;
    std::string text;
    Run("unzip -p '" + path + "' '" + entry + "'", &text);
    return text;
  }
};

TEST_F(EpubExportTest, PackagePassesEpubcheck) {
  ASSERT_EQ(Export("book.epub", ""), 0);
  const std::string opf = CheckPackage(HostFile("book.epub"), "content.opf");
  EXPECT_NE(opf.find("<dc:language>en</dc:language>"), std::string::npos);
  // The title comes from the fixture's Subject, "Quarter <report>", and has to be escaped to keep
  // the XML well formed.
  EXPECT_NE(opf.find("<dc:title>Quarter &lt;report&gt;</dc:title>"), std::string::npos) << opf;
  EXPECT_EQ(opf.find("image/gif"), std::string::npos) << "a page without links uses no pictures";
  EXPECT_NE(opf.find("\r\n"), std::string::npos);
  std::string list;
  Run("unzip -Z1 '" + HostFile("book.epub") + "'", &list);
  EXPECT_EQ(list.find(".gif"), std::string::npos) << list;
}

TEST_F(EpubExportTest, TitleOptionChangesThePackageButNotTheNcx) {
  // Without a Subject the note offers no title of its own, so the NCX falls back to "Document 1"
  // while the dc:title option reaches content.opf alone.
  ItemDelete(note_, "Subject", 7);
  ASSERT_EQ(Export("t.epub", "dc:title='My Book' dc:language=fr"), 0);
  const std::string opf = CheckPackage(HostFile("t.epub"), "content.opf");
  EXPECT_NE(opf.find("<dc:title>My Book</dc:title>"), std::string::npos);
  EXPECT_NE(opf.find("<dc:language>fr</dc:language>"), std::string::npos);
  std::string ncx;
  Run("unzip -p '" + HostFile("t.epub") + "' toc.ncx", &ncx);
  EXPECT_NE(ncx.find("<text>Document 1</text>"), std::string::npos) << ncx;
}

TEST_F(EpubExportTest, IdentifierIsTheDocumentsUniversalId) {
  ASSERT_EQ(Export("id.epub", ""), 0);
  // Room for 32 hex digits and the terminating null.
  char unid[33] = {};
  NoteUnidText(note_, unid);
  std::string uuid(unid);
  for (char& c : uuid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Groups the digits 8-4-4-4-12, so 0123456789ABCDEF0123456789ABCDEF, lowercased above, becomes
  // 01234567-89ab-cdef-0123-456789abcdef.
  uuid = uuid.substr(0, 8) + "-" + uuid.substr(8, 4) + "-" + uuid.substr(12, 4) + "-" + uuid.substr(16, 4) + "-" +
         uuid.substr(20);
  std::string opf, ncx;
  Run("unzip -p '" + HostFile("id.epub") + "' content.opf", &opf);
  Run("unzip -p '" + HostFile("id.epub") + "' toc.ncx", &ncx);
  EXPECT_NE(opf.find(">" + uuid + "</dc:identifier>"), std::string::npos) << opf;
  EXPECT_NE(ncx.find("content=\"" + uuid + "\" name=\"dtb:uid\""), std::string::npos);
}

TEST_F(EpubExportTest, PictureOfALinkJoinsThePackageAndItsManifest) {
  StoreRecords({testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("See "),
                testing::Doclink("")});
  // The old item was connected before StoreRecords replaced Body, so a new one is connected to the
  // records just stored.
  item_->Destroy(1);
  item_ = NewItem();
  ASSERT_EQ(Export("links.epub", ""), 0);
  const std::string path = HostFile("links.epub");
  std::string out, list, page, opf;
  EXPECT_EQ(Run("unzip -tq '" + path + "'", &out), 0) << out;
  Run("unzip -Z1 '" + path + "'", &list);
  Run("unzip -p '" + path + "' '*.html'", &page);
  Run("unzip -p '" + path + "' content.opf", &opf);
  for (const char* name : {"doclink.gif", "viewlink.gif", "dblink.gif", "anchorlink.gif", "textlink.gif",
                                  "collapse.gif"}) {
    // A picture may be referenced directly or under icons/. Both places are tried for each name,
    // and an entry must be in the zip and in the manifest exactly when the page refers to it.
    for (const std::string& icon : {std::string(name), "icons/" + std::string(name)}) {
      const bool used = page.find("src=\"" + icon + "\"") != std::string::npos ||
                        page.find("src='" + icon + "'") != std::string::npos;
      // Beside the page, in its folder.
      const std::string entry = "xhtml/" + icon;
      // The added line feeds make the search match a whole line of the listing, the first line
      // included, and not part of a longer path.
      EXPECT_EQ(("\n" + list).find("\n" + entry + "\n") != std::string::npos, used) << entry << "\n" << list;
      EXPECT_EQ(opf.find("href=\"" + entry + "\"") != std::string::npos, used) << entry;
    }
  }
  // The loop would also pass if the page used no picture at all; this makes sure that the doclink
  // brought its own.
  EXPECT_NE(list.find("doclink.gif"), std::string::npos) << page;
}

TEST_F(EpubExportTest, UnwritableFileIsReported) {
  // The failure has to show twice, in the returned status and in the item's lastStatus.
  EXPECT_NE(Export("/nowhere/x.epub", ""), 0);
  EXPECT_NE(item_->lastStatus, 0);
}

}  // namespace
}  // namespace vorta
