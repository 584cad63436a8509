// Records handed to the processor one by one: pass-through markers of the
// PassthruHTML write, the field conversions of operations 71 and 72, and
// the image map of SetImageHotspot while its builder is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/engine/walk/insert_steps.h"
#include "tests/richtext/engine/textruns_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {
namespace {

Bytes Marker(std::uint16_t signature) { return WordRecord(signature, 4); }

// Builds a field with a 40-byte header followed by name, description and choices without gaps.
// Their lengths sit at offsets 32, 34 and 36, so a reader finds each part by adding up the lengths
// before it.
Bytes FieldRecord(const std::string& name, std::uint16_t type) {
  Bytes f = WordRecord(0xFF8A, 40, name + "desc" + "ab");
  PutU16(f.data(), 6, type);
  PutU16(f.data(), 32, static_cast<std::uint16_t>(name.size()));
  PutU16(f.data(), 34, 4);
  PutU16(f.data(), 36, 2);
  return f;
}

std::string FieldNameIn(const OutRecord& r) {
  return std::string(r.data.begin() + 40, r.data.begin() + 40 + GetU16(r.data.data(), 32));
}

using FieldMarkerTest = TextRunTest;

TEST_F(FieldMarkerTest, PassthruOffDropsEveryMarkerAndReopensAfter) {
  Add(0xFFCC, Marker(0xFFCC));
  AddRun("a");
  Add(0xFFCD, Marker(0xFFCD));
  AddRun("b");
  Add(0xFFCC, Marker(0xFFCC));
  Operation(op::kPassthruHtmlSet);
  state_->arg1 = 0;
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{0xFF85, 0xFF85}));
  EXPECT_TRUE(PassThroughClosedHere);  // the begin without its end
  // The flag is not part of the fixture's state, so it is reset by hand to keep it from reaching
  // the next test.
  PassThroughClosedHere = false;
}

// Two regions merge into one: the end after "a" and the begin before "b" are dropped, leaving the
// outer pair around both runs.
TEST_F(FieldMarkerTest, PassthruOnKeepsTheFirstBeginAndTheLastEnd) {
  Add(0xFFCC, Marker(0xFFCC));
  AddRun("a");
  Add(0xFFCD, Marker(0xFFCD));
  Add(0xFFCC, Marker(0xFFCC));
  AddRun("b");
  Add(0xFFCD, Marker(0xFFCD));
  Operation(op::kPassthruHtmlSet);
  state_->arg1 = 1;
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{0xFFCC, 0xFF85, 0xFF85, 0xFFCD}));
}

TEST_F(FieldMarkerTest, FieldOfTypeTwentyFiveBecomesRichTextByName) {
  Add(0xFF8A, FieldRecord("Body", 25));
  Add(0xFF8A, FieldRecord("Other", 25));
  // Each of the three fields tests one condition. The first has the type and the name, matched
  // without case, and becomes type 1; the second has another name and the third another type, so
  // both stay.
  Add(0xFF8A, FieldRecord("BODY", 3));
  Operation(op::kFieldMark);
  state_->text1 = "body";
  // The length of the name in text1.
  state_->arg1 = 4;
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(GetU16(out[0].data.data(), 6), 1);
  EXPECT_EQ(GetU16(out[1].data.data(), 6), 25);
  EXPECT_EQ(GetU16(out[2].data.data(), 6), 3);
}

TEST_F(FieldMarkerTest, APictureWithoutAMapGetsOneAfterItsEnd) {
  // The end mark alone is handed over, with no map seen before it, so the processor has to write
  // the map behind it.
  Add(222, GroupMark(222, 153));
  Operation(chunk_member::kSetImageHotspot);
  ASSERT_EQ(Process(), 0);
  const std::vector<std::uint16_t> sigs = OutSignatures();
  ASSERT_GE(sigs.size(), 4u);
  EXPECT_EQ(sigs[0], 222) << "the picture's END first";
  EXPECT_EQ(sigs[1], 221) << "then the map's BEGIN";
  EXPECT_EQ(sigs[2], 0xFFF4);
}

// Gives the chunk a locked memory block for each field record, which the modify operation needs
// before it can run.
class ModifyFieldTest : public FieldMarkerTest {
 protected:
  void SetUp() override {
    FieldMarkerTest::SetUp();
    for (int i = 0; i < kFieldRecordCount; ++i) {
      MemHandle h = 0;
      ASSERT_EQ(MemAlloc(0, 65406, &h), 0);
      chunk_->side->fieldRecordHandles[i] = h;
      chunk_->side->fieldRecordBuffers[i] = MemLock(h);
    }
  }
  void TearDown() override {
    for (int i = 0; i < kFieldRecordCount; ++i) {
      // Unlock comes before free, and both slots are cleared so that later cleanup of the chunk
      // finds no handle or pointer to a released block.
      MemUnlock(chunk_->side->fieldRecordHandles[i]);
      MemFree(chunk_->side->fieldRecordHandles[i]);
      chunk_->side->fieldRecordHandles[i] = 0;
      chunk_->side->fieldRecordBuffers[i] = nullptr;
    }
    FieldMarkerTest::TearDown();
  }
  // A complete field is five records: the group's begin, two records around the field itself and
  // the end. Tests expect all five or none to go out.
  void AddField(const std::string& name) {
    Add(221, GroupMark(221, 0xFF8A));
    Add(0xFFB0, WordRecord(0xFFB0, 20));
    Add(0xFF8A, FieldRecord(name, 1));
    Add(0xFF7A, WordRecord(0xFF7A, 26));
    Add(222, GroupMark(222, 0xFF8A));
  }
};

TEST_F(ModifyFieldTest, FieldsTheNamePatternDoesNotCoverStayWhole) {
  AddField("XBody");
  AddField("Body");
  Operation(chunk_member::kUserModifyField);
  // The pattern must match from the first character, so "XBody" is not covered although it
  // contains "Body".
  state_->text1 = "Bo*";
  // The field exchange refuses "Body" (a field without its control record,
  // or no field builder yet): its rebuild fails, after "XBody" went out
  // with all its records.
  EXPECT_NE(Process(), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{221, 0xFFB0, 0xFF8A, 0xFF7A, 222}));
}

TEST_F(ModifyFieldTest, StopWordLeavesEveryField) {
  AddField("Body");
  Operation(chunk_member::kUserModifyField);
  // The stop word is already set when processing starts, standing in for a handler's answer. The
  // run still succeeds and the field goes out unchanged.
  chunk_->eventRetShort2 = 1;
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{221, 0xFFB0, 0xFF8A, 0xFF7A, 222}));
}

// Renaming also updates an item on the note, so this fixture needs a real database and note,
// shared by the item and the processing state.
class WebEditorFieldTest : public FieldMarkerTest {
 protected:
  void SetUp() override {
    FieldMarkerTest::SetUp();
    dir_ = test_support::OpenTempStore("webeditor");
    ASSERT_EQ(DbCreate("fields.rzd", "Fields"), 0);
    ASSERT_EQ(DbOpen("fields.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    item_->noteHandle = note_;
    state_->itemNote = note_;
  }
  void TearDown() override {
    // The handle is cleared before the note is closed, so the base class does not meet a closed
    // one. Note, database and store are then released in the reverse order of their creation.
    item_->noteHandle = 0;
    NoteClose(note_);
    DbClose(db_);
    test_support::CloseTempStore(dir_);
    FieldMarkerTest::TearDown();
  }
  std::string dir_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

TEST_F(WebEditorFieldTest, RenamedFieldGrowsByThreeNameBytesAndFourRecordBytes) {
  Bytes ext = WordRecord(0xFFB0, 20);
  // The value is 0x10042. The operation clears the bits 0x10040 and must leave the unrelated bit
  // 0x2 alone.
  PutU32(ext.data(), 8, 0x00010040 | 0x2);
  Add(0xFFB0, ext);
  const Bytes field = FieldRecord("Body", 1);
  Add(0xFF8A, field);
  Operation(op::kWebEditorField);
  state_->arg1 = 1;
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(GetU32(out[0].data.data(), 8), 0x2u);
  EXPECT_EQ(FieldNameIn(out[1]), "Body_EF");
  // "Body" gives 40 + 4 + 4 + 2 = 50 bytes. With "_EF" it is 53, padded to 54, and the length
  // stored in the record has to follow.
  EXPECT_EQ(out[1].data.size(), field.size() + 4);
  EXPECT_EQ(GetU16(out[1].data.data(), 2), field.size() + 4);
  // The description and the choices follow the name directly; the pad
  // byte ends the record.
  EXPECT_EQ(std::string(out[1].data.begin() + 47, out[1].data.begin() + 51), "desc");
  EXPECT_EQ(std::string(out[1].data.begin() + 51, out[1].data.begin() + 53), "ab");
  EXPECT_EQ(out[1].data.back(), 0);
  char fields[64] = {};
  // The new name must also reach the note's field list; with one field there is no separator in
  // the joined text.
  ItemGetTextJoined(note_, "$Fields", fields, sizeof fields, ';');
  EXPECT_STREQ(fields, "Body_EF");
  EXPECT_STREQ(ResultText1(session_.get()), "Body_EF");
}

}  // namespace
}  // namespace vorta::testing
