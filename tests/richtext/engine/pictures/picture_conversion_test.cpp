// Native bitmaps converted to image records, and pictures exported to
// image files, as operation runs over a stored item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/richtext/engine/picture_fixture.h"
#include "tests/support/pictures.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta::testing {
namespace {

// Stores small pictures, runs the bitmap conversion or the graphic export on them, and checks the
// records left in the item or the files written to the test directory. Conversion is judged by
// which record types remain: 149 to 151 for the native bitmap, 125 and 124 for the image header
// and segments that replace it. Export is judged by the file name left in the first result text
// and by the bytes on disk.
class PictureConversionTest : public PictureRunTest {
 protected:
  // An 8 by 4 bitmap between two text runs. The colour count is passed on to NativeBitmap; 0 gives
  // a bitmap that the conversion leaves alone.
  std::vector<Bytes> BitmapPicture(std::uint16_t colours = 2) {
    std::vector<Bytes> records = {TextRunOf("a"), BeginOf(153), Picture(0, 0, 0, 1)};
    for (Bytes& r : NativeBitmap(8, 4, colours)) records.push_back(r);
    records.push_back(EndOf(153));
    records.push_back(TextRunOf("b"));
    return records;
  }
  // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
  // empty string, which then fails the comparison.
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// The new header must hold type 1, a GIF, at offset 8, the width 8 at offset 10 and the height 4
// at offset 12.
TEST_F(PictureConversionTest, BitmapBecomesImageRecords) {
  Use(BitmapPicture());
  ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kConvertBitmaps), 0);
  for (std::uint16_t gone : {149, 150, 151}) EXPECT_TRUE(StoredOf(gone).empty()) << gone;
  const auto headers = StoredOf(125);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(GetU16(headers[0].data(), 8), 1);
  EXPECT_EQ(GetU16(headers[0].data(), 10), 8);
  EXPECT_EQ(GetU16(headers[0].data(), 12), 4);
  EXPECT_FALSE(StoredOf(124).empty());
  EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), "GIF");
}

// A bitmap that cannot be converted is no error: the run answers 0, all three bitmap records stay
// and no image header appears.
TEST_F(PictureConversionTest, BitmapThatDoesNotConvertKeepsItsData) {
  Use(BitmapPicture(0));
  ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kConvertBitmaps), 0);
  EXPECT_EQ(StoredOf(149).size(), 1u);
  EXPECT_EQ(StoredOf(150).size(), 1u);
  EXPECT_EQ(StoredOf(151).size(), 1u);
  EXPECT_TRUE(StoredOf(125).empty());
}

// With nothing to convert, the first picture must answer the same offset and content id after the
// run as before it.
TEST_F(PictureConversionTest, WithoutABitmapThePicturesKeepTheirItemPositions) {
  const auto gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 12, 6);
  const Bytes image = ImageSegment(gif.bytes);
  const Bytes header = ImageHeader(1, 12, 6, static_cast<std::uint32_t>(gif.bytes.size()), 1);
  struct Row {
    const char* name;
    std::vector<Bytes> records;
  };
  const Row rows[] = {
      {"image", {TextRunOf("a"), Picture(), header, image, TextRunOf("b")}},
      // A bitmap behind a storage link is not converted either.
      {"image and a stored bitmap", {TextRunOf("a"), Picture(), header, image, TextRunOf("b"), Picture(),
                                     MemoryRecord(0xFFC4, 16), NativeBitmap(8, 4)[0], TextRunOf("c")}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Use(r.records);
    const std::string offset = ReadFirst(op::kGraphicOffsetGet);
    const std::string id = ReadFirst(op::kGraphicContentIdGet);
    // Two empty answers would also be equal, so the comparison below means something only if an
    // offset was found.
    ASSERT_NE(offset, "");
    ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kConvertBitmaps), 0);
    EXPECT_EQ(ReadFirst(op::kGraphicOffsetGet), offset);
    EXPECT_EQ(ReadFirst(op::kGraphicContentIdGet), id);
    TearDown();
  }
  Use({});
}

// The item holds a GIF and then a JPEG, and the first picture is the one exported. A path without
// an extension gains ".gif", while "Kept.GIF" is used as given, since the case of the extension
// does not matter.
TEST_F(PictureConversionTest, ExportNamesTheFileByTheImage) {
  const auto gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 12, 6);
  Use({TextRunOf("a"), Picture(), ImageHeader(1, 12, 6, static_cast<std::uint32_t>(gif.bytes.size()), 1),
       ImageSegment(gif.bytes), TextRunOf("b"), Picture(), ImageHeader(2, 4, 4, 4, 1), ImageSegment(Bytes(4, 0))});
  struct Row {
    std::string path;
    std::string written;
  };
  const Row rows[] = {{dir_ + "/picture", dir_ + "/picture.gif"}, {dir_ + "/Kept.GIF", dir_ + "/Kept.GIF"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    // Cleared so that the name read below can only come from this run.
    ResultText1(session_.get())[0] = '\0';
    ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kExportGraphic, 0, 0, r.path.c_str()), 0);
    EXPECT_EQ(First(), r.written);
    EXPECT_EQ(FileBytes(r.written), std::string(gif.bytes.begin(), gif.bytes.end()));
  }
  // The GIF's bytes are never written under another format's extension.
  ResultText1(session_.get())[0] = '\0';
  EXPECT_NE(Run(Chunk("Everything"), chunk_member::kExportGraphic, 0, 0, (dir_ + "/Other.PNG").c_str()), 0);
  EXPECT_EQ(First(), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Other.PNG"));
}

// A native bitmap has no image file of its own, so the export writes it as a GIF and adds that
// extension.
TEST_F(PictureConversionTest, ExportOfABitmapWritesAGif) {
  Use(BitmapPicture());
  ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kExportGraphic, 0, 0, (dir_ + "/bits").c_str()), 0);
  EXPECT_EQ(First(), dir_ + "/bits.gif");
  EXPECT_EQ(FileBytes(dir_ + "/bits.gif").substr(0, 4), "GIF8");
}

// Calls ExportGraphic directly, with old text already in the result. Either a null answer or an
// emptied result passes; a returned pointer with the old text still in place would fail.
TEST_F(PictureConversionTest, ExportWithoutAPictureAnswersNoName) {
  Use({TextRunOf("only text")});
  KeldoRTChunk* chunk = Chunk("Everything");
  SetResultText(ResultText1(session_.get()), "left by earlier work");
  EXPECT_EQ(KeldoRTChunk::ExportGraphic(chunk, (dir_ + "/x").c_str(), nullptr) == nullptr ? std::string()
                                                                                          : std::string(First()),
            "");
}

}  // namespace
}  // namespace vorta::testing
