// Tables, targets and cell borders read as option strings.
#include <string>

#include "foundation/base/session_channels.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "tests/richtext/engine/textruns_fixture.h"

namespace vorta::testing {
namespace {

// Each test queues records in input_ and then runs operations over them through the one state_ and
// session_ of the fixture, so whatever a run leaves in either is there for the next.
class PropertyReadsTest : public TextRunTest {
 protected:
  // Process reports its answer through the session, so the text is cut out by resultLength and
  // needs no closing zero. A failed status is recorded without stopping the test.
  std::string Read(std::uint16_t op, std::uint32_t arg1, std::uint32_t arg2) {
    state_->opCode = op;
    state_->arg1 = arg1;
    state_->arg2 = arg2;
    state_->modifies = 0;
    state_->targetDone = 0;
    state_->handledFlags = {};  // each read is a run of its own
    ClearConversionBytes(session_.get());
    EXPECT_EQ(Process(), 0);
    return std::string(session_->ConvertText, session_->resultLength);
  }
};

// The four widths are stored twice: as two-bit values in the byte at 10 and as four-bit values in
// the word at 12. Bit 0x02 of the flags at 11 chooses the wide form.
Bytes Cell(std::uint8_t narrow, std::uint8_t flags, std::uint16_t wide) {
  Bytes b = ByteRecord(164, 18);
  b[10] = narrow;
  b[11] = flags;
  PutU16(b.data(), 12, wide);
  return b;
}

TEST_F(PropertyReadsTest, CellBorderInBothForms) {
  struct Case {
    std::uint8_t narrow, flags;
    std::uint16_t wide;
    std::uint32_t side;
    const char* text;
  };
  // Widths run from the low bits up: 0xE4 is 11 10 01 00 and reads 0,1,2,3. Side 0 asks for all
  // four and sides 1 to 4 for one, so side 3 of 0xFA91 is the nibble A, or 10. Side 5 gives an
  // empty text, not an error.
  const Case cases[] = {
      {0xE4, 0, 0, 0, "0,1,2,3"}, {0xE4, 0, 0, 2, "1"},       {0xE4, 0, 0x4321, 4, "3"},
      {0xFF, 0x02, 0x4321, 0, "1,2,3,4"}, {0, 0x02, 0xFA91, 3, "10"}, {0xE4, 0, 0, 5, ""},
  };
  for (const Case& c : cases) {
    input_ = std::make_unique<HeapChain>();
    Add(164, Cell(c.narrow, c.flags, c.wide));
    Add(164, Cell(0x55, 0, 0));  // only the first cell counts
    EXPECT_EQ(Read(chunk_member::kGetCellBorder, c.side, 0), c.text) << c.text;
  }
}

TEST_F(PropertyReadsTest, FieldNameAndTargetFrame) {
  Bytes field = WordRecord(0xFF8A, 40, "....xyAmount");
  // The name is found by adding lengths: 4 + 2 skips "....xy" after the 40 fixed bytes, and the 6
  // at offset 32 takes "Amount".
  PutU16(field.data(), 24, 4);
  PutU16(field.data(), 30, 2);
  PutU16(field.data(), 32, 6);
  Add(0xFF8A, field);
  EXPECT_EQ(Read(chunk_member::kGetTargetProperties, 0, 19), "Fieldname=Amount");

  input_ = std::make_unique<HeapChain>();
  Bytes frame = WordRecord(0xFFF2, 12, "_blank");
  PutU16(frame.data(), 4, 6);
  Add(0xFFF2, frame);
  EXPECT_EQ(Read(chunk_member::kGetTargetProperties, 0, 31), "Target=_blank");
  EXPECT_EQ(Read(chunk_member::kGetTargetProperties, 0, 99), "");
}

TEST_F(PropertyReadsTest, TablePropertiesEachOnce) {
  Add(0xFFFB, WordRecord(0xFFFB, 48));
  Add(163, ByteRecord(163, 14));
  Bytes html = WordRecord(0xFF7A, 26, "grid");
  PutU16(html.data(), 6, 4);
  Add(0xFF7A, html);
  // An open 0xFFFB group on the begin stack is what makes the attribute record count as the
  // table's.
  state_->beginDepth = 1;
  state_->beginStack[0] = 0xFFFB;
  const std::string all = Read(chunk_member::kGetTableProperties, 29, 0);
  EXPECT_EQ(all.find("TableWidth=FIXED "), 0u) << all;
  EXPECT_EQ(all.find("TableWidth=", 1), std::string::npos) << all;
  EXPECT_NE(all.find("TableHTMLClass='grid' "), std::string::npos) << all;
  EXPECT_EQ(all.find("TableHTMLId"), std::string::npos) << all;
  // With a single property asked for, the bare value comes back without its name.
  EXPECT_EQ(Read(chunk_member::kGetTableProperties, 0, 1), "FIXED");
  // The same record outside a table's extension group is not the table's.
  state_->beginDepth = 0;
  EXPECT_EQ(Read(chunk_member::kGetTargetProperties, 29, 1).find("HTMLClass"), std::string::npos);
}

TEST_F(PropertyReadsTest, SmallReadsTakeTheFirstRecord) {
  Bytes bordered = WordRecord(0xFFAD, 16);
  Bytes plain = WordRecord(0xFFAD, 16);
  // Bit 0x08 means no border, so FALSE shows that this record, added first, was the one read.
  PutU32(plain.data(), 8, 0x08);
  Bytes style = WordRecord(166, 10, std::string("Heading\0", 8));
  PutU16(style.data(), 8, 7);
  Bytes fits = ByteRecord(207, 14);
  fits[12] = 0x01;
  Bytes label = WordRecord(0xFFE3, 140);
  std::memcpy(label.data() + 4, "Totals", 6);
  Bytes frame = WordRecord(0xFFF2, 12, "main");
  PutU16(frame.data(), 4, 4);
  Add(0xFFAD, plain);
  Add(0xFFAD, bordered);
  Add(166, style);
  Add(207, fits);
  Add(163, ByteRecord(163, 14));
  Add(0xFFE3, label);
  Add(0xFFF2, frame);
  const std::pair<std::uint16_t, const char*> cases[] = {
      {18, "FALSE"}, {27, "Heading"}, {33, "TRUE"}, {41, "Totals"}, {43, "main"}};
  for (auto [op, text] : cases) {
    // These operations answer in ResultText1 and not in ConvertText, so it is emptied first and
    // the return value of Read is ignored.
    ResultText1(session_.get())[0] = '\0';
    Read(op, 0, 0);
    EXPECT_STREQ(ResultText1(session_.get()), text) << op;
  }
  Read(op::kPabIdGet, 0, 0);
  // The 7 comes from the word at offset 8 of the style record.
  EXPECT_EQ(ChunkSessionOf(session_.get())->paragraphId, 7);
}

TEST_F(PropertyReadsTest, HotspotBorderSetOnEveryHotspot) {
  Add(0xFFAD, WordRecord(0xFFAD, 16));
  Add(0xFFAD, WordRecord(0xFFAD, 16));
  state_->opCode = 19;
  // An arg2 of 0 turns the border off, which sets bit 0x08.
  state_->arg2 = 0;
  ASSERT_EQ(Process(), 0);
  for (const OutRecord& r : Out()) EXPECT_EQ(GetU32(r.data.data(), 8), 0x08u);
  EXPECT_EQ(Modified(), 1);
}

}  // namespace
}  // namespace vorta::testing
