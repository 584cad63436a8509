/*
 * Takes pictures through image records and back: from files, memory and attachments into a
 * writer's chain, and from a chain into files, buffers, Base64 text and digests. The writing tests
 * read the result through state_->outputRecords and call RollBack between cases, so that each case
 * starts with an empty chain. The reading tests build their chains by hand, to control segment
 * sizes and order. Results are compared with the source bytes and, where possible, with outside
 * tools: an image decoder, Python's base64 and md5sum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/named_buffers.h"
#include "platform/os/os_file.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/writer_mark.h"
#include "richtext/records/para/image_base64.h"
#include "richtext/records/para/image_export.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/image_digest.h"
#include "richtext/records/para/image_segments.h"
#include "tests/richtext/records/chain_builder.h"
#include "tests/richtext/records/record_fixture.h"
#include "platform/graphic/bitmap_records.h"
#include "platform/ods/cd_file.h"
#include "platform/store/base/bytes.h"
#include "richtext/records/chain/core/record_convert.h"
#include "tests/support/pictures.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

using testing::Bytes;
using test_support::PictureKind;

// The converters append to one writer, whose output shows up in state_->outputRecords. The helpers
// look at that chain afresh on each call, so they show what is there now, after a RollBack too.
class ImageRecordsTest : public testing::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    item_.dbHandle = db_;
    writer_ = std::make_unique<RecordWriter>();
    writer_->item = &item_;
    writer_->session = session_.get();
    // The converters write into the output segment opened here, so the writer's item and session
    // have to be set first.
    ASSERT_EQ(BeginOutputSegment(writer_.get()), 0);
  }
  void TearDown() override {
    // The writer points to the fixture's item and session, so its handles are released before the
    // base class takes its turn.
    ReleaseWriterHandles(writer_.get(), 0);
    RecordTest::TearDown();
  }
  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An empty vector may have a null data pointer, so nothing is written for it. The file is
    // still created, with no bytes, which is what the empty-file case needs.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  static Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The pointers lead into the live chain and are not copies. Fetch them again after writing more
  // or after a RollBack.
  std::vector<const RecordNode*> Output() {
    std::vector<const RecordNode*> out;
    if (state_->outputRecords == nullptr) return out;
    for (const RecordNode* n = state_->outputRecords->firstRecord; n != nullptr; n = n->next) out.push_back(n);
    return out;
  }
  std::vector<std::uint16_t> Sigs() {
    std::vector<std::uint16_t> sigs;
    for (const RecordNode* n : Output()) sigs.push_back(n->signature);
    return sigs;
  }
  // Gives the first match in chain order, or null when no record has the signature.
  const RecordNode* First(std::uint16_t sig) {
    for (const RecordNode* n : Output())
      if (n->signature == sig) return n;
    return nullptr;
  }
  // Joins the data of the segments in chain order. Headers and pad bytes have to stay out, or the
  // result would not equal the picture's own bytes.
  Bytes Segments() {
    Bytes out;
    for (const RecordNode* n : Output())
      if (n->signature == SigImageSegment) {
        const auto data = ImageSegmentData(n);
        out.insert(out.end(), data.begin(), data.end());
      }
    return out;
  }
  // Takes back every record written so far.
  void RollBack() { RollBackWriter(writer_.get(), WriterMark{writer_.get(), nullptr, 0}); }
  const RecordNode* Head() { return state_->outputRecords != nullptr ? state_->outputRecords->firstRecord : nullptr; }

  std::unique_ptr<RecordWriter> writer_;
};

// A JPEG of `length` bytes: start, a frame header of 40 by 30 (or `code`),
// then filler.
Bytes SyntheticJpeg(std::size_t length, std::uint8_t code = 0xC0) {
  // JPEG stores its numbers with the high byte first and the height before the width: 0, 30 at
  // offset 7 and 0, 40 at offset 9. The length must be at least 11, or the resize cuts into the
  // frame header.
  Bytes b = {0xFF, 0xD8, 0xFF, code, 0x00, 0x11, 0x08, 0x00, 30, 0x00, 40};
  b.resize(length, 0x55);
  return b;
}

TEST_F(ImageRecordsTest, PicturesBecomeRecordsAndWriteBackByteForByte) {
  const PictureKind kinds[] = {PictureKind::Gif87, PictureKind::Gif89, PictureKind::Jpeg,
                               PictureKind::JpegProgressive, PictureKind::Png};
  const std::pair<int, int> sizes[] = {{16, 16}, {120, 90}, {400, 300}};
  for (PictureKind kind : kinds) {
    for (auto [w, h] : sizes) {
      SCOPED_TRACE(std::string(test_support::PictureKindName(kind)) + " " + std::to_string(w) + "x" +
                   std::to_string(h));
      const test_support::Picture picture = test_support::DrawPicture(kind, w, h);
      ASSERT_FALSE(picture.bytes.empty());
      // Makes sure that the drawing helper really gave the GIF version asked for, since the two
      // kinds are otherwise handled alike.
      const std::string magic(picture.bytes.begin(), picture.bytes.begin() + 6);
      if (kind == PictureKind::Gif87) {
        EXPECT_EQ(magic, "GIF87a");
      } else if (kind == PictureKind::Gif89) {
        EXPECT_EQ(magic, "GIF89a");
      }
      const std::string path = WriteFile("in.img", picture.bytes);
      const std::uint16_t type = test_support::PictureType(kind);
      ASSERT_EQ(ConvertImageFileToRecords(path.c_str(), type, writer_.get(), {}), 0);

      const std::uint32_t size = static_cast<std::uint32_t>(picture.bytes.size());
      const std::uint32_t segments = ImageSegmentCount(size);
      std::vector<std::uint16_t> expected = {SigPicture, SigImageHeader};
      // Type 3, PNG, has one record more. It carries the data size and the segment count, and the
      // same two fields of the image header are expected to be 0.
      if (type == 3) expected.push_back(SigPngInfo);
      expected.insert(expected.end(), segments, SigImageSegment);
      ASSERT_EQ(Sigs(), expected);
      const RecordNode* header = First(SigImageHeader);
      EXPECT_EQ(GetU16(header->data, 8), type);
      EXPECT_EQ(GetU16(header->data, 10), w);
      EXPECT_EQ(GetU16(header->data, 12), h);
      EXPECT_EQ(GetU32(header->data, 16), type == 3 ? 0u : size);
      EXPECT_EQ(GetU32(header->data, 20), type == 3 ? 0u : segments);
      if (type == 3) {
        const RecordNode* info = First(SigPngInfo);
        EXPECT_EQ(info->length, 20u);
        EXPECT_EQ(GetU16(info->data, 2), 4);
        EXPECT_EQ(GetU32(info->data, 4), size);
        EXPECT_EQ(GetU32(info->data, 8), segments);
      }
      for (const RecordNode* n : Output()) {
        if (n->signature != SigImageSegment) continue;
        const std::uint16_t data = GetU16(n->data, 8);
        EXPECT_LE(data, kImageSegmentBytes);
        // The data length counts image bytes only; the size next to it is rounded up to even. One
        // byte of data gives 1 and 2, in a record of 12 + 2 = 14 bytes.
        EXPECT_EQ(GetU16(n->data, 10), data + (data & 1));
        EXPECT_EQ(n->length, 12u + GetU16(n->data, 10));
      }
      EXPECT_EQ(Segments(), picture.bytes);
      // For a PNG the header's own field is 0, so the size has to come from the info record behind
      // it.
      EXPECT_EQ(ImageDataSize(header), size);

      // Written back: the same file, which the standard tool reads.
      const std::string out = dir_ + "/out.img";
      ASSERT_EQ(SaveImageRecordsToFile(session_.get(), out.c_str(), Head()), 0);
      EXPECT_EQ(ReadFile(out), picture.bytes);
      EXPECT_TRUE(test_support::ToolAccepts(kind, out));
      int gw = 0, gh = 0;
      ASSERT_TRUE(test_support::GdDecodes(ReadFile(out), &gw, &gh));
      EXPECT_EQ(gw, w);
      EXPECT_EQ(gh, h);
      // The copy ends with a zero behind the size bytes it was told of, so the buffer needs one
      // byte more. The 0xEE fill shows that this zero was really written.
      Bytes copy(size + 1, 0xEE);
      EXPECT_EQ(CopyImageSegments(Head(), copy.data(), size), size);
      EXPECT_EQ(copy[size], 0);
      copy.resize(size);
      EXPECT_EQ(copy, picture.bytes);

      // The same bytes from memory give the same segments.
      RollBack();
      ASSERT_EQ(ImageBufferToRecords(picture.bytes.data(), size, type, writer_.get(), {}, false), 0);
      EXPECT_EQ(Segments(), picture.bytes);
      // Each size and kind needs an empty chain, because Sigs and Segments look at the whole
      // output.
      RollBack();
    }
  }
}

TEST_F(ImageRecordsTest, SegmentCountsAndSizesFromHeaders) {
  // A 100-byte GIF of 16 by 16: one segment of 100 bytes.
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0};
  // Only the first ten bytes matter for the size: GIF keeps width and height at offsets 6 and 8,
  // low byte first. The rest is filler.
  gif.resize(100, 0);
  ASSERT_EQ(ConvertImageFileToRecords(WriteFile("a.gif", gif).c_str(), 1, writer_.get(), {}), 0);
  EXPECT_EQ(Sigs(), (std::vector<std::uint16_t>{SigPicture, SigImageHeader, SigImageSegment}));
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 10), 16);
  EXPECT_EQ(GetU16(First(SigImageSegment)->data, 8), 100);
  RollBack();

  // 10,240 bytes: one segment; 10,241: two, the second of 1 byte in 2.
  ASSERT_EQ(ConvertImageFileToRecords(WriteFile("a.jpg", SyntheticJpeg(10240)).c_str(), 2, writer_.get(), {}), 0);
  EXPECT_EQ(Sigs().size(), 3u);
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 10), 40);
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 12), 30);
  RollBack();
  ASSERT_EQ(ConvertImageFileToRecords(WriteFile("b.jpg", SyntheticJpeg(10241)).c_str(), 2, writer_.get(), {}), 0);
  ASSERT_EQ(Sigs().size(), 4u);
  // Record 3 is the second segment; the picture, the image header and the first segment come
  // before it. It holds the one byte left over after 10,240.
  EXPECT_EQ(GetU16(Output()[3]->data, 8), 1);
  EXPECT_EQ(GetU16(Output()[3]->data, 10), 2);
  EXPECT_EQ(GetU32(First(SigImageHeader)->data, 20), 2u);
  RollBack();

  // A progressive frame header is measured; the caller's size wins.
  ImageRecordOptions sized;
  // Only the width is given, so the height still comes from the frame header: 7 by 30. The two are
  // replaced one by one, not as a pair.
  sized.width = 7;
  ASSERT_EQ(ImageBufferToRecords(SyntheticJpeg(300, 0xC2).data(), 300, 2, writer_.get(), sized, false), 0);
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 10), 7);
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 12), 30);
  RollBack();

  // PNG from memory without its signature keeps 100 by 100; its segment
  // count is rounded up.
  Bytes notPng(10300, 1);
  // 10,300 bytes make 10,240 + 60, two segments. In this case the image header states the count as
  // well, while for the PNG files above it is 0.
  ASSERT_EQ(ImageBufferToRecords(notPng.data(), 10300, 3, writer_.get(), {}, false), 0);
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 10), 100);
  EXPECT_EQ(GetU32(First(SigPngInfo)->data, 8), 2u);
  EXPECT_EQ(GetU32(First(SigImageHeader)->data, 20), 2u);
}

TEST_F(ImageRecordsTest, RefusedImagesLeaveNothingBehind) {
  Bytes png = test_support::DrawPicture(PictureKind::Png, 8, 8).bytes;
  // The type of a PNG's first chunk follows the 8-byte signature and the 4-byte chunk length, so
  // it stands at offset 12. The signature itself stays intact.
  std::memcpy(png.data() + 12, "gAMA", 4);  // first chunk not the image header
  // These options call for a begin record ahead of the picture and for option records behind it. A
  // refused image must leave none of them in the chain, not only no picture.
  ImageRecordOptions wrapped;
  wrapped.alignment = "left";
  wrapped.altText = "x";
  // The cut frame header has 12 bytes, enough to pass the 10-byte minimum for memory, so it is the
  // search for a frame that refuses it.
  struct Case {
    const char* name;
    Bytes bytes;
    std::uint16_t type;
    Status status;
  } cases[] = {
      {"only 0xC5", SyntheticJpeg(300, 0xC5), 2, 257},
      {"frame header cut by the end", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 0x11, 8, 0, 30, 0, 40, 0}, 2, 257},
      {"png other chunk", png, 3, 257},
      {"png without signature", Bytes(50, 1), 3, 257},
      {"unknown type", Bytes(50, 1), 9, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile("bad.img", c.bytes);
    EXPECT_EQ(ConvertImageFileToRecords(path.c_str(), c.type, writer_.get(), wrapped), c.status);
    EXPECT_TRUE(Sigs().empty());
    // In memory these bytes are accepted as a picture of 100 by 100, so the case holds for the
    // file form alone.
    if (std::string(c.name) != "png without signature") {
      EXPECT_EQ(ImageBufferToRecords(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), c.type,
                                     writer_.get(), wrapped, false),
                c.status);
      EXPECT_TRUE(Sigs().empty());
    }
  }
  // Fewer than 10 bytes in memory; a missing file; an empty file.
  EXPECT_EQ(ImageBufferToRecords(png.data(), 9, 3, writer_.get(), wrapped, false), 263);
  EXPECT_EQ(ConvertImageFileToRecords((dir_ + "/none.gif").c_str(), 1, writer_.get(), {}), 259);
  // An empty file is no error. It yields no records, and not even the begin and end that the
  // options would otherwise add.
  EXPECT_EQ(ConvertImageFileToRecords(WriteFile("empty.gif", {}).c_str(), 1, writer_.get(), wrapped), 0);
  EXPECT_TRUE(Sigs().empty());
  // An alternate text longer than its record holds.
  const std::string longText(70000, 'a');
  ImageRecordOptions tooLong;
  // 70,000 characters do not fit the two-byte length the record has for its text. Alternate text
  // comes behind the picture in a run, so the refusal must not leave the picture standing alone.
  tooLong.altText = longText.c_str();
  const Bytes gif = test_support::DrawPicture(PictureKind::Gif87, 8, 8).bytes;
  EXPECT_EQ(ImageBufferToRecords(gif.data(), static_cast<std::uint32_t>(gif.size()), 1, writer_.get(), tooLong, false),
            lib::kRefused);
  EXPECT_TRUE(Sigs().empty());
}

TEST_F(ImageRecordsTest, OptionRecordsByForm) {
  const Bytes gif = test_support::DrawPicture(PictureKind::Gif87, 20, 10).bytes;
  const std::string path = WriteFile("o.gif", gif);
  const auto n = static_cast<std::uint32_t>(gif.size());

  // File form, wrapped: alternate text, border, attributes, alignment, END.
  ImageRecordOptions all;
  all.altText = "pic";
  all.alignment = "Top";
  all.hspace = "5";
  all.borderWidth = "3";
  // The options are given in another order than the records come in: that order is fixed by the
  // converter. "Top" also shows that the case of an alignment does not count.
  ASSERT_EQ(ConvertImageFileToRecords(path.c_str(), 1, writer_.get(), all), 0);
  EXPECT_EQ(Sigs(), (std::vector<std::uint16_t>{SigBegin, SigPicture, SigImageHeader, SigImageSegment, SigAltText,
                                                SigBorder, SigHtmlAttributes, 223, SigEnd}));
  const RecordNode* attrs = First(SigHtmlAttributes);
  // The text is 11 bytes long with its closing blank and starts at offset 26. That makes 37, and
  // the record is rounded up to 38.
  EXPECT_EQ(GetU16(attrs->data, 12), 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(attrs->data) + 26, 11), "hspace='5' ");
  EXPECT_EQ(attrs->length, 38u);
  EXPECT_EQ(GetU16(First(223)->data, 2), 2);
  EXPECT_EQ(GetU16(First(SigBorder)->data, 10), 3);
  const RecordNode* alt = First(SigAltText);
  // 12 bytes of header and 3 of text. Unlike the attribute record, this one keeps its odd length.
  EXPECT_EQ(alt->length, 15u);
  EXPECT_EQ(GetU16(alt->data, 4), 3);
  RollBack();

  // File form, a border width alone: not wrapped, no option records.
  ImageRecordOptions border;
  border.borderWidth = "2";
  // The same border width does produce a border record in the memory form below, so the two forms
  // must not be taken as equal here.
  ASSERT_EQ(ConvertImageFileToRecords(path.c_str(), 1, writer_.get(), border), 0);
  EXPECT_EQ(Sigs(), (std::vector<std::uint16_t>{SigPicture, SigImageHeader, SigImageSegment}));
  RollBack();

  // Memory form: option records whenever given; "center" writes no
  // alignment but wraps; "right" makes the picture span lines.
  ImageRecordOptions center;
  center.alignment = "center";
  center.borderWidth = "2";
  ASSERT_EQ(ImageBufferToRecords(gif.data(), n, 1, writer_.get(), center, false), 0);
  EXPECT_EQ(Sigs(), (std::vector<std::uint16_t>{SigBegin, SigPicture, SigImageHeader, SigImageSegment, SigBorder,
                                                SigEnd}));
  EXPECT_EQ(GetU16(First(SigBorder)->data, 44), 1);  // RGB black
  RollBack();
  ImageRecordOptions right;
  right.alignment = "RIGHT";
  // With the last argument true, this run has no begin and end around it, though it carries an
  // alignment record.
  ASSERT_EQ(ImageBufferToRecords(gif.data(), n, 1, writer_.get(), right, true), 0);
  EXPECT_EQ(Sigs(), (std::vector<std::uint16_t>{SigPicture, SigImageHeader, SigImageSegment, 224}));
  EXPECT_EQ(First(SigPicture)->data[27], 2);
  EXPECT_EQ(GetU16(First(224)->data, 2), 2);
}

TEST_F(ImageRecordsTest, AttachmentPictures) {
  const Bytes gif = test_support::DrawPicture(PictureKind::Gif89, 33, 22).bytes;
  ASSERT_EQ(AttachBufferAsFile(db_, note_, "logo.gif", gif.data(), static_cast<std::uint32_t>(gif.size())), 0);
  ImageRecordOptions o;
  o.width = 66;
  o.height = 44;
  o.vspace = "4";
  // The attachment is found although the case of its name differs. The vertical space alone is
  // enough to get an attribute record and the begin and end around the run.
  ASSERT_EQ(AttachmentToImageRecords(note_, "LOGO.GIF", 1, writer_.get(), o), 0);
  EXPECT_EQ(Sigs(), (std::vector<std::uint16_t>{SigBegin, SigPicture, SigImageHeader, SigImageSegment,
                                                SigHtmlAttributes, SigEnd}));
  const RecordNode* picture = First(SigPicture);
  // Here the wanted size goes into the picture record, while the image header keeps the picture's
  // own 33 by 22. In the buffer form tested above, a given width goes into the header itself.
  EXPECT_EQ(GetU16(picture->data, 8), 66);
  EXPECT_EQ(GetU16(picture->data, 10), 44);
  EXPECT_EQ(GetU16(picture->data, 24), 1);
  EXPECT_EQ(picture->data[27], 1);
  EXPECT_EQ(GetU16(First(SigImageHeader)->data, 10), 33);
  EXPECT_EQ(GetU32(First(SigImageHeader)->data, 16), gif.size());
  EXPECT_EQ(Segments(), gif);
  RollBack();
  // An unknown name must fail before anything is written, the begin record included.
  EXPECT_EQ(AttachmentToImageRecords(note_, "other.gif", 1, writer_.get(), o), 1028);
  EXPECT_TRUE(Sigs().empty());
}

TEST_F(ImageRecordsTest, FindingTheImage) {
  testing::ChainBuilder chain;
  Bytes header(32, 0);
  PutU16(header.data(), 0, SigImageHeader);
  // The header announces 4 bytes, and the single segment holds exactly these, behind its own 12
  // bytes.
  PutU32(header.data(), 16, 4);
  Bytes segment(16, 0);
  PutU16(segment.data(), 0, SigImageSegment);
  PutU16(segment.data(), 8, 4);
  PutU16(segment.data(), 10, 4);
  segment[12] = 'a';
  segment[13] = 'b';
  segment[14] = 'c';
  segment[15] = 'd';
  // Text and a paragraph stand ahead of the image. A search from the text must not run on to the
  // image behind them, while one from the header finds it.
  RecordNode* text = chain.Add(SigTextRun, Bytes(8, 0));
  chain.Add(SigParagraph, Bytes{0x81, 2});
  RecordNode* image = chain.Add(SigImageHeader, header);
  chain.Add(SigImageSegment, segment);
  std::uint8_t buffer[8] = {};
  // Text first: no image.
  EXPECT_EQ(SaveImageRecordsToFile(session_.get(), (dir_ + "/x").c_str(), text), 1028);
  EXPECT_EQ(CopyImageSegments(text, buffer, 4), 0u);
  // From the header: found; one byte short of its size: cleared, 0.
  EXPECT_EQ(CopyImageSegments(image, buffer, 3), 0u);
  EXPECT_EQ(buffer[0], 0);
  // The room given has to cover the whole size in the header; with 3 no part of the image was
  // delivered.
  EXPECT_EQ(CopyImageSegments(image, buffer, 4), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "abcd");
  // A file that cannot be created: a file stands where its folder would be.
  std::ofstream(dir_ + "/blocker") << "x";
  EXPECT_EQ(SaveImageRecordsToFile(session_.get(), (dir_ + "/blocker/dir/x").c_str(), image), 65535);

  // A header followed by anything but a segment (or 82 then a segment) is none.
  testing::ChainBuilder other;
  RecordNode* lone = other.Add(SigImageHeader, header);
  other.Add(SigAltText, Bytes(12, 0));
  other.Add(SigImageSegment, segment);
  // The segment is there, but another record separates it from its header, so the header does not
  // count as an image for the copy or for the Base64 length.
  EXPECT_EQ(CopyImageSegments(lone, buffer, 4), 0u);
  EXPECT_EQ(ImageBase64Length(lone, 0, 1), 0u);
}

TEST_F(ImageRecordsTest, Base64OfSegmentsEqualsBase64OfTheirBytes) {
  const Bytes jpeg = test_support::DrawPicture(PictureKind::Jpeg, 300, 200).bytes;
  // Segments of uneven sizes, one empty, so that lines cross them.
  testing::ChainBuilder chain;
  Bytes header(32, 0);
  PutU16(header.data(), 0, SigImageHeader);
  PutU32(header.data(), 16, static_cast<std::uint32_t>(jpeg.size()));
  RecordNode* first = chain.Add(SigImageHeader, header);
  // Base64 turns three bytes at a time into four characters. A first piece of 1 byte leaves a
  // group open, which has to be carried over the empty segment into the one with 56. Once the list
  // is used up, pieces of 9,999 follow until the picture is done.
  const std::size_t pieces[] = {1, 0, 56, 57, 1000, 3, 10240, 7};
  std::size_t at = 0;
  for (std::size_t i = 0; at < jpeg.size(); ++i) {
    const std::size_t n = std::min(i < std::size(pieces) ? pieces[i] : 9999, jpeg.size() - at);
    // Odd pieces get a zero pad byte, and the two lengths below differ by it. An encoder that went
    // by the padded length would put extra bytes into the text.
    Bytes seg(12 + n + (n & 1), 0);
    PutU16(seg.data(), 0, SigImageSegment);
    PutU16(seg.data(), 8, static_cast<std::uint16_t>(n));
    PutU16(seg.data(), 10, static_cast<std::uint16_t>(n + (n & 1)));
    std::memcpy(seg.data() + 12, jpeg.data() + at, n);
    chain.Add(SigImageSegment, seg);
    at += n;
  }
  for (std::uint16_t mode : {0, 1, 2, 3}) {
    for (std::uint32_t breaks : {0u, 1u}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " breaks " + std::to_string(breaks));
      const auto n = static_cast<std::uint32_t>(jpeg.size());
      const std::uint32_t room = Base64EncodedLength(n, mode, breaks) + 1;
      std::string expected(room, '\0');
      // The plain encoder works on the whole picture at once and sets the standard for the
      // segmented one. The string is cut to the count it returns.
      expected.resize(Base64Encode(expected.data(), room, jpeg.data(), n, nullptr, mode, breaks));
      EXPECT_EQ(ImageBase64Length(first, mode, breaks), Base64EncodedLength(n, mode, breaks));

      std::string got(room + 16, '\0');
      std::uint32_t count = 0;
      ASSERT_EQ(Base64EncodeImageRecords(got.data(), room + 16, first, nullptr, mode, breaks, nullptr, &count), 0);
      EXPECT_EQ(std::string(got.data(), count), expected);

      // Handed over to a renderer in stretches above a threshold.
      std::string handed;
      // The sink's function is a plain pointer and can capture nothing, so the target string
      // travels as the user pointer. Text handed over leaves the buffer; the whole result is what
      // was handed over plus what is still in the buffer at the end.
      ImageTextSink sink{&handed,
                         [](void* user, const char* text, std::uint32_t length) -> Status {
                           static_cast<std::string*>(user)->append(text, length);
                           return 0;
                         },
                         1000};
      std::string small(2000, '\0');
      ASSERT_EQ(Base64EncodeImageRecords(small.data(), 2000, first, nullptr, mode, breaks, &sink, &count), 0);
      // The rest may exceed the threshold of 1,000 by a little, since text is handed over only
      // after a stretch has been added. The buffer of 2,000 leaves room for that.
      EXPECT_LE(count, 1000u + 200u);
      EXPECT_EQ(handed + std::string(small.data(), count), expected);

      // To a file, then decoded by Python's base64.
      const std::string path = dir_ + "/b64.txt";
      std::FILE* f = std::fopen(path.c_str(), "wb");
      // With a file as target there is no buffer, hence null and 0.
      ASSERT_EQ(Base64EncodeImageRecords(nullptr, 0, first, f, mode, breaks, nullptr, &count), 0);
      std::fclose(f);
      EXPECT_EQ(ReadFile(path), Bytes(expected.begin(), expected.end()));
      // Mode 3 is compared with Base64Encode only; modes 0 to 2 must also be readable by an
      // independent decoder.
      if (mode != 3) {
        const std::string decoded = dir_ + "/decoded.jpg";
        // Blanks and line ends, which depend on mode and breaks, are taken out before decoding.
        const std::string command = "/usr/bin/python3 -c \"import base64,sys; open(sys.argv[2],'wb').write("
                                    "base64.b64decode(open(sys.argv[1],'rb').read().replace(b' ',b'')"
                                    ".replace(b'\\r',b'').replace(b'\\n',b'')))\" '" +
                                    path + "' '" + decoded + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(ReadFile(decoded), jpeg);
      }
    }
  }
  // A buffer too small keeps what fits and says so.
  std::string tiny(100, '\0');
  std::uint32_t count = 0;
  EXPECT_EQ(Base64EncodeImageRecords(tiny.data(), 100, first, nullptr, 0, 1, nullptr, &count), st::kBufferTooSmall);
  EXPECT_LT(count, 100u);
  // The start must be the image header; beginning at the first segment finds no image.
  EXPECT_EQ(Base64EncodeImageRecords(tiny.data(), 100, first->next, nullptr, 0, 1, nullptr, &count), 1028);

  // Named text: the same text, appended in pieces.
  ASSERT_EQ(Base64EncodeImageToNamedText(session_.get(), "Img", first, 2, 1, &count), 0);
  const auto n = static_cast<std::uint32_t>(jpeg.size());
  // Again the plain encoder gives the standard, here with mode 2 and line breaks.
  std::string expected(Base64EncodedLength(n, 2, 1) + 1, '\0');
  expected.resize(Base64Encode(expected.data(), static_cast<std::uint32_t>(expected.size()), jpeg.data(), n, nullptr,
                               2, 1));
  EXPECT_EQ(count, expected.size());
  EXPECT_EQ(NamedBufferLength(session_.get(), "Img"), expected.size());

  // Byte by byte across the segments, the empty one passed over; 0 after
  // the last.
  const RecordNode* segment = first->next;
  std::uint32_t position = 0;
  Bytes read;
  for (std::size_t i = 0; i < jpeg.size(); ++i) read.push_back(ReadImageSegmentByte(&segment, &position));
  EXPECT_EQ(read, jpeg);
  // A 0 can also be a byte of the picture, so the value alone does not mark the end. The segment
  // pointer turning null does.
  EXPECT_EQ(ReadImageSegmentByte(&segment, &position), 0);
  EXPECT_EQ(segment, nullptr);

  // The digest's reading, whole 64-byte blocks across the segments, then
  // blocks of zeros; the digest of the records is md5sum's of the bytes.
  segment = first->next;
  // Segment and position belong together: a new pass needs both set back, or reading would start
  // in the middle of the first segment.
  position = 0;
  read.clear();
  std::uint8_t block[64];
  // Reads 128 bytes past the picture to cover the blocks of zeros as well. The assertion inside
  // that each call yields something also keeps this loop from running forever.
  while (read.size() < jpeg.size() + 128) {
    const std::uint8_t* data = nullptr;
    const std::uint32_t got = ReadImageSegmentBlock64(&segment, &position, &data, block);
    ASSERT_GT(got, 0u);
    if (read.size() < jpeg.size()) {
      // One call may deliver several blocks. Only the piece that reaches the end of the picture
      // may be something other than a multiple of 64.
      EXPECT_TRUE(got % 64 == 0 || read.size() + got >= jpeg.size()) << read.size();
    }
    read.insert(read.end(), data, data + got);
  }
  EXPECT_EQ(Bytes(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(jpeg.size())), jpeg);
  EXPECT_TRUE(std::all_of(read.begin() + static_cast<std::ptrdiff_t>(jpeg.size()), read.end(),
                          [](std::uint8_t b) { return b == 0; }));
  // 32 hex digits and the closing zero.
  char digest[33] = {};
  ASSERT_EQ(Md5OfImageRecords(first, digest), 0);
  const std::string jpegPath = dir_ + "/picture.jpg";
  std::FILE* jf = std::fopen(jpegPath.c_str(), "wb");
  std::fwrite(jpeg.data(), 1, jpeg.size(), jf);
  std::fclose(jf);
  // md5sum prints the digest, two blanks, the path and a line end, so the expected line is put
  // together in that form.
  EXPECT_EQ(std::string(digest) + "  " + jpegPath + "\n", test_support::CommandOutput("md5sum '" + jpegPath + "'"));
}

// A native bitmap run of 40 by 30 in memory form, as the body reader gives
// it, behind a graphic record; `extra` adds a record 197.
void NativeBitmap(testing::ChainBuilder* chain, bool extra) {
  // Records are written in their stored form first, behind the two bytes 1, 0 that open a
  // rich-text value, and turned into the memory form below.
  store::ByteWriter w;
  w.U8(1);
  w.U8(0);
  std::vector<std::uint8_t> rgb, pixels;
  // Four colours that differ in red only: 0, 60, 120 and 180. The pixels run through them in turn,
  // and as 40 is a multiple of 4 the picture has vertical stripes.
  for (int i = 0; i < 4; ++i) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i * 60), 20, 200});
  for (int i = 0; i < 40 * 30; ++i) pixels.push_back(static_cast<std::uint8_t>(i % 4));
  ASSERT_EQ(AppendBitmapRecords(40, 30, rgb, pixels, &w), st::kOk);
  if (extra) {
    // A bare header of six bytes: the signature 197 and a four-byte length of 6.
    for (std::uint8_t b : {197, 0, 6, 0, 0, 0}) w.U8(b);
  }
  chain->Add(SigPicture, Bytes(32, 0));
  ASSERT_EQ(EnumerateCdRecords(w.data(),
                               [](const std::uint8_t* r, std::uint16_t sig, std::uint32_t n, void* c) -> Status {
                                 // The memory form can be longer than the stored one, as a long
                                 // record has its length at offset 4 there and not at 2. The 16
                                 // bytes leave room for that, and the record is then cut to the
                                 // length the conversion reports.
                                 Bytes memory(n + 16);
                                 std::uint32_t length = n;
                                 if (!RecordToHostAt(r, sig, &length, memory.data(), n + 16)) return 1;
                                 memory.resize(length);
                                 static_cast<testing::ChainBuilder*>(c)->Add(sig, memory);
                                 return 0;
                               },
                               chain),
            0);
}

// A GIF is made from the bitmap run in two ways, into a file and into image records. Both have to
// give the same bytes, with and without the record 197.
TEST_F(ImageRecordsTest, NativeBitmapsConvertToGif) {
  for (bool extra : {false, true}) {
    SCOPED_TRACE(extra ? "with a record 197" : "plain");
    testing::ChainBuilder chain;
    NativeBitmap(&chain, extra);
    // The first record is the picture that NativeBitmap puts in front; the bitmap run starts
    // behind it.
    const RecordNode* bitmap = chain.parsed()->firstRecord->next;
    ASSERT_EQ(bitmap->signature, SigGraphic);
    const std::string path = dir_ + "/native.gif";
    ASSERT_EQ(ExportGraphicToImageFile(session_.get(), path.c_str(), bitmap), 0);
    EXPECT_TRUE(test_support::ToolAccepts(PictureKind::Gif87, path));
    int w = 0, h = 0;
    const Bytes gif = ReadFile(path);
    ASSERT_TRUE(test_support::GdDecodes(gif, &w, &h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // Found from the graphic record before it, too.
    ASSERT_EQ(SaveImageRecordsToFile(session_.get(), path.c_str(), chain.parsed()->firstRecord), 0);
    EXPECT_EQ(ReadFile(path), gif);

    ASSERT_EQ(ConvertGraphicToImageRecords(writer_.get(), bitmap), 0);
    ASSERT_FALSE(Sigs().empty());
    // No picture record is written ahead of the image header, unlike with the file and buffer
    // converters.
    EXPECT_EQ(Sigs()[0], SigImageHeader);
    EXPECT_EQ(GetU16(Head()->data, 8), 1);
    EXPECT_EQ(GetU16(Head()->data, 10), 40);
    EXPECT_EQ(GetU16(Head()->data, 12), 30);
    EXPECT_EQ(Segments(), gif);
    // Clears the output, so that the last check in the loop sees only what the refused calls may
    // have left.
    RollBack();
    // Bitmap data before its header; not a bitmap run.
    EXPECT_EQ(ConvertGraphicToImageRecords(writer_.get(), bitmap->next->next), 257);
    // This call needs the graphic record itself. Given the picture record in front it finds no
    // bitmap, while SaveImageRecordsToFile looks past that record.
    EXPECT_EQ(ExportGraphicToImageFile(session_.get(), path.c_str(), chain.parsed()->firstRecord), 1028);
    EXPECT_TRUE(Sigs().empty());
  }
}

}  // namespace
}  // namespace vorta
