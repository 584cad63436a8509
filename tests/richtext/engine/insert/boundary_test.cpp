// The other operations' work at a target's boundaries.
#include "foundation/elements/names/element_kinds.h"
#include "tests/richtext/engine/insert/insert_fixture.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/op_processor.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Drives the boundary steps of single operations directly, without a walk, and checks what they
// leave behind. A test adds input records, selects an operation code with its arguments, then
// calls Before and After on chosen nodes. Results turn up in different places: the output chain,
// the session's text buffers, session or operation state, or the input record itself. State
// carries over from one call to the next, so call order matters, and a test that needs a clean
// start in mid-body runs TearDown and SetUp again.
class BoundaryTest : public InsertTest {};

// A target that ends at a record it processed takes that record; one that
// ends before the record (which then starts the next unit) does not.
TEST_F(BoundaryTest, SortEntriesEncloseEachTarget) {
  std::vector<RecordNode*> nodes;
  for (int i = 0; i < 7; ++i) nodes.push_back(Add(TextRunRecord("r" + std::to_string(i))));
  Operation(op::kCollectSortKeys);
  // SetUp marks the run as modifying. Collecting keys only reads, so the flag is cleared here, and
  // the output must still be empty at the end.
  state_->modifies = 0;
  struct Target {
    int first, last;
    bool lastProcessed;
  };
  // Record 4 is shared: the second target stops just before it and the third starts on it. With
  // 1-based record numbers the entries come out as 1 to 2, 3 to 4 and 5 to 7, and only the middle
  // one has endsBefore set.
  const Target targets[] = {{0, 1, true}, {2, 4, false}, {4, 6, true}};
  for (const Target& t : targets) {
    ASSERT_EQ(Before(nodes[t.first]), 0);
    // No walk runs here, so the test itself sets how far processing got. After takes the entry's
    // end from this, whichever node it is called on: for the second target it stands at record 5
    // but the end is 4.
    state_->processedRecord = nodes[t.last]->recordNumber - (t.lastProcessed ? 0 : 1);
    ASSERT_EQ(After(nodes[t.last]), 0);
  }
  ASSERT_EQ(state_->entryCount, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(state_->entries[i].position, nodes[targets[i].first]->recordNumber);
    EXPECT_EQ(state_->entries[i].end, nodes[targets[i].last]->recordNumber - (targets[i].lastProcessed ? 0 : 1));
    EXPECT_EQ(state_->entries[i].keyLength, 0);
    EXPECT_EQ(state_->entries[i].pinned, 0u);
    EXPECT_EQ(state_->entries[i].endsBefore, targets[i].lastProcessed ? 0u : 1u);
  }
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, CellReads) {
  struct Case {
    std::uint8_t flags, rowSpan, columnSpan;
    const char* merged;
  };
  // Either flag bit, 0x04 or 0x08, is enough to make a cell merged, and so is a span above 1 in
  // one direction. The last case guards the other side: spans of exactly 1 and an unrelated flag
  // bit do not count.
  const Case cases[] = {{0, 0, 0, "FALSE"}, {0x04, 0, 0, "TRUE"}, {0x08, 0, 0, "TRUE"},
                        {0, 2, 0, "TRUE"},  {0, 0, 3, "TRUE"},    {0x01, 1, 1, "FALSE"}};
  for (const Case& c : cases) {
    Bytes cell = CellRecord(1, 2);
    cell[11] = c.flags;
    cell[14] = c.rowSpan;
    cell[15] = c.columnSpan;
    RecordNode* node = Add(cell);
    Operation(chunk_member::kCellIsMerged);
    ASSERT_EQ(Before(node), 0);
    EXPECT_STREQ(session_->ScratchText, c.merged);
  }
  // Cell records store row and column from zero while the answers count from one, so stored row 4
  // and column 6 read back as "5" and "7".
  RecordNode* plain = Add(CellRecord(4, 6));
  Operation(chunk_member::kTargetColumn);
  ASSERT_EQ(Before(plain), 0);
  EXPECT_STREQ(session_->ScratchText, "7");
  Operation(chunk_member::kTargetRow);
  ASSERT_EQ(Before(plain), 0);
  EXPECT_STREQ(session_->ScratchText, "5");
}

TEST_F(BoundaryTest, RecordTypeKeepsTheFirstTargetsRecord) {
  RecordNode* a = Add(ByteRecord(SigParagraph, 2));
  RecordNode* b = Add(TextRunRecord("x"));
  // Zero stands for no type taken yet. The first Before fills it with the paragraph's signature,
  // and the second must leave that alone although it stands at a text run.
  ChunkSessionOf(session_.get())->recordType = 0;
  Operation(chunk_member::kRecordType);
  ASSERT_EQ(Before(a), 0);
  ASSERT_EQ(Before(b), 0);
  EXPECT_EQ(ChunkSessionOf(session_.get())->recordType, SigParagraph);
}

TEST_F(BoundaryTest, InsideHotspotCountsTargetsInHotspots) {
  RecordNode* run = Add(TextRunRecord("x"));
  ChunkSessionOf(session_.get())->hotspotTargetCount = 0;
  Operation(chunk_member::kInsideHotspot);
  ASSERT_EQ(Before(run), 0);
  // The depth is 2, yet each target adds just one: the call at depth 0 adds nothing and the two
  // calls at depth 2 bring the count to 2.
  state_->walk.hotspotDepth = 2;
  ASSERT_EQ(Before(run), 0);
  ASSERT_EQ(Before(run), 0);
  EXPECT_EQ(ChunkSessionOf(session_.get())->hotspotTargetCount, 2u);
}

TEST_F(BoundaryTest, PassthruReadLooksBackForTheNearestMarker) {
  // The region is opened and closed again between the two runs, so the marker nearest before a run
  // decides. Searching for any begin marker would wrongly report the second run as inside too.
  Add(WordRecord(SigHtmlBegin, 8));
  RecordNode* inside = Add(TextRunRecord("<b>"));
  Add(WordRecord(SigHtmlEnd, 8));
  RecordNode* outside = Add(TextRunRecord("plain"));
  Operation(op::kPassthruHtmlGet);
  // The answer is complete after one target, so the step returns kEnd instead of 0. The text is in
  // OptionText at that point, not in ScratchText as for the cell reads.
  EXPECT_EQ(Before(inside), walk::kEnd);
  EXPECT_STREQ(session_->OptionText, "TRUE");
  EXPECT_EQ(Before(outside), walk::kEnd);
  EXPECT_STREQ(session_->OptionText, "FALSE");
}

TEST_F(BoundaryTest, PassthruWriteOpensOrClosesAroundTheTarget) {
  RecordNode* run = Add(TextRunRecord("x"));
  // The first argument is the wanted state: 1 puts the target inside a region, 0 takes it out.
  Operation(op::kPassthruHtmlSet, 1);
  ASSERT_EQ(Before(run), 0);
  ASSERT_EQ(After(run), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigHtmlBegin, SigHtmlEnd}));

  // Taking a target out of an open region closes it before and reopens it after.
  TearDown();
  // A new state and item give an empty output chain, so the next signature check sees only this
  // part's records. The operation has to be selected again because it lives in the state.
  SetUp();
  run = Add(TextRunRecord("x"));
  // Only the writer's flag says that a region is open. No begin marker was written, which is why
  // the output starts with the end marker.
  state_->writer.passThroughHtmlOpen = 1;
  Operation(op::kPassthruHtmlSet, 0);
  ASSERT_EQ(Before(run), 0);
  ASSERT_EQ(After(run), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigHtmlEnd, SigHtmlBegin}));

  // Outside any region nothing is written.
  TearDown();
  SetUp();
  run = Add(TextRunRecord("x"));
  Operation(op::kPassthruHtmlSet, 0);
  ASSERT_EQ(Before(run), 0);
  ASSERT_EQ(After(run), 0);
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, ChangeParagraphKeepsTheOldDefinitionForTheRest) {
  RecordNode* run = Add(TextRunRecord("x"));
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Paragraph);
  // The new id builds on the operation state's highest id, not on the writer's. The writer's
  // value, 3, is the id the saved old definition is expected to carry, while SetUp gave the
  // writer's current definition id 1.
  state_->highestPabId = 4;
  state_->writer.highestPabId = 3;
  Operation(chunk_member::kChangeParagraph);
  ASSERT_EQ(Before(run), 0);
  // The definition has to precede the reference that names it. The id sits at offset 4 in the
  // definition and at offset 2 in the reference, and both must agree.
  ASSERT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigPabDefinition, SigPabReference}));
  const std::uint16_t newId = GetU16(Out()[0]->data, 4);
  EXPECT_EQ(newId, 6);  // highest 4 + no earlier copies + 2
  EXPECT_EQ(GetU16(Out()[1]->data, 2), newId);
  EXPECT_EQ(state_->changedPabId, newId);
  const PendingPabDefinitions& pending = RecordSessionOf(session_.get())->pending;
  ASSERT_EQ(pending.count, 1u);
  EXPECT_EQ(GetU16(pending.entries[0], 4), 3);  // the old definition under the old id
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(BoundaryTest, ChangeParagraphStopsWhenNoMoreOldDefinitionsCanBeKept) {
  RecordNode* run = Add(TextRunRecord("x"));
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Paragraph);
  std::uint8_t pab[kPabMemorySize] = {};
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, 72);
  // Fills the list exactly to its limit, with a different id in each entry. The last of these
  // calls still succeeds, so it is the step's own attempt to save one more that fails.
  for (std::uint32_t i = 0; i < kMaxPendingPabs; ++i) {
    PutU16(pab, 4, static_cast<std::uint16_t>(1000 + i));
    ASSERT_EQ(AddPendingPabDefinition(session_.get(), pab), 0);
  }
  Operation(chunk_member::kChangeParagraph);
  // The step fails before it writes anything, so no new definition is left in the output without
  // its old counterpart being kept.
  EXPECT_NE(Before(run), 0);
  EXPECT_TRUE(LogContains("VORTA: Unable to save additional obsoleted PAB definitions."));
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, ChangeParagraphLeavesParagraphRecordsAlone) {
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Paragraph);
  // A table cell is passed over in the same way as the two paragraph records. The call succeeds
  // and writes nothing, even though the chunk targets paragraphs.
  for (const Bytes& record : {ByteRecord(SigParagraph, 2), ByteRecord(SigPabReference, 4), CellRecord(0, 0)}) {
    RecordNode* node = Add(record);
    Operation(chunk_member::kChangeParagraph);
    ASSERT_EQ(Before(node), 0);
  }
  EXPECT_TRUE(Out().empty());
  // Everything changes no definition at its boundary either.
  RecordNode* run = Add(TextRunRecord("x"));
  // The operation is still the one selected in the loop. A text run would get a new definition
  // under a paragraph target, so the target type alone makes the difference here.
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Everything);
  ASSERT_EQ(Before(run), 0);
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, HideFormulaDefinitionBeforeTheTarget) {
  const std::uint8_t formula[3] = {7, 8, 9};
  std::memcpy(session_->ConvertText, formula, sizeof formula);
  // The length is what tells setting from removing: above zero the bytes in ConvertText are the
  // formula, at zero the existing formula is taken away.
  session_->resultLength = sizeof formula;
  RecordNode* run = Add(TextRunRecord("x"));
  state_->highestPabId = 5;
  Operation(op::kHideFormulaSet);
  ASSERT_EQ(Before(run), 0);
  // All of the first three records carry the new id 7, and the definition leads so that the others
  // can refer to it. The closing text run is 8 bytes long, a bare header with no text.
  const std::vector<std::uint16_t> expected{SigPabDefinition, 0xFFBB, SigPabReference, SigTextRun};
  ASSERT_EQ(OutSignatures(), expected);
  const auto out = Out();
  EXPECT_EQ(GetU16(out[0]->data, 4), 7);  // highest 5 + no copies + 2
  // Bit 0x0800 in the word at offset 62 marks a definition that has a hide formula.
  EXPECT_NE(GetU16(out[0]->data, 62) & 0x0800, 0);
  EXPECT_EQ(GetU16(out[1]->data, 4), 7);
  EXPECT_EQ(GetU16(out[2]->data, 2), 7);
  EXPECT_EQ(out[3]->length, 8u);
  EXPECT_EQ(state_->hidePabId, 7);
  EXPECT_EQ(state_->hidePabSet, 1u);
  // The counter moves up by one, from 5 to 6, and does not jump to the new id 7.
  EXPECT_EQ(state_->highestPabId, 6);
}

TEST_F(BoundaryTest, HideFormulaTakesBackTheParagraphBeforeATable) {
  session_->resultLength = 2;
  Add(TextRunRecord("x"));
  RecordNode* table = Add(ByteRecord(SigTableBegin, 16));
  // The output is prepared by hand as a run followed by a paragraph, so that the paragraph is the
  // last record written when the step reaches the table.
  ASSERT_EQ(AppendTextRun("x", 1, nullptr, &state_->writer), 0);
  const std::uint8_t paragraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  ASSERT_EQ(AppendRecord(paragraph, SigParagraph, 2, &state_->writer), 0);
  Operation(op::kHideFormulaSet);
  ASSERT_EQ(Before(table), 0);
  const auto sigs = OutSignatures();
  ASSERT_GE(sigs.size(), 2u);
  EXPECT_EQ(sigs[0], SigTextRun);
  // The definition directly follows the text run, which shows that the paragraph was removed. Had
  // it stayed, it would be the second record.
  EXPECT_EQ(sigs[1], SigPabDefinition);
}

TEST_F(BoundaryTest, RemovingTheHideFormulaClearsTheInputFlag) {
  session_->resultLength = 0;
  Bytes pab = WordRecord(SigPabDefinition, 72);
  // Two bits are set so that the check can tell clearing one flag from wiping the word: 0x0801
  // must become 0x0001. The change is made in the input record and nothing is written.
  PutU16(pab.data(), 62, 0x0801);
  RecordNode* node = Add(pab);
  Operation(op::kHideFormulaSet);
  ASSERT_EQ(Before(node), 0);
  EXPECT_EQ(GetU16(node->data, 62), 0x0001);
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, RemovalReestablishesTheParagraphContext) {
  struct Case {
    Bytes boundary;
    std::vector<std::uint16_t> expected;
  };
  // What gets written depends on the record at which the removal ends. The first table begin wants
  // the reference before the paragraph, the second kind and the table end want them the other way
  // round, a text run needs only the reference, and cells and pictures need nothing.
  const Case cases[] = {
      {ByteRecord(SigTableBegin, 16), {SigPabReference, SigParagraph}},
      {ByteRecord(SigTableEnd, 8), {SigParagraph, SigPabReference}},
      {ByteRecord(SigTableBegin2, 16), {SigParagraph, SigPabReference}},
      {CellRecord(0, 1), {}},
      {ByteRecord(SigPicture, 30), {}},
      {TextRunRecord("next"), {SigPabReference}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty output. SetUp creates a new operation state, so the operation
    // must be selected after it, not once ahead of the loop.
    TearDown();
    SetUp();
    RecordNode* node = Add(c.boundary);
    Operation(chunk_member::kRemove);
    ASSERT_EQ(After(node), 0);
    EXPECT_EQ(OutSignatures(), c.expected) << node->signature;
  }
}

TEST_F(BoundaryTest, RemovalAtAHotspotEndLooksForItsSection) {
  Add(WordRecord(0xFFAD, 12));
  Add(WordRecord(0xFFAC, 12));
  RecordNode* sectionEnd = Add(ByteRecord(SigHotspotEnd2, 2));
  Operation(chunk_member::kRemove);
  ASSERT_EQ(After(sectionEnd), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigParagraph, SigPabReference}));

  TearDown();
  SetUp();
  // The same two begin records in the opposite order. The end record looks alike in both halves,
  // so the step has to search backwards, and the nearer begin record decides. The first half's
  // records are still in the chain ahead of these.
  Add(WordRecord(0xFFAC, 12));
  Add(WordRecord(0xFFAD, 12));
  RecordNode* hotspotEnd = Add(ByteRecord(SigHotspotEnd2, 2));
  Operation(chunk_member::kRemove);
  ASSERT_EQ(After(hotspotEnd), 0);
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, CellColourOncePerTarget) {
  ChunkSessionState* color = ChunkSessionOf(session_.get());
  color->cellColorRgb = 0x00302010;
  RecordNode* first = Add(CellRecord(0, 0));
  RecordNode* second = Add(CellRecord(0, 1));
  Operation(chunk_member::kSetCellColor);
  ASSERT_EQ(Before(first), 0);
  ASSERT_EQ(After(first), 0);
  ASSERT_EQ(After(second), 0);  // the same target ends only once
  // Starting a new target lets After write again. Three calls to After therefore give two colour
  // records, one for each target begun.
  ASSERT_EQ(Before(second), 0);
  ASSERT_EQ(After(second), 0);
  const auto sigs = OutSignatures();
  EXPECT_EQ(std::count(sigs.begin(), sigs.end(), SigColor2), 2);
}

TEST_F(BoundaryTest, RowLabelNamedElement) {
  RecordNode* row = Add(CellRecord(0, 0));
  // The label is longer than a name may be: 200 characters are cut to 127. Reading the name back
  // as a C string also proves that a zero byte follows it within the 140-byte record.
  const std::string label(200, 'L');
  Operation(op::kRowLabelSet, 0, static_cast<std::uint32_t>(label.size()), label.c_str());
  ASSERT_EQ(Before(row), 0);
  ASSERT_EQ(After(row), 0);
  ASSERT_EQ(After(row), 0);
  ASSERT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigNamedElement}));
  const RecordNode* name = Out()[0];
  EXPECT_EQ(name->length, 140u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name->data) + 4), std::string(127, 'L'));
}

TEST_F(BoundaryTest, CellHtmlValueForRowsAndColumns) {
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Row);
  RecordNode* cell = Add(CellRecord(0, 0));
  // The record is 26 bytes of header plus the 4 characters of "wide", 30 in all, so the value is
  // stored without a terminator.
  Operation(chunk_member::kSetHTMLValue, 3, 0, nullptr, "wide");
  ASSERT_EQ(After(cell), 0);
  ASSERT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigCellHtmlAttributes}));
  const RecordNode* html = Out()[0];
  EXPECT_EQ(GetU16(html->data, 2), 30);
  EXPECT_EQ(GetU16(html->data, 6), 4);  // CLASS
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(html->data) + 26, 4), "wide");
  EXPECT_EQ(state_->targetDone, 0u);
  // A table chunk writes none here.
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Table);
  ASSERT_EQ(After(cell), 0);
  EXPECT_EQ(Out().size(), 1u);
}

TEST_F(BoundaryTest, GraphicPropertiesAddTheMissingRecords) {
  RecordNode* graphic = Add(ByteRecord(SigGraphic, 30));
  // With the group marked open, After has to close it. The closing record comes last, so the added
  // records land inside the group.
  state_->pictureGroupOpen = 1;
  state_->handledFlags.graphicBorder = 1;
  Operation(chunk_member::kSetTargetProperties, 15, 0,
            "AltText='A cat' Caption='Tom' CaptionPosition='Centered' GraphicHTMLClass='pic'");
  ASSERT_EQ(After(graphic), 0);
  // Four properties yield three property records, because the caption and its position share one.
  // The position is the byte at offset 6 and the caption text starts at offset 32.
  const std::vector<std::uint16_t> expected{SigAltText, SigCaption, SigHtmlAttributes, SigEnd};
  ASSERT_EQ(OutSignatures(), expected);
  const auto out = Out();
  EXPECT_EQ(GetU16(out[0]->data, 4), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out[0]->data) + 12, 5), "A cat");
  EXPECT_EQ(GetU16(out[1]->data, 4), 3);
  EXPECT_EQ(out[1]->data[6], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out[1]->data) + 32, 3), "Tom");
  EXPECT_EQ(state_->pictureGroupOpen, 0u);
  EXPECT_EQ(state_->handledFlags.graphicHtml, 1u);
}

// The rendering step needs the chunk's document run.
TEST_F(BoundaryTest, StepsOfUnbuiltPartsFail) {
  RecordNode* run = Add(TextRunRecord("x"));
  Operation(chunk_member::kGenerateXML);
  EXPECT_EQ(After(run), lib::kInvalid);
}

TEST_F(BoundaryTest, LinkByDataWithoutAChunkHasNoHandlerToAsk) {
  RecordNode* run = Add(TextRunRecord("x"));
  // SetUp does supply a chunk, but one built with a null second argument. The step reports
  // kMissing and leaves the output untouched.
  Operation(chunk_member::kMakeLinkByData, 0, 0, "link");
  EXPECT_EQ(Before(run), lib::kMissing);
  EXPECT_TRUE(Out().empty());
}

TEST_F(BoundaryTest, CodesWithoutBoundaryWorkWriteNothing) {
  RecordNode* run = Add(TextRunRecord("x"));
  // The run still counts as modifying here, so it is the operation code that keeps both steps from
  // writing.
  Operation(op::kTextGet);
  EXPECT_EQ(Before(run), 0);
  EXPECT_EQ(After(run), 0);
  EXPECT_TRUE(Out().empty());
}

}  // namespace
}  // namespace vorta::testing
