/*
 * Follows a picture from its file to a composite data (CD) file. A filter is looked up in the
 * EDITIMP settings, run on the image, and its bitmap output is then rebuilt around the image's
 * original bytes. Other tests write a note's rich text items to such a file and load an inline
 * image into a named buffer. Results are checked by walking the records of the finished file, or
 * by comparing its bytes directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/disk/filters.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/named_buffers.h"
#include "platform/core/settings.h"
#include "platform/ods/cd_file.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "tests/files/attach_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

class FiltersTest : public testing::AttachmentTest {
 protected:
  // Overrides are set without a session, so they would outlast the test and change what later
  // searches find.
  void TearDown() override {
    EnvClearOverrides();
    AttachmentTest::TearDown();
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An empty vector may have a null data pointer, so the write is skipped; the file is still
    // created, with no bytes.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  struct Record {
    std::uint16_t sig;
    Bytes bytes;
  };
  // Copies each record out with its header, so the offsets used in the tests count from the
  // signature. An enumeration that fails is reported here, and the records seen until then are
  // still returned.
  static std::vector<Record> Records(const Bytes& cd) {
    std::vector<Record> out;
    EXPECT_EQ(EnumerateCdRecords(cd,
                                 [](const std::uint8_t* r, std::uint16_t sig, std::uint32_t n, void* s) -> Status {
                                   static_cast<std::vector<Record>*>(s)->push_back({sig, Bytes(r, r + n)});
                                   return 0;
                                 },
                                 &out),
              0);
    return out;
  }
  std::uint32_t Find(const char* name, bool byName, bool import = true) {
    // Marks both buffers first, so text left from an earlier search cannot pass as the answer of
    // this one.
    module_[0] = entry_[0] = 'x';
    return FindConversionFilter(session_.get(), name, module_, sizeof module_, entry_, sizeof entry_, import, byName);
  }
  char module_[64] = {};
  char entry_[32] = {};
};

TEST_F(FiltersTest, FindingFilters) {
  EXPECT_EQ(Find("photo.jpg", false), 1u);
  EXPECT_STREQ(module_, "IJPEG");
  EXPECT_STREQ(entry_, "");
  EXPECT_EQ(Find("photo", false), 0u);
  // A search that finds nothing must empty the module name as well as answer 0.
  EXPECT_STREQ(module_, "");
  // Whole extension fields only: ".C" is not ".CSS", and the module path is
  // not searched.
  EnvSetOverride("EDITIMP5", "Style sheet,0,ICSS,Entry,.CSS");
  EXPECT_EQ(Find("a.c", false), 0u);
  EXPECT_EQ(Find("a.css", false), 1u);
  EXPECT_STREQ(entry_, "Entry");
  EXPECT_EQ(Find("a.icss", false), 0u);
  // The third entry is found with the first two unset; an entry without
  // its fourth comma is passed over, and so is one whose module does not
  // fit the caller's buffer.
  EnvSetOverride("EDITIMP1", "");
  // An empty override leaves a gap in the numbered entries, and the search must go on past it.
  EnvSetOverride("EDITIMP2", "");
  EnvSetOverride("EDITIMP3", "Pictures,0,IJPEG,,.BMP,.JPG");
  EXPECT_EQ(Find("PHOTO.JPG", false), 1u);
  EnvSetOverride("EDITIMP3", "Pictures,0,IJPEG");
  // Eighty characters cannot fit the 64 bytes of module_. The entry is skipped instead of giving a
  // cut name, so the search reaches the seventh.
  EnvSetOverride("EDITIMP4", std::string("Long,0,").append(80, 'M').append(",,.JPG"));
  EnvSetOverride("EDITIMP7", "Later,0,ILATER,,.JPG");
  EXPECT_EQ(Find("photo.jpg", false), 1u);
  EXPECT_STREQ(module_, "ILATER");
  // By name, and export entries.
  EXPECT_EQ(Find("Style sheet", true), 1u);
  EXPECT_STREQ(module_, "ICSS");
  // With import false the search uses the export entries, where a text file has a filter of its
  // own.
  EXPECT_EQ(Find("a.txt", false, false), 1u);
  EXPECT_STREQ(module_, "ETEXT");
}

TEST_F(FiltersTest, JpegThroughTheFilterIsRebuiltWithItsOwnBytes) {
  Bytes jpeg = test_support::DrawPicture(test_support::PictureKind::Jpeg, 120, 80).bytes;
  ASSERT_LT(jpeg.size(), 25000u);
  // Padding to 25000 bytes fixes the division into segments: two of 10240 and a last one of 4520.
  jpeg.resize(25000, 0);  // after the end of image: ignored by decoders
  const std::string path = Write("photo.jpg", jpeg);
  char out[128] = {};
  ASSERT_EQ(ConvertImageWithImportFilter(session_.get(), path.c_str(), "IJPEG", "", out, sizeof out, true,
                                         "work.cd"),
            0);
  EXPECT_STREQ(out, kConvertedCdFile);
  // The filter's own output is only a step on the way here and must be gone once the rebuilt file
  // exists.
  EXPECT_FALSE(OsFileExists("work.cd"));
  Bytes cd;
  ASSERT_EQ(OsReadFile(out, &cd, 1u << 24), st::kOk);
  const std::vector<Record> records = Records(cd);
  // The graphic record, the image header and three segments.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].sig, 153);
  EXPECT_EQ(records[0].bytes[24], 2);
  EXPECT_EQ(records[1].sig, 125);
  EXPECT_EQ(GetU16(records[1].bytes.data(), 6), 2);
  // The image header carries width and height at offsets 8 and 10, the total data length at 14 and
  // the number of segments at 18.
  EXPECT_EQ(GetU16(records[1].bytes.data(), 8), 120);
  EXPECT_EQ(GetU16(records[1].bytes.data(), 10), 80);
  EXPECT_EQ(GetU32(records[1].bytes.data(), 14), 25000u);
  EXPECT_EQ(GetU32(records[1].bytes.data(), 18), 3u);
  Bytes joined;
  const std::uint16_t sizes[] = {10240, 10240, 4520};
  for (int i = 0; i < 3; ++i) {
    const Record& seg = records[2 + i];
    EXPECT_EQ(seg.sig, 124);
    EXPECT_EQ(GetU16(seg.bytes.data(), 6), sizes[i]);
    // Image bytes start after 10 bytes: the 6-byte record header and two 16-bit sizes. Only the
    // first size counts data, so any padding stays out of the comparison.
    joined.insert(joined.end(), seg.bytes.begin() + 10, seg.bytes.begin() + 10 + sizes[i]);
  }
  EXPECT_EQ(joined, jpeg);
  OsDeleteFile(out);

  // Without native images the filter's bitmap stays.
  ASSERT_EQ(ConvertImageWithImportFilter(session_.get(), path.c_str(), "IJPEG", "", out, sizeof out, false,
                                         "work.cd"),
            0);
  EXPECT_STREQ(out, "work.cd");
  ASSERT_EQ(OsReadFile(out, &cd, 1u << 24), st::kOk);
  // The second record is now the filter's bitmap header, 149, where the rebuilt file had the image
  // header, 125.
  EXPECT_EQ(Records(cd)[1].sig, 149);

  // A failing filter: its status, logged.
  EXPECT_NE(ConvertImageWithImportFilter(session_.get(), (dir_ + "/none.jpg").c_str(), "IJPEG", "", out, sizeof out,
                                         true, "work.cd"),
            0);
  // A failure must also clear the output name, which still held the file of the previous run.
  EXPECT_STREQ(out, "");
  EXPECT_NE(ConvertImageWithImportFilter(session_.get(), path.c_str(), "INONE", "", out, sizeof out, true, "w.cd"), 0);
}

TEST_F(FiltersTest, RebuildOfOddSegmentsAndBadInputs) {
  // A filter file: header, graphic record, bitmap header of 7 by 9.
  Bytes filter = {1, 0};
  // Each record starts with a 16-bit signature and a 32-bit length that includes this header. The
  // rest can stay zero, apart from the bitmap's width at offset 22 and height at 24.
  Bytes graphic(30, 0);
  PutU16(graphic.data(), 0, 153);
  PutU32(graphic.data(), 2, 30);
  filter.insert(filter.end(), graphic.begin(), graphic.end());
  Bytes bitmap(38, 0);
  PutU16(bitmap.data(), 0, 149);
  PutU32(bitmap.data(), 2, 38);
  PutU16(bitmap.data(), 22, 7);
  PutU16(bitmap.data(), 24, 9);
  filter.insert(filter.end(), bitmap.begin(), bitmap.end());
  const std::string filterFile = Write("f.cd", filter);
  // One full segment and an odd remainder of 4521 bytes. The content is no real GIF, so the image
  // itself offers no usable dimensions.
  const std::string image = Write("odd.gif", Bytes(10240 + 4521, 7));
  const std::string rebuilt = dir_ + "/r.cd";
  ASSERT_EQ(RebuildConvertedCdFile(image.c_str(), filterFile.c_str(), rebuilt.c_str(), 1), 0);
  const std::vector<Record> records = Records(Read(rebuilt));
  ASSERT_EQ(records.size(), 4u);
  // The width of 7 can only have come from the filter's bitmap header.
  EXPECT_EQ(GetU16(records[1].bytes.data(), 8), 7);
  EXPECT_EQ(GetU16(records[3].bytes.data(), 6), 4521);
  // The odd segment keeps its data size of 4521 but is stored in 4522 bytes, so the record is 10 +
  // 4522 long.
  EXPECT_EQ(GetU16(records[3].bytes.data(), 8), 4522);
  EXPECT_EQ(records[3].bytes.size(), 10u + 4522u);

  // The status depends on which input failed: 65535 for a missing or empty image, 1028 for a
  // filter file that cannot be opened, 257 for one too short to hold the records.
  EXPECT_EQ(RebuildConvertedCdFile((dir_ + "/none").c_str(), filterFile.c_str(), rebuilt.c_str(), 1), 65535);
  EXPECT_EQ(RebuildConvertedCdFile(Write("empty", {}).c_str(), filterFile.c_str(), rebuilt.c_str(), 1), 65535);
  EXPECT_EQ(RebuildConvertedCdFile(image.c_str(), (dir_ + "/none.cd").c_str(), rebuilt.c_str(), 1), 1028);
  EXPECT_EQ(RebuildConvertedCdFile(image.c_str(), Write("short.cd", {1, 0}).c_str(), rebuilt.c_str(), 1), 257);
  // A target under a file, where no folder can be made.
  EXPECT_EQ(RebuildConvertedCdFile(image.c_str(), filterFile.c_str(), (image + "/dir/r.cd").c_str(), 1), 1028);
}

TEST_F(FiltersTest, ItemsWrittenAsCdFile) {
  const Bytes fonts = {1, 0, 0xAA, 0xBB};
  const Bytes body1 = {0x81, 2};
  const Bytes body2 = {0x81, 2, 0x83, 4, 1, 0};
  ASSERT_EQ(ItemAppend(note_, 0, "$Fonts", 6, 1, fonts.data(), 4), 0);
  ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 1, body1.data(), 2), 0);
  ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 1, body2.data(), 6), 0);
  // Starts as true, so the check below shows that the call really clears it.
  bool notRich = true;
  const std::string path = dir_ + "/body.cd";
  ASSERT_EQ(WriteRichTextToCdFile(note_, "Body", path.c_str(), &notRich), 0);
  EXPECT_FALSE(notRich);
  // The file begins with one type word of its own, then come the whole $Fonts value and the Body
  // items in the order they were appended.
  Bytes expected = {1, 0};
  for (const Bytes* b : {&fonts, &body1, &body2}) expected.insert(expected.end(), b->begin(), b->end());
  EXPECT_EQ(Read(path), expected);
  // A value that is not rich text; a file that cannot be created.
  ASSERT_EQ(ItemAppend(note_, 0, "Plain", 5, 1280, "abc", 3), 0);
  EXPECT_EQ(WriteRichTextToCdFile(note_, "Plain", path.c_str(), &notRich), 257);
  EXPECT_TRUE(notRich);
  // The earlier successful call left a file at this path, so the failed one must not leave that or
  // a partial file behind.
  EXPECT_FALSE(OsFileExists(path));
  // The parent is an ordinary file, so no directory can be made beneath it.
  EXPECT_EQ(WriteRichTextToCdFile(note_, "Body", (Write("blocker", {1}) + "/dir/x.cd").c_str(), &notRich), 65535);
}

TEST_F(FiltersTest, RemoteImageBytesGoToTheirBuffer) {
  // Eight base64 characters without padding decode to 6 bytes. The data URL carries its content,
  // so no network is needed.
  ASSERT_EQ(FetchRemoteImage(session_.get(), "data:;base64,R0lGODlh"), 0);
  EXPECT_EQ(NamedBufferLength(session_.get(), "RemoteImage"), 6u);
  // The .invalid domain is reserved and never resolves, so the fetch fails wherever the test runs.
  EXPECT_NE(FetchRemoteImage(session_.get(), "http://example.invalid/x.gif"), 0);
}

}  // namespace
}  // namespace vorta
