// The table, cell, target-property and sort methods through the chunk's
// method dispatch, over a recording engine: what each hands to the engine
// and what it refuses before anything runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "tests/richtext/chunk/chunk_recorder.h"

namespace vorta::testing {
namespace {

using ChunkCellMethodsTest = ChunkRecordingTest;

// None() at the head of the arguments is the result slot, so the script's own numbers start at
// index 1 and the answer is read back from args_[0]. With no gAnswer installed the probe succeeds,
// and both runs are recorded.
TEST_F(ChunkCellMethodsTest, MergeProbesTheRangeFirstAndAnswersATruthValue) {
  EXPECT_EQ(Run(chunk_member::kMergeCells, {None(), Int(1), Int(2), Int(3), Int(4)}), 0);
  ASSERT_EQ(gRuns.size(), 2u);
  // Both runs must carry the same four numbers, so that the range probed is exactly the range
  // merged.
  for (const EngineRun& r : gRuns) {
    EXPECT_EQ(r.a2, 1u);
    EXPECT_EQ(r.a3, 2u);
    EXPECT_EQ(r.a4, 3u);
    EXPECT_EQ(r.a5, 4u);
  }
  EXPECT_EQ(gRuns[0].op, 35);
  EXPECT_EQ(gRuns[1].op, 2405);
  // True is -1 in the script's truth values and false is 0, so a comparison with 1 would not do
  // here.
  EXPECT_EQ(args_[0].v.integer, -1);
  // A refused range (a merged or covered cell) merges nothing and answers
  // False with the engine's status; nothing is raised.
  gRuns.clear();
  // gAnswer gives the status of a recorded run and stays installed until it is reset. Here 257
  // goes to the probe (op 35) alone; a merge that ran all the same would succeed and show up as a
  // second entry in gRuns.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == 35 ? 257 : 0;
  };
  EXPECT_EQ(Run(chunk_member::kMergeCells, {None(), Int(1), Int(1), Int(2), Int(2)}), 0);
  EXPECT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(args_[0].v.integer, 0);
  EXPECT_EQ(chunk_->status, 257);
  EXPECT_TRUE(rt_.errors.empty());
  gAnswer = nullptr;
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSplitCells, {}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2406);
}

// The four edges become one character each, in argument order. In the second row single gives 1,
// none gives 0, 2pt gives 2 and 7 stays 7, hence 1027. N stands for an edge that is absent, None
// or not readable, such as x, the empty text or 37.
TEST_F(ChunkCellMethodsTest, BorderTextsAreReadEdgeByEdge) {
  struct Case {
    std::vector<RsxValue> args;
    const char* borders;
  };
  const std::vector<Case> cases = {
      {{Text("Double"), None(), Text("1"), None()}, "2N1N"},
      {{Text("single"), Text("none"), Text("2pt"), Text("7")}, "1027"},
      {{Text("N"), Text("x"), Text(""), Text("37")}, "NNNN"},
      {{Text("0")}, "0NNN"},
      {{}, "NNNN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.borders);
    gRuns.clear();
    EXPECT_EQ(Run(chunk_member::kSetCellBorders, c.args), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, 2393);
    EXPECT_EQ(gRuns[0].a6, c.borders);
  }
  EXPECT_TRUE(rt_.errors.empty());
}

// The colour is parsed before the engine is called, but what travels in a6 is the text and not a
// parsed value.
TEST_F(ChunkCellMethodsTest, CellColoursRunOnlyForAColourThatParses) {
  EXPECT_EQ(Run(chunk_member::kSetCellColor, {Text("red")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2394);
  EXPECT_EQ(gRuns[0].a6, "RED") << "the colour text goes on upper-cased";
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSetCellColor, {Text("rgb(10,20,30)")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a6, "RGB(10,20,30)");
  gRuns.clear();
  // A text that does not parse and a missing argument end alike: the call returns 0, nothing runs
  // and no error is raised.
  for (std::vector<RsxValue> args : {std::vector<RsxValue>{Text("no such colour")}, std::vector<RsxValue>{}}) {
    EXPECT_EQ(Run(chunk_member::kSetCellColor, args), 0);
  }
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(rt_.errors.empty());
}

// The target name picks the operation: Table goes to op 2413, while Graphic goes to op 2437 with
// its element kind in a2.
TEST_F(ChunkCellMethodsTest, TargetPropertiesGoToTheTableOrTheTargetChange) {
  EXPECT_EQ(Run(chunk_member::kSetTargetProperties, {Text("Table"), Text("TableName=t1")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2413);
  EXPECT_EQ(gRuns[0].a2, 1u);
  // a3 is the length of the properties text: TableName=t1 has 12 characters.
  EXPECT_EQ(gRuns[0].a3, 12u);
  EXPECT_EQ(gRuns[0].a6, "TableName=t1");
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSetTargetProperties, {Text("Graphic"), Text("Width=2")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2437);
  EXPECT_EQ(gRuns[0].a2, static_cast<std::uint32_t>(ElementKindFromPrefix("Graphic")));
  EXPECT_EQ(gRuns[0].a6, "Width=2");
  // Without a Properties text nothing runs.
  gRuns.clear();
  // The dispatch itself still returns 0; the refusal shows in the runtime's error list.
  EXPECT_EQ(Run(chunk_member::kSetTargetProperties, {Text("Graphic")}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20017}));
}

TEST_F(ChunkCellMethodsTest, RowSortsRefuseRowZeroAndTargetsThatAreNoTable) {
  EXPECT_EQ(Run(chunk_member::kSortByRow, {Int(0)}), 0);
  EXPECT_TRUE(gRuns.empty());
  KeldoRTChunk* paragraph = Define(item_, "Paragraph 1");
  EXPECT_EQ(Run(chunk_member::kSortByRow, {Int(1)}, paragraph), 0);
  EXPECT_TRUE(gRuns.empty());
  // The list was not cleared between the two calls, so it shows both refusals in order: 20017 for
  // row 0, then 20020 for the paragraph target.
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20017, 20020}));
  // Column 2, reversed and numeric, with the title row kept.
  EXPECT_EQ(Run(chunk_member::kSortByRow, {Int(2), Int(1), Int(1), Int(1), Text("TitleRows=1")}), 0);
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].op, 11);
  // The engine counts columns from 0, the script from 1, so column 2 arrives as 1. The next field
  // holds the title rows to skip, taken from TitleRows=1.
  EXPECT_EQ(gRuns[0].a2, 1u);
  EXPECT_EQ(gRuns[0].a3, 1u);
  EXPECT_EQ(gRuns[1].op, 2396);
  EXPECT_EQ(gRuns[1].a6, "Reverse Numeric");
  EXPECT_EQ(gRuns[1].extraText, "Row 0");
  EXPECT_EQ(chunk_->status, 0);
}

// A sort is two runs: op 2 with the key kind in a7, then the run with the flag words in a6. When
// op 2 answers 1026 the second run is left out.
TEST_F(ChunkCellMethodsTest, SortsKeepAKnownKeyKindAndLeaveTheStatus) {
  EXPECT_EQ(Run(chunk_member::kSort, {Text("sectiontitle"), Int(1)}), 0);
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].op, 2);
  EXPECT_EQ(gRuns[0].a7, "sectiontitle");
  EXPECT_EQ(gRuns[1].a6, "Numeric");
  gRuns.clear();
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == 2 ? 1026 : 0;
  };
  EXPECT_EQ(Run(chunk_member::kSort, {Text("Colour")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a7, "TEXT") << "an unknown key kind on a table sorts by text";
  EXPECT_EQ(chunk_->status, 1026) << "nothing to sort stays in the status";
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(ChunkCellMethodsTest, PropertyReadersAnswerTheEnginesText) {
  // The engine returns a text through the session: the bytes go into the conversion buffer and
  // their count into resultLength. The reader methods turn that into the String in the result
  // slot.
  gAnswer = [](KeldoRTChunk*, KeldoSession* session, ChunkSessionState*, const EngineRun& r) -> Status {
    const char* text = r.op == chunk_member::kGetCellBorder ? "Double" : "TableName=t1 RowDisplay=Tabs";
    // The added 1 takes the closing zero byte into the buffer; resultLength on the next line
    // leaves it out.
    SetConversionBytes(session, text, std::strlen(text) + 1);
    session->resultLength = static_cast<std::uint16_t>(std::strlen(text));
    return 0;
  };
  EXPECT_EQ(Run(chunk_member::kGetCellBorder, {None(), Text("Top")}), 0);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "Double");
  EXPECT_EQ(Run(chunk_member::kGetTargetProperties, {None(), Text("Table"), Text("RowDisplay")}), 0);
  // The engine hands over the whole properties text and the method picks out the value of the
  // named property. A name that is not in the text gives an empty String, as the next call shows.
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "Tabs");
  EXPECT_EQ(Run(chunk_member::kGetTargetProperties, {None(), Text("Table"), Text("Nothing")}), 0);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "");
  EXPECT_EQ(Run(chunk_member::kGetTableProperties, {None()}), 0);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "TableName=t1 RowDisplay=Tabs");
  // An edge that is not a String reads nothing.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kGetCellBorder, {None(), Int(1)}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(args_[0].type, None().type);
}

// Tag and place reach the engine as numbers in a2 and a3. The cases here give ID 2, class 3 and
// Style 4 for the tag, and Table 1 and cell 2 for the place.
TEST_F(ChunkCellMethodsTest, HtmlValuesNameTheirTagAndPlace) {
  EXPECT_EQ(Run(chunk_member::kSetHTMLValue, {Text("class"), Text("odd"), Text("cell")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2422);
  EXPECT_EQ(gRuns[0].a2, 3u);
  EXPECT_EQ(gRuns[0].a3, 2u);
  EXPECT_EQ(gRuns[0].a6, "class");
  EXPECT_EQ(gRuns[0].a7, "odd");
  // No value sets the empty text; no place leaves both places to the engine.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSetHTMLValue, {Text("Style")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a2, 4u);
  EXPECT_EQ(gRuns[0].a3, 0u);
  EXPECT_EQ(gRuns[0].a7, "");
  // An unknown tag, or a tag that is not a String, runs nothing.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSetHTMLValue, {Text("colour"), Text("x")}), 0);
  EXPECT_EQ(Run(chunk_member::kSetHTMLValue, {Int(1), Text("x")}), 0);
  EXPECT_EQ(Run(chunk_member::kGetHTMLValue, {None(), Int(1)}), 0);
  EXPECT_TRUE(gRuns.empty());
  // The result slot keeps the type it had before the call, so a refused read differs from one that
  // found an empty text.
  EXPECT_EQ(args_[0].type, None().type) << "no result";
  gAnswer = [](KeldoRTChunk*, KeldoSession* session, ChunkSessionState*, const EngineRun&) -> Status {
    SetConversionBytes(session, "t1", 3);
    session->resultLength = 2;
    return 0;
  };
  EXPECT_EQ(Run(chunk_member::kGetHTMLValue, {None(), Text("ID"), Text("Table")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a2, 2u);
  EXPECT_EQ(gRuns[0].a3, 1u);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "t1");
  EXPECT_TRUE(rt_.errors.empty());
}

}  // namespace
}  // namespace vorta::testing
