// The mail memo header: a fixture mail without "Logo", with an undisclosed
// copy list and a canonical sender, and one with a copy list; both parsed
// strictly by html5lib. The logo name from the "Logo" item stays one file
// name beside the export.
#include <gtest/gtest.h>

#include <ctime>
#include <span>
#include <string>

#include "export/html/memo_header.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_resource_note.h"
#include "export_fixture.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/richtext/records/chain_builder.h"

namespace vorta {
namespace {

class MemoHeaderTest : public ExportFixture {
 protected:
  std::string Header(const std::string& basePath = "") {
    std::string out = "<!DOCTYPE html><html>";
    EXPECT_EQ(RenderMemoHeaderHTML(item_, basePath, out, nullptr, 1), 0);
    return out + "</body></html>";
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(MemoHeaderTest, FixtureMailWithUndisclosedCopyAndCanonicalSender) {
  ItemSetText(note_, "From", "CN=Ann Lee/O=Acme");
  ItemSetText(note_, "SendTo", "Bob Smith");
  ItemSetText(note_, "CopyTo", "undisclosed-recipients:;");
  const std::string html = Header();
  const std::string text = Html5Text(html);
  EXPECT_TRUE(Has(text, "Quarter <report>")) << text;
  EXPECT_TRUE(Has(html, "<strong>Ann Lee</strong>")) << "common name in the first block";
  EXPECT_TRUE(Has(html, ">Ann Lee/Acme</span>")) << "abbreviated in the table";
  EXPECT_TRUE(Has(html, "Bob Smith"));
  EXPECT_FALSE(Has(html, ">cc:&nbsp;&nbsp;<")) << "no cc row in the first block";
  EXPECT_FALSE(Has(html, ">Cc:<")) << "nor in the table";
  EXPECT_FALSE(Has(html, ">Bcc:<")) << "an empty blind-copy list shows no row";
  EXPECT_TRUE(Has(html, "background=\"StdNotesLtr25.gif\" style=\"background-image: url(StdNotesLtr25.gif);"));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[64];
  std::snprintf(today, sizeof today, "%02d/%02d/%04d (mm/dd/yyyy)", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  EXPECT_TRUE(Has(html, today)) << "no date items: the day of the export";
}

TEST_F(MemoHeaderTest, CopyRowsAreWellFormedAndNamesEscaped) {
  ItemSetText(note_, "From", "\"Ann & Co\" <ann@acme.example>");
  ItemSetText(note_, "SendTo", "Bob <bob@acme.example>");
  ItemSetText(note_, "CopyTo", "Carl");
  ItemSetText(note_, "BlindCopyTo", "Dora");
  ItemSetText(note_, "PostedDate", "01/02/2026");
  const std::string html = Header();
  Html5Text(html);
  EXPECT_TRUE(Has(html, "<div>&nbsp;&nbsp;</div></td>"));
  EXPECT_TRUE(Has(html, ">&nbsp;</span></div></td></tr>"));
  EXPECT_TRUE(Has(html, "Ann &amp; Co"));
  EXPECT_TRUE(Has(html, ">Cc:<") && Has(html, ">Bcc:<"));
  EXPECT_TRUE(Has(html, "01/02/2026"));
}

TEST_F(MemoHeaderTest, PicturesAreWrittenBesideTheExportOnly) {
  ItemSetText(note_, "Logo", "..\\..\\outside");
  const std::string html = Header("pages\\mail.html");
  EXPECT_TRUE(Has(html, "url(outside.gif)"));
  // No image resource in the store: nothing is written, and nothing fails.
  EXPECT_FALSE(OsFileExists("outside.gif"));
  EXPECT_FALSE(OsFileExists("..\\outside.gif"));
}

// A logo the database holds is written beside the export once; a folder
// that cannot take it fails the header naming the file. The spacer the
// database lacks leaves no file and no failure.
TEST_F(MemoHeaderTest, LogoFileThatCannotBeWrittenIsNamed) {
  // A one-pixel GIF.
  const testing::Bytes gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x21,
                              0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
  testing::ChainBuilder chain;
  chain.Add(SigPicture, testing::Picture(1, 1));
  chain.Add(SigImageHeader, testing::ImageHeader(1, 1, 1, static_cast<std::uint32_t>(gif.size()), 1));
  chain.Add(SigImageSegment, testing::ImageSegment(gif));
  ASSERT_EQ(CreateImageResourceNote("brand", chain.parsed()->firstRecord, db_, true), 0);
  ItemSetText(note_, "Logo", "brand");
  ASSERT_EQ(CreateDirectoryPath("pages"), 1);
  std::string out;
  EXPECT_EQ(RenderMemoHeaderHTML(item_, "pages\\mail.html", out, nullptr, 0), 0);
  EXPECT_TRUE(OsFileExists("pages/brand.gif"));
  EXPECT_FALSE(OsFileExists("pages/spacer.gif"));
  EXPECT_TRUE(TakeErrorDetail(session()).empty());
  out.clear();
  // A file stands where the page's folder would be made.
  ASSERT_EQ(OsWriteFile("blocker", std::span<const std::uint8_t>()), 0);
  EXPECT_NE(RenderMemoHeaderHTML(item_, "blocker\\mail.html", out, nullptr, 0), 0);
  EXPECT_TRUE(Has(out, "url(brand.gif)")) << "the header is still whole";
  const std::string detail = TakeErrorDetail(session());
  EXPECT_TRUE(Has(detail, "blocker\\brand.gif': the picture 'brand' of the mail header could not be written"))
      << detail;
}

TEST(MemoLogoName, OneComponentWithoutClimbing) {
  struct Case {
    const char* value;
    const char* name;
  };
  const Case cases[] = {
      {"StdNotesLtr25", "StdNotesLtr25.gif"}, {"..\\..\\evil", "evil.gif"}, {"a/b/logo.png", "logo.png"},
      {"..", "StdNotesLtr25.gif"},           {"x..y", "x.y"},             {"c:evil.gif", "evil.gif"},
      {"it's\"<b>", "it's\"<b>.gif"},
  };
  for (const Case& k : cases) EXPECT_EQ(LogoFileName(k.value), k.name) << k.value;
}

}  // namespace
}  // namespace vorta
