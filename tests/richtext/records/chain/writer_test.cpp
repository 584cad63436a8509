// The record writer: ids, pending definitions, tables, hotspots, drops.
#include <memory>

#include "foundation/base/logging.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/record_session.h"
#include "richtext/records/chain/record_writer.h"
#include "richtext/records/chain/signatures.h"

namespace vorta::testing {
namespace {

class WriterTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    writer_ = std::make_unique<RecordWriter>();
    writer_->item = &item_;
    writer_->session = session_.get();
    ASSERT_EQ(BeginOutputSegment(writer_.get()), 0);
  }
  Status Put(const Bytes& record) {
    const std::uint16_t sig = record[1] == 0xFF ? GetU16(record.data(), 0) : record[0];
    return AppendRecord(record.data(), sig, static_cast<std::uint32_t>(record.size()), writer_.get());
  }
  // Memory-form records.
  static Bytes Ref(std::uint16_t id) { return PabReference(id); }
  static Bytes Def(std::uint16_t id) {
    Bytes d = MemoryRecord(SigPabDefinition, 92);
    PutU16(d.data(), 4, id);
    PutU16(d.data(), 14, 100);
    PutU16(d.data(), 16, 9000);
    PutU16(d.data(), 18, 100);
    return d;
  }
  static Bytes Cell(std::uint8_t row, std::uint8_t column, std::uint16_t left = 1000, std::uint16_t right = 5000) {
    Bytes c = TableCell(row, column);
    PutU16(c.data(), 4, left);
    PutU16(c.data(), 6, right);
    return c;
  }
  std::vector<RecordNode*> Out() { return Nodes(state_->outputRecords); }
  std::vector<std::uint16_t> Signatures() {
    std::vector<std::uint16_t> s;
    for (RecordNode* n : Out()) s.push_back(n->signature);
    return s;
  }

  std::unique_ptr<RecordWriter> writer_;
};

TEST_F(WriterTest, RepeatedReferencesBecomeOne) {
  ASSERT_EQ(Put(Ref(5)), 0);
  ASSERT_EQ(Put(Ref(7)), 0);
  auto out = Out();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(GetU16(out[0]->data, 2), 7);
  ASSERT_EQ(Put(Paragraph()), 0);
  ASSERT_EQ(Put(Ref(5)), 0);
  ASSERT_EQ(Put(Ref(5)), 0);
  out = Out();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(GetU16(out[2]->data, 2), 5);
  EXPECT_EQ(out[2]->recordNumber, 3u);
}

TEST_F(WriterTest, DefinitionIds) {
  writer_->highestPabId = 12;
  ASSERT_EQ(Put(Def(0)), 0);
  EXPECT_EQ(GetU16(Out().back()->data, 4), 13);
  EXPECT_EQ(writer_->highestPabId, 13);
  writer_->nextDefinitionId = 40;
  ASSERT_EQ(Put(Def(0)), 0);
  EXPECT_EQ(GetU16(Out().back()->data, 4), 40);
  EXPECT_EQ(writer_->nextDefinitionId, 0);
  writer_->nextReferenceId = 41;
  ASSERT_EQ(Put(Ref(3)), 0);
  EXPECT_EQ(GetU16(Out().back()->data, 2), 41);
  ASSERT_EQ(Put(Paragraph()), 0);
  ASSERT_EQ(Put(Ref(0)), 0);
  EXPECT_EQ(GetU16(Out().back()->data, 2), 40);
}

TEST_F(WriterTest, PendingDefinitionComesBeforeItsReference) {
  const Bytes pending = Def(9);
  ASSERT_EQ(AddPendingPabDefinition(session_.get(), pending.data()), 0);
  ASSERT_EQ(AddPendingPabDefinition(session_.get(), Def(4).data()), 0);
  ASSERT_EQ(Put(Ref(9)), 0);
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigPabDefinition, SigPabReference}));
  EXPECT_EQ(GetU16(Out()[0]->data, 4), 9);
  const PendingPabDefinitions& list = RecordSessionOf(session_.get())->pending;
  ASSERT_EQ(list.count, 1u);
  EXPECT_EQ(GetU16(list.entries[0], 4), 4);
  // A reference renamed by a repeat still gets its definition first.
  ASSERT_EQ(Put(Ref(4)), 0);
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigPabDefinition, SigPabDefinition, SigPabReference}));
  EXPECT_EQ(GetU16(Out()[2]->data, 2), 4);
  EXPECT_EQ(Out()[2]->recordNumber, 3u);
  EXPECT_EQ(list.count, 0u);
}

TEST_F(WriterTest, EmptyRunsAfterEmptyRunsAreDropped) {
  ASSERT_EQ(Put(TextRun("")), 0);
  ASSERT_EQ(Put(TextRun("")), 0);
  EXPECT_EQ(Out().size(), 1u);
  ASSERT_EQ(Put(TextRun("x")), 0);
  ASSERT_EQ(Put(TextRun("")), 0);
  EXPECT_EQ(Out().size(), 3u);
  ASSERT_EQ(Put(Group(221, SigTextRun)), 0);
  ASSERT_EQ(Put(Group(222, SigTextRun)), 0);
  ASSERT_EQ(Put(TextRun("")), 0);
  EXPECT_EQ(Out().size(), 6u);
  EXPECT_EQ(state_->emptyRunAppended, 0u);
  ASSERT_EQ(Put(Group(221, SigTextRun)), 0);
  ASSERT_EQ(Put(TextRun("")), 0);
  EXPECT_EQ(state_->emptyRunAppended, 0u);  // dropped: the run before was empty too
  ASSERT_EQ(Put(TextRun("y")), 0);
  ASSERT_EQ(Put(TextRun("")), 0);
  EXPECT_EQ(state_->emptyRunAppended, 1u);
}

TEST_F(WriterTest, RefusedTables) {
  ASSERT_EQ(Put(TableBegin()), 0);
  EXPECT_EQ(Put(Ref(1)), lib::kRefused);
  EXPECT_EQ(writer_->errorCode, kErrorStructure);
  EXPECT_TRUE(LogContains("VORTA: Invalid table format.  Operation failed!"));
  writer_->errorCode = 0;
  EXPECT_EQ(Put(TableEnd()), lib::kRefused);
  EXPECT_TRUE(LogContains("VORTA: Table must contain at least one cell. Operation failed!"));
  EXPECT_EQ(writer_->errorCode, kErrorStructure);
  {
    RepairModeScope repair(true);
    EXPECT_EQ(Put(TableEnd()), 0);
    EXPECT_EQ(Out().back()->signature, SigTableEnd);
  }
  EXPECT_EQ(RepairMode, 0u);  // scoped to the operation that set it
}

TEST_F(WriterTest, TablesStartWithAParagraphInTheChain) {
  ASSERT_EQ(Put(Ref(1)), 0);
  ASSERT_EQ(Put(TableBegin()), 0);
  ASSERT_EQ(Put(Cell(0, 0)), 0);
  ASSERT_EQ(Put(TableEnd()), 0);
  ASSERT_EQ(Put(Paragraph()), 0);
  ASSERT_EQ(Put(TableBegin()), 0);
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigPabReference, SigParagraph, SigTableBegin, SigTableCell,
                                                        SigTableEnd, SigParagraph, SigTableBegin}));
  EXPECT_EQ(writer_->writePosition - writer_->segmentStart, 2);
  EXPECT_EQ(Out().back()->recordNumber, 7u);
}

TEST_F(WriterTest, StrayCellsAndEndsAreDroppedAndTold) {
  ASSERT_EQ(Put(Cell(0, 0)), 0);
  ASSERT_EQ(Put(TableEnd()), 0);
  EXPECT_TRUE(Out().empty());
  EXPECT_EQ(writer_->droppedRecords, 2u);
  EXPECT_TRUE(LogContains("Table cell outside any table dropped"));
  RepairModeScope repair(true);
  ASSERT_EQ(Put(Cell(0, 0)), 0);
  EXPECT_EQ(Out().size(), 1u);
}

TEST_F(WriterTest, TablesNestedPastTheLastDepth) {
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(Put(TableBegin()), 0) << i;
    ASSERT_EQ(Put(Cell(0, 0)), 0) << i;
  }
  EXPECT_EQ(writer_->tableDepth, 9);
  EXPECT_EQ(writer_->tableOverflow, 1);
  ASSERT_EQ(Put(TableEnd()), 0);
  // The ninth table is still open: its next cell is kept.
  EXPECT_EQ(writer_->tableDepth, 9);
  EXPECT_EQ(writer_->inTable[9], 1u);
  ASSERT_EQ(Put(Cell(1, 0)), 0);
  EXPECT_EQ(Out().back()->signature, SigTableCell);
  for (int i = 0; i < 9; ++i) ASSERT_EQ(Put(TableEnd()), 0) << i;
  EXPECT_EQ(writer_->tableDepth, 0);
  EXPECT_EQ(writer_->droppedRecords, 0u);
}

TEST_F(WriterTest, NestedFileHotspotsAreRefused) {
  Bytes hotspot = MemoryRecord(SigHotspotBeginOld, 16);
  PutU16(hotspot.data(), 4, 4);
  ASSERT_EQ(Put(hotspot), 0);
  EXPECT_EQ(Put(hotspot), lib::kRefused);
  EXPECT_TRUE(LogContains("VORTA: Non-nestable file hotspot.  Operation failed!"));
  ASSERT_EQ(Put(ByteRecord(0xAA, {})), 0);
  EXPECT_EQ(Put(hotspot), 0);
  Bytes current = MemoryRecord(SigHotspotBegin, 16);
  PutU16(current.data(), 4, 10);
  EXPECT_EQ(Put(current), lib::kRefused);
}

TEST_F(WriterTest, CellBordersFollowTheCellAbove) {
  writer_->alignCellBorders = 1;
  ASSERT_EQ(Put(TableBegin()), 0);
  Bytes above = Cell(0, 0);
  above[10] = 0xC0;  // bottom field 3
  ASSERT_EQ(Put(above), 0);
  Bytes below = Cell(1, 0);
  below[10] = 0x05;  // left 1, right 1, top 0
  ASSERT_EQ(Put(below), 0);
  EXPECT_EQ(Out().back()->data[10], 0x35);
  EXPECT_EQ(Out().back()->data[2], 1);
}

TEST_F(WriterTest, ParagraphMarginsFitTheCell) {
  ASSERT_EQ(Put(TableBegin(163, 200)), 0);
  ASSERT_EQ(Put(Cell(0, 0, 1000, 5000)), 0);
  ASSERT_EQ(Put(Def(1)), 0);
  const std::uint8_t* def = Out().back()->data;
  EXPECT_EQ(GetU16(def, 14), 1200);  // raised to the cell's left
  EXPECT_EQ(GetU16(def, 18), 1200);
  EXPECT_EQ(GetU16(def, 16), 4800);  // lowered to the cell's right
  EXPECT_EQ(GetU16(def, 62) & 0x0184, 0x0184);
  EXPECT_EQ(GetU16(writer_->columnDefinitions[1][0], 14), 1200);

  writer_->fitToCell[1] = 1;
  Bytes wide = Def(2);
  PutU16(wide.data(), 14, 3000);
  ASSERT_EQ(Put(wide), 0);
  EXPECT_EQ(GetU16(Out().back()->data, 14), 1200);
  // A column past the definitions kept per table writes none of them.
  ASSERT_EQ(Put(Cell(0, 200)), 0);
  ASSERT_EQ(Put(Def(3)), 0);
}

TEST_F(WriterTest, ImageDataHoldsNoText) {
  state_->imageDataItem = 1;
  ASSERT_EQ(Put(TextRun("x")), 0);
  ASSERT_EQ(Put(Ref(1)), 0);
  ASSERT_EQ(Put(Def(1)), 0);
  ASSERT_EQ(Put(Group(221, SigTextRun)), 0);
  ASSERT_EQ(Put(Paragraph()), 0);
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigParagraph}));
  EXPECT_EQ(writer_->droppedRecords, 4u);
}

TEST_F(WriterTest, HelpersBuildTheirRecords) {
  ASSERT_EQ(AppendColorRecord(210, 0x00332211, 0x0010, writer_.get()), 0);
  EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 8), (Bytes{210, 8, 0x11, 0x00, 0x11, 0x22, 0x33, 0}));
  ASSERT_EQ(AppendTwoValueRecord(87, 5, 6, writer_.get()), 0);
  const std::uint8_t* two = Out().back()->data;
  EXPECT_EQ(two[1], 20);
  EXPECT_EQ(GetU16(two, 4), 131);
  EXPECT_EQ(GetU32(two, 16), 6u);
  ASSERT_EQ(AppendNameRecord(7, std::string(200, 'n').c_str(), 200, writer_.get()), 0);
  const std::uint8_t* named = Out().back()->data;
  EXPECT_EQ(Out().back()->length, 140u);
  EXPECT_EQ(named[4 + 126], 'n');
  EXPECT_EQ(named[4 + 127], 0);
  EXPECT_EQ(GetU16(named, 138), 7);
  ASSERT_EQ(AppendTextRun("hi", 2, nullptr, writer_.get()), 0);
  EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 10), (Bytes{0x85, 0xFF, 10, 0, 1, 0, 0, 10, 'h', 'i'}));
  EXPECT_EQ(AppendTextRun("", 70000, nullptr, writer_.get()), lib::kNoMemory);
  ASSERT_EQ(AppendBeginRecord(SigTextRun, 1, writer_.get()), 0);
  EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 6), (Bytes{221, 6, 1, 0, 0x85, 0xFF}));
}

class TemplateTest : public WriterTest {
 protected:
  void Template(const std::vector<Bytes>& records) {
    RecordNode* last = nullptr;
    for (const Bytes& r : records) {
      RecordNode* n = AllocRecordNode();
      n->signature = r[1] == 0xFF ? GetU16(r.data(), 0) : r[0];
      n->length = static_cast<std::uint32_t>(r.size());
      n->data = new std::uint8_t[r.size()];
      std::memcpy(n->data, r.data(), r.size());
      n->flags = NodeOwnsData;
      if (last == nullptr) template_.firstRecord = n;
      else InsertRecordNodeAfter(last, n);
      last = n;
    }
    writer_->templateRecords = template_.firstRecord;
  }
  void TearDown() override {
    FreeRecordChain(session_.get(), &template_);
    WriterTest::TearDown();
  }
  ParsedItem template_;
};

TEST_F(TemplateTest, TemplateWithoutTextRunAppendsItsEndOnce) {
  Template({Group(221, 0xFFAD), Paragraph(), Group(222, 0xFFAD)});
  ASSERT_EQ(AppendTemplateRecords(writer_.get()), 0);
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigBegin, SigParagraph, SigEnd}));
}

TEST_F(TemplateTest, NewTextTakesThePlaceOfTheTemplateRun) {
  Template({Group(221, SigTextRun), TextRun("old"), TextRun("older"), ByteRecord(0xD2, Filled(6, 1)),
            Group(222, SigTextRun), Paragraph()});
  ASSERT_EQ(AppendTextInTemplate("new", 3, nullptr, writer_.get()), 0);
  const auto out = Out();
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigBegin, SigTextRun, SigColor, SigEnd}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out[1]->data) + 8, 3), "new");
  ASSERT_EQ(AppendTemplateRecords(writer_.get()), 0);
  EXPECT_EQ(Out().size(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Out()[5]->data) + 8, 3), "old");
}

TEST_F(WriterTest, LargeRecordsChangeSegments) {
  ASSERT_EQ(Put(TableBegin()), 0);  // 2 bytes of paragraph in the segment
  ASSERT_EQ(Put(Cell(0, 0)), 0);
  ASSERT_EQ(Put(TableEnd()), 0);
  ParsedItem* out = state_->outputRecords;
  StorageSegment* first = out->currentSegment;
  ASSERT_EQ(Put(TextRun(std::string(47990, 'x'))), 0);
  EXPECT_NE(out->currentSegment, first);
  EXPECT_EQ(first->length, 2u);
  EXPECT_EQ(first->lastRecordNumber, 4u);
  EXPECT_EQ(out->currentSegment->segmentIndex, 1);
  ASSERT_EQ(CloseOutputSegment(writer_.get()), 0);
  EXPECT_EQ(out->currentSegment->lastRecordNumber, 5u);
  ASSERT_EQ(ReleaseWriterHandles(writer_.get(), 0), 0);
}

TEST_F(WriterTest, NodeMarks) {
  ASSERT_EQ(Put(Paragraph()), 0);
  ASSERT_EQ(Put(TextRun("a")), 0);
  RecordSessionOf(session_.get())->markNewRecords = 1;
  ASSERT_EQ(Put(Paragraph()), 0);
  RecordSessionOf(session_.get())->markNewRecords = 0;
  writer_->markChainOnReference = 1;
  ASSERT_EQ(Put(Ref(1)), 0);
  const auto out = Out();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0]->flags, NodeOwnsData | NodeMarkedAtReference);
  EXPECT_EQ(out[2]->flags, NodeOwnsData | NodeMarkedAtReference | NodeMarkedNew);
  EXPECT_EQ(out[3]->flags, NodeOwnsData);
  EXPECT_EQ(LastWrittenSignature, SigPabReference);
}

TEST_F(WriterTest, OutputOfAnIncompleteReadIsIncompleteToo) {
  FreeParsedItem(session_.get(), state_->outputRecords);
  KeldoFree(session_.get(), __LINE__, "test", state_->outputRecords);
  state_->outputRecords = nullptr;
  ParsedItem records;
  records.lossStatus = 265;
  state_->records = &records;
  ASSERT_EQ(BeginOutputSegment(writer_.get()), 0);
  EXPECT_EQ(state_->outputRecords->lossStatus, 265);
  EXPECT_EQ(state_->outputRecords->outputMarker, 1u);
  EXPECT_EQ(state_->outputRecords->noteHandle, note_);
  state_->records = nullptr;
}

TEST_F(WriterTest, NoItemOrOversizedRecord) {
  RecordWriter lonely;
  const Bytes p = Paragraph();
  EXPECT_EQ(AppendRecord(p.data(), SigParagraph, 2, &lonely), lib::kInvalid);
  Bytes huge(70000, 0);
  EXPECT_EQ(AppendRecord(huge.data(), 0xE3, 70000, writer_.get()), lib::kRefused);
}

}  // namespace
}  // namespace vorta::testing
