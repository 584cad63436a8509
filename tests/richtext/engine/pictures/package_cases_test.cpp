// Pictures of a target handed to a package archive: the first image as
// one entry, placeholders of the attachments with their manifest lines.
// The archive is read back with unzip.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/zip/zipstor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

// Runs the package operations over a stored item with an open zip archive at hand, then saves the
// archive and compares its entries, and the manifest text, with what is expected. A test calls
// Use, then Open, points the session at a local manifest buffer if the operation needs one, calls
// RunPackage, and closes and writes the archive through Saved. The archive belongs to the fixture,
// while the manifest buffer belongs to the test and is only lent to the session.
class PackageCasesTest : public PictureRunTest {
 protected:
  void Open() {
    archive_ = ZipStorageCtor(new (std::nothrow) ZipStorage, session_.get());
    ASSERT_NE(archive_, nullptr);
    ASSERT_EQ(ZipExportOpen(archive_, 0, nullptr), 0);
  }
  // The manifest pointer refers to a buffer on the test's stack, which is gone when the framework
  // gets here, so it is cleared while the session still exists. Setting archive_ to null lets a
  // test call this by hand and the framework call it again without a second delete.
  void TearDown() override {
    if (archive_ != nullptr) ZipStorageDeletingDtor(archive_, 1);
    archive_ = nullptr;
    if (ChunkSessionState* cs = ChunkSessionOf(session_.get())) cs->packageManifest = nullptr;
    PictureRunTest::TearDown();
  }
  // The archive pointer travels in the second text argument, hence the cast; it is not a string.
  // The opcode also serves as the member id.
  Status RunPackage(std::uint16_t op, const char* text1) {
    return Run(Chunk("Everything"), op, op, 0, text1, reinterpret_cast<const char*>(archive_));
  }
  // The archive saved to a file: its path.
  std::string Saved() {
    // The archive is closed before it is saved. EXPECT is used because a fatal ASSERT cannot stand
    // in a function that returns a value.
    EXPECT_EQ(ZipExportClose(archive_), 0);
    const std::string path = dir_ + "/package.zip";
    EXPECT_EQ(ZipExportSave(archive_, path.c_str()), 0);
    return path;
  }
  ZipStorage* archive_ = nullptr;
};

// Three segments of 8, 3 and 1 bytes must come out joined as one entry of 12 bytes. The second
// picture, a single byte 9, must not add an entry.
TEST_F(PackageCasesTest, FirstImageIsOneEntry) {
  const Bytes a = {'G', 'I', 'F', '8', '9', 'a', 1, 2};
  const Bytes b = {3, 4, 5};
  const Bytes c = {6};
  Use({TextRunOf("x"), Picture(), ImageHeader(1, 4, 4, 12, 3), ImageSegment(a), ImageSegment(b), ImageSegment(c),
       TextRunOf("y"), Picture(), ImageHeader(1, 4, 4, 1, 1), ImageSegment(Bytes{9})});
  Open();
  ASSERT_EQ(RunPackage(op::kPackageImage, "EPUB/images/first.gif"), 0);
  const std::string zip = Saved();
  EXPECT_EQ(test_support::CommandOutput("unzip -Z1 " + zip), "EPUB/images/first.gif\n");
  EXPECT_EQ(test_support::CommandOutput("unzip -p " + zip + " EPUB/images/first.gif"),
            std::string("GIF89a\x01\x02\x03\x04\x05\x06", 12));
}

// The names test what may reach an entry. "../../evil.doc" loses its directories, and "a&b.txt"
// keeps its ampersand in the archive but has it escaped in the href and turned into an underscore
// in the id. The id also leaves out the added ".gif".
TEST_F(PackageCasesTest, PlaceholdersAreListedInTheManifest) {
  files_ = {{"report.doc", "x"}, {"9lives.txt", "y"}, {"../../evil.doc", "z"}, {"a&b.txt", "w"}};
  Use({AttachmentHotspot("report.doc", "Report.DOC"), TextRunOf("r"), HotspotEnd(), AttachmentHotspot("9lives.txt"),
       TextRunOf("n"), HotspotEnd(), AttachmentHotspot("../../evil.doc"), TextRunOf("e"), HotspotEnd(),
       AttachmentHotspot("a&b.txt"), TextRunOf("a"), HotspotEnd()});
  Open();
  char manifest[kManifestSize] = {};
  ChunkSessionOf(session_.get())->packageManifest = manifest;
  ASSERT_EQ(RunPackage(op::kAttachmentPlaceholders, "EPUB/xhtml/A1"), 0);
  const std::string zip = Saved();
  EXPECT_EQ(test_support::CommandOutput("unzip -Z1 " + zip),
            "EPUB/xhtml/A1/report.doc.gif\nEPUB/xhtml/A1/9lives.txt.gif\nEPUB/xhtml/A1/evil.doc.gif\nEPUB/xhtml/A1/a&b.txt.gif\n");
  EXPECT_EQ(test_support::CommandOutput("unzip -p " + zip + " EPUB/xhtml/A1/report.doc.gif").substr(0, 4), "GIF8");
  EXPECT_EQ(std::string(manifest),
            "    <item href=\"EPUB/xhtml/A1/report.doc.gif\" id=\"EPUB_xhtml_A1_report_doc\" media-type=\"image/gif\"/>\r\n"
            "    <item href=\"EPUB/xhtml/A1/9lives.txt.gif\" id=\"EPUB_xhtml_A1_9lives_txt\" media-type=\"image/gif\"/>\r\n"
            "    <item href=\"EPUB/xhtml/A1/evil.doc.gif\" id=\"EPUB_xhtml_A1_evil_doc\" media-type=\"image/gif\"/>\r\n"
            "    <item href=\"EPUB/xhtml/A1/a&amp;b.txt.gif\" id=\"EPUB_xhtml_A1_a_b_txt\" media-type=\"image/gif\"/>\r\n");
  // XML allows a single root element, so the lines are wrapped before xmllint parses them. It
  // prints nothing for well-formed input, which leaves just "ok".
  const std::string items = "<manifest>" + std::string(manifest) + "</manifest>";
  const std::string xml = dir_ + "/manifest.xml";
  std::FILE* f = std::fopen(xml.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(items.data(), 1, items.size(), f);
  std::fclose(f);
  EXPECT_EQ(test_support::CommandOutput("xmllint --noout " + xml + " 2>&1 && echo ok"), "ok\n");
}

// With no prefix the id would begin with a digit, which an XML id may not, so "9lives" becomes
// "xlives". A closing backslash turns into the one slash between prefix and name.
TEST_F(PackageCasesTest, EmptyPrefixAndPrefixEndingInABackslash) {
  files_ = {{"9lives.txt", "y"}};
  for (const char* prefix : {"", "A\\"}) {
    SCOPED_TRACE(prefix);
    Use({AttachmentHotspot("9lives.txt"), TextRunOf("n"), HotspotEnd()});
    Open();
    char manifest[kManifestSize] = {};
    ChunkSessionOf(session_.get())->packageManifest = manifest;
    ASSERT_EQ(RunPackage(op::kAttachmentPlaceholders, prefix), 0);
    EXPECT_EQ(std::string(manifest), prefix[0] == '\0'
                                         ? "    <item href=\"9lives.txt.gif\" id=\"xlives_txt\" media-type=\"image/gif\"/>\r\n"
                                         : "    <item href=\"A/9lives.txt.gif\" id=\"A_9lives_txt\" media-type=\"image/gif\"/>\r\n");
    TearDown();
  }
  Use({});
}

TEST_F(PackageCasesTest, FullManifestIsAFailure) {
  files_ = {{"report.doc", "x"}};
  Use({AttachmentHotspot("report.doc"), TextRunOf("r"), HotspotEnd()});
  Open();
  char manifest[kManifestSize] = {};
  // This leaves 60 bytes with the terminator, but the line for EPUB/report.doc.gif takes 84
  // characters. The run must fail and leave the length as it was, with no part of a line added.
  std::memset(manifest, ' ', kManifestSize - 60);
  ChunkSessionOf(session_.get())->packageManifest = manifest;
  EXPECT_EQ(RunPackage(op::kAttachmentPlaceholders, "EPUB"), lib::kListFull);
  EXPECT_EQ(std::strlen(manifest), kManifestSize - 60);
}

}  // namespace
}  // namespace vorta::testing
