// Element insertion at a target's boundaries: the side the append mode
// picks, the lazy copy of untouched records, text with its markers and
// paragraph context, line breaks, anchors, page breaks, paragraphs, the
// lead paragraph of elements at the item's first record, attachment names
// and writer failures.
#include <cstdio>
#include <map>
#include <set>

#include "foundation/base/member_ids.h"
#include "foundation/elements/fonts/fontspec.h"
#include "tests/richtext/engine/insert/insert_fixture.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/tables/table_builder.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/records/scan/scan_signatures.h"
#include "script/classes/error_table.h"

namespace vorta::testing {
namespace {

// The fixture starts in append mode, so this test never calls InsertMode. Both boundary steps run
// on the same target: Before must succeed and write nothing, and After must add the text.
TEST_F(InsertTest, AppendWritesAfterTheTargetOnly) {
  RecordNode* run = Add(TextRunRecord("Body"));
  Operation(chunk_member::kAppendText, 0, 5, "Hello");
  ASSERT_EQ(Before(run), 0);
  EXPECT_TRUE(Out().empty());
  // The step is marked done although it wrote nothing, because the mode puts the text on the other
  // side. A step that fails leaves this at 0, as the writer failure test checks.
  EXPECT_EQ(state_->beforeInserted, 1u);
  ASSERT_EQ(After(run), 0);
  // After a text run the text continues its paragraph: only the new run,
  // unmarked (plain text is no pass-through HTML).
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigTextRun}));
  // The operation passes a length of 5, and just those characters are compared; a byte following
  // them would not fail the test.
  EXPECT_EQ(RunText(Out()[0]).substr(0, 5), "Hello");
  EXPECT_EQ(state_->writer.passThroughHtmlOpen, 0u);
  EXPECT_EQ(item_->modified, 1);
}

// Mirror case. After runs first on purpose: the output has to be still empty at that point, so the
// run seen at the end can have come from Before alone.
TEST_F(InsertTest, InsertWritesBeforeTheTargetOnly) {
  RecordNode* run = Add(TextRunRecord("Body"));
  InsertMode();
  Operation(chunk_member::kAppendText, 0, 3, "New");
  ASSERT_EQ(After(run), 0);
  EXPECT_TRUE(Out().empty());
  ASSERT_EQ(Before(run), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigTextRun}));
}

// A table has to start in a paragraph of its own, so text put in front of it must be closed off
// with a new paragraph start and its definition. The run "x" keeps the table from being the item's
// first record, where a lead paragraph is handled differently.
TEST_F(InsertTest, TextInsertedBeforeATableKeepsTheTableParagraph) {
  Add(TextRunRecord("x"));
  RecordNode* table = Add(ByteRecord(SigTableBegin, 16));
  InsertMode();
  Operation(chunk_member::kAppendText, 0, 2, "Hi");
  ASSERT_EQ(Before(table), 0);
  const auto sigs = OutSignatures();
  // The text, then paragraph start, the pending definition and its
  // reference; pass-through text has all of them inside its markers.
  const std::vector<std::uint16_t> expected{SigTextRun, SigParagraph, SigPabDefinition, SigPabReference};
  EXPECT_EQ(sigs, expected);
  // Rebuilding the fixture by hand gives the second half a fresh item and state. The table node
  // has to be added again, since the earlier pointer belongs to the item just torn down.
  TearDown();
  SetUp();
  Add(TextRunRecord("x"));
  table = Add(ByteRecord(SigTableBegin, 16));
  InsertMode();
  Operation(chunk_member::kAppendText, 0, 2, "<b>");
  // This flag makes the text pass-through HTML. It is set after Operation so that nothing the call
  // stores can replace it.
  state_->arg3 = 1;
  ASSERT_EQ(Before(table), 0);
  const std::vector<std::uint16_t> marked{SigHtmlBegin,     SigTextRun,      SigParagraph,
                                          SigPabDefinition, SigPabReference, SigHtmlEnd};
  EXPECT_EQ(OutSignatures(), marked);
}

// Text appended to another run needs no context, but directly after a paragraph start nothing yet
// says which definition applies. The definition and its reference therefore come ahead of the run.
TEST_F(InsertTest, TextAppendedAfterAParagraphStartGetsItsContext) {
  RecordNode* paragraph = Add(ByteRecord(SigParagraph, 2));
  Operation(chunk_member::kAppendText, 0, 1, "A");
  ASSERT_EQ(After(paragraph), 0);
  const std::vector<std::uint16_t> expected{SigPabDefinition, SigPabReference, SigTextRun};
  EXPECT_EQ(OutSignatures(), expected);
}

TEST_F(InsertTest, PassThroughMarkers) {
  RecordNode* run = Add(TextRunRecord("Body"));
  // Markers need three things at once: a length above zero, the pass-through flag and no region
  // already open. Each of the other rows breaks one of these conditions, so just the third row
  // expects a begin and an end.
  struct Case {
    std::uint32_t length;
    bool passThrough;
    bool regionOpen;
    std::vector<std::uint16_t> expected;
  };
  const Case cases[] = {
      {0, true, false, {SigTextRun}},  // an empty text gets no markers
      {4, true, true, {SigTextRun}},   // inside an open region the region holds it
      {4, true, false, {SigHtmlBegin, SigTextRun, SigHtmlEnd}},
      {4, false, false, {SigTextRun}},  // plain text is never marked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << (c.passThrough ? " pass-through" : " plain"));
    // Each row starts from a fresh item, the first one included, so an open region or output from
    // one row cannot leak into the next. The run added before the loop is replaced for the same
    // reason.
    TearDown();
    SetUp();
    run = Add(TextRunRecord("Body"));
    state_->writer.passThroughHtmlOpen = c.regionOpen ? 1 : 0;
    // The buffer holds four characters in each row, and the length decides how many count. With 0
    // the text is empty even though the pointer leads to "<b>x".
    Operation(chunk_member::kAppendText, 0, c.length, "<b>x");
    state_->arg3 = c.passThrough ? 1 : 0;
    ASSERT_EQ(After(run), 0);
    std::vector<std::uint16_t> sigs = OutSignatures();
    EXPECT_EQ(sigs, c.expected);
  }
}

// A colour cannot be carried by the run alone here: the run and a colour record are wrapped in a
// begin and end pair, with the colour after the run.
TEST_F(InsertTest, ColouredTextIsAGroupWithItsColourRecord) {
  RecordNode* run = Add(TextRunRecord("Body"));
  Operation(chunk_member::kAppendText, 0, 1, "C", "RGB(10,20,30)");
  // The boundary step is called directly, so the test itself parses the colour into the state
  // before After needs it.
  ASSERT_EQ(ParseFontSpec("RGB(10,20,30)", nullptr, nullptr, state_->fontSpec, state_->fontExtra), 0);
  ASSERT_EQ(After(run), 0);
  const std::vector<std::uint16_t> expected{SigBegin, SigTextRun, SigColor, SigEnd};
  ASSERT_EQ(OutSignatures(), expected);
  const RecordNode* color = Out()[2];
  const std::string bytes(reinterpret_cast<const char*>(color->data), color->length);
  // 0x0a, 0x14 and 0x1e are 10, 20 and 30, stored side by side in the order given. The search
  // accepts them at any offset, so it does not fix the rest of the record's layout.
  EXPECT_NE(bytes.find(std::string("\x0a\x14\x1e", 3)), std::string::npos);
}

TEST_F(InsertTest, LineBreaksAndTabsAreCappedAt32) {
  RecordNode* run = Add(TextRunRecord("Body"));
  struct Case {
    std::uint16_t code;
    std::uint32_t count;
    std::uint32_t newParagraph;
    char character;
    std::size_t written;
  };
  // 40 tabs are cut to 32, 3 stay 3, and 33 new lines are cut to 32. A new line is stored in the
  // run as a zero byte, hence the '\0' in the last row.
  const Case cases[] = {{chunk_member::kAppendTabs, 40, 0, '\t', 32},
                        {chunk_member::kAppendTabs, 3, 0, '\t', 3},
                        {chunk_member::kAppendNewLines, 33, 1, '\0', 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TearDown();
    SetUp();
    run = Add(TextRunRecord("Body"));
    Operation(c.code, c.count, c.newParagraph);
    ASSERT_EQ(After(run), 0);
    const auto out = Out();
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out[0]->signature, SigTextRun);
    const std::string text = RunText(out[0]);
    ASSERT_GE(text.size(), c.written);
    EXPECT_EQ(text.substr(0, c.written), std::string(c.written, c.character));
    // The prefix check alone would also pass for 40 tabs. This bound catches them: 8 header bytes,
    // the characters written and at most one pad byte, so 41 for a count of 32.
    EXPECT_LE(out[0]->length, 8 + c.written + 1);
    // With the new paragraph flag the breaks are followed by a paragraph start and a reference,
    // but no definition record is written. Without the flag the run stands alone.
    if (c.newParagraph != 0) {
      EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigTextRun, SigParagraph, SigPabReference}));
    } else {
      EXPECT_EQ(out.size(), 1u);
    }
  }
}

// Records ahead of the target are not copied as the walk passes them. copyFrom remembers the first
// one still owed, counted from 1, and the first real write has to deliver them before its own
// record.
TEST_F(InsertTest, LazyCopyKeepsUntouchedRecordsByteIdentical) {
  const std::vector<Bytes> input{TextRunRecord("one"), ByteRecord(SigParagraph, 2), TextRunRecord("three!"),
                                 WordRecord(SigAnchor, 16)};
  std::vector<RecordNode*> nodes;
  for (const Bytes& b : input) nodes.push_back(Add(b));
  // The anchor's name length goes to offset 4 and the name to offset 12, so 12 + 4 fills the
  // 16-byte record exactly.
  PutU16(nodes[3]->data, 4, 4);
  std::memcpy(nodes[3]->data + 12, "mark", 4);
  RecordNode* target = Add(TextRunRecord("target"));
  InsertMode();
  // Record 1 counts as already copied; records 2, 3 and 4 are still owed when the walk reaches the
  // target, which is record 5.
  state_->copyFrom = 2;
  Operation(chunk_member::kAppendText, 0, 0, "");
  ASSERT_EQ(Before(target), 0);
  // Zero means no copy is pending. Left at 2, the next write would output the same records a
  // second time.
  EXPECT_EQ(state_->copyFrom, 0u);
  // Catching up walks over earlier records, so the position must be back on the target afterwards,
  // both as a number and as a node.
  EXPECT_EQ(state_->recordNumber, 5u);
  EXPECT_EQ(state_->current, target);
  const auto out = Out();
  ASSERT_EQ(out.size(), 4u);  // records 2 to 4, then the new empty run
  for (std::size_t i = 0; i < 3; ++i) {
    // The first record was not owed, so output 0 pairs with input 1, output 1 with input 2 and so
    // on.
    const RecordNode* in = nodes[i + 1];
    ASSERT_EQ(out[i]->signature, in->signature);
    ASSERT_EQ(out[i]->length, in->length);
    EXPECT_EQ(std::memcmp(out[i]->data, in->data, in->length), 0) << i;
  }
  EXPECT_EQ(out[3]->signature, SigTextRun);
}

// A failed step must leave the state as it found it: the copy still owed, the step not marked done
// and the item not flagged as modified.
TEST_F(InsertTest, WriterFailureStopsTheCopyAndIsReturned) {
  Add(TextRunRecord("one"));
  RecordNode* target = Add(TextRunRecord("two"));
  InsertMode();
  Operation(chunk_member::kAppendText, 0, 3, "New");
  state_->copyFrom = 1;
  state_->writer.item = nullptr;  // the writer has nowhere to write
  // The test does not fix which code comes back. It keeps the value so that the second failure can
  // be held to the same one.
  const Status status = Before(target);
  EXPECT_NE(status, 0);
  EXPECT_EQ(state_->copyFrom, 1u);
  EXPECT_EQ(state_->beforeInserted, 0u);
  EXPECT_TRUE(Out().empty());
  EXPECT_EQ(item_->modified, 0);

  // Without a pending copy the element's own write fails the same way.
  state_->copyFrom = 0;
  EXPECT_EQ(Before(target), status);
  EXPECT_EQ(item_->modified, 0);
}

// The name follows a 12-byte header and the record is padded to an even length: 12 + 3 = 15,
// stored as 16 with a zero in byte 15. The name length at offset 4 stays 3.
TEST_F(InsertTest, AnchorRecordAndItsEmptyRun) {
  RecordNode* run = Add(TextRunRecord("Body"));
  Operation(chunk_member::kAppendAnchor, 0, 3, "Top");
  ASSERT_EQ(After(run), 0);
  auto out = Out();
  ASSERT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigTextRun, SigAnchor}));
  const RecordNode* anchor = out[1];
  EXPECT_EQ(GetU16(anchor->data, 2), 16);  // 12 + 3, even
  EXPECT_EQ(GetU16(anchor->data, 4), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(anchor->data) + 12, 3), "Top");
  EXPECT_EQ(anchor->data[15], 0);

  TearDown();
  SetUp();
  run = Add(TextRunRecord("Body"));
  InsertMode();
  Operation(chunk_member::kAppendAnchor, 0, 3, "Top");
  ASSERT_EQ(Before(run), 0);
  // The order flips with the side, so the empty run lies between the anchor and the target in both
  // modes.
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigAnchor, SigTextRun}));
}

TEST_F(InsertTest, PageBreakDefinition) {
  RecordNode* run = Add(TextRunRecord("Body"));
  // The new definition takes the next id, 6 + 1 = 7. The definition, the reference to it and the
  // state's highest id must all agree on it, or a later element could hand out 7 again.
  state_->highestPabId = 6;
  Operation(chunk_member::kAppendPageBreak);
  ASSERT_EQ(After(run), 0);
  // The closing paragraph start ends the break's own paragraph, so what follows the target does
  // not run on in it.
  const std::vector<std::uint16_t> expected{SigParagraph, SigPabDefinition, SigPabReference, SigTextRun,
                                            SigParagraph};
  ASSERT_EQ(OutSignatures(), expected);
  const RecordNode* pab = Out()[1];
  EXPECT_EQ(pab->length, 72u);
  EXPECT_EQ(GetU16(pab->data, 4), 7);
  EXPECT_EQ(GetU16(pab->data, 14), 1440);
  EXPECT_EQ(GetU16(pab->data, 18), 1440);
  EXPECT_EQ(GetU16(pab->data, 22), 720);
  EXPECT_EQ(GetU16(pab->data, 62), 257);
  EXPECT_EQ(GetU16(Out()[2]->data, 2), 7);
  EXPECT_EQ(state_->highestPabId, 7);
}

TEST_F(InsertTest, ParagraphAtTheFirstRecordAndAfterATarget) {
  RecordNode* first = Add(TextRunRecord("Body"));
  // The highest id is 2, so the definition written by this insertion and the reference to it both
  // carry 3.
  state_->highestPabId = 2;
  InsertMode();
  Operation(chunk_member::kAppendParagraph);
  ASSERT_EQ(Before(first), 0);
  // No paragraph start ahead of the item's first record; one after it.
  const std::vector<std::uint16_t> before{SigPabDefinition, SigPabReference, SigTextRun, SigParagraph};
  ASSERT_EQ(OutSignatures(), before);
  EXPECT_EQ(GetU16(Out()[0]->data, 4), 3);
  EXPECT_EQ(GetU16(Out()[1]->data, 2), 3);

  TearDown();
  SetUp();
  first = Add(TextRunRecord("Body"));
  Operation(chunk_member::kAppendParagraph);
  ASSERT_EQ(After(first), 0);
  // After a run the paragraph start must come first, to end the target's paragraph. In the insert
  // case above it comes last, to separate the new paragraph from the body.
  const std::vector<std::uint16_t> after{SigParagraph, SigPabDefinition, SigPabReference, SigTextRun};
  EXPECT_EQ(OutSignatures(), after);
}

TEST_F(InsertTest, ParagraphWithHideFormula) {
  RecordNode* run = Add(TextRunRecord("Body"));
  const std::uint8_t formula[5] = {1, 2, 3, 4, 5};
  // The builder takes the formula from the session's conversion buffer and its length from
  // resultLength, so both have to be filled before After runs.
  std::memcpy(session_->ConvertText, formula, sizeof formula);
  session_->resultLength = sizeof formula;
  Operation(chunk_member::kAppendParagraph);
  ASSERT_EQ(After(run), 0);
  const auto out = Out();
  // The formula record 0xFFBB sits between the definition and the reference and is tied to the
  // definition by carrying the same id at offset 4.
  ASSERT_EQ(OutSignatures(), (std::vector<std::uint16_t>{SigParagraph, SigPabDefinition, 0xFFBB, SigPabReference,
                                                         SigTextRun}));
  // The bit 0x0800 in the definition's flags goes with the formula record, and the state also
  // remembers the id, so the paragraph can be found again as one with a hide formula.
  EXPECT_NE(GetU16(out[1]->data, 62) & 0x0800, 0);
  const RecordNode* hide = out[2];
  EXPECT_EQ(GetU16(hide->data, 2), 20);  // 5 + 14, even
  EXPECT_EQ(GetU16(hide->data, 4), GetU16(out[1]->data, 4));
  EXPECT_EQ(std::memcmp(hide->data + 14, formula, sizeof formula), 0);
  EXPECT_EQ(state_->hidePabSet, 1u);
  EXPECT_EQ(state_->hidePabId, GetU16(out[1]->data, 4));
}

TEST_F(InsertTest, ElementAtTheFirstRecordStartsWithAParagraph) {
  RecordNode* first = Add(TextRunRecord("Body"));
  InsertMode();
  TableColumnLayout& layout = ChunkSessionOf(session_.get())->tableLayout;
  // The total has to match the two columns, 1440 + 1440 = 2880. The operation below asks for two
  // cells, one for each width.
  layout.totalWidth = 2880;
  layout.columnWidth[0] = 1440;
  layout.columnWidth[1] = 1440;
  Operation(chunk_member::kAppendTable, 2, 1);
  ASSERT_EQ(Before(first), 0);
  const auto sigs = OutSignatures();
  ASSERT_GE(sigs.size(), 3u);
  EXPECT_EQ(sigs[0], SigParagraph);
  EXPECT_EQ(sigs[1], SigTextRun);
  // Eight bytes are the run's header with no text, so the lead paragraph is an empty one.
  EXPECT_EQ(Out()[1]->length, 8u);
  EXPECT_NE(std::find(sigs.begin(), sigs.end(), SigTableBegin), sigs.end());
  EXPECT_EQ(std::count(sigs.begin(), sigs.end(), SigTableCell), 2);

  // Further into the item the element needs no lead paragraph.
  TearDown();
  SetUp();
  Add(TextRunRecord("Body"));
  RecordNode* second = Add(TextRunRecord("More"));
  InsertMode();
  Operation(chunk_member::kAppendTable, 1, 1);
  ASSERT_EQ(Before(second), 0);
  const auto later = Out();
  ASSERT_FALSE(later.empty());
  // Just the exact lead pattern is excluded, a paragraph start followed by an empty run. Other
  // records in front of the table are accepted.
  EXPECT_FALSE(later.size() >= 2 && later[0]->signature == SigParagraph && later[1]->signature == SigTextRun &&
               later[1]->length == 8);
}

TEST_F(InsertTest, PendingBuildersFailTheStep) {
  RecordNode* run = Add(TextRunRecord("Body"));
  // A field whose records were not prepared.
  Operation(chunk_member::kAppendField, 0, 0, "x", "y");
  EXPECT_EQ(After(run), lib::kMissing);
  // A chunk copy without the chunk to copy fails and writes nothing.
  Operation(chunk_member::kAppendRTChunk, 0, 0, "x", "y");
  EXPECT_EQ(After(run), lib::kMissing);
  // Checked once for both operations: neither failed step may leave a record behind or flag the
  // item as modified.
  EXPECT_TRUE(Out().empty());
  EXPECT_EQ(item_->modified, 0);
}

// One record holds a picture's alternate text: the longest text the reader
// takes is stored whole, a longer one is refused and nothing is written.
TEST_F(InsertTest, AlternateTextIsStoredWholeOrRefused) {
  // The name needs 12 header bytes in front, so the longest text gives a record of 64370 + 12 =
  // 64382 bytes.
  const std::string longest(64370, 'a');
  ASSERT_EQ(WriteAltTextRecord(state_, longest.c_str()), 0);
  std::vector<RecordNode*> out = Out();
  ASSERT_FALSE(out.empty());
  const RecordNode* alt = out.back();
  ASSERT_EQ(alt->signature, SigAltText);
  EXPECT_EQ(alt->length, 64382u);
  EXPECT_EQ(GetU16(alt->data, 4), 64370);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(alt->data) + 12, 64370), longest);
  // The first length is one past the limit. The last does not fit in 16 bits: cut down it would
  // read as 16960 and look acceptable, so the check has to use the full length.
  for (const std::size_t length : {std::size_t{64371}, std::size_t{65394}, std::size_t{1000000}}) {
    SCOPED_TRACE(length);
    // Cleared for each length, since a code left from the previous round would satisfy the check
    // below by itself.
    state_->writer.errorCode = 0;
    const std::size_t before = Out().size();
    EXPECT_EQ(WriteAltTextRecord(state_, std::string(length, 'b').c_str()), lib::kRefused);
    EXPECT_EQ(state_->writer.errorCode, script_error::kStructuralIntegrity);
    EXPECT_EQ(Out().size(), before);
  }
}

TEST_F(InsertTest, ImportedFileWithoutFilterFailsWithImportError) {
  RecordNode* run = Add(TextRunRecord("Body"));
  Operation(chunk_member::kAppendImportFile, 0, 0, "/tmp/none.xyz", "");
  // The failure shows in two places, the status returned by the step and the error code kept on
  // the chunk, and both are expected.
  EXPECT_EQ(After(run), lib::kMissing);
  EXPECT_EQ(chunk_->errorCode, 20014);
}

TEST_F(InsertTest, ImportedCdFileAppendsItsRecordsWithIdsAboveTheItems) {
  RecordNode* run = Add(TextRunRecord("Body"));
  // Ids up to 50 count as taken by the item. Without a shift, the file's id 3 could pick up a
  // paragraph definition that belongs to the item.
  ChunkSessionOf(session_.get())->paragraphIdBase = 50;
  // Two bytes precede the first record, and each record starts at an even offset: the reference
  // fills bytes 2 to 5, the 11-byte run bytes 6 to 16, and a pad byte sits at 17.
  Bytes file = {1, 0};
  const Bytes reference = {static_cast<std::uint8_t>(SigPabReference), 4, 3, 0};
  const Bytes text = TextRunRecord("abc");  // odd length: padded in the file
  for (const Bytes* r : {&reference, &text}) {
    file.insert(file.end(), r->begin(), r->end());
    if (r->size() % 2 != 0) file.push_back(0);
  }
  const std::string path = dir_ + "/import.cd";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  // Closing flushes the buffered bytes, so the import below finds the whole file on disk.
  std::fclose(f);
  Operation(chunk_member::kAppendImportFile, 0, 0, path.c_str(), "");
  ASSERT_EQ(After(run), 0);
  EXPECT_EQ(chunk_->errorCode, 0);
  std::vector<const RecordNode*> appended;
  // The import may write other records too, so the two from the file are picked out. Since each
  // paragraph reference counts, a second one would fail the size check.
  for (const RecordNode* n : Out())
    if (n->signature == SigPabReference || (n->signature == SigTextRun && RunText(n) == "abc")) appended.push_back(n);
  ASSERT_EQ(appended.size(), 2u);
  EXPECT_EQ(GetU16(appended[0]->data, 2), 178);  // 3 + highest id 50 + 125
  EXPECT_EQ(RunText(appended[1]), "abc");
}

TEST_F(InsertTest, HtmlImportKinds) {
  RecordNode* run = Add(TextRunRecord("Body"));
  Operation(chunk_member::kAppendHTML, 9, 0, "<p>x</p>", "");
  EXPECT_EQ(After(run), 0);  // an unknown source kind writes nothing
  EXPECT_EQ(chunk_->errorCode, 0);
  Operation(chunk_member::kAppendHTML, 3, 0, "<p>x</p>", "");
  // Source kind 3 is recognised, unlike 9, but cannot be converted here: it returns its own status
  // and sets the import error, still without writing records.
  EXPECT_EQ(After(run), lib::kNotBuilt);
  EXPECT_EQ(chunk_->errorCode, 20014);
  EXPECT_TRUE(Out().empty());
}

// The name is what follows the last separator, either slash or backslash. A second path, when
// given and not empty, wins over the first; null and "" both fall back to it.
TEST(AttachmentNames, DisplayNameAndExtension) {
  char out[kAttachmentNameMax + 1];
  AttachmentDisplayName("C:\\docs\\report.pdf", nullptr, out, sizeof out);
  EXPECT_STREQ(out, "report.pdf");
  AttachmentDisplayName("/home/u/report.pdf", "D:\\shown\\Annual.pdf", out, sizeof out);
  EXPECT_STREQ(out, "Annual.pdf");
  AttachmentDisplayName("/a/b.txt", "", out, sizeof out);
  EXPECT_STREQ(out, "b.txt");
  const std::string longName(300, 'n');
  AttachmentDisplayName(longName.c_str(), nullptr, out, sizeof out);
  // The buffer has one byte more than the limit, so a name of 300 characters is cut to the limit
  // and still ends in a zero.
  EXPECT_EQ(std::strlen(out), kAttachmentNameMax);
  // The last dot decides, so "file.tar.gz" gives ".gz". A dot in a directory name does not count,
  // nor does a name without one.
  EXPECT_STREQ(FileExtension("/x/y/file.tar.gz"), ".gz");
  EXPECT_STREQ(FileExtension("/x.dir/file"), "");
  EXPECT_STREQ(FileExtension("noext"), "");
}

// Stands in for the store's list of names. Lookup lowers the name it is asked for but not the set,
// so entries must be added in lower case or they will never match.
struct TakenNames {
  std::set<std::string> names;  // compared without case by the caller's lookup
  static Status Lookup(void* context, const char* name, bool* taken) {
    std::string lower(name);
    for (char& c : lower) c = AsciiLower(c);
    *taken = static_cast<TakenNames*>(context)->names.count(lower) != 0;
    return 0;
  }
};

TEST(AttachmentNames, TakenNamesGetTheNextFreeNumber) {
  char out[kAttachmentNameMax + 1];
  TakenNames taken{{"report.pdf", "att0.pdf"}};
  // "Report.PDF" is taken once case is ignored, Att0.pdf is taken as well, and Att1.pdf is the
  // first free one.
  ASSERT_EQ(ChooseAttachmentName("Report.PDF", ".pdf", false, &TakenNames::Lookup, &taken, out, sizeof out), 0);
  EXPECT_STREQ(out, "Att1.pdf");
  // With the flag set, the wanted name is kept even though the lookup would report it as taken.
  ASSERT_EQ(ChooseAttachmentName("Report.pdf", ".pdf", true, &TakenNames::Lookup, &taken, out, sizeof out), 0);
  EXPECT_STREQ(out, "Report.pdf");
  ASSERT_EQ(ChooseAttachmentName("new.pdf", ".pdf", false, &TakenNames::Lookup, &taken, out, sizeof out), 0);
  EXPECT_STREQ(out, "new.pdf");
  TakenNames all{{"x.txt"}};
  // Takes all thousand numbers from 0 to 999. Att1000.txt would still be free, so the error shows
  // that the search stops at 999.
  for (int i = 0; i <= 999; ++i) all.names.insert("att" + std::to_string(i) + ".txt");
  EXPECT_EQ(ChooseAttachmentName("x.txt", ".txt", false, &TakenNames::Lookup, &all, out, sizeof out),
            lib::kInvalid);
}

}  // namespace
}  // namespace vorta::testing
