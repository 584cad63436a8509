// The record writer: ids, pending definitions, tables, hotspots, drops.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "foundation/base/logging.h"
#include "script/classes/error_table.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/core/convert_table.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/support/platform_seams.h"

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

Bytes WithU16(Bytes b, std::size_t at, std::uint16_t value) {
  PutU16(b.data(), at, value);
  return b;
}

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

// A table whose session never ended (it goes with the library's table of
// states at process exit) still gives back its copies; the sanitizer
// build's leak check sees it.
TEST_F(WriterTest, PendingDefinitionsGoWithTheirTable) {
  auto table = std::make_unique<PendingPabDefinitions>();
  const Bytes def = Def(7);
  table->entries[0] = new std::uint8_t[def.size()];
  std::memcpy(table->entries[0], def.data(), def.size());
  table->count = 1;
  table.reset();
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
  EXPECT_EQ(writer_->errorCode, script_error::kStructuralIntegrity);
  EXPECT_TRUE(LogContains("VORTA: Invalid table format.  Operation failed!"));
  writer_->errorCode = 0;
  EXPECT_EQ(Put(TableEnd()), lib::kRefused);
  EXPECT_TRUE(LogContains("VORTA: Table must contain at least one cell. Operation failed!"));
  EXPECT_EQ(writer_->errorCode, script_error::kStructuralIntegrity);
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
  EXPECT_EQ(GetU16(writer_->columnDefinitions.At(1, 0), 14), 1200);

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

// Every length comes out byte for byte, its padding byte cleared, however
// the copy into the node is made.
TEST_F(WriterTest, RecordsOfEveryShortLengthAreCopiedWhole) {
  for (std::uint32_t length = 4; length <= 140; ++length) {
    Bytes record(length);
    for (std::uint32_t i = 0; i < length; ++i) record[i] = static_cast<std::uint8_t>(0x80 + i);
    PutU16(record.data(), 0, 0xFF7A);
    PutU16(record.data(), 2, static_cast<std::uint16_t>(length));
    ASSERT_EQ(AppendRecord(record.data(), 0xFF7A, length, writer_.get()), 0) << length;
    const RecordNode* node = Out().back();
    ASSERT_EQ(node->length, length);
    EXPECT_EQ(Bytes(node->data, node->data + length), record) << length;
    if (length % 2 != 0) {
      EXPECT_EQ(node->data[length], 0) << length;
    }
  }
}

// The same through a sequence, in an arena block that a freed chain left
// dirty: a pair of each length, the padding byte of each cleared.
TEST_F(WriterTest, RecordsOfASequenceAreCopiedWholeIntoADirtyArena) {
  {
    ParsedItem dirty;
    void* memory = ArenaAllocate(&dirty, 60000);
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 0xAA, 60000);
    FreeRecordChain(session_.get(), &dirty);
  }
  for (std::uint32_t length = 4; length <= 140; ++length) {
    Bytes record(length);
    for (std::uint32_t i = 0; i < length; ++i) record[i] = static_cast<std::uint8_t>(0x80 + i);
    PutU16(record.data(), 0, 0xFF7A);
    PutU16(record.data(), 2, static_cast<std::uint16_t>(length));
    const RecordPiece pair[] = {{record.data(), 0xFF7A, length}, {record.data(), 0xFF7A, length}};
    ASSERT_EQ(AppendRecords(pair, writer_.get()), 0) << length;
    for (const RecordNode* node : {Out().back()->previous, Out().back()}) {
      ASSERT_EQ(node->length, length);
      EXPECT_EQ(Bytes(node->data, node->data + length), record) << length;
      if (length % 2 != 0) {
        EXPECT_EQ(node->data[length], 0) << length;
      }
    }
  }
}

// A hotspot record too short to hold its kind has none: the bytes behind it
// are not read, whichever way it comes.
TEST_F(WriterTest, HotspotRecordsTooShortForTheirKindHaveNone) {
  Bytes begin = WithU16(MemoryRecord(SigHotspotBegin, 6), 4, 11);
  PutU16(begin.data(), 2, 4);
  Bytes kind = WithU16(MemoryRecord(0xFFF6, 10), 8, 1);
  PutU16(kind.data(), 2, 8);
  ASSERT_EQ(AppendRecord(begin.data(), SigHotspotBegin, 4, writer_.get()), 0);
  ASSERT_EQ(AppendRecord(kind.data(), 0xFFF6, 8, writer_.get()), 0);
  EXPECT_EQ(writer_->hotspotKind11Open, 0u);
  const RecordPiece pieces[] = {{begin.data(), SigHotspotBegin, 4}, {kind.data(), 0xFFF6, 8}};
  ASSERT_EQ(AppendRecords(pieces, writer_.get()), 0);
  EXPECT_EQ(writer_->hotspotKind11Open, 0u);
  EXPECT_EQ(Out().size(), 4u);
}

// A record that is the move candidate's own bytes moves its node, in a
// sequence as alone; the others are copied.
TEST_F(WriterTest, TheMoveCandidateMovesItsNodeInASequence) {
  ParsedItem source;
  const Bytes run = TextRun("moved");
  RecordNode* node = AllocChainNode(&source, static_cast<std::uint32_t>(run.size()));
  ASSERT_NE(node, nullptr);
  node->recordNumber = 1;
  node->signature = SigTextRun;
  node->length = static_cast<std::uint32_t>(run.size());
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  std::memcpy(node->data, run.data(), run.size());
  node->flags = NodeOwnsData;
  source.firstRecord = source.lastRecord = node;
  ParsedItem* output = state_->outputRecords;
  AdoptArena(output, &source);
  // The writer ready, as after its first record.
  ASSERT_NE(RecordSessionOf(session_.get()), nullptr);
  writer_->moveSource = &source;
  writer_->moveCandidate = node;
  const Bytes before = Paragraph();
  const RecordPiece pieces[] = {{before.data(), SigParagraph, 2}, {node->data, SigTextRun, node->length}};
  ASSERT_EQ(AppendRecords(pieces, writer_.get()), 0);
  EXPECT_EQ(writer_->movedNode, node);
  EXPECT_EQ(source.firstRecord, nullptr);
  ASSERT_EQ(Out().size(), 2u);
  EXPECT_EQ(Out().back(), node);
  EXPECT_EQ(node->recordNumber, 2u);
  EXPECT_EQ(Bytes(node->data, node->data + node->length), run);
}

// The writer tells the records it follows by their whole signature: a
// signature that shares only its low byte with one of them is kept as it
// is and changes nothing.
TEST_F(WriterTest, SignaturesSharingALowByteTakeNoStep) {
  state_->imageDataItem = 1;
  state_->dropSpans = 1;
  writer_->nextDefinitionId = 40;
  writer_->highestPabId = 3;
  const std::uint16_t twins[] = {0xFF83, 0x0082, 0xFFA3, 0xFFCF, 0xFFA4, 0xFFD0, 0xFFA5, 0xFFD1, 0xFF81,
                                 0x0085, 0xFFDD, 0xFFDE, 0x00CC, 0x00CD, 0x0068, 0x00C3, 0xFFAA, 0xFFAE,
                                 0x005A, 0x00F6, 0x00A9, 0x00AD, 0xFFB7};
  std::size_t appended = 0;
  for (const std::uint16_t sig : twins) {
    Bytes record = MemoryRecord(sig, 20);
    PutU16(record.data(), 4, SigTextRun);
    PutU16(record.data(), 8, 1);
    for (int twice = 0; twice < 2; ++twice) {
      ASSERT_EQ(AppendRecord(record.data(), sig, 20, writer_.get()), 0) << std::hex << sig;
      ++appended;
      ASSERT_EQ(Out().size(), appended) << std::hex << sig;
      EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 20), record) << std::hex << sig;
    }
  }
  EXPECT_EQ(writer_->nextDefinitionId, 40);
  EXPECT_EQ(writer_->highestPabId, 3);
  EXPECT_EQ(writer_->tableDepth, 0);
  EXPECT_EQ(writer_->droppedRecords, 0u);
  EXPECT_EQ(writer_->passThroughHtmlOpen, 0u);
  EXPECT_EQ(writer_->hotspotKind11Open, 0u);
  EXPECT_EQ(writer_->textGroupOpen, 0u);
  EXPECT_EQ(writer_->lastTextRunState, 0);
  EXPECT_EQ(writer_->writePosition, writer_->segmentStart);
}

// Each signature the writer follows takes its own step, in both forms.
TEST_F(WriterTest, EachFollowedSignatureTakesItsStep) {
  const auto put = [&](std::uint16_t sig, std::size_t length, std::uint16_t word8 = 0) {
    Bytes record = MemoryRecord(sig, length);
    if (length >= 10) PutU16(record.data(), 8, word8);
    return AppendRecord(record.data(), sig, static_cast<std::uint32_t>(length), writer_.get());
  };
  ASSERT_EQ(put(SigHtmlBegin, 8), 0);
  EXPECT_EQ(writer_->passThroughHtmlOpen, 1u);
  ASSERT_EQ(put(SigHtmlEnd, 8), 0);
  EXPECT_EQ(writer_->passThroughHtmlOpen, 0u);
  for (const std::uint16_t sig : {0xFF5A, 0xFF71, 0xFF78, 0xFFF6}) {
    ASSERT_EQ(put(sig, 12, 2), 0);
    EXPECT_EQ(writer_->hotspotKind11Open, 1u) << std::hex << sig;
    ASSERT_EQ(put(sig == 0xFF5A ? SigHotspotEnd2 : SigHotspotEnd3, 2), 0);
    EXPECT_EQ(writer_->hotspotKind11Open, 0u) << std::hex << sig;
  }
  writer_->afterTableEnd = 1;
  ASSERT_EQ(put(SigParagraph, 2), 0);
  EXPECT_EQ(writer_->afterTableEnd, 0u);
  ASSERT_EQ(Put(TableBegin(SigTableBegin2)), 0);
  EXPECT_EQ(writer_->tableDepth, 1);
  ASSERT_EQ(Put(TableCell(0, 0, SigTableCell2)), 0);
  EXPECT_EQ(writer_->awaitingFirstCell[1], 0u);
  EXPECT_EQ(Out().back()->data[1], 18);
  const std::size_t before = Out().size();
  ASSERT_EQ(put(SigLayoutRegion, 8), 0);
  EXPECT_EQ(Out().size(), before);
  ASSERT_EQ(Put(TableEnd(SigTableEnd2)), 0);
  EXPECT_EQ(writer_->tableDepth, 0);
  EXPECT_EQ(writer_->afterTableEnd, 1u);
  state_->imageDataItem = 1;
  state_->dropSpans = 1;
  ASSERT_EQ(put(SigFontOverride, 8), 0);
  ASSERT_EQ(put(SigSpan, 8), 0);
  EXPECT_EQ(writer_->droppedRecords, 3u);
}

// A sequence takes the same steps as its records one by one, and stops at
// the first refusal with the records before it kept.
TEST_F(WriterTest, SequencesTakeEachRecordsSteps) {
  Bytes hotspot = MemoryRecord(SigHotspotBegin, 16);
  PutU16(hotspot.data(), 4, 11);
  const Bytes pieces[] = {Ref(0), Paragraph(), hotspot, ByteRecord(SigHotspotEnd3, {}), TableBegin(), Ref(1), Paragraph()};
  std::vector<RecordPiece> sequence;
  for (const Bytes& b : pieces) {
    const std::uint16_t sig = b[1] == 0xFF ? GetU16(b.data(), 0) : b[0];
    sequence.push_back({b.data(), sig, static_cast<std::uint32_t>(b.size())});
  }
  EXPECT_EQ(AppendRecords(sequence, writer_.get()), lib::kRefused);
  EXPECT_EQ(writer_->errorCode, script_error::kStructuralIntegrity);
  // The table's own paragraph record is in front of it.
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigPabReference, SigParagraph, SigHotspotBegin, SigHotspotEnd3,
                                                        SigParagraph, SigTableBegin}));
  EXPECT_EQ(GetU16(Out().front()->data, 2), 1);  // the reference got the first id
  EXPECT_EQ(writer_->hotspotKind11Open, 0u);
  EXPECT_EQ(writer_->tableDepth, 1);
  EXPECT_EQ(Out().back()->recordNumber, 6u);
  EXPECT_EQ(AppendRecords({}, writer_.get()), 0);
}

// Everything a run of the writer leaves behind, pointers taken out: the
// chain node by node, the writer's fields, the segments, the pending
// definitions and the item's text state.
struct WriterOutcome {
  Status status = 0;
  std::vector<Bytes> nodes;
  Bytes writer;
  std::vector<std::uint32_t> segments;
  std::vector<std::uint16_t> pendingIds;
  std::uint32_t emptyRunAppended = 0;
  std::uint16_t lastWritten = 0;

  bool operator==(const WriterOutcome&) const = default;
};

class SequenceTest : public WriterTest {
 protected:
  using Setup = void (*)(RecordWriter*, ItemStateBlock*, KeldoSession*);
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    Setup setup = nullptr;
    // In one call, every text run comes as its header and its text, each in
    // a buffer of its own.
    bool twoParts = false;
    // The records (by index) that come unmarked: one by one, each with the
    // session's mark off while it is appended.
    std::vector<std::size_t> unmarked = {};
  };

  // A fresh output, writer and record state of the session (the segment
  // begun and the state made, or neither), then the records in one sequence or one by one.
  WriterOutcome Run(const Case& c, bool inOneCall, bool begun = false) {
    if (state_->outputRecords != nullptr) {
      FreeParsedItem(session_.get(), state_->outputRecords);
      KeldoFree(session_.get(), __LINE__, "test", state_->outputRecords);
      state_->outputRecords = nullptr;
    }
    state_->emptyRunAppended = state_->imageDataItem = 0;
    state_->dropSpans = 0;
    ReleaseRecordSession(session_.get());
    RepairMode = 0;
    LastWrittenSignature = 0;
    writer_ = std::make_unique<RecordWriter>();
    writer_->item = &item_;
    writer_->session = session_.get();
    if (begun) {
      EXPECT_EQ(BeginOutputSegment(writer_.get()), 0);
      EXPECT_NE(RecordSessionOf(session_.get()), nullptr);
    }
    if (c.setup != nullptr) c.setup(writer_.get(), state_.get(), session_.get());
    WriterOutcome out;
    std::vector<RecordPiece> pieces;
    std::vector<Bytes> parts;
    parts.reserve(2 * c.records.size());
    for (const Bytes& b : c.records) {
      RecordPiece piece{b.data(), static_cast<std::uint16_t>(b[1] == 0xFF ? GetU16(b.data(), 0) : b[0]),
                        static_cast<std::uint32_t>(b.size())};
      if (inOneCall && c.twoParts && piece.signature == SigTextRun && b.size() >= 8) {
        piece.record = parts.emplace_back(b.begin(), b.begin() + 8).data();
        piece.text = reinterpret_cast<const char*>(parts.emplace_back(b.begin() + 8, b.end()).data());
      }
      pieces.push_back(piece);
    }
    for (std::size_t i : c.unmarked) pieces[i].unmarked = true;
    if (inOneCall) {
      out.status = AppendRecords(pieces, writer_.get());
    } else {
      for (const RecordPiece& p : pieces) {
        RecordSessionState* marks = RecordSessionOf(session_.get());
        const std::uint32_t mark = marks->markNewRecords;
        if (p.unmarked) marks->markNewRecords = 0;
        out.status = AppendRecord(p.record, p.signature, p.length, writer_.get());
        marks->markNewRecords = mark;
        if (out.status != 0) break;
      }
    }
    if (ParsedItem* chain = state_->outputRecords; chain != nullptr) {
      for (const RecordNode* n : Out()) {
        // With its padding byte.
        Bytes node(n->data, n->data + n->length + (n->length & 1u));
        for (std::uint32_t v : {std::uint32_t{n->signature}, n->recordNumber, std::uint32_t{n->flags},
                                std::uint32_t{n->storage}, n->extra != nullptr ? 1u : 0u})
          Add32(node, v);
        out.nodes.push_back(node);
      }
      for (const StorageSegment* g = chain->firstSegment; g != nullptr; g = g->next)
        out.segments.insert(out.segments.end(), {g->length, g->firstRecordNumber, g->lastRecordNumber});
    }
    const RecordWriter& w = *writer_;
    out.segments.push_back(static_cast<std::uint32_t>(w.writePosition - w.segmentStart));
    RecordWriter plain = w;
    plain.session = nullptr;
    plain.item = nullptr;
    plain.segmentStart = plain.writePosition = nullptr;
    plain.templateRecords = nullptr;
    // The column definitions by their bytes, not by where they are kept.
    plain.columnDefinitions = ColumnDefinitions{};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&plain);
    out.writer.assign(bytes, bytes + sizeof plain);
    for (int d = 0; d < kWriterDepths; ++d)
      for (int k = 0; k < kColumnDefinitions; ++k) {
        const std::uint8_t* held = w.columnDefinitions.At(d, k);
        out.writer.insert(out.writer.end(), held, held + kPabMemorySize);
      }
    const PendingPabDefinitions& pending = RecordSessionOf(session_.get())->pending;
    for (std::uint32_t i = 0; i < pending.count; ++i) out.pendingIds.push_back(GetU16(pending.entries[i], 4));
    out.emptyRunAppended = state_->emptyRunAppended;
    out.lastWritten = LastWrittenSignature;
    return out;
  }

  // Each case in one call leaves what its records one by one leave, the
  // writer ready or not.
  void ExpectAlike(std::span<const Case> cases) {
    for (const bool begun : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(begun);
        const WriterOutcome one = Run(c, false, begun);
        const WriterOutcome all = Run(c, true, begun);
        EXPECT_EQ(all.status, one.status);
        EXPECT_EQ(all.nodes, one.nodes);
        EXPECT_EQ(all.segments, one.segments);
        EXPECT_EQ(all.pendingIds, one.pendingIds);
        EXPECT_TRUE(all == one);
      }
    RepairMode = 0;
  }
};

// A sequence leaves what the same records one by one leave, whatever they
// call for on the way: ids and pending definitions, repeated references,
// tables, hotspots, text groups, drops, refusals and a segment change.
TEST_F(SequenceTest, ASequenceLeavesWhatItsRecordsOneByOneLeave) {
  const Bytes fileHotspot = WithU16(MemoryRecord(SigHotspotBegin, 16), 4, 4);
  Bytes badHeader = Paragraph();
  badHeader[1] = 4;
  Bytes bigRun = TextRun(std::string(47990, 'x'));
  const Case cases[] = {
      {"hotspots, then a table that takes no cell",
       {Ref(0), Paragraph(), WithU16(MemoryRecord(SigHotspotBegin, 16), 4, 11), ByteRecord(SigHotspotEnd3, {}),
        TableBegin(), Ref(1), Paragraph()}},
      {"pending definitions and references",
       {Paragraph(), Ref(3), TextRun("a"), Ref(3), Ref(4), Paragraph(), Def(0), Ref(0), Ref(4)},
       [](RecordWriter*, ItemStateBlock*, KeldoSession* session) {
         for (std::uint16_t id : {3, 4, 9}) {
           Bytes d = MemoryRecord(SigPabDefinition, 92);
           PutU16(d.data(), 4, id);
           AddPendingPabDefinition(session, d.data());
         }
       }},
      {"tables, cells and stray ends",
       {Ref(2), TableBegin(163, 300), Cell(0, 0), Def(0), TextRun("in"), Cell(0, 1, 7000, 9000), Def(5), Ref(5),
        TableBegin(), Cell(0, 0), TableEnd(), Cell(1, 0), TableEnd(), TableEnd(), Cell(0, 0), TextRun("out")},
       [](RecordWriter* w, ItemStateBlock*, KeldoSession*) { w->alignCellBorders = 1; }},
      {"text groups and empty runs",
       {Group(SigBegin, SigTextRun), TextRun(""), TextRun("g"), ByteRecord(210, {1, 0, 5, 6, 7, 0}),
        Group(SigEnd, SigTextRun), TextRun(""), TextRun(""), TextRun("after")}},
      {"what the item drops",
       {TextRun("t"), Def(0), Ref(1), WordRecord(SigSpan, {1, 2}), Group(SigBegin, SigTextRun), Paragraph()},
       [](RecordWriter*, ItemStateBlock* state, KeldoSession*) {
         state->imageDataItem = 1;
         state->dropSpans = 1;
       }},
      {"a nested file hotspot is refused", {Paragraph(), fileHotspot, TextRun("x"), fileHotspot, Paragraph()}},
      {"a record its header does not describe", {Paragraph(), TextRun("kept"), badHeader, Paragraph()}},
      {"a segment change in the middle", {TableBegin(), Cell(0, 0), TableEnd(), bigRun, Paragraph(), bigRun, Ref(0)}},
      {"without structure tracking, marking new records and the chain",
       {TextRun("a"), Cell(0, 0), Ref(1), TableEnd(), Paragraph()},
       [](RecordWriter* w, ItemStateBlock*, KeldoSession* session) {
         w->skipStructureTracking = 1;
         w->markChainOnReference = 1;
         RecordSessionOf(session)->markNewRecords = 1;
       }},
      {"a writer that has begun no segment", {Paragraph(), TextRun("first")}},
  };
  ExpectAlike(cases);
  EXPECT_EQ(Run(cases[5], true).status, lib::kRefused);
  EXPECT_EQ(Run(cases[6], true).nodes.size(), 2u);
  EXPECT_GT(Run(cases[7], true).segments.size(), 4u);
}

// The records a ready writer takes in its own pass, and those after which
// it goes record by record: each step, drop, refusal and segment change as
// one by one, whether text runs come whole or in two parts.
TEST_F(SequenceTest, RecordsTakenInOnePassLeaveWhatTheyLeaveOneByOne) {
  const std::vector<Bytes> plain = {
      TextRun("before"), Group(SigBegin, SigTextRun), TextRun(std::string(70, 'L')), ByteRecord(210, {1, 0, 5, 6, 7, 0}),
      Group(SigEnd, SigTextRun), WithU16(MemoryRecord(SigHotspotBegin, 16), 4, 11),
      WithU16(MemoryRecord(SigHotspotBeginOld, 16), 4, 12), WithU16(MemoryRecord(SigHotspotBegin, 16), 4, 22),
      WithU16(MemoryRecord(0xFFF6, 12), 8, 1), ByteRecord(SigHotspotEnd3, {}), WithU16(MemoryRecord(SigHotspotBegin, 8), 4, 1),
      MemoryRecord(SigHtmlBegin, 6), TextRun("odd"), MemoryRecord(SigHtmlEnd, 4), WordRecord(SigSpan, {1, 2}),
      WordRecord(SigFontOverride, {1, 2, 3, 4}), Group(SigBegin, 0x99), MemoryRecord(0xFF7A, 13), Paragraph()};
  // Records after some in the chain, the item's marks on, a text group
  // open and a definition id that a section hotspot takes.
  const Setup behind = [](RecordWriter* w, ItemStateBlock*, KeldoSession* session) {
    const Bytes before[] = {Paragraph(), TextRun("x")};
    for (const Bytes& b : before)
      ASSERT_EQ(AppendRecord(b.data(), b[1] == 0xFF ? GetU16(b.data(), 0) : b[0], static_cast<std::uint32_t>(b.size()), w), 0);
    RecordSessionOf(session)->markNewRecords = 1;
    w->textGroupOpen = 1;
    w->highestPabId = 5;
    w->afterTableEnd = 1;
  };
  // A segment that a record of 1,008 bytes no longer fits.
  const Setup nearlyFull = [](RecordWriter* w, ItemStateBlock*, KeldoSession*) {
    if (w->segmentStart == nullptr) {
      ASSERT_EQ(BeginOutputSegment(w), 0);
    }
    w->writePosition += 47000;
  };
  const Setup waiting = [](RecordWriter* w, ItemStateBlock*, KeldoSession*) {
    const Bytes table = TableBegin();
    ASSERT_EQ(AppendRecord(table.data(), SigTableBegin, static_cast<std::uint32_t>(table.size()), w), 0);
  };
  const Case plainCases[] = {
      {"plain records, one step of each kind", plain},
      {"plain records, text runs in two parts", plain, nullptr, true},
      {"plain records behind a chain", plain, behind, true},
      {"plain records without structure tracking",
       plain,
       [](RecordWriter* w, ItemStateBlock*, KeldoSession*) { w->skipStructureTracking = 1; }},
      {"a file hotspot after plain records, then a nested one",
       {TextRun("a"), Paragraph(), WithU16(MemoryRecord(SigHotspotBegin, 16), 4, 10), TextRun("in"),
        WithU16(MemoryRecord(SigHotspotBeginOld, 16), 4, 4), Paragraph()},
       nullptr,
       true},
      {"an empty run after an empty run, after plain records",
       {TextRun("a"), TextRun(""), TextRun(""), TextRun("b"), Paragraph()},
       nullptr,
       true},
      {"a short run in a text group",
       {Group(SigBegin, SigTextRun), MemoryRecord(SigTextRun, 6), Group(SigEnd, SigTextRun)}},
      {"a span the item drops, between plain records",
       {Paragraph(), WordRecord(SigSpan, {1, 2}), TextRun("c"), Paragraph()},
       [](RecordWriter*, ItemStateBlock* state, KeldoSession*) { state->dropSpans = 1; },
       true},
      {"a segment change after a plain record",
       {Paragraph(), TextRun(std::string(1000, 's')), Paragraph()},
       nearlyFull,
       true},
      {"a table after plain records",
       {TextRun("a"), Paragraph(), TableBegin(), Cell(0, 0), TextRun("in"), TableEnd(), TextRun("b"), Paragraph()},
       nullptr,
       true},
      {"a table waiting for its first cell", {TextRun("a"), Paragraph(), Cell(0, 0), TextRun("b")}, waiting, true},
      {"a waiting table under repair",
       {TextRun("a"), Paragraph(), Cell(0, 0), TextRun("b")},
       [](RecordWriter* w, ItemStateBlock*, KeldoSession*) {
         const Bytes table = TableBegin();
         ASSERT_EQ(AppendRecord(table.data(), SigTableBegin, static_cast<std::uint32_t>(table.size()), w), 0);
         RepairMode = 1;
       }},
      {"a layout region in a table, after plain records",
       {TextRun("a"), MemoryRecord(SigLayoutRegion, 10), TextRun("b")},
       [](RecordWriter* w, ItemStateBlock*, KeldoSession*) {
         for (const Bytes& b : {TableBegin(), Cell(0, 0)})
           ASSERT_EQ(AppendRecord(b.data(), b[0], static_cast<std::uint32_t>(b.size()), w), 0);
       }},
      {"references among plain records", {TextRun("a"), Ref(0), Ref(0), TextRun("b"), Ref(2)}, nullptr, true},
      {"short hotspot records", {Paragraph(), MemoryRecord(SigHotspotBegin, 4), MemoryRecord(0xFFF6, 8), Paragraph()}},
      {"a text run whose header does not describe it, after plain records",
       {TextRun("a"), WithU16(TextRun("bb"), 2, 11), TextRun("c")},
       nullptr,
       true},
  };
  ExpectAlike(plainCases);
  // Pieces that come unmarked, while the session marks every node: in the
  // writer's own pass, after it (a table), and as the move candidate.
  const Setup marking = [](RecordWriter*, ItemStateBlock*, KeldoSession* session) {
    RecordSessionOf(session)->markNewRecords = 1;
  };
  const Case unmarkedCases[] = {
      {"unmarked runs around marked records", {TextRun("a"), Paragraph(), TextRun("b"), TextRun("c")}, marking, true,
       {0, 3}},
      {"unmarked runs after a table",
       {TextRun("a"), TableBegin(), Cell(0, 0), TextRun("in"), TableEnd(), TextRun("b"), Paragraph()},
       marking,
       true,
       {0, 3, 5}},
      {"an unmarked reference that merges into the last", {Ref(1), Ref(1), TextRun("x")}, marking, false, {1, 2}},
  };
  ExpectAlike(unmarkedCases);
  const WriterOutcome around = Run(unmarkedCases[0], true, true);
  ASSERT_EQ(around.nodes.size(), 4u);
  auto flagsOf = [](const Bytes& node) { return GetU32(node.data(), node.size() - 12); };
  EXPECT_EQ(flagsOf(around.nodes[0]) & NodeMarkedNew, 0u);
  EXPECT_NE(flagsOf(around.nodes[1]) & NodeMarkedNew, 0u);
  EXPECT_EQ(flagsOf(around.nodes[3]) & NodeMarkedNew, 0u);
  EXPECT_EQ(RecordSessionOf(session_.get())->markNewRecords, 1u);
  // The cases do what they are named for.
  EXPECT_EQ(Run(plainCases[0], true, true).nodes.size(), plain.size());
  EXPECT_EQ(Run(plainCases[4], true, true).status, lib::kRefused);
  EXPECT_EQ(Run(plainCases[4], true, true).nodes.size(), 4u);
  EXPECT_EQ(Run(plainCases[5], true, true).nodes.size(), 4u);
  EXPECT_EQ(Run(plainCases[8], true, true).segments.size(), 7u);
  EXPECT_EQ(Run(plainCases[10], true, true).status, lib::kRefused);
  EXPECT_EQ(Run(plainCases[15], true, true).status, lib::kRefused);
  EXPECT_EQ(Run(plainCases[15], true, true).nodes.size(), 1u);
}

// The writer's own pass tells plain records by their signature's kind: for
// every signature of both forms, records of it whole and in two parts, as
// a group's own record, twice in a row (an empty run after an empty run),
// with spans dropped and inside a table, leave what they leave one by one.
TEST_F(SequenceTest, EverySignatureIsTakenInOnePassAsOneByOne) {
  const Setup dropping = [](RecordWriter*, ItemStateBlock* state, KeldoSession* session) {
    state->dropSpans = 1;
    RecordSessionOf(session)->markNewRecords = 1;
  };
  const Setup inTable = [](RecordWriter* w, ItemStateBlock*, KeldoSession*) {
    for (const Bytes& b : {TableBegin(), TableCell(0, 0)})
      ASSERT_EQ(AppendRecord(b.data(), b[0], static_cast<std::uint32_t>(b.size()), w), 0);
  };
  std::vector<Case> cases;
  std::vector<std::string> names;
  names.reserve(2 * 512);
  for (unsigned low = 0; low < 256; ++low)
    for (const std::uint16_t sig : {static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(0xFF00 | low)}) {
      const std::string name = "signature " + std::to_string(sig);
      // Long enough for every step's fields; a text run as two empty ones.
      const std::size_t shortest = sig == SigTextRun ? 8 : 92;
      const std::vector<Bytes> records = {TextRun("x"), MemoryRecord(sig, shortest), MemoryRecord(sig, shortest),
                                          WithU16(MemoryRecord(sig, 95), 4, SigTextRun), Paragraph()};
      cases.push_back({names.emplace_back(name + ", dropping spans").c_str(), records, dropping, true});
      cases.push_back({names.emplace_back(name + ", whole, in a table").c_str(), records, inTable});
    }
  ExpectAlike(cases);
}

// The writer takes a record without working out its stored length when it
// is too short to grow past the limit: that holds only while no signature
// of the table grows more than the constant says.
TEST(StoredGrowthTest, TheConstantIsTheTablesLargestGrowth) {
  std::uint32_t most = 0;
  for (const convert_table::Row& row : convert_table::kRows) {
    const std::uint32_t stored = StoredRecordLength(row.signature, kMaxMemoryRecord);
    if (stored > kMaxMemoryRecord) most = std::max(most, stored - kMaxMemoryRecord);
  }
  EXPECT_EQ(most, kLongestStoredGrowth);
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
  // A text longer than one run takes goes on in the next run.
  const std::string longText(70000, 'l');
  ASSERT_EQ(AppendTextRun(longText.data(), 70000, nullptr, writer_.get()), 0);
  const RecordNode* second = Out().back();
  const RecordNode* first = second->previous;
  EXPECT_EQ(first->length, kMaxMemoryRecord);
  EXPECT_EQ(GetU16(first->data, 2), kMaxMemoryRecord);
  EXPECT_EQ(second->length, 70000 - kMaxTextRunText + 8);
  ASSERT_EQ(AppendBeginRecord(SigTextRun, 1, writer_.get()), 0);
  EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 6), (Bytes{221, 6, 1, 0, 0x85, 0xFF}));
}

// A text run in two parts is the record its header and text make, taken
// in the writer's own pass as after a record it takes one by one; in two
// parts only a text run is taken, and none shorter than its header.
TEST_F(WriterTest, TextRunsInTwoPartsAreTheirWholeRecords) {
  std::uint8_t header[kTextRunHeader];
  MakeTextRunHeader(nullptr, 3, header);
  const Bytes whole = {0x85, 0xFF, 11, 0, 1, 0, 0, 10, 'a', 'b', 'c'};
  const Bytes ref = PabReference(0);
  const Bytes group = Group(SigBegin, SigTextRun);
  for (const bool afterReference : {false, true}) {
    SCOPED_TRACE(afterReference);
    std::vector<RecordPiece> pieces;
    if (afterReference) pieces.push_back({ref.data(), SigPabReference, 4});
    pieces.push_back(TextRunRecordPiece(header, "abc", 3));
    ASSERT_EQ(AppendRecords(pieces, writer_.get()), 0);
    EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 12), (Bytes{0x85, 0xFF, 11, 0, 1, 0, 0, 10, 'a', 'b', 'c', 0}));
    EXPECT_EQ(writer_->lastTextRunState, 2);
    // Also a whole record its header describes, but with a text.
    const RecordPiece wrong[] = {{header, SigBegin, 11, "abc"}, {header, SigTextRun, 6, "ab"},
                                 {group.data(), SigBegin, kGroupRecordLength, "abc"}};
    for (const RecordPiece& bad : wrong) {
      pieces.back() = bad;
      writer_->errorCode = 0;
      EXPECT_EQ(AppendRecords(pieces, writer_.get()), lib::kRefused);
      EXPECT_EQ(writer_->errorCode, script_error::kStructuralIntegrity);
    }
  }
  // Both runs and references; the reference in front of the first refusal
  // stays, the second repeats it.
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigTextRun, SigPabReference, SigTextRun, SigPabReference}));
}

// The longest record of each kind the writer makes comes back from
// write-back and the body reader as it went in; one byte more is refused
// (1027, 20022) and nothing of it is written.
TEST_F(WriterTest, TheLongestRecordOfEveryKindRoundTripsThroughTheReader) {
  enum class Form { Byte, Word, Long };
  struct Kind {
    const char* name;
    std::uint16_t sig;
    Form form;
  };
  const Kind kinds[] = {
      {"text run", SigTextRun, Form::Word},        {"alternate text", 0xFFCA, Form::Word},
      {"anchor", 0xFFCB, Form::Word},              {"hide formula", 0xFFBB, Form::Word},
      {"cell HTML attributes", 0xFF7B, Form::Word}, {"border image", 0xFF5B, Form::Word},
      {"storage link", 0xFFC4, Form::Word},         {"named element", SigNamedElement, Form::Word},
      {"font table", SigFontTable, Form::Word},     {"graphic", SigGraphic, Form::Long},
      {"paragraph", SigParagraph, Form::Byte},      {"colour", SigColor, Form::Byte},
  };
  // A memory-form record: zero fixed part, a pattern in the variable part.
  auto build = [this](const Kind& k, std::size_t length) {
    Bytes r(length, 0);
    const std::size_t fixed = HostRecordSize(&item_, k.sig, 8);
    for (std::size_t i = fixed; i < length; ++i) r[i] = static_cast<std::uint8_t>('a' + i % 23);
    r[0] = static_cast<std::uint8_t>(k.sig);
    if (k.form == Form::Word) {
      PutU16(r.data(), 0, k.sig);
      PutU16(r.data(), 2, static_cast<std::uint16_t>(length));
    } else if (k.form == Form::Long) {
      r[1] = 0;
      PutU32(r.data(), 4, static_cast<std::uint32_t>(length));
    } else {
      r[1] = static_cast<std::uint8_t>(length);
    }
    return r;
  };
  std::vector<Bytes> written;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    std::size_t longest = 254;
    if (k.form != Form::Byte) {
      const std::uint32_t stored = StoredRecordLength(k.sig, kMaxMemoryRecord);
      longest = kMaxMemoryRecord - (stored > kMaxMemoryRecord ? stored - kMaxMemoryRecord : 0);
    }
    const std::size_t before = Out().size();
    EXPECT_EQ(Put(build(k, longest + 1)), lib::kRefused);
    EXPECT_EQ(writer_->errorCode, script_error::kStructuralIntegrity);
    EXPECT_EQ(Out().size(), before);
    writer_->errorCode = 0;
    written.push_back(build(k, longest));
    ASSERT_EQ(Put(written.back()), 0);
    ASSERT_EQ(Out().size(), before + 1);
  }
  ASSERT_EQ(CloseOutputSegment(writer_.get()), 0);
  ASSERT_EQ(WriteRecordChainToItem(state_->outputRecords, &item_), 0);
  ParsedItem* read = Read();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->lossStatus, 0);
  const std::vector<RecordNode*> nodes = Nodes(read);
  ASSERT_EQ(nodes.size(), written.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    EXPECT_TRUE(Bytes(nodes[i]->data, nodes[i]->data + nodes[i]->length) == written[i]);
  }
}

// A long text becomes as many runs as it takes, each one the reader takes,
// cut between characters and never inside a surrogate pair.
TEST_F(WriterTest, ALongTextIsCutIntoRunsBetweenCharacters) {
  const std::string euro = "\x14\x20\xAC";                  // one 3-byte character
  const std::string smile = "\x14\xD8\x3D\x14\xDE\x00";  // a surrogate pair
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"ASCII", std::string(1000000, 'a')},
      {"3-byte character over the cut", std::string(kMaxTextRunText - 1, 'a') + euro + "tail"},
      {"surrogate pair over the cut", std::string(kMaxTextRunText - 4, 'a') + smile + "tail"},
      {"pair ending at the cut", std::string(kMaxTextRunText - 6, 'a') + smile + "tail"},
      {"mixed", [&] {
         std::string t;
         while (t.size() < 200000) t += "e\x82" + euro + smile + "\x10\x88\xA0";
         return t;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Out().size();
    ASSERT_EQ(AppendTextRun(c.text.data(), static_cast<std::uint32_t>(c.text.size()), nullptr, writer_.get()), 0);
    std::string joined;
    const std::vector<RecordNode*> out = Out();
    for (std::size_t i = before; i < out.size(); ++i) {
      ASSERT_EQ(out[i]->signature, SigTextRun);
      EXPECT_LE(out[i]->length, kMaxMemoryRecord);
      const std::string run(reinterpret_cast<const char*>(out[i]->data) + 8, out[i]->length - 8);
      // The run ends on a whole character and does not split a pair.
      std::uint32_t pos = 0;
      while (pos < run.size()) pos += TextCharLength(std::string_view(run).substr(pos));
      EXPECT_EQ(pos, run.size());
      if (run.size() >= 3 && i + 1 < out.size()) {
        const auto high = static_cast<std::uint8_t>(run[run.size() - 2]);
        EXPECT_FALSE(run[run.size() - 3] == '\x14' && high >= 0xD8 && high <= 0xDB);
      }
      joined += run;
    }
    EXPECT_GT(out.size() - before, c.text.size() / kMaxTextRunText);
    EXPECT_TRUE(joined == c.text);
  }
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

TEST_F(WriterTest, WithoutATemplateTheTextIsWrittenAlone) {
  const std::uint8_t header[8] = {0x85, 0xFF, 8, 0, 4, 0, 0, 12};
  ASSERT_EQ(AppendTextInTemplate("new", 3, header, writer_.get()), 0);
  EXPECT_EQ(Bytes(Out().back()->data, Out().back()->data + 11), (Bytes{0x85, 0xFF, 11, 0, 4, 0, 0, 12, 'n', 'e', 'w'}));
  const std::string longText(65000, 'l');
  ASSERT_EQ(AppendTextInTemplate(longText.data(), static_cast<std::uint16_t>(longText.size()), header, writer_.get()), 0);
  const auto out = Out();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1]->length, kMaxMemoryRecord);
  EXPECT_EQ(out[2]->length, 65000 - kMaxTextRunText + 8);
  EXPECT_EQ(out[2]->data[4], 4);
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

// The writer asks for the state of its session at every record, and the
// session asked for last is kept at hand: another session has a state of
// its own, and a released session starts afresh.
TEST_F(RecordTest, EachSessionKeepsItsOwnRecordStateUntilReleased) {
  std::unique_ptr<KeldoSession> other = test_support::NewSession();
  ASSERT_NE(other, nullptr);
  RecordSessionState* mine = RecordSessionOf(session_.get());
  ASSERT_NE(mine, nullptr);
  mine->markNewRecords = 1;
  RecordSessionState* theirs = RecordSessionOf(other.get());
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(theirs->markNewRecords, 0u);
  EXPECT_EQ(RecordSessionOf(session_.get()), mine);
  EXPECT_EQ(RecordSessionOf(nullptr), nullptr);

  ReleaseRecordSession(session_.get());
  RecordSessionState* fresh = RecordSessionOf(session_.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->markNewRecords, 0u);
  EXPECT_EQ(RecordSessionOf(other.get()), theirs);
  ReleaseRecordSession(other.get());
  EXPECT_EQ(RecordSessionOf(session_.get()), fresh);
  SessionTeardown(other.get());
}

}  // namespace
}  // namespace vorta::testing
