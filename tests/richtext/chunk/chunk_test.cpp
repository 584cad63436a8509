// The chunk class in-process: the object and its lifecycle over items, the
// method dispatcher, the executor over a recording engine, text insertion
// and the table road.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/member_ids.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/changes/defect_report.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "foundation/base/session.h"
#include "platform/text/xlate.h"
#include "richtext/records/scan/item_reset.h"
#include "script/session/arg_slots.h"
#include "script/classes/class_ids.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {
namespace {

// What the engine was handed by one run, as it saw it.
struct EngineCall {
  KeldoRTChunk* chunk = nullptr;
  NoteHandle note = 0;
  std::uint16_t op = 0;
  // The engine's four numeric arguments in order. A text run carries its text length in arg[1] and
  // the pass-through flag in arg[2]; a table run carries the column count in arg[0] and the row
  // count in arg[1].
  std::uint32_t arg[4] = {};
  std::string text1, text2;
  // These tell a null pointer from an empty string, which text1 and text2 alone cannot: both would
  // read back as "".
  bool hasText1 = false, hasText2 = false;
  bool hasExtra = false;
  // This and the fields below are copies of state that holds only while the run lasts. The
  // operation puts it back or clears it before returning, so a test that looked afterwards would
  // see the resting values.
  std::uint32_t appendMode = 0;
  std::uint32_t single = 0;
  TableColumnLayout layout;  // cell texts copied into `cells`
  std::vector<std::string> cells;
  std::uint32_t fit = 0, hideFormula = 0;
};

// One entry per run, in order. Tests clear it between steps to count the runs of one step, which
// also ends any reference taken into it.
std::vector<EngineCall> gCalls;
// What the fake engine does for a run; answers its status.
std::function<Status(KeldoRTChunk*, std::uint16_t)> gEngine;

Status RecordingEngine(KeldoRTChunk* chunk, NoteHandle note, std::uint16_t op, std::uint32_t a1, std::uint32_t a2,
                       std::uint32_t a3, std::uint32_t a4, const char* t1, const char* t2,
                       ElementSpecClause* extra, void*) {
  EngineCall c;
  c.chunk = chunk;
  c.note = note;
  c.op = op;
  c.arg[0] = a1;
  c.arg[1] = a2;
  c.arg[2] = a3;
  c.arg[3] = a4;
  c.hasText1 = t1 != nullptr;
  c.hasText2 = t2 != nullptr;
  // Appended text is read by the length in a2, so the recording shows exactly the bytes the length
  // covers. The other operations hand over zero-ended strings.
  if (t1 != nullptr) c.text1 = op == chunk_member::kAppendText ? std::string(t1, a2) : std::string(t1);
  if (t2 != nullptr) c.text2 = t2;
  c.hasExtra = extra != nullptr;
  c.appendMode = chunk->appendMode;
  c.single = chunk->side->singleTarget;
  // The column layout is not an argument of the run: it reaches the engine through the session's
  // state, so it has to be read from there while the run is on.
  const TableColumnLayout& layout = ChunkSessionOf(chunk->session())->tableLayout;
  c.layout.totalWidth = layout.totalWidth;
  for (int i = 0; i < kTableLayoutColumns; ++i) {
    c.layout.columnWidth[i] = layout.columnWidth[i];
    // The cell texts go into strings, because the pointers in columnText are freed and nulled once
    // the run ends. A null text is recorded as "", so cells has an entry for each layout column
    // and can be indexed by column.
    c.layout.fixedWidth[i] = layout.fixedWidth[i];
    c.cells.push_back(layout.columnText[i] != nullptr ? layout.columnText[i] : "");
  }
  c.fit = TableFitFlag;
  c.hideFormula = TableHideFormulaFlag;
  // Recorded before the fake engine answers, so a run that fails still counts as a call.
  gCalls.push_back(c);
  // With no answer set, a run succeeds with status 0 and changes nothing.
  return gEngine ? gEngine(chunk, op) : 0;
}

class ChunkClassTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    gCalls.clear();
    gEngine = nullptr;
    // Installed before the item is made, so even a run started by connecting the item would meet
    // the recorder. gEngine is cleared just above so that an earlier test's answer cannot reach
    // this one.
    InstallOperationRunner(&RecordingEngine);
    item_ = NewItem(note_);
  }
  void TearDown() override {
    InstallOperationRunner(nullptr);
    gEngine = nullptr;
    ChunkTest::TearDown();
  }
  Status Run(KeldoRTChunk* chunk, std::uint32_t id, std::vector<RsxValue>& args) {
    RsxMethodCall call = Call(id, args);
    // The scope has to outlive ExecuteMethod, which reads its arguments through it; as a local it
    // ends only after the return value is made.
    const ArgCallScope arguments(class_number::kChunk, &call);  // as the runtime's call message
    return chunk->ExecuteMethod(&call);
  }
  // A new note has no id until it is first saved, so a nonzero id means the run saved the note.
  bool Saved(NoteHandle note) { return NoteGetId(note) != 0; }

  KeldoRTItem* item_ = nullptr;
};

// ---------------------------------------------------------------------------
// The object

TEST_F(ChunkClassTest, DefinedChunkPrintsItsDefinitionAndStartsWithTheDefaults) {
  KeldoRTChunk* chunk = Define(item_, "table 1;row 2-4,7");
  ASSERT_NE(chunk, nullptr);
  // The definition is kept in its printed form, not as typed: "table 1;row 2-4,7" gains capitals
  // and a space after the semicolon. The target type comes from the last clause, here Row.
  EXPECT_STREQ(chunk->definition, "Table 1; Row 2-4,7");
  EXPECT_EQ(chunk->targetType, static_cast<std::uint16_t>(ElementKind::Row));
  EXPECT_EQ(chunk->item, item_);
  EXPECT_EQ(chunk->accentSensitive, 1);
  // A sum of 0 checks five flags at once; accent sensitivity is the one search flag that starts at
  // 1.
  EXPECT_EQ(chunk->caseSensitive + chunk->regularExpression + chunk->searchWordBoundaries +
                chunk->setImpliedProperties + chunk->textWildcards,
            0);
  EXPECT_EQ(chunk->appendMode, 1u);
  EXPECT_EQ(chunk->side->marker, kChunkSideMarker);
  // The connect made the default chunk; both are live.
  ASSERT_NE(item_->defaultChunk, nullptr);
  EXPECT_STREQ(item_->defaultChunk->definition, "Everything");
  EXPECT_EQ(LiveChunks().size(), 2u);
}

TEST_F(ChunkClassTest, NoChunkForADisconnectedItemOrABadDefinition) {
  // Counted before the loose item is made, so the later check for one more block proves that all
  // three refused definitions gave back whatever they had allocated.
  const std::size_t blocks = rt_.liveBlocks();
  KeldoRTItem* loose = NewItem(0);
  EXPECT_EQ(Define(loose, "Table 1"), nullptr);
  EXPECT_EQ(Define(item_, "Row 1"), nullptr);  // a row needs a table above it
  EXPECT_EQ(Define(item_, "Nonsense 1"), nullptr);
  EXPECT_EQ(LiveChunks().size(), 1u);  // the default chunk only
  EXPECT_EQ(rt_.liveBlocks(), blocks + 1);  // the loose item
  loose->Destroy(1);
}

TEST_F(ChunkClassTest, AnItemTakesItsChunksAndOnlyThemWithIt) {
  KeldoRTItem* other = NewItem(NewNote());
  KeldoRTChunk* mine = Define(item_, "Table 1");
  KeldoRTChunk* theirs = Define(other, "Table 2");
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  // Four chunks: each connected item brings its own default chunk, and one more is defined on
  // each.
  EXPECT_EQ(LiveChunks().size(), 4u);
  item_->Destroy(1);
  // The item is gone after Destroy(1), so the fixture's pointer is dropped to keep anything later
  // from using it.
  item_ = nullptr;
  const std::vector<KeldoRTChunk*> live = LiveChunks();
  ASSERT_EQ(live.size(), 2u);
  for (KeldoRTChunk* c : live) EXPECT_EQ(c->item, other);
}

TEST_F(ChunkClassTest, DestroyingTheDefaultChunkClearsTheItemsPointer) {
  KeldoRTChunk* everything = item_->defaultChunk;
  ASSERT_NE(everything, nullptr);
  // The link runs both ways: the item points at its default chunk, so a chunk that goes first has
  // to clear that pointer itself.
  everything->Destroy(1);
  EXPECT_EQ(item_->defaultChunk, nullptr);
  EXPECT_TRUE(LiveChunks().empty());
}

TEST_F(ChunkClassTest, AResetDetachesTheDefaultChunkAndDestroysTheOthers) {
  KeldoRTChunk* everything = item_->defaultChunk;
  ASSERT_NE(Define(item_, "Table 1"), nullptr);
  // Fills a slot so the reset has a text to free. Slots are numbered from 1 and the array from 0,
  // so slot 2 is eventRetStrings[1].
  SetResultSlot(everything, 2, "x", 1);
  ResetItem(item_);
  ASSERT_EQ(LiveChunks().size(), 1u);
  EXPECT_EQ(LiveChunks()[0], everything);
  // After the reset the link is one-sided: the chunk no longer knows its item, while the item
  // still points at the chunk. Destroying the chunk must therefore clear the item's pointer
  // without going through chunk->item.
  EXPECT_EQ(everything->item, nullptr);
  EXPECT_EQ(everything->definition, nullptr);
  EXPECT_EQ(everything->side->compiledDefinition, nullptr);
  EXPECT_EQ(everything->eventRetStrings[1], nullptr);
  EXPECT_EQ(item_->defaultChunk, everything);
  // The detached chunk going first leaves the item no dangling pointer.
  everything->Destroy(1);
  EXPECT_EQ(item_->defaultChunk, nullptr);
}

TEST_F(ChunkClassTest, ResultSlots) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  // Length 0 still gives a slot holding an empty string, not null. Null is the answer for a slot
  // number that does not exist, such as 7 below.
  char* first = SetResultSlot(chunk, 1, "abc", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "");
  // The length bounds the copy, not the string's end: 3 bytes of "abcdef" give "abc", with a zero
  // byte added.
  EXPECT_STREQ(SetResultSlot(chunk, 1, "abcdef", 3), "abc");  // the old text goes first
  EXPECT_EQ(SetResultSlot(chunk, 7, "a", 1), nullptr);
  ReleaseResultSlot(chunk, 1);
  EXPECT_EQ(chunk->eventRetStrings[0], nullptr);
}

TEST_F(ChunkClassTest, TheDefectReportHoldsNumberedEntriesWhileItIsOpen) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  EXPECT_EQ(OpenDefectReport(chunk), nullptr);
  {
    // The report is found through its chunk only while this object is in scope; its destructor
    // takes it off again, which the check after the block confirms.
    DefectReport report(chunk);
    ASSERT_TRUE(report.open());
    EXPECT_EQ(OpenDefectReport(chunk), &report);
    EXPECT_TRUE(report.text().empty());
    // A second report over the same chunk is not opened over the first.
    DefectReport nested(chunk);
    EXPECT_FALSE(nested.open());
    report.Add(0, "first");
    report.Add(12, "second");
    // Each entry is number, ") ", text and a zero byte: 9 bytes for the first and 11 for the
    // second, 20 in all. The explicit length keeps the inner zero bytes in the view. The literal
    // is split because \0 followed directly by 12 would be read as one octal escape.
    EXPECT_EQ(report.text(), std::string_view("0) first\0" "12) second\0", 20));
  }
  EXPECT_EQ(OpenDefectReport(chunk), nullptr);
}

TEST_F(ChunkClassTest, ADefectEntryThatDoesNotFitIsLeftOut) {
  DefectReport report(item_->defaultChunk);
  ASSERT_TRUE(report.open());
  // "1) " + text + zero byte: fill all but 7 bytes.
  const std::string big(kDefectReportSize - 3 - 1 - 7, 'x');
  report.Add(1, big);
  ASSERT_EQ(report.text().size(), kDefectReportSize - 7);
  // An entry goes in whole or not at all: the size stays as it was, and the room left can still
  // take a shorter entry afterwards.
  report.Add(2, "four");  // 8 bytes: one too many
  EXPECT_EQ(report.text().size(), kDefectReportSize - 7);
  report.Add(2, "two");  // 7 bytes: the last that fit
  EXPECT_EQ(report.text().size(), kDefectReportSize);
  EXPECT_EQ(report.text().substr(kDefectReportSize - 7), std::string_view("2) two\0", 7));
}

// ---------------------------------------------------------------------------
// The dispatcher

TEST_F(ChunkClassTest, AChunkMadeByNewAnswersEveryMethodWith20028) {
  // Builds the object in place in runtime memory with a null item, the state of a chunk that was
  // never defined on an item.
  void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTChunk));
  auto* chunk = new (memory) KeldoRTChunk(session(), nullptr);
  for (std::uint32_t id : std::initializer_list<std::uint32_t>{chunk_member::kAppendText, chunk_member::kRemove,
                                                               chunk_member::kDefineChunk, 2999}) {
    std::vector<RsxValue> args;
    rt_.errors.clear();
    // The missing item is noticed before the id is looked at: DefineChunk and the unknown 2999 get
    // the same answer of 1 with error 20028, where a defined chunk would answer kNotDispatched for
    // both.
    EXPECT_EQ(Run(chunk, id, args), 1);
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20028});
  }
  EXPECT_TRUE(gCalls.empty());
  chunk->Destroy(1);
}

TEST_F(ChunkClassTest, UndispatchedIdsAnswer35AndRaiseNothing) {
  KeldoRTChunk* chunk = Define(item_, "Table 1");
  // New, the gap, DefineChunk and outside the range.
  for (std::uint32_t id : std::initializer_list<std::uint32_t>{chunk_member::kNew, 2408, chunk_member::kDefineChunk, 2300, 2837}) {
    std::vector<RsxValue> args;
    // kNotDispatched is a return value only. It tells the caller that the id is not served here,
    // so unlike a failed method it raises no error.
    EXPECT_EQ(Run(chunk, id, args), lib::kNotDispatched) << id;
  }
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_TRUE(gCalls.empty());
}

// ChangeLanguage is served, to fail saying why: no language is kept with
// the text, and nothing runs.
TEST_F(ChunkClassTest, ChangeLanguageFailsAndRunsNothing) {
  KeldoRTChunk* chunk = Define(item_, "Table 1");
  std::vector<RsxValue> args{Text("de")};
  // A method that fails still returns 0, because the call was handled; the script learns of the
  // failure from the raised error. The dispatcher tests below rely on the same split.
  EXPECT_EQ(Run(chunk, chunk_member::kChangeLanguage, args), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20030});
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(ChunkClassTest, NoMethodRunsInsideTheChunksOwnEvent) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  // Set by hand to stand for an event in progress. The default chunk and plain text would
  // otherwise be accepted, so the error can come only from this flag.
  chunk->side->inEvent = 1;
  std::vector<RsxValue> args{Text("x")};
  EXPECT_EQ(Run(chunk, chunk_member::kAppendText, args), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20019});
  EXPECT_TRUE(gCalls.empty());
  chunk->side->inEvent = 0;
}

TEST_F(ChunkClassTest, RowMethodsNeedATableOrRowTarget) {
  std::vector<RsxValue> args{Int(0)};
  // The default chunk covers "Everything", which is neither a table nor a row, so both calls are
  // refused on the target type.
  EXPECT_EQ(Run(item_->defaultChunk, chunk_member::kAppendRow, args), 0);
  EXPECT_EQ(Run(item_->defaultChunk, chunk_member::kInsertRow, args), 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20020, 20020}));
  // On a table the check passes and the row wrapper runs; the engine here
  // finds neither the row to copy nor the table, and the table's absence is
  // what the call names.
  rt_.errors.clear();
  EXPECT_EQ(Run(Define(item_, "Table 1"), chunk_member::kAppendRow, args), 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20020}));
}

TEST_F(ChunkClassTest, AppendAndInsertTextRunTheTextOperationOnTheirSide) {
  KeldoRTChunk* chunk = Define(item_, "Table 1");
  struct Case {
    std::uint32_t id;
    std::uint32_t mode;
    std::uint32_t passThrough;
  };
  // The four methods share one operation, 2361. Append or insert is carried by the chunk's append
  // mode, and pass-through HTML by the third argument.
  for (Case c : {Case{chunk_member::kAppendText, 1, 0}, Case{chunk_member::kInsertText, 0, 0},
                 Case{chunk_member::kAppendPassthruHTML, 1, 1}, Case{chunk_member::kInsertPassthruHTML, 0, 1}}) {
    SCOPED_TRACE(c.id);
    gCalls.clear();
    std::vector<RsxValue> args{Text("Hello"), Text("Bold 12pt")};
    EXPECT_EQ(Run(chunk, c.id, args), 0);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].op, 2361);
    EXPECT_EQ(gCalls[0].note, note_);
    EXPECT_EQ(gCalls[0].arg[1], 5u);
    EXPECT_EQ(gCalls[0].arg[2], c.passThrough);
    EXPECT_EQ(gCalls[0].text1, "Hello");
    EXPECT_EQ(gCalls[0].text2, "Bold 12pt");
    EXPECT_EQ(gCalls[0].appendMode, c.mode);
    // Insert sets the mode to 0 for its own run only. Left at 0, it would make the next operation
    // on this chunk work on the wrong side.
    EXPECT_EQ(chunk->appendMode, 1u);
  }
  EXPECT_EQ(rt_.liveTexts(), 0u);  // both argument slots given back
}

TEST_F(ChunkClassTest, TextArgumentsEdgeCases) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  // Empty text is still a run, with length 0 and a pointer that is not null. A font that is a
  // number or an empty string counts as no font and reaches the engine as null.
  std::vector<RsxValue> empty{Text("")};
  Run(chunk, chunk_member::kAppendText, empty);
  std::vector<RsxValue> numberFont{Text("x"), Int(3)};
  Run(chunk, chunk_member::kAppendText, numberFont);
  std::vector<RsxValue> emptyFont{Text("x"), Text("")};
  Run(chunk, chunk_member::kAppendText, emptyFont);
  ASSERT_EQ(gCalls.size(), 3u);
  EXPECT_EQ(gCalls[0].arg[1], 0u);
  EXPECT_TRUE(gCalls[0].hasText1);
  for (int i : {1, 2}) EXPECT_FALSE(gCalls[i].hasText2) << i;
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkClassTest, TextArgumentsGoOnWholeInThePlatformSet) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  // 70000 bytes is more than a 16-bit length can hold, so a length cut to 65535 or wrapped
  // anywhere on the way would show.
  std::string ascii(70000, 'a');
  std::string mixed;
  while (mixed.size() < 70000) mixed += "e\xC3\xA9\xE2\x82\xAC\xE6\xBC\xA2\xF0\x9F\x98\x80";
  for (const std::string& text : {ascii, mixed}) {
    gCalls.clear();
    std::vector<RsxValue> args{Text(text.c_str())};
    Run(chunk, chunk_member::kAppendText, args);
    ASSERT_EQ(gCalls.size(), 1u);
    const std::string platform = ToPlatform(text);
    // The length handed over counts bytes after conversion to the platform set, not the bytes of
    // the script's text.
    EXPECT_EQ(gCalls[0].arg[1], platform.size());
    EXPECT_TRUE(gCalls[0].text1 == platform);
  }
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkClassTest, AFailedInsertionRaisesAndKeepsItsStatus) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  struct Case {
    Status status;
    std::uint16_t engineError;
    RsxStatus raised;
  };
  // The raised error is chosen in three ways: a plain engine failure gives the general 20021, an
  // error code set by the engine is raised as it is, and a missing item has its own 20014. In each
  // case chunk->status keeps the engine's own status, not the raised number.
  for (Case c : {Case{263, 0, 20021}, Case{1027, 20022, 20022}, Case{st::kItemNotFound, 0, 20014}}) {
    SCOPED_TRACE(c.status);
    rt_.errors.clear();
    gEngine = [c](KeldoRTChunk* run, std::uint16_t) -> Status {
      run->errorCode = c.engineError;
      return c.status;
    };
    std::vector<RsxValue> args{Text("lost?")};
    EXPECT_EQ(Run(chunk, chunk_member::kAppendText, args), 0);
    EXPECT_EQ(chunk->status, c.status);
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{c.raised});
  }
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

// ---------------------------------------------------------------------------
// The executor

TEST_F(ChunkClassTest, NoTargetIsNoFailureAndSavesNothing) {
  item_->autoSave = 1;
  KeldoRTChunk* chunk = item_->defaultChunk;
  // 1298 means no target was found. It can arrive as the run's return value, as here, or be left
  // in chunk->status by a run that returns 0, as in the second half; both end as status 0.
  gEngine = [](KeldoRTChunk*, std::uint16_t) -> Status { return 1298; };
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(chunk->status, 0);
  gEngine = [](KeldoRTChunk* c, std::uint16_t) -> Status {
    c->status = 1298;
    return 0;
  };
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(chunk->status, 0);
  // Auto-save is on and the status is 0, yet nothing is saved: a run that found no target does not
  // count as a change.
  EXPECT_FALSE(Saved(note_));
}

TEST_F(ChunkClassTest, ACleanRunSavesAnItemThatSavesItself) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  // The first run is the control: a clean run alone does not save, so the save after the second is
  // due to autoSave.
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(Saved(note_));
  item_->autoSave = 1;
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(chunk->status, 0);
  EXPECT_TRUE(Saved(note_));
}

TEST_F(ChunkClassTest, AFailureStaysAndSavesNothing) {
  item_->autoSave = 1;
  KeldoRTChunk* chunk = item_->defaultChunk;
  gEngine = [](KeldoRTChunk*, std::uint16_t) -> Status { return 1027; };
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(chunk->status, 1027);
  EXPECT_FALSE(Saved(note_));
}

TEST_F(ChunkClassTest, AnItemGoneFromItsNoteOrDisconnectedFails) {
  item_->autoSave = 1;
  KeldoRTChunk* chunk = item_->defaultChunk;
  // The item is removed from the note behind the object's back, while the object still says it is
  // connected. The executor has to look in the note itself before it calls the engine.
  ASSERT_EQ(ItemDelete(note_, "Body", 4), 0);
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(chunk->status, st::kItemNotFound);
  item_->isConnected = 0;
  ExecuteChunkOperation(chunk, chunk_member::kRemove, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(chunk->status, 0);
  item_->isConnected = 1;
  EXPECT_TRUE(gCalls.empty());
  EXPECT_FALSE(Saved(note_));
}

TEST_F(ChunkClassTest, WithoutAnEngineNothingSucceeds) {
  InstallOperationRunner(nullptr);
  KeldoRTChunk* chunk = item_->defaultChunk;
  // Called directly and not through the dispatcher, so the status is the return value instead of a
  // raised error.
  EXPECT_EQ(KeldoRTChunk::AppendText(chunk, "x", 1, nullptr), lib::kNotBuilt);
}

TEST_F(ChunkClassTest, AnExtraDefinitionNarrowsOneRunOnly) {
  KeldoRTChunk* chunk = Define(item_, "Table 1");
  // Kept to show that the chunk's own compiled clauses are the same object after the runs, not a
  // rebuilt copy.
  ElementSpecClause* own = chunk->side->compiledDefinition;
  const std::uint32_t single = chunk->side->singleTarget;
  // "Row 2" is usable here because the chunk's own "Table 1" stands above it. An empty or
  // unreadable extra does not stop the run: all three reach the engine, the last two without an
  // extra.
  for (const char* extra : {"Row 2", "", "Bogus 1"}) {
    ExecuteChunkOperation(chunk, op::kLocate, 0, 0, 0, 0, nullptr, nullptr, extra, nullptr);
  }
  ASSERT_EQ(gCalls.size(), 3u);
  EXPECT_TRUE(gCalls[0].hasExtra);
  EXPECT_EQ(gCalls[0].single, 1u);
  EXPECT_FALSE(gCalls[1].hasExtra);
  EXPECT_FALSE(gCalls[2].hasExtra);
  EXPECT_STREQ(chunk->definition, "Table 1");
  EXPECT_EQ(chunk->side->compiledDefinition, own);
  // No clause of the extra stays linked behind the chunk's own; if one did, later runs would be
  // narrowed too.
  EXPECT_EQ(own->next, nullptr);
  EXPECT_EQ(chunk->side->singleTarget, single);
}

TEST_F(ChunkClassTest, MimeItemsAreNotProcessedAndSaySo) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  ExecuteChunkOperationForItem(chunk, chunk_member::kLinkMatching, 0, 0, 0, 0, nullptr, nullptr, nullptr);
  // The refusal comes before the engine is called, and the nonzero status keeps it from passing
  // for a clean run.
  EXPECT_NE(chunk->status, 0);
  EXPECT_TRUE(gCalls.empty());
}

// ---------------------------------------------------------------------------
// Text insertion

TEST_F(ChunkClassTest, AnEmptyRunLeftBehindIsMergedAwayOnlyForPlainText) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  gEngine = [](KeldoRTChunk* c, std::uint16_t op) -> Status {
    // Only the insertion raises the mark. If the merge run raised it as well, the mark would still
    // be set when the checks read it.
    if (op == chunk_member::kAppendText) c->item->state->emptyRunAppended = 1;
    return 0;
  };
  EXPECT_EQ(KeldoRTChunk::AppendText(chunk, "abc", 3, "Bold"), 0);
  ASSERT_EQ(gCalls.size(), 2u);
  // Operation 49 is the merge, run as a second call after the insertion.
  EXPECT_EQ(gCalls[1].op, 49);
  EXPECT_EQ(item_->state->emptyRunAppended, 0u);

  gCalls.clear();
  EXPECT_EQ(KeldoRTChunk::InsertPassthruHTML(chunk, "<b>", 3, nullptr), 0);
  EXPECT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(item_->state->emptyRunAppended, 0u);  // cleared all the same
  EXPECT_EQ(chunk->appendMode, 1u);

  gCalls.clear();
  // With no text inserted there is nothing to merge for, so the mark left by the engine starts no
  // second run.
  EXPECT_EQ(KeldoRTChunk::AppendText(chunk, "", 0, nullptr), 0);
  EXPECT_EQ(gCalls.size(), 1u);

  // A failed insertion keeps its status: no merge hides it.
  gCalls.clear();
  gEngine = [](KeldoRTChunk* c, std::uint16_t op) -> Status {
    if (op == chunk_member::kAppendText) c->item->state->emptyRunAppended = 1;
    // The merge would answer 0 here, so the 1027 below shows that it was skipped and did not
    // overwrite the failure.
    return op == chunk_member::kAppendText ? 1027 : 0;
  };
  EXPECT_EQ(KeldoRTChunk::AppendText(chunk, "abc", 3, nullptr), 1027);
  EXPECT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(item_->state->emptyRunAppended, 0u);
}

// ---------------------------------------------------------------------------
// Tables through the script wrapper

class ChunkTableTest : public ChunkClassTest {
 protected:
  // AppendTable (or InsertTable) with rows, columns, properties and columns.
  Status Table(std::uint32_t id, std::int16_t rows, std::int16_t columns, std::vector<RsxValue> rest = {}) {
    std::vector<RsxValue> args{Int(rows), Int(columns)};
    // What follows the two counts is positional: the first value is the table properties, and each
    // later one is the width of the next column.
    args.insert(args.end(), rest.begin(), rest.end());
    return Run(item_->defaultChunk, id, args);
  }
  const EngineCall& Only() {
    EXPECT_EQ(gCalls.size(), 1u);
    // Stands in when nothing ran, so a failed count check is reported without reading past the end
    // of an empty vector. A reference into gCalls is good only until the next clear.
    static EngineCall none;
    return gCalls.empty() ? none : gCalls[0];
  }
};

TEST_F(ChunkTableTest, CountsOutOfRangeRaise20017AndRunNothing) {
  // Each pair breaks one limit: rows run from 1 to 255 and columns from 1 to 64. The table of 64
  // columns further down shows that the upper column limit itself is allowed.
  for (auto [rows, columns] : {std::pair{0, 1}, {256, 1}, {1, 65}, {1, 0}}) {
    rt_.errors.clear();
    EXPECT_EQ(Table(chunk_member::kAppendTable, static_cast<std::int16_t>(rows), static_cast<std::int16_t>(columns)),
              0);
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  }
  EXPECT_TRUE(gCalls.empty());
  rt_.errors.clear();
  EXPECT_EQ(Table(chunk_member::kAppendTable, 1, 64), 0);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(Only().op, 2359);
  // The engine takes columns before rows, the reverse of the script's order.
  EXPECT_EQ(Only().arg[0], 64u);
  EXPECT_EQ(Only().arg[1], 1u);
}

TEST_F(ChunkTableTest, NumberColumnsAreInchesAndTheRestShareTheirTotal) {
  RsxValue fit;
  RsxSetBoolean(fit, true);
  // A boolean in the properties' place asks for a table that fits its content; no option text is
  // passed on then.
  Table(chunk_member::kInsertTable, 2, 3, {fit, Real(1.5), Int(2)});
  const EngineCall& c = Only();
  EXPECT_EQ(c.op, 2359);
  EXPECT_EQ(c.appendMode, 0u);  // InsertTable
  EXPECT_EQ(c.arg[0], 3u);
  EXPECT_EQ(c.arg[1], 2u);
  EXPECT_FALSE(c.hasText1);
  EXPECT_EQ(c.fit, 1u);
  // Widths are in 1440ths of an inch: 1.5 gives 2160 and 2 gives 2880, together 5040. The third
  // column has no width and gets 5040 / 3 = 1680, while totalWidth stays at 5040.
  EXPECT_EQ(c.layout.columnWidth[0], 2160);
  EXPECT_EQ(c.layout.columnWidth[1], 2880);
  EXPECT_EQ(c.layout.columnWidth[2], 1680);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.layout.fixedWidth[i], 0);
  EXPECT_EQ(c.layout.totalWidth, 5040);
}

TEST_F(ChunkTableTest, PixelAndPercentWidthsGiveTheCellAttribute) {
  Table(chunk_member::kAppendTable, 1, 2, {Text(""), Text("Width=120px"), Text("Width=50%")});
  const EngineCall& c = Only();
  EXPECT_EQ(c.fit, 0u);
  EXPECT_FALSE(c.hasText1);
  // A pixel counts 15 units, so 120px is 1800; a percentage is taken of the default width 8640, so
  // 50% is 4320. In the added cell attribute the px unit is dropped and the percent sign kept.
  EXPECT_EQ(c.layout.columnWidth[0], 1800);
  EXPECT_EQ(c.layout.columnWidth[1], 4320);
  EXPECT_EQ(c.cells[0], "Width=120px CellHTMLOther=\"width='120'\"");
  EXPECT_EQ(c.cells[1], "Width=50% CellHTMLOther=\"width='50%'\"");
  // The cell texts live for the run only.
  for (char* text : ChunkSessionOf(session())->tableLayout.columnText) EXPECT_EQ(text, nullptr);
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkTableTest, OptionTextCases) {
  for (const char* options : {"PixelMultiplier=0 DefaultWidthUnit=px", "PixelMultiplier=1000 DefaultWidthUnit=PX"}) {
    gCalls.clear();
    Table(chunk_member::kAppendTable, 1, 1, {Text(options), Text("Width=96")});
    const EngineCall& c = Only();
    // Width=96 has no unit and takes px from the options, in either case. Neither multiplier takes
    // effect: both leave 15 units to the pixel, and 96 * 15 = 1440.
    EXPECT_EQ(c.layout.columnWidth[0], 1440) << options;
    EXPECT_EQ(c.cells[0], "Width=96 CellHTMLOther=\"width='96'\"");
    EXPECT_EQ(c.text1, options);
  }
  gCalls.clear();
  Table(chunk_member::kAppendTable, 1, 1, {Text("TableWidth=Fit")});
  EXPECT_EQ(Only().fit, 1u);
}

TEST_F(ChunkTableTest, NegativeWidthsAreFixedAndWideTablesShareTheDefault) {
  // The leading 0 fills the properties' place. The sign of -2 only marks the column as fixed; its
  // size is used for the width, 2 * 1440 = 2880.
  Table(chunk_member::kAppendTable, 1, 1, {Int(0), Int(-2)});
  EXPECT_EQ(Only().layout.columnWidth[0], 2880);
  EXPECT_EQ(Only().layout.fixedWidth[0], 1);
  EXPECT_EQ(Only().layout.totalWidth, 2880);
  gCalls.clear();
  Table(chunk_member::kAppendTable, 1, 30);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Only().layout.columnWidth[i], 8640 / 30) << i;
}

// ---------------------------------------------------------------------------
// Tables through the operation layer

TEST_F(ChunkTableTest, TableEntryLaysOutTheColumnsAndSetsTheFlags) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  // This layer returns 20017 to its caller, where the script wrapper raises it. Columns that are
  // not given are passed as null.
  EXPECT_EQ(KeldoRTChunk::AppendTableArgs(chunk, 256, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            20017);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(KeldoRTChunk::InsertTableArgs(chunk, 2, 3, "TableWidth=fit PixelMultiplier=1000", "Width=-2",
                                          "Width=50%", "Width=120px", nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr),
            0);
  const EngineCall& c = Only();
  EXPECT_EQ(c.fit, 1u);
  EXPECT_EQ(c.hideFormula, 0u);
  EXPECT_EQ(c.appendMode, 0u);
  EXPECT_EQ(c.arg[0], 3u);
  EXPECT_EQ(c.arg[1], 2u);
  // The total is the default width 8640, not the 9000 that the three columns add up to (2880 +
  // 4320 + 1800).
  EXPECT_EQ(c.layout.totalWidth, 8640);
  EXPECT_EQ(c.layout.columnWidth[0], 2880);
  EXPECT_EQ(c.layout.fixedWidth[0], 1);
  EXPECT_EQ(c.layout.columnWidth[1], 4320);
  EXPECT_EQ(c.cells[1], "Width=50% CellHTMLOther=\"width='50%'\"");
  EXPECT_EQ(c.layout.columnWidth[2], 1800);
  EXPECT_EQ(chunk->appendMode, 1u);
  gCalls.clear();
  KeldoRTChunk::AppendTableArgs(chunk, 1, 1, "TableWidth=5in", nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // A table width other than "fit" leaves the flag at 0, and the single column takes the whole
  // default width.
  EXPECT_EQ(Only().fit, 0u);
  EXPECT_EQ(Only().layout.columnWidth[0], 8640);
}

TEST_F(ChunkTableTest, TableEntryCompilesItsHideFormula) {
  KeldoRTChunk* chunk = item_->defaultChunk;
  const char* const none[20] = {};
  EXPECT_EQ(KeldoRTChunk::AppendTable(chunk, 1, 1, 0, "HideFormula='1'", none, 1), 0);
  EXPECT_EQ(Only().hideFormula, 1u);
  // The flag is set for the run alone. If it stayed set, the next table would be handed a hide
  // formula it never asked for.
  EXPECT_EQ(TableHideFormulaFlag, 0u);
  EXPECT_GT(session()->resultLength, 0);
  gCalls.clear();
  // The formula is unfinished and does not compile. Compiling comes before the run, so the call
  // fails with 257, leaves 20017 on the chunk and never reaches the engine.
  EXPECT_EQ(KeldoRTChunk::AppendTable(chunk, 1, 1, 0, "HideFormula='@If('", none, 1), 257);
  EXPECT_EQ(chunk->errorCode, 20017);
  EXPECT_TRUE(gCalls.empty());
}

}  // namespace
}  // namespace vorta::testing
