/*
 * Checks the table of attachment icons, the lookup from file name to icon, and the choice of font
 * and size for icon captions. Each table row holds a GIF as base64 text, which is decoded and
 * opened with libgd to compare its real size with a list kept here. The lookup hands out pointers
 * into that table, with row 0 as the answer for whatever it does not know. The font tests share a
 * session and two output values that start with recognisable contents, so an untouched output can
 * be told from a written one.
 */
#include "files/attach/icons.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Base64 makes at most three bytes from four characters, so a buffer as long as the text is
// enough. It is then cut to the count the decoder returns.
std::vector<std::uint8_t> Decode(const char* text) {
  std::vector<std::uint8_t> bytes(std::strlen(text));
  bytes.resize(Base64Decode(text, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                            static_cast<std::uint32_t>(bytes.size())));
  return bytes;
}

// Every row's picture is a GIF of its listed version and size, which libgd
// decodes; the rows stand in their order.
TEST(AttachmentIcons, EveryIconDecodesAtItsListedSize) {
  // The position in this list matters, since row i is compared with row i of the real table.
  const struct {
    const char* key;
    char version;  // '7' or '9'
    int width;
    int height;
  } rows[] = {
      {"DEFAULT", '7', 28, 32}, {"AVI", '9', 29, 32},  {"BAT", '7', 32, 32},   {"BMP", '9', 32, 32},
      {"C", '7', 24, 32},       {"CPP", '7', 28, 32},  {"CSS", '9', 31, 32},   {"DOC", '9', 32, 31},
      {"DOCM", '7', 29, 30},    {"DOCX", '7', 29, 30}, {"DOTM", '7', 29, 30},  {"DOTX", '7', 29, 30},
      {"GIF", '9', 32, 32},     {"H", '7', 24, 32},    {"HTM", '7', 28, 32},   {"HTML", '7', 28, 32},
      {"HPP", '7', 28, 32},     {"ICS", '9', 30, 26},  {"INI", '9', 32, 30},   {"JPEG", '9', 32, 32},
      {"JPG", '9', 32, 32},     {"JS", '7', 32, 32},   {"LIC", '9', 39, 39},   {"MAK", '7', 32, 32},
      {"MHT", '9', 32, 31},     {"MPEG", '9', 29, 32}, {"MPG", '9', 29, 32},   {"NDL", '9', 28, 32},
      {"ODP", '9', 32, 32},     {"ODS", '9', 32, 32},  {"ODT", '9', 32, 32},   {"OTP", '9', 32, 32},
      {"OTS", '9', 32, 32},     {"PDF", '9', 32, 32},  {"PNG", '9', 32, 32},   {"POTM", '7', 32, 32},
      {"POTX", '7', 32, 32},    {"PPS", '9', 34, 32},  {"PPSM", '7', 32, 32},  {"PPSX", '7', 32, 32},
      {"PPT", '9', 32, 31},     {"PPTM", '7', 32, 32}, {"PPTX", '7', 32, 32},  {"TIF", '9', 28, 32},
      {"TIFF", '9', 28, 32},    {"TXT", '9', 22, 32},  {"WMF", '9', 29, 32},   {"XHTML", '7', 28, 32},
      {"XLS", '9', 32, 31},     {"XLSX", '9', 32, 32}, {"XML", '9', 27, 30},   {"ZIP", '9', 29, 31},
  };
  // A row added to the table without its expected size stops the build, and the loop below cannot
  // run past either list.
  static_assert(std::size(rows) == kIconRowCount);
  for (std::size_t i = 0; i < kIconRowCount; ++i) {
    SCOPED_TRACE(rows[i].key);
    EXPECT_STREQ(kIconRows[i].key, rows[i].key);
    std::vector<std::uint8_t> gif = Decode(kIconRows[i].gif);
    // Guards the six-byte signature read on the next line; an icon that failed to decode ends the
    // test here.
    ASSERT_GT(gif.size(), 6u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), std::string("GIF8") + rows[i].version + "a");
    gdImagePtr im = gdImageCreateFromGifPtr(static_cast<int>(gif.size()), gif.data());
    // Has to stop the test, since the size macros read through the pointer.
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(gdImageSX(im), rows[i].width);
    EXPECT_EQ(gdImageSY(im), rows[i].height);
    gdImageDestroy(im);
  }
  // Rows that share a picture, and only those, give the same text.
  const std::map<std::string, std::string> shared = {{"MPEG", "AVI"},  {"MPG", "AVI"},  {"WMF", "AVI"},
                                                     {"DOCX", "DOCM"}, {"DOTM", "DOCM"}, {"DOTX", "DOCM"},
                                                     {"HTML", "HTM"},  {"XHTML", "HTM"}, {"OTP", "ODP"},
                                                     {"OTS", "ODS"},   {"POTX", "POTM"}, {"PPSM", "POTM"},
                                                     {"PPSX", "POTM"}, {"PPTM", "POTM"}, {"PPTX", "POTM"},
                                                     {"TIFF", "TIF"}};
  // Compares the text and not the pointers, so rows may share a picture through separate copies of
  // it.
  for (const auto& [key, same] : shared)
    EXPECT_STREQ(AttachmentIconForExtension(("a." + key).c_str()), AttachmentIconForExtension(("a." + same).c_str()))
        << key;
  // These two agree in version and size, so the checks above could not tell if they had been given
  // the same picture.
  EXPECT_STRNE(AttachmentIconForExtension("a.jpg"), AttachmentIconForExtension("a.jpeg"));
}

TEST(AttachmentIcons, ExtensionPicksItsRowOrTheDefault) {
  // Rows 33 and 14 are PDF and HTM in the list above. Inserting a row before them means changing
  // these indexes.
  const char* pdf = kIconRows[33].gif;
  const char* fallback = kIconRows[0].gif;
  // EXPECT_EQ on char pointers compares addresses, so the lookup must return the table's own text.
  // That also lets HTM and HTML be told apart although their pictures are equal.
  EXPECT_EQ(AttachmentIconForExtension("report.PDF"), pdf);
  EXPECT_EQ(AttachmentIconForExtension("report.pdf"), pdf);
  EXPECT_EQ(AttachmentIconForExtension("a.b.pdf"), pdf);
  EXPECT_EQ(AttachmentIconForExtension("report.htm"), kIconRows[14].gif);
  EXPECT_EQ(AttachmentIconForExtension("report.html"), kIconRows[15].gif);
  // Only a whole match of what follows the last dot counts. A shorter or longer extension, a
  // missing or empty one and a name that merely starts with "pdf" all give the default.
  for (const char* name : {"report.pd", "report", "report.", "x.default", "x.pdfpdfpdfpdf", "pdf.x"})
    EXPECT_EQ(AttachmentIconForExtension(name), fallback) << name;
  EXPECT_EQ(AttachmentIconForExtension(nullptr), fallback);
}

// Gives each test a fresh session and marked outputs. Overrides are cleared before the session is
// torn down, so no font setting reaches the next test.
class IconFontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SessionInit(&session_), st::kOk); }
  void TearDown() override {
    EnvClearOverrides();
    SessionTeardown(&session_);
  }
  KeldoSession session_;
  char font_[kIconFontCap] = "untouched";
  std::uint32_t size_ = 99;
};

TEST_F(IconFontTest, SettingsAndOptionsPickTheFontAndSize) {
  // The byte 0x10 in the name would select a font of its own, as the next call shows, but the font
  // named in the options wins. The size falls back to 12.
  EXPECT_EQ(ChooseIconFont(&session_, "\x10\x31\x32.txt", "IconFont=Tahoma", true, font_, &size_), 1);
  EXPECT_STREQ(font_, "Tahoma");
  EXPECT_EQ(size_, 12u);
  // The selecting byte is found behind an ordinary letter too, so the lookup is not limited to the
  // start of the name.
  EXPECT_EQ(ChooseIconFont(&session_, "a\x10\x31\x32.txt", nullptr, true, font_, &size_), 1);
  EXPECT_STREQ(font_, "c:\\windows\\fonts\\meiryo.ttc");
  EXPECT_EQ(ChooseIconFont(&session_, "plain.txt", nullptr, true, font_, &size_), 1);
  EXPECT_STREQ(font_, "c:\\windows\\fonts\\arialuni.ttf");
  // The setting replaces the default font for a plain name. An overlong value is cut to 63
  // characters and a terminator.
  EnvSetOverride("VortaIconFont", std::string(80, 'f'));
  ChooseIconFont(&session_, "plain.txt", nullptr, true, font_, &size_);
  EXPECT_EQ(std::string(font_), std::string(63, 'f'));
  // A size in the options beats the setting, and the result is held between 8 and 72. Zero or text
  // that is no number gives 12, while -3 ends at the upper limit and not at the lower.
  const struct {
    const char* options;
    const char* setting;
    std::uint32_t size;
  } sizes[] = {{"IconPtSize=100", nullptr, 72}, {"IconPtSize=5", nullptr, 8}, {"IconPtSize=0", nullptr, 12},
               {"IconPtSize=x", nullptr, 12},   {"IconPtSize=-3", nullptr, 72}, {"IconPtSize=20", "30", 20},
               {nullptr, "30", 30},             {nullptr, "9999", 72},         {nullptr, nullptr, 12}};
  for (const auto& c : sizes) {
    // Rows without a setting must remove the one from the row before, or it would decide their
    // size.
    if (c.setting != nullptr) EnvSetOverride("VortaIconPtSize", c.setting);
    else EnvClearOverride("VortaIconPtSize");
    ChooseIconFont(&session_, "a.txt", c.options, true, font_, &size_);
    EXPECT_EQ(size_, c.size) << (c.options != nullptr ? c.options : "") << " " << (c.setting ? c.setting : "");
  }
}

TEST_F(IconFontTest, WithoutSettingsOnlyAListedGroupChangesTheFont) {
  // With the flag false the options are ignored and both outputs keep their values, yet the call
  // still answers 1.
  EXPECT_EQ(ChooseIconFont(&session_, "plain.txt", "IconFont=Tahoma IconPtSize=20", false, font_, &size_), 1);
  EXPECT_STREQ(font_, "untouched");
  EXPECT_EQ(size_, 99u);
  ChooseIconFont(&session_, "\x13\x41\x42", nullptr, false, font_, &size_);
  EXPECT_STREQ(font_, "c:\\windows\\fonts\\msyh.ttf");
  // The previous call wrote a font, so the mark is restored before checking that nothing is
  // written.
  std::strcpy(font_, "untouched");
  ChooseIconFont(&session_, "\x14\x41\x42", nullptr, false, font_, &size_);  // a group without a font
  EXPECT_STREQ(font_, "untouched");
  // Either output pointer being null makes the call answer 0.
  EXPECT_EQ(ChooseIconFont(&session_, "a", nullptr, true, nullptr, &size_), 0);
  EXPECT_EQ(ChooseIconFont(&session_, "a", nullptr, true, font_, nullptr), 0);
}

}  // namespace
}  // namespace vorta::testing
