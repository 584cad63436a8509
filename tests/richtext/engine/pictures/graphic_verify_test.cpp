// VerifyGraphics over a suite of pictures, whole and broken: the defect
// count, the scenario messages, and an item left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/changes/defect_report.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "richtext/chunk/object/rtchunk.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

using test_support::DrawPicture;
using test_support::PictureKind;

// Builds pictures from lists of records, stores them as a rich text item and checks what
// KeldoRTChunk::VerifyGraphics counts, logs and reports. A test changes one or more records of a
// sound GIF or bitmap picture, stores the list with Use, then calls Verify, which clears the log
// before the run. The mode decides how much is said: modes 0 and 1 only count, while modes 2 and 3
// also write messages. The later tests follow the same defects into a DefectReport, into the
// stored item and into a text item named by a script option.
class GraphicVerifyTest : public PictureRunTest {
 protected:
  // The log is cleared first, so the checks that follow see only this run. The operation engine is
  // installed just for the call and taken out again by the null runner. Without a chunk of the
  // caller's own, the run covers a new "Everything" chunk.
  std::uint32_t Verify(std::uint16_t mode, KeldoRTChunk* chunk = nullptr) {
    LogClear();
    InstallOperationEngine();
    const std::uint32_t n = KeldoRTChunk::VerifyGraphics(chunk != nullptr ? chunk : Chunk("Everything"), mode);
    InstallOperationRunner(nullptr);
    return n;
  }
};

TEST_F(GraphicVerifyTest, SoundPictureHasNoDefect) {
  Use(Between(GifPicture()));
  EXPECT_EQ(Verify(2), 0u);
  EXPECT_EQ(Log().find("Defect"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Scenario"), std::string::npos) << Log();
}

struct Broken {
  const char* name;
  std::vector<Bytes> records;
  std::uint32_t defects;
  // Null when only the count is checked, as for the malformed segment.
  const char* message;  // a part of the message at mode 2
};

// Each case departs from a picture that is otherwise sound, so a count of 1 with the expected text
// ties the message to that one change. In the GIF list, index 2 is the image header and indexes 3
// and 4 are its two segments.
TEST_F(GraphicVerifyTest, BrokenPicturesGiveTheirScenario) {
  const std::vector<Bytes> gif = GifPicture();
  // The byte total is read back from the sound header at offset 16. Rebuilt headers can then keep
  // it and differ in the segment count alone, while the "bytes differ" case adds 5 to it and keeps
  // the count of 2.
  const std::uint32_t bytes = GetU32(gif[2].data(), 16);
  const Bytes badSegment = MalformedImageSegment();
  const std::vector<Bytes> bitmap = BitmapPicture(3);
  const Bytes meta = MetafileHeader(1);
  const Bytes metaSegment = BlankMetafileSegment();
  const Broken cases[] = {
      {"second image header", With(gif, 3, ImageHeader(1, 16, 8, bytes, 2)), 1, "Scenario #5"},
      {"fewer segments", Replace(gif, 2, ImageHeader(1, 16, 8, bytes, 3)), 1,
       "2 img segs found, 3 segs in header. Scenario #1"},
      {"more segments", Replace(gif, 2, ImageHeader(1, 16, 8, bytes, 1)), 1,
       "2 img segs found, 1 segs in header. Scenario #2"},
      {"bytes differ", Replace(gif, 2, ImageHeader(1, 16, 8, bytes + 5, 2)), 1, "bytes in img header. Scenario #6"},
      {"second GIF start", With(gif, 5, ImageSegment(GifBytes(16, 8))), 1, "Multiple GIF starts. Scenario #3b"},
      {"no image segments", {BeginOf(153), Picture(), ImageHeader(1, 16, 8, 0, 2), EndOf(153)}, 1,
       "No img segs found, 2 segs in header. Scenario #1a"},
      {"segments without header", {BeginOf(153), Picture(), gif[3], gif[4], EndOf(153)}, 1, "(Scenario #4)"},
      {"segment before header", {BeginOf(153), Picture(), gif[3], gif[2], gif[4], EndOf(153)}, 1,
       "Fixed (scenario #21)."},
      {"fragment without graphic record", {BeginOf(153), gif[2], gif[3], gif[4], EndOf(153)}, 1,
       "Faulty graphic fragment at record #2. Scenario #17."},
      {"too few bitmap segments", bitmap, 1, "1 bmp segs found, 3 segs in header. Scenario #12"},
      {"bad metafile", {BeginOf(153), Picture(), meta, metaSegment, EndOf(153)}, 1,
       "Faulty leading win meta seg at record #2 [vals 00 00 00 00]. Likely unfixable (scenario #33)."},
      {"malformed segment", With(gif, 4, badSegment), 1, nullptr},
  };
  for (const Broken& b : cases) {
    SCOPED_TRACE(b.name);
    Use(Between(b.records));
    EXPECT_EQ(Verify(2), b.defects);
    if (b.message != nullptr) {
      EXPECT_NE(Log().find(b.message), std::string::npos) << Log();
    }
    // Each case needs a fresh item, so the fixture is torn down by hand inside the loop.
    TearDown();
  }
  // The framework runs TearDown once more after the body, and this empty set-up gives it something
  // to take down.
  Use({});
}

// The header claims 3 segments where 2 follow, which gives one defect whose message must carry the
// note's id and the record number.
TEST_F(GraphicVerifyTest, MessagesNameThePictureAndTheNote) {
  std::vector<Bytes> gif = GifPicture();
  gif[2] = ImageHeader(1, 16, 8, GetU32(gif[2].data(), 16), 3);
  Use(Between(gif));
  EXPECT_EQ(Verify(2), 1u);
  char unid[33];
  // The id is printed with the words of each half swapped: 1, 0, 3, 2. Four words of eight hex
  // digits and the terminator fill the 33 bytes exactly.
  std::snprintf(unid, sizeof unid, "%08X%08X%08X%08X", origin_.unid.w[1], origin_.unid.w[0], origin_.unid.w[3],
                origin_.unid.w[2]);
  EXPECT_NE(Log().find(std::string("Vorta: ") + unid + " Faulty graphic at record #2. 2 img segs found"),
            std::string::npos)
      << Log();
  // Mode 1 counts without a word.
  EXPECT_EQ(Verify(1), 1u);
  EXPECT_EQ(Log().find("Scenario"), std::string::npos) << Log();
}

// Each picture has a wrong byte total, a wrong segment count and a doubled header, yet counts
// once. Two such pictures therefore give 2, not 6, and mode 1 gives the same number.
TEST_F(GraphicVerifyTest, ModeZeroCountsOneDefectPerPicture) {
  std::vector<Bytes> gif = GifPicture();
  gif[2] = ImageHeader(1, 16, 8, 1, 5);  // wrong bytes and counts
  gif.insert(gif.begin() + 3, ImageHeader(1, 16, 8, 1, 5));
  std::vector<Bytes> both = Between(gif);
  for (const Bytes& r : gif) both.push_back(r);
  Use(both);
  EXPECT_EQ(Verify(0), 2u);
  EXPECT_EQ(Log().find("Scenario"), std::string::npos) << Log();
  EXPECT_EQ(Verify(1), 2u);
}

// Two pictures with different defects, a header that claims too many segments and segments with no
// header, must give two report entries in the order of the log. Modes 0 and 1 still count 2 but
// leave the report without entries, because expected stays empty for them.
TEST_F(GraphicVerifyTest, ReportedDefectsAreTheLoggedMessagesNumbered) {
  std::vector<Bytes> fewer = GifPicture();
  fewer[2] = ImageHeader(1, 16, 8, GetU32(fewer[2].data(), 16), 3);
  std::vector<Bytes> records = Between(fewer);
  for (const Bytes& r : Between({BeginOf(153), Picture(), fewer[3], fewer[4], EndOf(153)})) records.push_back(r);
  Use(records);
  const std::uint16_t modes[] = {0, 1, 2, 3};
  for (const std::uint16_t mode : modes) {
    SCOPED_TRACE(mode);
    KeldoRTChunk* chunk = Chunk("Everything");
    DefectReport report(chunk);
    ASSERT_TRUE(report.open());
    // The report was opened on this chunk, so the same chunk has to be verified; the default would
    // make another one.
    EXPECT_EQ(Verify(mode, chunk), 2u);
    std::vector<std::string> expected;
    if (mode >= 2) {
      // Verify mode gives no picture up: every entry is numbered 0.
      for (const std::string& line : LogLines())
        if (line.find("Faulty graphic") != std::string::npos && line.rfind("[host] ", 0) != 0)
          expected.push_back("0) " + line);
      ASSERT_EQ(expected.size(), 2u) << Log();
    }
    EXPECT_EQ(ReportEntries(report.text()), expected);
  }
}

// Verification counts the malformed segment but must not drop it, neither at once nor when a later
// operation writes the item back. The number of stored segment records is compared before and
// after that write.
TEST_F(GraphicVerifyTest, VerifyLeavesAMalformedSegmentInTheItem) {
  Use(Between(With(GifPicture(), 4, MalformedImageSegment())));
  const std::size_t before = StoredOf(124).size();
  EXPECT_EQ(Verify(1), 1u);
  // A later change that rewrites the item keeps the segment.
  ASSERT_EQ(Run(Chunk("Everything"), op::kImageInPixelsSet, chunk_member::kImageInPixels, 1), 0);
  EXPECT_EQ(StoredOf(124).size(), before);
}

// The field starts with "old", so both outcomes can be seen. Mode 2 must replace the text, since
// the entry has to stand at its very beginning, and mode 0 must remove the item. The repair
// answers 1 in both modes.
TEST_F(GraphicVerifyTest, TheScriptRepairWritesItsReportIntoTheNamedField) {
  std::vector<Bytes> fewer = GifPicture();
  fewer[2] = ImageHeader(1, 16, 8, GetU32(fewer[2].data(), 16), 3);
  Use(Between(fewer));
  // This test does not go through Verify, so it installs the engine itself and takes it out after
  // the loop.
  InstallOperationEngine();
  struct Case {
    std::uint16_t mode;
    const char* entry;  // a part of the one entry; null: the field goes
  };
  for (const Case& c : {Case{2, "0) "}, Case{0, nullptr}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(ItemSetText(note_, "RepairLog", "old"), 0);
    EXPECT_EQ(RunChunkRepair(Chunk("Everything"), chunk_member::kVerifyGraphics, c.mode, "ErrorLogField=RepairLog"), 1);
    char text[2048] = {};
    const std::uint16_t length = ItemGetText(note_, "RepairLog", text, sizeof text - 1);
    if (c.entry == nullptr) {
      EXPECT_FALSE(ItemExists(note_, "RepairLog")) << "an empty report removes the text item";
    } else {
      const std::string stored(text, length);
      EXPECT_EQ(stored.rfind(c.entry, 0), 0u) << stored;
      EXPECT_NE(stored.find("2 img segs found, 3 segs in header"), std::string::npos) << stored;
    }
  }
  InstallOperationRunner(nullptr);
}

}  // namespace
}  // namespace vorta::testing
