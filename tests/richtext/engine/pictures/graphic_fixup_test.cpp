// FixupGraphics over a suite of pictures, whole and broken: the defects it
// counts, the records the item holds afterwards, its messages, and a second
// run over the mended item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "richtext/chunk/changes/defect_report.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Stores sound and broken pictures, runs the graphics fixup over them and checks the defect count,
// the unfixable count, the log and the signatures stored afterwards. The main table runs the fixup
// twice per case, to show what the first run leaves to count. Further tests look at header fields,
// runs over a single picture, the defect report and a failing write. Record lists use raw
// signatures: 153 for a graphic record, 125 and 124 for an image header and segment, 149 to 151
// for the bitmap records.
constexpr std::uint16_t R = 0xFF85;  // text run
constexpr std::uint16_t kBegin = 221, kEnd = 222;

class GraphicFixupTest : public PictureRunTest {
 protected:
  // Clears the log first, so Log afterwards holds this run's lines alone. Without a chunk the run
  // covers Everything; a caller passes its own when a report is tied to it.
  std::uint32_t Fixup(std::uint16_t mode, KeldoRTChunk* chunk = nullptr) {
    LogClear();
    InstallOperationEngine();
    const std::uint32_t n = KeldoRTChunk::FixupGraphics(chunk != nullptr ? chunk : Chunk("Everything"), mode, "");
    InstallOperationRunner(nullptr);
    return n;
  }
  // Comes from the session, so read it before another run works on that session.
  std::uint32_t Unfixable() { return ChunkSessionOf(session_.get())->foundTarget[1]; }
  std::vector<std::uint16_t> Signatures() {
    std::vector<std::uint16_t> out;
    for (const Bytes& r : Stored()) out.push_back(SignatureOf(r));
    return out;
  }
};

// The header states its segment count itself; the extension record (82) that the fixup adds is not
// there yet.
std::vector<Bytes> PngPicture() {
  const auto png = test_support::DrawPicture(test_support::PictureKind::Png, 16, 8);
  const auto size = static_cast<std::uint32_t>(png.bytes.size());
  return {BeginOf(153), Picture(), ImageHeader(3, 16, 8, size, 1), ImageSegment(png.bytes), EndOf(153)};
}

// The records are stored between two text runs, so the signatures in after begin and end with R.
// The mode matters for unfixable: the bitmap that states too many segments counts 1 under mode 2
// and 0 under mode 1, though both return one defect.
struct BrokenFix {
  const char* name;
  std::vector<Bytes> records;
  std::uint16_t mode;
  std::uint32_t defects;
  std::uint32_t unfixable;
  const char* message;  // a part of the log, or null
  std::vector<std::uint16_t> after;  // the stored signatures afterwards
  std::uint32_t again;  // defects a second run finds
};

TEST_F(GraphicFixupTest, BrokenPicturesAreMendedOrKept) {
  // Positions used below: 0 BEGIN, 1 graphic record, 2 image header, 3 and 4 segments, 5 END.
  const std::vector<Bytes> gif = GifPicture();
  const std::uint32_t bytes = GetU32(gif[2].data(), 16);
  const Bytes badSegment = MalformedImageSegment();
  const std::vector<Bytes> bitmap = BitmapPicture();
  // Both broken bitmaps hold one segment. A header stating 2 is reset to match, while one stating
  // 3 is given up and its records are kept.
  const std::vector<Bytes> thinBitmap = BitmapPicture(3);
  const std::vector<Bytes> halfBitmap = BitmapPicture(2);
  const Bytes meta = MetafileHeader(1);
  const Bytes metaSegment = BlankMetafileSegment();
  const std::vector<std::uint16_t> whole = {R, kBegin, 153, 125, 124, 124, kEnd, R};
  // A 1 in the last column marks what the first run leaves behind. That is a picture given up or,
  // in the metafile rows, just BEGIN, graphic record and END: the same records as the empty
  // picture row, which count as one defect.
  const BrokenFix cases[] = {
      {"sound", gif, 2, 0, 0, nullptr, whole, 0},
      {"fewer segments", Replace(gif, 2, ImageHeader(1, 16, 8, bytes, 3)), 2, 1, 0,
       "Reset byte count in image header at record #2. Attempted partial fix for Scenario #1", whole, 0},
      {"more segments", Replace(gif, 2, ImageHeader(1, 16, 8, bytes, 1)), 2, 1, 0, "Fixed (scenario #2)", whole, 0},
      {"bytes differ", Replace(gif, 2, ImageHeader(1, 16, 8, bytes + 5, 2)), 2, 1, 0,
       "Attempted fix for Scenario #6", whole, 0},
      {"size differs", Replace(gif, 2, ImageHeader(1, 20, 8, bytes, 2)), 2, 1, 0, nullptr, whole, 0},
      {"GIF data under a JPEG header", Replace(gif, 2, ImageHeader(2, 16, 8, bytes, 2)), 2, 1, 0, nullptr, whole, 0},
      {"second GIF start", With(gif, 5, ImageSegment(GifBytes(16, 8))), 2, 1, 0, nullptr,
       {R, kBegin, 153, 125, 124, 124, R, 153, 125, 124, kEnd, R}, 0},
      {"header without segments", {BeginOf(153), Picture(), ImageHeader(1, 16, 8, 0, 2), EndOf(153)}, 2, 1, 1,
       "Image header with no image segments at record #2. Possibly unfixable (scenario #1a)",
       {R, kBegin, 153, 125, kEnd, R}, 1},
      {"segments without header", {BeginOf(153), Picture(), gif[3], gif[4], EndOf(153)}, 2, 1, 0, nullptr, whole, 0},
      {"segment before header", {BeginOf(153), Picture(), gif[3], gif[2], gif[4], EndOf(153)}, 2, 1, 0,
       "Missing image header. Scenario #21 [UNID ", whole, 0},
      {"no graphic record", {BeginOf(153), gif[2], gif[3], gif[4], EndOf(153)}, 2, 1, 0, nullptr, whole, 0},
      {"no graphic record nor header", {BeginOf(153), gif[3], gif[4], EndOf(153)}, 2, 1, 1,
       "No headers or segments. Scenario #17 - Unfixable [UNID ", {R, kBegin, 124, 124, kEnd, R}, 1},
      {"empty picture", {BeginOf(153), Picture(), EndOf(153)}, 2, 1, 0, nullptr, {R, R}, 0},
      {"malformed segment", With(gif, 4, badSegment), 2, 1, 0, nullptr, whole, 0},
      {"sound bitmap", bitmap, 2, 0, 0, nullptr, {R, kBegin, 153, 149, 151, 150, kEnd, R}, 0},
      {"half the bitmap segments", halfBitmap, 2, 1, 0, "Reset seg count in bitmap header at record #2",
       {R, kBegin, 153, 149, 151, 150, kEnd, R}, 0},
      {"too few bitmap segments", thinBitmap, 2, 1, 1, "Too few bitmap segments at record #2. Presumed unfixable",
       {R, kBegin, 153, 149, 151, 150, kEnd, R}, 1},
      {"too few bitmap segments, quietly", thinBitmap, 1, 1, 0, nullptr, {R, kBegin, 153, 149, 151, 150, kEnd, R}, 1},
      {"bad metafile", {BeginOf(153), Picture(), meta, metaSegment, EndOf(153)}, 2, 1, 0,
       "Win meta header with no valid segments", {R, kBegin, 153, kEnd, R}, 1},
      {"metafile header alone", {BeginOf(153), Picture(), meta, EndOf(153)}, 2, 0, 0, nullptr, {R, kBegin, 153, kEnd, R},
       1},
  };
  for (const BrokenFix& b : cases) {
    SCOPED_TRACE(b.name);
    Use(Between(b.records));
    EXPECT_EQ(Fixup(b.mode), b.defects) << Log();
    // This and the log are checked before the second Fixup, which clears the log.
    EXPECT_EQ(Unfixable(), b.unfixable);
    if (b.message != nullptr) {
      EXPECT_NE(Log().find(b.message), std::string::npos) << Log();
    }
    EXPECT_EQ(Signatures(), b.after);
    EXPECT_EQ(Fixup(b.mode), b.again) << Log();
    TearDown();
  }
  Use({});
}

TEST_F(GraphicFixupTest, AChunkOfOnePictureKeepsTheRecordsAroundIt) {
  std::vector<Bytes> two = Between(GifPicture());
  // Only the byte count is wrong, 1 instead of the GIF's size, so mending changes the header but
  // no signature.
  const std::vector<Bytes> second = Between(Replace(GifPicture(), 2, ImageHeader(1, 16, 8, 1, 2)));
  two.insert(two.end(), second.begin(), second.end());
  Use(two);
  const std::vector<std::uint16_t> before = Signatures();
  for (const char* chunk : {"Graphic 1", "Graphic 2"}) {
    SCOPED_TRACE(chunk);
    InstallOperationEngine();
    KeldoRTChunk::FixupGraphics(Chunk(chunk), 1, "");
    InstallOperationRunner(nullptr);
    EXPECT_EQ(Signatures(), before);
  }
  // Finding 0 defects over the whole item shows that the Graphic 2 run stored its mended header,
  // which the signatures cannot tell.
  EXPECT_EQ(Fixup(1), 0u);
}

TEST_F(GraphicFixupTest, MendedHeadersSayWhatTheDataHolds) {
  const std::vector<Bytes> gif = GifPicture();
  const std::uint32_t bytes = GetU32(gif[2].data(), 16);
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::uint16_t type, width, height;
    std::uint32_t bytes, segments;
  };
  // Expected values follow the GIF data, not the old header: type 2 at 40 x 30 becomes type 1 at
  // 16 x 8, and a missing header is made with the same values.
  const Case cases[] = {
      {"fewer segments", Replace(gif, 2, ImageHeader(1, 16, 8, bytes, 3)), 1, 16, 8, bytes, 2},
      {"wrong size and type", Replace(gif, 2, ImageHeader(2, 40, 30, bytes, 2)), 1, 16, 8, bytes, 2},
      {"segments without header", {BeginOf(153), Picture(), gif[3], gif[4], EndOf(153)}, 1, 16, 8, bytes, 2},
      {"segment before header", {BeginOf(153), Picture(), gif[3], gif[2], gif[4], EndOf(153)}, 1, 16, 8, bytes, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(Between(c.records));
    Fixup(1);
    // One header must remain, also where a segment stood before the old one.
    const std::vector<Bytes> headers = StoredOf(125);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(GetU16(headers[0].data(), 8), c.type);
    EXPECT_EQ(GetU16(headers[0].data(), 10), c.width);
    EXPECT_EQ(GetU16(headers[0].data(), 12), c.height);
    EXPECT_EQ(GetU32(headers[0].data(), 16), c.bytes);
    EXPECT_EQ(GetU32(headers[0].data(), 20), c.segments);
    TearDown();
  }
  Use({});
}

TEST_F(GraphicFixupTest, APngHeaderGetsItsExtension) {
  std::vector<Bytes> png = PngPicture();
  const std::uint32_t bytes = GetU32(png[2].data(), 16);
  Use(Between(png));
  // The header's counts agree with the data; the missing extension is the defect.
  EXPECT_EQ(Fixup(1), 1u);
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{R, kBegin, 153, 125, 82, 124, kEnd, R}));
  const Bytes header = StoredOf(125).at(0);
  EXPECT_EQ(GetU16(header.data(), 8), 3);
  // The header's segment count drops to 0 and the extension carries it instead, at offset 8, with
  // the byte count at 4.
  EXPECT_EQ(GetU32(header.data(), 20), 0u);
  const Bytes extension = StoredOf(82).at(0);
  EXPECT_EQ(GetU16(extension.data(), 2), 4);
  EXPECT_EQ(GetU32(extension.data(), 4), bytes);
  EXPECT_EQ(GetU32(extension.data(), 8), 1u);
  EXPECT_EQ(Fixup(1), 0u);
}

TEST_F(GraphicFixupTest, ALostGifStartIsMadeForALargeHeaderScaledToFit) {
  // Neither segment holds a GIF start: one is malformed, the other is 30 bytes of 7. The start has
  // to be made from the header's 3200 x 1200.
  Use(Between({BeginOf(153), Picture(), ImageHeader(1, 3200, 1200, 100, 3), MalformedImageSegment(),
               ImageSegment(Bytes(30, 7)),
               EndOf(153)}));
  Fixup(1);
  const std::vector<Bytes> segments = StoredOf(124);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(std::string(segments[0].begin() + 12, segments[0].begin() + 18), "GIF89a");
  // Offset 18 is byte 6 of the data behind the 12 fixed bytes, where a GIF keeps its width; its
  // height and flags byte are at 20 and 22.
  EXPECT_EQ(GetU16(segments[0].data(), 18), 1600);
  // Exact scaling would give 600, so the rounding loss is part of the expected result, and the
  // image header has to repeat it.
  EXPECT_EQ(GetU16(segments[0].data(), 20), 592);  // 1200 x 1600 / 3200, in the integer steps
  EXPECT_EQ(segments[0][22], 0xE7);
  const Bytes header = StoredOf(125).at(0);
  EXPECT_EQ(GetU16(header.data(), 10), 1600);
  EXPECT_EQ(GetU16(header.data(), 12), 592);
  EXPECT_EQ(GetU32(header.data(), 20), 2u);
  EXPECT_EQ(GetU32(header.data(), 16), 44u);
}

TEST_F(GraphicFixupTest, StrayPicturePartsGoWithTheRunAfterThem) {
  const std::vector<Bytes> gif = GifPicture();
  const Bytes metaSegment = BlankMetafileSegment();
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::uint32_t defects;
    std::vector<std::uint16_t> after;
  };
  // Position decides. Image parts after a text run are removed and both runs stay, while a header
  // that opens the item stays and counts nothing. Two leading metafile segments go as one defect,
  // and an image behind its graphic record stays even without BEGIN and END.
  const Case cases[] = {
      {"image header after text", {TextRunOf("a"), gif[2], gif[3], gif[4], TextRunOf("b")}, 1, {R, R}},
      {"image header first", {gif[2], TextRunOf("b")}, 0, {125, R}},
      {"metafile segment first", {metaSegment, metaSegment, gif[3], TextRunOf("b")}, 1, {124, R}},
      {"header after its graphic record", {TextRunOf("a"), Picture(), gif[2], gif[3], gif[4], TextRunOf("b")}, 0,
       {R, 153, 125, 124, 124, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.records);
    EXPECT_EQ(Fixup(1), c.defects);
    EXPECT_EQ(Signatures(), c.after);
    TearDown();
  }
  Use({});
}

TEST_F(GraphicFixupTest, PicturesGivenUpAreReportedWithTheirCount) {
  const std::vector<Bytes> gif = GifPicture();
  std::vector<Bytes> records = Between({BeginOf(153), gif[3], gif[4], EndOf(153)});  // no graphic record nor header
  for (const Bytes& r : Between(Replace(gif, 2, ImageHeader(1, 16, 8, GetU32(gif[2].data(), 16), 3))))
    records.push_back(r);  // mended: logged, not reported
  for (const Bytes& r : Between(BitmapPicture(3))) records.push_back(r);  // too few segments
  Use(records);
  KeldoRTChunk* chunk = Chunk("Everything");
  // Tied to the same chunk that the run gets, and opened before it.
  DefectReport report(chunk);
  ASSERT_TRUE(report.open());
  EXPECT_EQ(Fixup(2, chunk), 3u);
  EXPECT_EQ(Unfixable(), 2u);
  std::vector<std::string> given;
  // Searching without the first letter catches both Unfixable and unfixable. The space after #1
  // drops Scenario #1 lines without dropping Scenario #17.
  for (const std::string& line : LogLines())
    if (line.find("nfixable") != std::string::npos && line.find("Scenario #1 ") == std::string::npos)
      given.push_back(line);
  ASSERT_EQ(given.size(), 2u) << Log();
  EXPECT_NE(given[0].find("No headers or segments. Scenario #17 - Unfixable [UNID "), std::string::npos);
  EXPECT_NE(given[1].find("Too few bitmap segments at record #"), std::string::npos);
  // Entries are numbered by pictures given up, so the bitmap is 2 although it is the third
  // picture.
  EXPECT_EQ(ReportEntries(report.text()), (std::vector<std::string>{"1) " + given[0], "2) " + given[1]}));
}

TEST_F(GraphicFixupTest, ARunWhoseWriterFailsLeavesTheItemsChainAsItWas) {
  // Counts to reset in place, a malformed segment to remove and a second
  // GIF start to split off with new records.
  std::vector<Bytes> gif = GifPicture();
  gif[2] = ImageHeader(1, 16, 8, GetU32(gif[2].data(), 16), 5);
  gif = With(gif, 4, MalformedImageSegment());
  // The insertion before moved END from 5 to 6, so this segment lands right in front of it.
  gif = With(gif, 6, ImageSegment(GifBytes(16, 8)));
  Use(Between(gif));
  InstallOperationEngine();
  KeldoRTChunk::VerifyGraphics(Chunk("Everything"), 1);  // reads the chain
  InstallOperationRunner(nullptr);
  // The picture's END now has a header the writer refuses.
  RecordNode* end = item_->state->records->firstRecord;
  while (end != nullptr && end->signature != kEnd) end = end->next;
  ASSERT_NE(end, nullptr);
  // Byte 1 of this short header holds the record's length, which is 6 for END.
  end->data[1] = 8;
  // Taken after the damage, so the comparison expects the 8 to remain, along with the header's
  // count of 5.
  const std::vector<Bytes> before = ChainOf(item_);
  const std::vector<Bytes> stored = Stored();
  KeldoRTChunk* chunk = Chunk("Everything");
  InstallOperationEngine();
  KeldoRTChunk::FixupGraphics(chunk, 1, "");
  InstallOperationRunner(nullptr);
  // The failure shows in the chunk's status; the return value is the defect count.
  EXPECT_NE(chunk->status, 0);
  // The END node is written to again through the same pointer, so the failed run must leave the
  // node itself in place too.
  EXPECT_EQ(ChainOf(item_), before);
  EXPECT_EQ(Stored(), stored);
  // Mended, the same run repairs the picture from the chain as it was.
  end->data[1] = 6;
  EXPECT_NE(Fixup(1), 0u);
  // The malformed segment is gone, and the second GIF has its own text run, graphic record and
  // header within the same BEGIN and END.
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{R, kBegin, 153, 125, 124, 124, R, 153, 125, 124, kEnd, R}));
  EXPECT_EQ(Fixup(1), 0u);
}

}  // namespace
}  // namespace vorta::testing
