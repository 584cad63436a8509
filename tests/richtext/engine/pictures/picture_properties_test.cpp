// Size, unit, format, identity, storage and digest reads and writes of
// pictures, and the size reset, as operation runs over a stored item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/attach/md5.h"
#include "foundation/base/member_ids.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "tests/richtext/engine/picture_fixture.h"

namespace vorta::testing {
namespace {

// Checks the properties of pictures and attachments by running one operation at a time over a
// stored item. Reads come back as text in the first or third result slot of the session, and some
// tests put a preset there to see whether the operation replaces it. Writes are checked by
// fetching the stored records again and looking at their bytes. The three fixtures share the
// set-up of PictureRunTest and divide the work into picture size, picture identity and storage,
// and attachments.
class PictureSizeTest : public PictureRunTest {
 protected:
  // The first graphic record as stored now, or no bytes if there is none. In that record the width
  // is at offset 8, the height at 10 and the flags at 27.
  Bytes StoredPicture() {
    auto pics = StoredOf(153);
    return pics.empty() ? Bytes{} : pics.front();
  }
};

// The graphic record gives no size, so the answers come from the 40 by 30 image in whole pixels,
// and the ratio is width over height: 40 / 30 = 1.3333.
TEST_F(PictureSizeTest, NaturalSizeReadsTheImageInPixels) {
  Use({TextRunOf("a"), BeginOf(153), Picture(), ImageHeader(1, 40, 30, 13, 1), ImageSegment(GifBytes(40, 30)),
       EndOf(153)});
  EXPECT_EQ(ReadThird(op::kGraphicHeightGet), "30");
  EXPECT_EQ(ReadThird(op::kGraphicWidthGet), "40");
  EXPECT_EQ(ReadThird(op::kGraphicUnitGet, 0, "pixels"), "pixels");
  EXPECT_EQ(ReadThird(op::kGraphicUnitAbbrevGet, 0, "pixels"), "px");
  EXPECT_EQ(ReadThird(op::kGraphicRatioGet), "1.3333");
}

// Stored sizes are in twips, 1440 to the inch, so 1440 by 2880 reads as 1.000 by 2.000 inches. At
// 96 pixels to the inch the height is 192 pixels. The preset unit "pixels" must be overwritten.
TEST_F(PictureSizeTest, SizedPictureReadsInchesPixelsAndUnit) {
  Use({BeginOf(153), Picture(1440, 2880), ImageHeader(1, 40, 30, 13, 1), ImageSegment(GifBytes(40, 30)),
       EndOf(153)});
  EXPECT_EQ(ReadThird(op::kGraphicHeightGet), "2.000");
  EXPECT_EQ(ReadThird(op::kGraphicHeightPixelsGet), "192");
  EXPECT_EQ(ReadThird(op::kGraphicWidthGet), "1.000");
  EXPECT_EQ(ReadThird(op::kGraphicUnitGet, 0, "pixels"), "inches");
  EXPECT_EQ(ReadThird(op::kGraphicUnitAbbrevGet, 0, "pixels"), "in");
  EXPECT_EQ(ReadFirst(op::kImageInPixelsGet), "FALSE");
}

// A zero height counts as not given, so the bitmap header answers 48. The ratio is also the
// bitmap's, 64 / 48, and does not use the stored width of 1440.
TEST_F(PictureSizeTest, ZeroHeightGoesOnToTheImage) {
  Use({BeginOf(153), Picture(1440, 0), BitmapHeader(64, 48), BitmapSegment(10), EndOf(153)});
  EXPECT_EQ(ReadThird(op::kGraphicHeightGet), "48");
  EXPECT_EQ(ReadThird(op::kGraphicRatioGet), "1.3333");
  EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), "Raziz Bitmap");
  EXPECT_EQ(ReadFirst(op::kGraphicExtGet), "bmp");
}

// Height and unit leave the result slot as the caller filled it when there is no picture, but the
// format read writes a word of its own.
TEST_F(PictureSizeTest, NoPictureLeavesTheCallersPresets) {
  Use({TextRunOf("only text")});
  EXPECT_EQ(ReadThird(op::kGraphicHeightGet), "");
  EXPECT_EQ(ReadThird(op::kGraphicUnitGet, 0, "pixels"), "pixels");
  EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), "Undetermined");
}

// There is no image header here, so the 90 by 45 size has to be read from the GIF data in the
// segment.
TEST_F(PictureSizeTest, SegmentDataGivesTheSizeAndRatio) {
  Use({BeginOf(153), Picture(), ImageSegment(GifBytes(90, 45)), EndOf(153)});
  EXPECT_EQ(ReadThird(op::kGraphicHeightGet), "45");
  EXPECT_EQ(ReadThird(op::kGraphicRatioGet), "2.0000");
}

// Writing 0 clears the height, the word at offset 24 and both flag bits, but leaves the width of
// 1000 alone.
TEST_F(PictureSizeTest, HeightWriteZeroResetsToNaturalSize) {
  Use({BeginOf(153), Picture(1000, 2000, 0x03), ImageHeader(1, 40, 30, 13, 1), ImageSegment(GifBytes(40, 30)),
       EndOf(153)});
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicHeightSet, 0, 0), 0);
  const Bytes p = StoredPicture();
  ASSERT_EQ(p.size(), 32u);
  EXPECT_EQ(GetU16(p.data(), 10), 0);
  EXPECT_EQ(GetU16(p.data(), 8), 1000);
  EXPECT_EQ(GetU16(p.data(), 24), 0);
  EXPECT_EQ(p[27], 0);
  EXPECT_EQ(p[26], 2);
}

// The picture starts with flag 0x02. In pixel mode the write keeps it and adds 0x01, giving 0x03;
// otherwise the flags end as 0. The height stays 10 in both cases.
TEST_F(PictureSizeTest, WidthWriteKeepsFlagsOnlyInPixelMode) {
  for (const bool pixels : {true, false}) {
    SCOPED_TRACE(pixels);
    Use({BeginOf(153), Picture(10, 10, 0x02, 1), EndOf(153)});
    KeldoRTChunk* chunk = Chunk("Everything");
    // The mode is set on the chunk itself, before the run, and not through an operation that would
    // change the stored picture.
    chunk->side->imageInPixels = pixels ? 1 : 0;
    ASSERT_EQ(Run(chunk, op::kGraphicWidthSet, 0, 77), 0);
    const Bytes p = StoredPicture();
    EXPECT_EQ(GetU16(p.data(), 8), 77);
    EXPECT_EQ(GetU16(p.data(), 10), 10);
    EXPECT_EQ(p[27], pixels ? 0x03 : 0x00);
    EXPECT_EQ(p[26], 2);
    EXPECT_EQ(GetU16(p.data(), 24), 1);
    TearDown();
  }
  Use({});
}

// Only the flag changes: the width stays 1440 and is not converted to the 96 pixels it stands for
// in twips.
TEST_F(PictureSizeTest, PixelFlagWriteKeepsTheStoredSize) {
  Use({BeginOf(153), Picture(1440, 720), EndOf(153)});
  ASSERT_EQ(Run(Chunk("Everything"), op::kImageInPixelsSet, chunk_member::kImageInPixels, 1), 0);
  const Bytes p = StoredPicture();
  EXPECT_EQ(p[27] & 1, 1);
  EXPECT_EQ(GetU16(p.data(), 8), 1440);
  EXPECT_EQ(ReadFirst(op::kImageInPixelsGet), "TRUE");
}

// Each picture gives its length in another way. The GIF header declares 1000, whatever its segment
// really holds, the PNG header declares 0 and its extension 2500, and the bitmap counts the 16
// bytes of its segment. The sum is 3516.
TEST_F(PictureSizeTest, GraphicLenAddsEveryImage) {
  Use({Picture(), ImageHeader(1, 4, 3, 1000, 1), ImageSegment(GifBytes(4, 3)), TextRunOf("x"), Picture(),
       ImageHeader(3, 4, 3, 0, 0), HeaderExtension(2500, 1), ImageSegment(Bytes(8, 0)), Picture(),
       BitmapHeader(4, 4), BitmapSegment(16)});
  ChunkSessionOf(session_.get())->numericResult = 0;
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicLength, chunk_member::kGraphicLen), 0);
  EXPECT_EQ(ChunkSessionOf(session_.get())->numericResult, 1000u + 2500u + 16u);
}

// A graphic record, the header that follows it, and the size the reset must store.
struct ResetCase {
  const char* name;
  Bytes picture;
  Bytes natural;
  std::uint16_t width;
  std::uint16_t height;
};

// An image header gives its own size, whatever was stored. For a bitmap with one side set, the
// other follows in proportion: a height of 50 pixels makes the width 200 * 50 / 100 = 100, and
// 1500 twips are 100 pixels, which makes it 200. With both sides set the bitmap's size is taken.
// In the last case 60000 * 200 / 100 = 120000 does not fit 16 bits and must stop at 65535, where
// wrapping would give 54464.
TEST_F(PictureSizeTest, ResetRestoresTheNaturalSize) {
  const ResetCase cases[] = {
      {"image header", Picture(400, 0), ImageHeader(1, 200, 100, 0, 1), 200, 100},
      {"bitmap, one side in pixels", Picture(0, 50, 0x01), BitmapHeader(200, 100), 100, 50},
      {"bitmap, one side in twips", Picture(0, 1500), BitmapHeader(200, 100), 200, 100},
      {"bitmap, both sides", Picture(300, 200), BitmapHeader(100, 100), 100, 100},
      {"clamped, not wrapped", Picture(0, 200, 0x01), BitmapHeader(60000, 100), 65535, 200},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Use({BeginOf(153), c.picture, c.natural, EndOf(153)});
    ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kResetGraphicDimensions), 0);
    const Bytes p = StoredPicture();
    ASSERT_EQ(p.size(), 32u);
    EXPECT_EQ(GetU16(p.data(), 8), c.width);
    EXPECT_EQ(GetU16(p.data(), 10), c.height);
    EXPECT_EQ(GetU16(p.data(), 24), 1);
    EXPECT_EQ(p[26], 2);
    // Whatever unit the old size had, the new one is in pixels, so the pixel flag must be set.
    EXPECT_EQ(p[27] & 1, 1);
    TearDown();
  }
  // Without an image or bitmap header there is no natural size to restore. The run still answers 0
  // and the stored width stays.
  Use({BeginOf(153), Picture(300, 200), AltText("no header"), EndOf(153)});
  ASSERT_EQ(Run(Chunk("Everything"), chunk_member::kResetGraphicDimensions), 0);
  const Bytes p = StoredPicture();
  EXPECT_EQ(GetU16(p.data(), 8), 300);
  EXPECT_EQ(GetU16(p.data(), 24), 0);
}

class PictureIdentityTest : public PictureRunTest {};

// The header's type number decides the format: 2 is JPEG, 3 is PNG, and both 1 and 7 read as GIF.
TEST_F(PictureIdentityTest, FormatsAndExtensions) {
  struct Row {
    Bytes after;
    const char* format;
    const char* ext;
  };
  const Row rows[] = {
      {ImageHeader(2, 4, 4, 0, 1), "JPEG", "jpg"},
      {ImageHeader(1, 4, 4, 0, 1), "GIF", "gif"},
      {ImageHeader(7, 4, 4, 0, 1), "GIF", "gif"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.format);
    Use({TextRunOf("x"), Picture(), r.after, ImageSegment(Bytes(4, 0))});
    EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), r.format);
    EXPECT_EQ(ReadFirst(op::kGraphicExtGet), r.ext);
    TearDown();
  }
  // The PNG header carries zeros for its byte and segment counts, and the extension record after
  // it holds the real ones.
  Use({Picture(), ImageHeader(3, 4, 4, 0, 0), HeaderExtension(4, 1), ImageSegment(Bytes(4, 0))});
  EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), "PNG");
  EXPECT_EQ(ReadFirst(op::kGraphicExtGet), "png");
}

// A resource whose name is computed by a formula has no fixed name to answer, so the format and
// storage texts say "(formula)" and the offset read gives a position with a dot in it.
TEST_F(PictureIdentityTest, FormulaImageResource) {
  Use({Picture(), ImageHeader(1, 4, 4, 0, 0), ImageResourceRef("@Name", true), TextRunOf("after")});
  EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), "GIF Image Resource (formula)");
  EXPECT_EQ(ReadFirst(op::kGraphicStorageGet), "Image Resource (formula)");
  // No digest for a computed resource, and none is looked for.
  ResultText1(session_.get())[0] = '\0';
  EXPECT_EQ(Run(Chunk("Everything"), op::kGraphicDigest, chunk_member::kGraphicMD5), 0);
  EXPECT_EQ(First(), "");
  // The position stands in for the name.
  const std::string offset = ReadFirst(op::kGraphicOffsetGet);
  EXPECT_NE(offset.find('.'), std::string::npos) << offset;
}

// A resource with a fixed name is identified by that name, so the offset and the content id are
// both "logo.jpg".
TEST_F(PictureIdentityTest, NamedImageResource) {
  Use({Picture(), ImageHeader(2, 4, 4, 0, 0), ImageResourceRef("logo.jpg", false), TextRunOf("after")});
  EXPECT_EQ(ReadFirst(op::kGraphicFormatGet), "JPEG Image Resource");
  EXPECT_EQ(ReadFirst(op::kGraphicOffsetGet), "logo.jpg");
  EXPECT_EQ(ReadFirst(op::kGraphicContentIdGet), "logo.jpg");
  EXPECT_EQ(ReadFirst(op::kGraphicStorageGet), "Image Resource");
}

// The id has 31 characters: "_2_" with the image type, 12 hex digits that begin with six zeros,
// and 16 hex digits from the note.
TEST_F(PictureIdentityTest, ContentIdOfAJpeg) {
  Use({TextRunOf("x"), Picture(), ImageHeader(2, 4, 4, 4, 1), ImageSegment(Bytes(4, 0)), TextRunOf("y")});
  const std::string id = ReadFirst(op::kGraphicContentIdGet);
  ASSERT_EQ(id.size(), 31u) << id;
  EXPECT_EQ(id.substr(0, 9), "_2_000000");
  // Digits and capital letters A to F are accepted. The cast matters because isdigit is undefined
  // for a negative char.
  for (char c : id.substr(3)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << id;
  // The note half of the universal id ends it.
  OriginatorId origin;
  ASSERT_EQ(NoteGetHeader(note_, NoteMember::Originator, &origin), 0);
  char tail[17];
  // Word 3 is printed before word 2, eight digits each, which with the terminator fills the 17
  // bytes.
  std::snprintf(tail, sizeof tail, "%08X%08X", origin.unid.w[3], origin.unid.w[2]);
  EXPECT_EQ(id.substr(15), tail);
  EXPECT_EQ(ReadFirst(op::kGraphicStorageGet), "Inline");
}

// The digest runs over the data of both segments joined, 5 + 3 = 8 bytes, without any record
// headers.
TEST_F(PictureIdentityTest, DigestOfInlineSegments) {
  const Bytes a = {1, 2, 3, 4, 5};
  const Bytes b = {6, 7, 8};
  Use({Picture(), ImageHeader(1, 4, 4, 8, 2), ImageSegment(a), ImageSegment(b)});
  std::memset(ResultText1(session_.get()), 0, 64);
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicDigest, chunk_member::kGraphicMD5), 0);
  char expected[kMd5TextSize];
  const Bytes all = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(Md5Digest(all.data(), static_cast<std::uint32_t>(all.size()), expected), 0);
  EXPECT_EQ(First(), expected);
}

// The GIF is padded to 600 bytes and split into 301 and 299. MD5 works in blocks of 64 bytes, so
// one block spans the split and the digest must carry on from segment to segment. Moving the
// picture to an attachment must not change the answer.
TEST_F(PictureIdentityTest, DigestOfAPictureKeptInAnAttachmentIsThatOfItsData) {
  Bytes gif = GifBytes(40, 30);
  gif.resize(600, 9);
  Use({TextRunOf("x"), BeginOf(153), Picture(), ImageHeader(1, 40, 30, 600, 2),
       ImageSegment(Bytes(gif.begin(), gif.begin() + 301)), ImageSegment(Bytes(gif.begin() + 301, gif.end())),
       EndOf(153), TextRunOf("y")});
  const std::string inline_ = ReadFirst(op::kGraphicDigest, chunk_member::kGraphicMD5);
  char expected[kMd5TextSize];
  ASSERT_EQ(Md5Digest(gif.data(), static_cast<std::uint32_t>(gif.size()), expected), 0);
  EXPECT_EQ(inline_, expected);
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicStorageSet, chunk_member::kGraphicStorage, 0, "Storage"), 0);
  ASSERT_EQ(StoredOf(0xFFC4).size(), 1u);
  EXPECT_EQ(ReadFirst(op::kGraphicDigest, chunk_member::kGraphicMD5), expected);
}

// An alternative text of 300 characters is cut to 255. In the second item the text stands after
// the end record, so it does not belong to the picture and the answer is empty.
TEST_F(PictureIdentityTest, AltTextIsCutAndEndStopsTheSearch) {
  Use({BeginOf(153), Picture(), AltText(std::string(300, 'a')), EndOf(153)});
  EXPECT_EQ(ReadThird(op::kGraphicAltTextGet), std::string(255, 'a'));
  TearDown();
  Use({BeginOf(153), Picture(), EndOf(153), AltText("later")});
  EXPECT_EQ(ReadThird(op::kGraphicAltTextGet), "");
}

// Moves a picture from inline data to an attachment and back, with a write that changes nothing
// before and after the first move. The storage word is taken in any case. At the end the link
// record is gone, one segment is back and the height still reads 30.
TEST_F(PictureIdentityTest, StorageRoundTrip) {
  Use({TextRunOf("x"), BeginOf(153), Picture(), ImageHeader(1, 40, 30, 13, 1), ImageSegment(GifBytes(40, 30)),
       EndOf(153), TextRunOf("y")});
  // Inline data written "inline" stays as it is.
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicStorageSet, chunk_member::kGraphicStorage, 0, "inline"), 0);
  EXPECT_EQ(StoredOf(124).size(), 1u);
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicStorageSet, chunk_member::kGraphicStorage, 0, "Storage"), 0);
  EXPECT_EQ(StoredOf(124).size(), 0u);
  ASSERT_EQ(StoredOf(0xFFC4).size(), 1u);
  EXPECT_EQ(ReadFirst(op::kGraphicStorageGet), "Storage Link Attachment");
  // A second move finds the link and changes nothing.
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicStorageSet, chunk_member::kGraphicStorage, 0, "storage"), 0);
  EXPECT_EQ(StoredOf(0xFFC4).size(), 1u);
  ASSERT_EQ(Run(Chunk("Everything"), op::kGraphicStorageSet, chunk_member::kGraphicStorage, 0, "INLINE"), 0);
  EXPECT_EQ(StoredOf(0xFFC4).size(), 0u);
  EXPECT_EQ(StoredOf(124).size(), 1u);
  EXPECT_EQ(ReadThird(op::kGraphicHeightGet), "30");
}

class AttachmentPropertiesTest : public PictureRunTest {};

// File sizes are summed over both attachments, 1000 + 2500, whereas the digest is that of the
// first one, a.txt. The compressed size is only required to be above zero.
TEST_F(AttachmentPropertiesTest, SizesAddUpOverTheTarget) {
  files_ = {{"a.txt", std::string(1000, 'a')}, {"b.bin", std::string(2500, 'b')}};
  Use({AttachmentHotspot("a.txt", "A.TXT"), TextRunOf("a"), HotspotEnd(), AttachmentHotspot("b.bin"),
       TextRunOf("b"), HotspotEnd()});
  EXPECT_EQ(ReadThird(op::kFileSizeGet, chunk_member::kFileSize, "0"), "3500");
  const std::string stored = ReadThird(op::kCompressedFileSizeGet, chunk_member::kCompressedFileSize, "0");
  EXPECT_GT(std::stol(stored), 0);
  EXPECT_EQ(ReadFirst(op::kFileCompressionGet, chunk_member::kFileCompression), "None");
  char expected[kMd5TextSize];
  const std::string content(1000, 'a');
  ASSERT_EQ(Md5Digest(content.data(), 1000, expected), 0);
  EXPECT_EQ(ReadFirst(op::kAttachmentDigest, chunk_member::kAttachmentMD5), expected);
}

// Run is called directly because the failing status is itself the result under test. The preset
// "0" must still be there afterwards.
TEST_F(AttachmentPropertiesTest, MissingAttachmentFailsTheSizeRead) {
  Use({AttachmentHotspot("gone.txt"), TextRunOf("a"), HotspotEnd()});
  SetResultText(ResultText3(session_.get()), "0");
  EXPECT_NE(Run(Chunk("Everything"), op::kFileSizeGet, chunk_member::kFileSize), 0);
  EXPECT_EQ(Third(), "0");
}

// The attachment comes first, but the link after it is no attachment, so the answer for the whole
// target is "Unknown".
TEST_F(AttachmentPropertiesTest, LastHotspotDecidesCompression) {
  files_ = {{"a.txt", "abc"}};
  Use({AttachmentHotspot("a.txt"), TextRunOf("a"), HotspotEnd(), HotspotOf(11, "http://x/"), TextRunOf("b"),
       HotspotEnd()});
  EXPECT_EQ(ReadFirst(op::kFileCompressionGet, chunk_member::kFileCompression), "Unknown");
}

// Both reads use the same opcode, and the member id makes the difference. The subform name passes
// over the link of type 11 to the hotspot of type 14, while the resource name takes the link
// because it comes first.
TEST_F(AttachmentPropertiesTest, SubformNameTakesTheFirstSubformHotspot) {
  Use({HotspotOf(11, "http://x/"), TextRunOf("a"), HotspotEnd(), HotspotOf(14, "Footer"), TextRunOf("b"),
       HotspotEnd()});
  EXPECT_EQ(ReadFirst(op::kResourceNameGet, chunk_member::kSubformName), "Footer");
  EXPECT_EQ(ReadFirst(op::kResourceNameGet, chunk_member::kResourceName), "http://x/");
}

}  // namespace
}  // namespace vorta::testing
