/*
 * Stores the records of a picture as an attached file and brings them back, checking names, sizes,
 * contents and the digest on the way. ChainBuilder holds the source records, AttachGraphicAsFile
 * writes the file and leaves three short records in the output, and InsertRecordsFromAttachment
 * turns the file back into records and drops the attachment. The fixture's writer sends its output
 * to state_, which outlives the writer, so a second writer adds to what the first one left.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "files/attach/md5.h"
#include "platform/store/content/attach.h"
#include "richtext/records/para/graphic_storage.h"
#include "richtext/records/para/image_digest.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/richtext/records/chain_builder.h"
#include "tests/support/attachment_names.h"
#include "tests/richtext/records/record_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;

// A memory-form long record (length at 4).
Bytes LongMemory(std::uint16_t sig, std::size_t length, std::uint8_t fill) {
  // The fill also covers everything behind the first eight bytes, so a caller must set any further
  // field it relies on. The length must be at least 8.
  Bytes b(length, fill);
  PutU16(b.data(), 0, sig);
  PutU16(b.data(), 2, 0);
  PutU32(b.data(), 4, static_cast<std::uint32_t>(length));
  return b;
}

class GraphicStorageTest : public testing::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    item_.dbHandle = db_;
    NewWriter();
  }
  // The old writer's handles are released before it is replaced. SetUp comes here with no writer
  // yet, hence the null test. The item and the session must be set before the output segment is
  // opened.
  void NewWriter() {
    if (writer_ != nullptr) ReleaseWriterHandles(writer_.get(), 0);
    writer_ = std::make_unique<RecordWriter>();
    writer_->item = &item_;
    writer_->session = session_.get();
    ASSERT_EQ(BeginOutputSegment(writer_.get()), 0);
  }
  void TearDown() override {
    ReleaseWriterHandles(writer_.get(), 0);
    RecordTest::TearDown();
  }
  std::set<std::string> AttachmentNames() { return test_support::AttachmentFileNames(note_); }
  std::unique_ptr<RecordWriter> writer_;
};

TEST_F(GraphicStorageTest, LargeGraphicRoundTripsThroughTwoSegments) {
  testing::ChainBuilder chain;
  RecordNode* first = chain.Add(SigPicture, LongMemory(SigPicture, 32, 0));
  // This width differs from the 321 in the image header below, so the check on the graphic record
  // shows which of the two is used.
  PutU16(first->data, 8, 300);
  chain.Add(SigImageHeader, [] {
    Bytes h = LongMemory(SigImageHeader, 32, 0);
    PutU16(h.data(), 10, 321);
    PutU16(h.data(), 12, 123);
    return h;
  }());
  std::vector<Bytes> originals;
  // Seven segments of 10,012 bytes and two records of 32 make 70,148 bytes. That is more than the
  // 65,535 a two-byte segment length can state, so the file needs two segments.
  for (int i = 0; i < 7; ++i) {
    Bytes seg = LongMemory(SigImageSegment, 10012, static_cast<std::uint8_t>(i + 1));
    PutU16(seg.data(), 8, 10000);
    PutU16(seg.data(), 10, 10000);
    chain.Add(SigImageSegment, seg);
  }
  RecordNode* last = chain.parsed()->lastRecord;
  // The bytes are copied before anything is stored, to be compared with the records that come back
  // at the end.
  for (RecordNode* n = first; n != nullptr; n = n->next) originals.emplace_back(n->data, n->data + n->length);

  ASSERT_EQ(AttachGraphicAsFile(writer_.get(), first, last), 0);
  EXPECT_EQ(AttachmentNames(), (std::set<std::string>{"Graphic"}));
  std::vector<std::uint16_t> sigs;
  for (RecordNode* n : Nodes(state_->outputRecords)) sigs.push_back(n->signature);
  ASSERT_EQ(sigs, (std::vector<std::uint16_t>{SigPicture, SigStorageLink, SigGraphic}));
  const RecordNode* graphic = Nodes(state_->outputRecords)[2];
  EXPECT_EQ(GetU16(graphic->data, 24), 321);
  EXPECT_EQ(GetU16(graphic->data, 26), 123);

  // The file: two segments whose lengths add up with the header to its size.
  BlockId file;
  ASSERT_EQ(ItemInfo(note_, "$FILE", 5, &file, nullptr, nullptr, nullptr), 0);
  FileObject desc;
  char name[64];
  ASSERT_EQ(AttachInfo(note_, file, &desc, name, sizeof name), 0);
  MemHandle data = 0;
  ASSERT_EQ(AttachExtractHandle(note_, file, &data), 0);
  const auto* bytes = static_cast<const std::uint8_t*>(MemLock(data));
  const std::uint16_t count = GetU16(bytes, 0);
  EXPECT_EQ(count, 2);
  // The file opens with a two-byte count and one two-byte length per segment: 2 + 2*2 = 6 bytes
  // here, to which the segment lengths are added.
  std::uint32_t total = 2 + 2u * count;
  for (int i = 0; i < count; ++i) total += GetU16(bytes, 2 + 2 * i);
  EXPECT_EQ(total, desc.fileSize);
  MemUnlock(data);
  MemFree(data);

  // A new writer appends behind what the first one wrote.
  NewWriter();
  // The three records of the first writer are still in the chain, so the comparison starts behind
  // them.
  const std::size_t before = Nodes(state_->outputRecords).size();
  // The name is found although its case differs, and a successful insert removes the attachment.
  ASSERT_EQ(InsertRecordsFromAttachment(writer_.get(), note_, "GRAPHIC"), 0);
  EXPECT_TRUE(AttachmentNames().empty());
  std::vector<Bytes> back;
  const auto out = Nodes(state_->outputRecords);
  for (std::size_t i = before; i < out.size(); ++i) back.emplace_back(out[i]->data, out[i]->data + out[i]->length);
  EXPECT_EQ(back, originals);
}

TEST_F(GraphicStorageTest, NamesAndDefaultsAndMissing) {
  const std::string path = dir_ + "/x.bin";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("x", f);
  std::fclose(f);
  // Both names are taken before the graphic is stored. "GRAPHIC" blocks "Graphic" because case
  // does not count, and "Graphic0" is in use, which leaves "Graphic1".
  ASSERT_EQ(AttachFile(note_, "$FILE", 5, path.c_str(), "GRAPHIC", 0), 0);
  ASSERT_EQ(AttachFile(note_, "$FILE", 5, path.c_str(), "Graphic0", 0), 0);
  testing::ChainBuilder chain;
  RecordNode* only = chain.Add(SigPicture, LongMemory(SigPicture, 32, 0));
  ASSERT_EQ(AttachGraphicAsFile(writer_.get(), only, only), 0);
  EXPECT_EQ(AttachmentNames().count("Graphic1"), 1u);
  const auto out = Nodes(state_->outputRecords);
  ASSERT_EQ(out.size(), 3u);
  // The chain has no image header to take a size from, so the graphic record gets 100 by 100.
  EXPECT_EQ(GetU16(out[2]->data, 24), 100);
  EXPECT_EQ(GetU16(out[2]->data, 26), 100);

  EXPECT_EQ(InsertRecordsFromAttachment(writer_.get(), note_, "Nowhere"), 1028);
  EXPECT_EQ(Nodes(state_->outputRecords).size(), 3u);
}

TEST_F(GraphicStorageTest, DamagedFileKeepsTheAttachment) {
  const std::string path = dir_ + "/bad.bin";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputc(0, f);
  std::fputc(0, f);  // no segments
  std::fclose(f);
  ASSERT_EQ(AttachFile(note_, "$FILE", 5, path.c_str(), "Graphic", 0), 0);
  // The expected status is 257 and not the 1028 of a name that is not found: the attachment was
  // reached even with 0 for the note, and its contents were refused.
  EXPECT_EQ(InsertRecordsFromAttachment(writer_.get(), 0, "Graphic"), 257);
  EXPECT_EQ(AttachmentNames().count("Graphic"), 1u);
}

// A stored picture keeps the digest it had inline, odd segments (whose pad
// byte is no image data) and a split over two file segments included.
TEST_F(GraphicStorageTest, StoredGraphicDigestsLikeTheInlinePicture) {
  testing::ChainBuilder chain;
  RecordNode* first = chain.Add(SigPicture, LongMemory(SigPicture, 32, 0));
  // Three sizes are odd. The data comes to 70,777 bytes, again more than one file segment can
  // hold.
  const std::uint16_t sizes[] = {10000, 10001, 9999, 10000, 10000, 10000, 10000, 777};
  std::uint32_t total = 0;
  for (std::uint16_t n : sizes) total += n;
  RecordNode* header = chain.Add(SigImageHeader, [&] {
    Bytes h = LongMemory(SigImageHeader, 32, 0);
    PutU32(h.data(), 16, total);
    return h;
  }());
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::uint16_t even = static_cast<std::uint16_t>(sizes[i] + (sizes[i] & 1u));
    // Each segment has its own fill, so segments in the wrong order would change the digest.
    Bytes seg = LongMemory(SigImageSegment, 12u + even, static_cast<std::uint8_t>(i * 37 + 1));
    PutU16(seg.data(), 8, sizes[i]);
    PutU16(seg.data(), 10, even);
    // No fill has this value, so a pad byte taken for image data would show in the digest.
    if (sizes[i] & 1u) seg.back() = 0xEE;  // the pad byte
    chain.Add(SigImageSegment, seg);
  }
  char inlineDigest[kMd5TextSize] = {};
  ASSERT_EQ(Md5OfImageRecords(header, inlineDigest), 0);
  ASSERT_EQ(AttachGraphicAsFile(writer_.get(), first, chain.parsed()->lastRecord), 0);
  char stored[kMd5TextSize] = {};
  ASSERT_EQ(Md5OfAttachmentRecords(note_, "graphic", stored), 0);
  EXPECT_STREQ(stored, inlineDigest);
}

}  // namespace
}  // namespace vorta
