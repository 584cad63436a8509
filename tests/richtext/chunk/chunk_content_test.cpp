// The content methods of the chunk over a recording engine: what each
// script method and operation-layer entry hands to the engine (a2 to a9,
// the mode, the hand-over fields) and what it refuses before anything runs.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "tests/richtext/chunk/chunk_recorder.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Adds small lookups to the recording fixture, which supplies the chunk, its item, the runtime and
// the Run call that the tests below go through.
class ChunkContentTest : public ChunkRecordingTest {
 protected:
  // The result is whatever the last call left in the first argument slot. It means something only
  // for methods called with None() in front; for the others that slot is an ordinary argument.
  RsxValue Result() const { return args_.empty() ? RsxValue{} : args_[0]; }
  // Gives the first run with this operation, or null when there was none. The pointer leads into
  // gRuns, so it must not be used after the list is cleared or another call has recorded into it.
  const EngineRun* RunOf(std::uint16_t op) const {
    for (const EngineRun& r : gRuns)
      if (r.op == op) return &r;
    return nullptr;
  }
  bool Logged(const char* text) const { return LogContains(text); }
};

// An insert method shares the operation number of its append twin; the mode alone tells them
// apart, 1 for after the target and 0 for before it. That is why the table names the append id as
// the op in each row.
TEST_F(ChunkContentTest, SimpleElementMethodsRunTheirOperationOnTheirSide) {
  struct Case {
    std::uint32_t id;
    std::vector<RsxValue> args;
    std::uint16_t op;
    std::uint32_t a2, a3, mode;
    const char* a6;
  };
  const std::vector<Case> cases = {
      {chunk_member::kAppendNewLines,
       {Int(3), Int(1)},
       chunk_member::kAppendNewLines,
       3,
       1,
       1,
       nullptr},                                                                                      // AppendNewLines
      {chunk_member::kInsertNewLines, {Int(2)}, chunk_member::kAppendNewLines, 2, 0, 0, nullptr},     // InsertNewLines
      {chunk_member::kAppendTabs, {Int(4)}, chunk_member::kAppendTabs, 4, 0, 1, nullptr},             // AppendTabs
      {chunk_member::kInsertTabs, {Int(1)}, chunk_member::kAppendTabs, 1, 0, 0, nullptr},             // InsertTabs
      {chunk_member::kAppendPageBreak, {}, chunk_member::kAppendPageBreak, 0, 0, 1, nullptr},         // AppendPageBreak
      {chunk_member::kInsertPageBreak, {}, chunk_member::kAppendPageBreak, 0, 0, 0, nullptr},         // InsertPageBreak
      {chunk_member::kAppendAnchor, {Text("here")}, chunk_member::kAppendAnchor, 0, 4, 1, "here"},    // AppendAnchor
      {chunk_member::kInsertAnchor, {Text("there")}, chunk_member::kAppendAnchor, 0, 5, 0, "there"},  // InsertAnchor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    gRuns.clear();
    EXPECT_EQ(Run(c.id, c.args), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, c.op);
    EXPECT_EQ(gRuns[0].a2, c.a2);
    EXPECT_EQ(gRuns[0].a3, c.a3);
    EXPECT_EQ(gRuns[0].mode, c.mode);
    // A null a6 in the table means that the operation has no text to compare. For the two anchors
    // the text is checked here and its length in a3, 4 for here and 5 for there.
    if (c.a6 != nullptr) {
      EXPECT_EQ(gRuns[0].a6, c.a6);
    }
  }
  EXPECT_TRUE(rt_.errors.empty());
}

// Each one-way entry of the operation layer is the common body with its
// switch: the same runs, in the same direction, as the body called so.
TEST_F(ChunkContentTest, OneWayEntriesRunTheCommonBodyWithTheirSwitch) {
  using Call = std::function<Status(KeldoRTChunk*)>;
  // oneWay is the entry under test and body the common function called with the direction spelled
  // out. mode is the side that the last run of both must carry.
  struct Case {
    const char* name;
    Call oneWay, body;
    std::uint32_t mode;
  };
  // A second chunk on the same item serves as the source of the chunk copies. The lambdas that use
  // it capture by reference, so it has to be declared before the table and live as long as it.
  KeldoRTChunk* source = Define(item_, "Paragraph 2");
  // The attachment and import entries get a file that exists, under a name outside ASCII. The
  // stream on the next line is a temporary, so the file is written and closed before the first
  // case runs; the end of the test removes it.
  const std::string path = ::testing::TempDir() + "Grüße.txt";
  std::ofstream(path) << "Grüße, мир 🌍";
  const Case cases[] = {
      {"InsertText", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertText(c, "Καλημέρα", 16, "Bold"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertText(c, "Καλημέρα", 16, "Bold", 0, 0); }, 0},
      {"InsertPassthruHTML", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertPassthruHTML(c, "<b>我</b>", 10, nullptr); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertText(c, "<b>我</b>", 10, nullptr, 0, 1); }, 0},
      {"InsertNewLines", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertNewLines(c, 2, 1); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertNewLines(c, 2, 1, kInsertBefore); }, 0},
      {"AppendTabs", [](KeldoRTChunk* c) { return KeldoRTChunk::AppendTabs(c, 3); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertTabs(c, 3, kAppendAfter); }, 1},
      {"InsertTabs", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertTabs(c, 3); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertTabs(c, 3, kInsertBefore); }, 0},
      {"AppendPageBreak", [](KeldoRTChunk* c) { return KeldoRTChunk::AppendPageBreak(c); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertPageBreak(c, kAppendAfter); }, 1},
      {"InsertPageBreak", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertPageBreak(c); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertPageBreak(c, kInsertBefore); }, 0},
      {"AppendResource", [](KeldoRTChunk* c) { return KeldoRTChunk::AppendResource(c, "IMAGE", "logo", "Align=left", 0); },
       [](KeldoRTChunk* c) {
         return KeldoRTChunk::AppendOrInsertResource(c, "IMAGE", "logo", "Align=left", 0, kAppendAfter);
       },
       1},
      {"InsertResource", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertResource(c, "", "logo", nullptr, 0); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertResource(c, "", "logo", nullptr, 0, kInsertBefore); },
       0},
      {"AppendFileAttachment",
       [&](KeldoRTChunk* c) { return KeldoRTChunk::AppendFileAttachment(c, path.c_str(), "Grüße.txt", ""); },
       [&](KeldoRTChunk* c) {
         // The common body takes one more argument than the one-way entries, the 1 between the
         // shown name and the options. The comparison below holds the entries to that same value.
         return KeldoRTChunk::AppendOrInsertFileAttachment(c, path.c_str(), "Grüße.txt", 1, "", kAppendAfter);
       },
       1},
      {"InsertFileAttachment",
       [&](KeldoRTChunk* c) { return KeldoRTChunk::InsertFileAttachment(c, path.c_str(), "Grüße.txt", ""); },
       [&](KeldoRTChunk* c) {
         return KeldoRTChunk::AppendOrInsertFileAttachment(c, path.c_str(), "Grüße.txt", 1, "", kInsertBefore);
       },
       0},
      {"AppendFormBody", [](KeldoRTChunk* c) { return KeldoRTChunk::AppendFormBody(c, "Memo"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertFormBody(c, "Memo", kAppendAfter); }, 1},
      {"InsertFormBody", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertFormBody(c, "Memo"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertFormBody(c, "Memo", kInsertBefore); }, 0},
      {"AppendPageBody", [](KeldoRTChunk* c) { return KeldoRTChunk::AppendPageBody(c, "Home"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertPageBody(c, "Home", kAppendAfter); }, 1},
      {"InsertPageBody", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertPageBody(c, "Home"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertPageBody(c, "Home", kInsertBefore); }, 0},
      {"AppendSubform", [](KeldoRTChunk* c) { return KeldoRTChunk::AppendSubform(c, "Header"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendSubformBody(c, "Header", 0, kAppendAfter); }, 1},
      {"InsertSubform", [](KeldoRTChunk* c) { return KeldoRTChunk::InsertSubform(c, "Header"); },
       [](KeldoRTChunk* c) { return KeldoRTChunk::AppendSubformBody(c, "Header", 0, kInsertBefore); }, 0},
      {"AppendRTChunk", [&](KeldoRTChunk* c) { return KeldoRTChunk::AppendRTChunk(c, source, 0); },
       [&](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertRTChunk(c, source, 0, kAppendAfter); }, 1},
      {"InsertRTChunk", [&](KeldoRTChunk* c) { return KeldoRTChunk::InsertRTChunk(c, source, 1); },
       [&](KeldoRTChunk* c) { return KeldoRTChunk::AppendOrInsertRTChunk(c, source, 1, kInsertBefore); }, 0},
      {"InsertHotspot",
       [](KeldoRTChunk* c) { return KeldoRTChunk::InsertHotspot(c, "action text", "abc", 3, nullptr, "Ж", 2); },
       [](KeldoRTChunk* c) {
         // AppendHotspot has no parameter for the side; it follows the chunk's appendMode. The
         // body call therefore sets the field and puts it back, which is what InsertHotspot is
         // expected to do itself.
         c->appendMode = kInsertBefore;
         const Status s = KeldoRTChunk::AppendHotspot(c, "action text", "abc", 3, nullptr, "Ж", 2);
         c->appendMode = kAppendAfter;
         return s;
       },
       0},
  };
  // A chunk copy first locates its source with op 1 and reads the place from foundTarget.
  // Answering 3 for the source chunk lets the two RTChunk cases get as far as their copy.
  gAnswer = [source](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1 && chunk == source) state->foundTarget[0] = 3;
    return 0;
  };
  // Runs one call from a fixed start, with no runs recorded, status 0 and the chunk appending, so
  // that what the entry leaves behind cannot colour the body's turn. It hands back the status, the
  // mode afterwards and one line of text per run.
  auto runs = [&](const Call& call, Status* status, std::uint32_t* modeAfter) {
    gRuns.clear();
    chunk_->status = 0;
    chunk_->appendMode = kAppendAfter;
    *status = call(chunk_);
    *modeAfter = chunk_->appendMode;
    std::vector<std::string> seen;
    // Each run is flattened to a string, so a mismatch prints both sides in readable form. What is
    // compared is the op, a2 to a7, the conversion buffer and the mode; a9, options and extraText
    // take no part, and a case that depends on them needs a check of its own.
    for (const EngineRun& r : gRuns)
      seen.push_back(std::to_string(r.op) + " " + std::to_string(r.a2) + " " + std::to_string(r.a3) + " " +
                     std::to_string(r.a4) + " " + std::to_string(r.a5) + " " + r.a6 + "|" + r.a7 + "|" +
                     r.conversion + " mode " + std::to_string(r.mode));
    return seen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status oneWayStatus = 0, bodyStatus = 0;
    std::uint32_t oneWayMode = 0, bodyMode = 0;
    const std::vector<std::string> oneWay = runs(c.oneWay, &oneWayStatus, &oneWayMode);
    const std::vector<std::string> body = runs(c.body, &bodyStatus, &bodyMode);
    // Two empty lists would compare equal, so a case in which both calls were refused has to fail
    // here first.
    ASSERT_FALSE(oneWay.empty());
    EXPECT_EQ(oneWay, body);
    EXPECT_EQ(oneWayStatus, bodyStatus);
    EXPECT_EQ(oneWayMode, bodyMode) << "the chunk is left as the body leaves it";
    // gRuns holds the body's runs at this point, as it was called second. Checking them is enough
    // for the entry too, since the lists were just found equal and the mode is part of each line.
    EXPECT_EQ(gRuns.back().mode, c.mode);
  }
  // The import of a file runs before the target and leaves the chunk appending.
  gRuns.clear();
  KeldoRTChunk::InsertImportFile(chunk_, path.c_str(), "ASCII");
  for (const EngineRun& r : gRuns) {
    // Op 37 is left out of the check on the side; it is the run whose answer fills paragraphIdBase
    // in the copy tests further down. Every other run of the import must carry mode 0, for before
    // the target.
    if (r.op != 37) {
      EXPECT_EQ(r.mode, 0u) << r.op;
    }
  }
  EXPECT_EQ(chunk_->appendMode, 1u);
  // A null chunk is answered with a status before anything is read from it.
  EXPECT_EQ(KeldoRTChunk::InsertImportFile(nullptr, path.c_str(), "ASCII"), lib::kMissing);
  std::remove(path.c_str());
}

// The arguments after the result slot are the style, the font and the hide formula. Style and font
// travel as a6 and a7, the formula as compiled bytes in the session's conversion buffer.
TEST_F(ChunkContentTest, ParagraphsCompileTheirHideFormulaAndAnswerATruthValue) {
  EXPECT_EQ(Run(chunk_member::kAppendParagraph, {None(), Text("Style"), Text("Bold"), Text("@True")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2417);
  EXPECT_EQ(gRuns[0].a6, "Style");
  EXPECT_EQ(gRuns[0].a7, "Bold");
  EXPECT_FALSE(gRuns[0].conversion.empty()) << "the compiled formula is in the buffer during the run";
  EXPECT_EQ(Result().v.integer, -1);
  // A formula that does not compile adds nothing and answers false.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kInsertParagraph, {None(), Text("Style"), None(), Text("@If(")}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(Result().v.integer, 0);
  // A font given as something else than a String is no font.
  EXPECT_EQ(Run(chunk_member::kAppendParagraph, {None(), Text("S"), Int(3)}), 0);
  // The refused paragraph before this left gRuns empty, so the one run counted here belongs to the
  // call with the number as its font.
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].mode, 1u);
  EXPECT_TRUE(gRuns[0].a7.empty());
}

TEST_F(ChunkContentTest, ResourcesRunOnlyForImages) {
  // The image resource the calls refer to, as the session makes one.
  NoteHandle logo = 0;
  // The lookup by name reads the database, so the test stores a real note there: a form note
  // titled logo whose flags hold i. It has to be updated before it is closed, or the later calls
  // would find nothing under that name.
  ASSERT_EQ(NoteCreate(item_->dbHandle, &logo), 0);
  NoteSetClass(logo, note_class::kForm);
  ItemSetText(logo, "$TITLE", "logo");
  ItemSetText(logo, "$Flags", "i");
  ASSERT_EQ(NoteUpdate(logo, 0), 0);
  NoteClose(logo);
  // A name no image resource bears runs nothing and fails naming it.
  EXPECT_EQ(Run(chunk_member::kAppendResource, {Text("IMAGE"), Text("nowhere")}), 0);
  EXPECT_TRUE(gRuns.empty());
  // The failure is noted on the chunk. The next line clears it so that it does not carry over into
  // the calls that follow.
  EXPECT_EQ(chunk_->errorCode, script_error::kArgumentInvalid);
  chunk_->errorCode = 0;
  // FILE is refused although a resource named logo exists, and a name that is a number is refused
  // although the type fits.
  EXPECT_EQ(Run(chunk_member::kAppendResource, {Text("FILE"), Text("logo")}), 0);
  EXPECT_EQ(Run(chunk_member::kAppendResource, {Text("image"), Int(1)}), 0);
  EXPECT_TRUE(gRuns.empty());
  // An empty type counts as an image resource, so this call runs while the FILE call did not.
  EXPECT_EQ(Run(chunk_member::kInsertResource, {Text(""), Text("logo"), Text("Align=left")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2424);
  EXPECT_EQ(gRuns[0].a2, 3u);
  EXPECT_EQ(gRuns[0].a3, 19u);
  EXPECT_EQ(gRuns[0].a6, "logo");
  EXPECT_EQ(gRuns[0].a7, "Align=left");
  EXPECT_EQ(gRuns[0].mode, 0u);
  // The operation-layer entry answers the refusal with a status, where the script method above
  // returns 0.
  EXPECT_EQ(KeldoRTChunk::AppendResource(chunk_, "FILE", "logo", nullptr, 0), lib::kMissing);
}

// Adding a row goes through three runs: a look for row 255 that must fail, a look for the row to
// copy, and the row operation with the place found. Each later part of the test breaks that chain
// at another link and checks the error that comes of it.
TEST_F(ChunkContentTest, RowsLocateTheRowToCopyAndHandTheCellTexts) {
  std::vector<std::string> cells;
  gAnswer = [&cells](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    // The table has the row to copy but not a 255th row: it is not full.
    if (r.op == 1 && r.extraText != "Row 255") state->foundTarget[0] = 7, state->foundTarget[1] = 9;
    // The cell texts can be read only during the run, because the call frees its copies before it
    // returns. They are copied into strings here; a null column becomes an empty string.
    if (r.op == chunk_member::kAppendRow)
      for (int i = 0; i < 3; ++i) cells.push_back(state->tableLayout.columnText[i] ? state->tableLayout.columnText[i] : "");
    return 0;
  };
  // After the result slot come the flag for copying the contents, the number of the row to copy
  // and then the cell texts. A row number of 0 leads to row 1, as the second lookup shows.
  std::vector<RsxValue> args{None(), Int(0), Int(0), Text("a"), Text(""), Text("c")};
  EXPECT_EQ(Run(chunk_member::kAppendRow, args), 0);
  ASSERT_EQ(gRuns.size(), 3u);
  EXPECT_EQ(gRuns[0].op, 1);
  EXPECT_EQ(gRuns[0].extraText, "Row 255");
  EXPECT_EQ(gRuns[1].op, 1);
  EXPECT_EQ(gRuns[1].extraText, "Row 1");
  EXPECT_EQ(gRuns[2].op, 2355);
  // 7 and 9 are the two numbers the lookup left in foundTarget; they reach the row operation
  // unchanged as a2 and a3.
  EXPECT_EQ(gRuns[2].a2, 7u);
  EXPECT_EQ(gRuns[2].a3, 9u);
  EXPECT_EQ(gRuns[2].a4, 0u);
  EXPECT_EQ(cells, (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(Result().v.integer, -1);
  // The session keeps no pointer to the freed copies, so a later row without texts cannot pick up
  // old ones.
  EXPECT_EQ(ChunkSessionOf(session())->tableLayout.columnText[0], nullptr) << "cell copies are freed";
  // Row 3 copied with its contents; a row that is not found adds nothing
  // and answers false with an error.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kAppendRow, {None(), Int(1), Int(3)}), 0);
  EXPECT_EQ(gRuns[1].extraText, "Row 3");
  EXPECT_EQ(gRuns[2].a4, 1u);
  EXPECT_EQ(gRuns[2].mode, 1u);
  // Inserted, a row goes before a row: before the whole table there is no
  // place for one, and nothing runs.
  gRuns.clear();
  rt_.errors.clear();
  EXPECT_EQ(Run(chunk_member::kInsertRow, {None(), Int(1), Int(3)}), 0);
  // The chunk's target is the whole table, and the refusal comes even before the look for row 255.
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(Result().v.integer, 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20020}));
  // The table itself is there (the existence test finds it), its row is not.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    // A lookup with an empty extraText asks for the target itself, not for a row in it. It alone
    // succeeds here, so both row lookups fail while the table is found.
    if (r.op == 1 && r.extraText.empty()) state->foundTarget[0] = 7, state->foundTarget[1] = 9;
    return 0;
  };
  gRuns.clear();
  rt_.errors.clear();
  EXPECT_EQ(Run(chunk_member::kAppendRow, {None()}), 0);
  // Three runs, none of them the row operation: row 255, row 1, then the table itself. That last
  // look decides the error, 20017 when the table is there and just its row is missing, 20020 when
  // the table is missing as well.
  ASSERT_EQ(gRuns.size(), 3u);
  EXPECT_EQ(Result().v.integer, 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20017}));
  // Without the table, the chunk's target is what is missing.
  gAnswer = nullptr;
  gRuns.clear();
  rt_.errors.clear();
  EXPECT_EQ(Run(chunk_member::kAppendRow, {None()}), 0);
  EXPECT_EQ(Result().v.integer, 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20020}));
  // A table that has its 255th row takes no more.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1) state->foundTarget[0] = 7, state->foundTarget[1] = 9;
    return 0;
  };
  gRuns.clear();
  rt_.errors.clear();
  EXPECT_EQ(Run(chunk_member::kAppendRow, {None()}), 0);
  // The first lookup already finds row 255, so the call stops with 20022 and does not look for a
  // row to copy.
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(Result().v.integer, 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20022}));
  gAnswer = nullptr;
  // The entry refuses a target that is neither a table nor a row.
  KeldoRTChunk* paragraph = Define(item_, "Paragraph 1");
  // The entry returns the refusal and also stores it on the chunk, and both must agree.
  EXPECT_EQ(KeldoRTChunk::AppendRow(paragraph, 0, 0, nullptr, 1), 20016);
  EXPECT_EQ(paragraph->errorCode, 20016);
}

// The entries with the column texts as arguments: the row after or before
// the target, with the texts of the cells as given.
TEST_F(ChunkContentTest, RowEntriesWithSeparateColumnTexts) {
  // Collects the texts over two calls, three entries per row operation, so the list compared below
  // holds the appended row first and the inserted one second.
  std::vector<std::string> cells;
  std::vector<std::uint32_t> modes;
  gAnswer = [&](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1 && r.extraText != "Row 255") state->foundTarget[0] = 7, state->foundTarget[1] = 9;
    if (r.op == chunk_member::kAppendRow) {
      modes.push_back(chunk->appendMode);
      // Columns 0, 1 and 19 are the first two and the last of the twenty text arguments. A text
      // that slipped by one place in the long parameter list would show up at index 19.
      for (int i : {0, 1, 19}) cells.push_back(state->tableLayout.columnText[i] ? state->tableLayout.columnText[i] : "");
    }
    return 0;
  };
  KeldoRTChunk* table = Define(item_, "Table 1");
  EXPECT_EQ(KeldoRTChunk::AppendRowArgs(table, 0, 2, "Ελληνικά", "русский", nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, "中文 😀"),
            0);
  // To insert a row the target must name a row, as there is no place before a whole table. Lookup
  // and copy otherwise go the same way as for the append.
  KeldoRTChunk* row = Define(item_, "Table 1; Row 1");
  EXPECT_EQ(KeldoRTChunk::InsertRowArgs(row, 0, 0, "عربي", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  // The mode was taken from the chunk during each run: 1 while appending, 0 while inserting.
  EXPECT_EQ(modes, (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(cells, (std::vector<std::string>{"Ελληνικά", "русский", "中文 😀", "عربي", "", ""}));
  ASSERT_GE(gRuns.size(), 2u);
  // gRuns was not cleared between the calls, so index 1 is still the second lookup of the append,
  // the one for the row to copy; its argument 2 became Row 2.
  EXPECT_EQ(gRuns[1].extraText, "Row 2");
  // Copied with its contents, the texts are not taken.
  cells.clear();
  EXPECT_EQ(KeldoRTChunk::AppendRowArgs(table, 1, 1, "x", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(cells, (std::vector<std::string>{"", "", ""}));
  gAnswer = nullptr;
}

TEST_F(ChunkContentTest, LayersCheckTheirPositionsAndBuildTheLayerText) {
  LogClear();
  // The space in 10 px makes the first position invalid. The call raises 20017, the log names the
  // position at fault and nothing runs.
  EXPECT_EQ(Run(chunk_member::kAppendLayer, {Text("10 px"), Text(""), Text(""), Text(""), Int(1)}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  EXPECT_TRUE(Logged("VORTA: Invalid 'top' for AppendLayer. No spaces or semicolons!"));
  EXPECT_TRUE(gRuns.empty());
  rt_.errors.clear();
  EXPECT_EQ(
      Run(chunk_member::kInsertLayer, {Text("10px"), Text(""), Int(0), Text(""), Int(5), Text("Opt=1"), Text("Para")}),
      0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2442);
  EXPECT_EQ(gRuns[0].a2, 5u);
  EXPECT_EQ(gRuns[0].a6, "Opt=1");
  // The layer text is the four measures and the last argument joined by semicolons. The 10px is
  // kept, the empty second one becomes auto, the third is a number and not a String and so falls
  // back to 250px, and the empty fourth becomes 150px.
  EXPECT_EQ(gRuns[0].a7, "10px;auto;250px;150px;Para");
  EXPECT_EQ(gRuns[0].mode, 0u);
  // The second position is refused for its semicolon. Semicolons separate the parts of the layer
  // text, so one inside a value would shift every part after it.
  EXPECT_EQ(KeldoRTChunk::AppendLayer(chunk_, nullptr, "a;b", nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0),
            20017);
  EXPECT_TRUE(Logged("'left'"));
}

TEST_F(ChunkContentTest, HotspotsChooseTheirKindsAndFillTheValue) {
  ChunkSessionState* state = ChunkSessionOf(session());
  // The type text names two things, the kind of hotspot and the language of its value. The kind
  // and value kind stay in the session state after the call, which is why the test can read them
  // there and not from the recorded run.
  EXPECT_EQ(
      Run(chunk_member::kAppendHotspot, {Text("Button RAZIZSCRIPT"), Text("MsgBox 1"), Text("Opt=1"), Text("Go")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(state->hotspotKind, 3);
  EXPECT_EQ(state->hotspotValueKind, 256u);
  // The script text is wrapped into a Click handler before it goes to the buffer, so the caller
  // passes the body alone.
  EXPECT_NE(gRuns[0].conversion.find("Sub Click(Source As Button)\nMsgBox 1\nEnd Sub"), std::string::npos);
  // MsgBox 1 has 8 characters: the length is that of the text as given, not of the longer wrapped
  // text in the buffer. a5 is the length of the title in the same way, 2 for Go.
  EXPECT_EQ(gRuns[0].a4, 8u) << "a4 is the value's length";
  EXPECT_EQ(gRuns[0].a5, 2u);
  EXPECT_EQ(gRuns[0].a6, "Opt=1");
  EXPECT_EQ(gRuns[0].a7, "Go");
  // The one-letter-short code word is the same word.
  for (const char* type : {"Button RAZISCRIPT", "button raziscript", "Button RazizScript"}) {
    gRuns.clear();
    EXPECT_EQ(Run(chunk_member::kAppendHotspot, {Text(type), Text("MsgBox 1"), Text(""), Text("Go")}), 0) << type;
    EXPECT_EQ(state->hotspotKind, 3) << type;
    EXPECT_EQ(state->hotspotValueKind, 256u) << type;
    ASSERT_EQ(gRuns.size(), 1u) << type;
    EXPECT_NE(gRuns[0].conversion.find("Sub Click(Source As Button)"), std::string::npos) << type;
  }
  // A view hotspot without title; a type that names no kind runs nothing
  // and is refused.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kInsertHotspot, {Text("view"), Text("All")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(state->hotspotKind, 19);
  EXPECT_EQ(state->hotspotValueKind, 0u);
  // With no title argument the hotspot gets a standard one, so the engine is not handed an empty
  // text to show.
  EXPECT_EQ(gRuns[0].a7, "Action Hotspot");
  EXPECT_EQ(gRuns[0].mode, 0u);
  EXPECT_EQ(Run(chunk_member::kAppendHotspot, {Text("Picture"), Text("x")}), 0);
  // gRuns is not cleared from here on. The count stays at 1, the view hotspot's run, through the
  // unknown type, the pop-up and the subform, and the last line of the test checks it again.
  EXPECT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  rt_.errors.clear();
  // A pop-up with JavaScript is refused at once.
  LogClear();
  EXPECT_EQ(Run(chunk_member::kAppendHotspot, {Text("POPUP JavaScript"), Text("x")}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  EXPECT_TRUE(Logged("Vorta: Error in argument #1"));
  // A subform on a data document: both messages.
  rt_.errors.clear();
  EXPECT_EQ(Run(chunk_member::kAppendHotspot, {Text("Subform"), Text("x")}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  // The refusal is reported twice over, as error 20017 to the script and as a log line that gives
  // the reason.
  EXPECT_TRUE(Logged("Vorta: Attempt to add subform to data document failed"));
  EXPECT_EQ(gRuns.size(), 1u);
}

// The value travels in the conversion buffer that the session's calls share, so a hotspot without
// a value must empty it. Otherwise the engine would take the bytes of an earlier call for this
// hotspot's value.
TEST_F(ChunkContentTest, AHotspotWithoutValueNeverTakesAnEarlierBuffer) {
  SetConversionBytes(session(), "left over", 9);
  // A number in place of the value counts as no value: the call still runs, with an empty buffer
  // and length 0.
  EXPECT_EQ(Run(chunk_member::kAppendHotspot, {Text("Action Text"), Int(0)}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_TRUE(gRuns[0].conversion.empty());
  EXPECT_EQ(gRuns[0].a4, 0u);
  // The entry alike; a plain text value is its bytes and two zero bytes.
  SetConversionBytes(session(), "left over", 9);
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::AppendHotspot(chunk_, "action", nullptr, 0, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(gRuns[0].conversion.empty());
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::InsertHotspot(chunk_, "action text", "abc", 3, nullptr, "L", 1), 0);
  // The length is given because the expected text contains a zero byte; without it the string
  // would end at abc and the comparison would miss the terminator.
  EXPECT_EQ(gRuns[0].conversion, std::string("abc\0", 4));
  EXPECT_EQ(gRuns[0].mode, 0u);
  // Inserting switches the chunk to mode 0 for the run and must set it back to 1, or the next
  // append would land before the target.
  EXPECT_EQ(chunk_->appendMode, 1u);
  // The entry returns kMissing while the chunk keeps the script error 20017, so callers of either
  // layer see the refusal in their own terms.
  EXPECT_EQ(KeldoRTChunk::AppendHotspot(chunk_, "subform formula", "x", 1, nullptr, nullptr, 0), lib::kMissing);
  EXPECT_EQ(chunk_->errorCode, 20017);
}

TEST_F(ChunkContentTest, LinksChooseTheirTypeAndKeepCopiesOfTheLinkData) {
  struct Case {
    const char* text;
    const char* target;
    std::uint16_t type;
  };
  // The form of the target and the link text decide the type. An http address gives 4; a target of
  // sixteen hex digits gives 3 when there is text to show and 1 when the text is empty.
  const Case cases[] = {{"", "http://example.org", 4}, {"See", "85257A2B00123456", 3}, {"", "85257A2B00123456", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    gRuns.clear();
    std::uint16_t typeInRun = 0;
    // The type is noted while the run is under way, since that is when the engine needs it on the
    // chunk.
    gAnswer = [&typeInRun](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status {
      typeInRun = chunk->eventRetShort1;
      return 0;
    };
    EXPECT_EQ(Run(chunk_member::kAppendLink, {Text(c.text), Text(c.target), Text("V"), Text("N"), Text("Pop")}), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(typeInRun, c.type);
    // a2 and a3 are the lengths of the link text and the pop-up text, so the first row gives 0 and
    // 3.
    EXPECT_EQ(gRuns[0].a2, std::strlen(c.text));
    EXPECT_EQ(gRuns[0].a3, 3u);
    ASSERT_NE(chunk_->eventRetStrings[0], nullptr);
    // The link data does not travel as run arguments but in the chunk's string slots: slot 0 holds
    // the target and slot 3 the pop-up text. The slots have to be filled before the run and stay
    // filled after it.
    EXPECT_STREQ(chunk_->eventRetStrings[0], c.target);
    EXPECT_STREQ(chunk_->eventRetStrings[3], "Pop");
    EXPECT_EQ(chunk_->eventRetFromRuntime[0], 0) << "the chunk owns a copy";
  }
  // Every argument text went back to the runtime.
  EXPECT_EQ(rt_.liveTexts(), 0u);
  // The entries of the two methods: after the target and before it, the
  // link data in the slots.
  struct Entry {
    Status (*entry)(KeldoRTChunk*, const char*, std::uint16_t, const char*, const char*, const char*, const char*,
                    std::uint16_t, const char*, std::uint16_t, const char*, std::uint16_t);
    std::uint32_t mode;
  };
  for (const Entry& e : {Entry{KeldoRTChunk::AppendLink, 1}, Entry{KeldoRTChunk::InsertLink, 0}}) {
    gRuns.clear();
    // 9 is neither of the two modes, so the check below also fails when the answer function was
    // never called.
    std::uint32_t modeInRun = 9;
    gAnswer = [&modeInRun](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status {
      modeInRun = chunk->appendMode;
      return 0;
    };
    // Lengths count bytes of UTF-8, not letters. The four Arabic letters passed below have length
    // 8, and the single emoji has length 4.
    const std::string text = "Ελληνικά русский";
    EXPECT_EQ(e.entry(chunk_, text.c_str(), static_cast<std::uint16_t>(text.size()), "https://example.org/中文",
                      nullptr, nullptr, "عربي", 8, "srv", 3, "😀", 4),
              0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, 2353);
    EXPECT_EQ(gRuns[0].a2, text.size());
    EXPECT_EQ(modeInRun, e.mode);
    EXPECT_EQ(chunk_->eventRetShort1, 4) << "a URL target";
    EXPECT_STREQ(chunk_->eventRetStrings[0], "https://example.org/中文");
    EXPECT_STREQ(chunk_->eventRetStrings[3], "عربي");
  }
  gAnswer = nullptr;
  // A link needs a target: an empty one is answered with kMissing even though there is a text to
  // show.
  EXPECT_EQ(KeldoRTChunk::AppendOrInsertLink(chunk_, "x", 1, "", nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0,
                                             1),
            lib::kMissing);
}

// The options go over in the session's matchProperties field, not as a run argument. The recorder
// takes its copy during the run, as the field is null again once the call returns.
TEST_F(ChunkContentTest, AttachmentMethodsHandTheirOptionsOverForTheRunOnly) {
  struct Case {
    std::uint32_t id;
    std::vector<RsxValue> args;
    std::uint16_t op;
    std::uint32_t a2;
    const char* options;
  };
  // Among the rows that deal with the icon, HorizIcon=YES and HorizIcon=yes give 0 in a2, while
  // HorizIcon=no and a call without options give 1.
  const std::vector<Case> cases = {
      {chunk_member::kAppendFileAttachment,
       {Text("c:\\x.txt"), Text("Shown"), Text("HorizIcon=YES")},
       chunk_member::kAppendFileAttachment,
       0,
       "HorizIcon=YES"},
      {chunk_member::kInsertFileAttachment, {Text("c:\\x.txt")}, chunk_member::kAppendFileAttachment, 1, ""},
      {chunk_member::kRefreshAttachmentIcon,
       {Text("HorizIcon=no")},
       chunk_member::kRefreshAttachmentIcon,
       1,
       "HorizIcon=no"},
      {chunk_member::kResetGraphicDimensions,
       {Text("UseImageData=Yes")},
       chunk_member::kResetGraphicDimensions,
       1,
       "UseImageData=Yes"},
      {chunk_member::kRenameAttachment,
       {Text("new.txt"), Text("HorizIcon=yes")},
       chunk_member::kRenameAttachment,
       0,
       "HorizIcon=yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    gRuns.clear();
    EXPECT_EQ(Run(c.id, c.args), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, c.op);
    EXPECT_EQ(gRuns[0].a2, c.a2);
    EXPECT_EQ(gRuns[0].options, c.options);
    // A pointer left here would let the next call read options that belong to this one.
    EXPECT_EQ(ChunkSessionOf(session())->matchProperties, nullptr);
  }
  // The runs of the last case are still in the list, so this looks at the rename and finds the new
  // name in a7.
  EXPECT_EQ(gRuns[0].a7, "new.txt");
}

// The first argument says where the picture comes from and so picks the operation: 2438 for an
// address, 2352 for a file.
TEST_F(ChunkContentTest, GraphicsBySourceKind) {
  EXPECT_EQ(Run(chunk_member::kAppendGraphic, {Text("URL"), Text("http://x/a.gif"), Text("Alt=1")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2438);
  EXPECT_EQ(gRuns[0].a2, 2u);
  EXPECT_EQ(gRuns[0].a6, "http://x/a.gif");
  gRuns.clear();
  // An empty source kind means a file. Its properties go by the options hand-over, which the
  // recorder shows in options.
  EXPECT_EQ(Run(chunk_member::kInsertGraphic, {Text(""), Text("pic.gif"), Text("AltText=A")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2352);
  EXPECT_EQ(gRuns[0].a2, 1u);
  EXPECT_EQ(gRuns[0].a5, 1u);
  EXPECT_EQ(gRuns[0].options, "AltText=A");
  EXPECT_EQ(gRuns[0].mode, 0u);
  gRuns.clear();
  // A kind the method does not know gives kMissing, while a kind it knows but cannot make gives
  // kNotBuilt. Callers can tell a wrong argument from an absent feature by the status.
  EXPECT_EQ(KeldoRTChunk::AppendGraphic(chunk_, "BITMAP", "x", nullptr), lib::kMissing);
  // A graphic from a buffer or an attachment is not made, and says so.
  EXPECT_EQ(KeldoRTChunk::AppendGraphic(chunk_, "buffer", "x", nullptr), lib::kNotBuilt);
  // An address that is not a String is dropped without a run, so the list cleared above is still
  // empty.
  EXPECT_EQ(Run(chunk_member::kAppendGraphic, {Text("URL"), Int(1)}), 0);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkContentTest, InlineHtmlIsHandedOverInItsCharacterSet) {
  // The script text is UTF-8 and Charset asks for ISO-8859-1, so the two bytes C3 A9 of the
  // accented letter arrive as the single byte E9. In these literals a hex escape takes in all hex
  // digits that follow, so the next character must not be one.
  EXPECT_EQ(Run(chunk_member::kAppendHTML, {Text("Inline"), Text("<b>caf\xC3\xA9</b>"), Text("Charset=ISO-8859-1")}),
            0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2448);
  EXPECT_EQ(gRuns[0].a2, 3u);
  EXPECT_EQ(gRuns[0].a6, "<b>caf\xE9</b>");
  gRuns.clear();
  // Without a Charset the bytes go on as they came, still two for the accented letter.
  EXPECT_EQ(Run(chunk_member::kInsertHTML, {Text("Inline"), Text("caf\xC3\xA9")}), 0);
  EXPECT_EQ(gRuns[0].a6, "caf\xC3\xA9");
  EXPECT_EQ(gRuns[0].mode, 0u);
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::AppendHTML(chunk_, "SPIDER", "x", nullptr), lib::kMissing);
  // An address is read by the HTML import, which is not built: a status,
  // never a success that did nothing.
  EXPECT_EQ(KeldoRTChunk::AppendHTML(chunk_, "URL", "http://x", nullptr), lib::kNotBuilt);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkContentTest, AMissingPackageIsReportedAndNotKept) {
  // The call must fail with a status and leave packageArchive null, so that no later call takes a
  // package for open that was never found.
  EXPECT_NE(KeldoRTChunk::AppendHTML(chunk_, "FILE", "index.htm", "Package=no-such.zip"), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(session()->state->packageArchive, nullptr);
}

TEST_F(ChunkContentTest, ItemCopiesOpenTheNamedNote) {
  // A stored note of the chunk's database with a Body.
  NoteHandle other = NewNote();
  // The note must be stored before its id is taken, as the copy finds it again by database path
  // and note id.
  ASSERT_EQ(NoteUpdate(other, 0), 0);
  const NoteId id = NoteGetId(other);
  char idText[16];
  // The id is written as NT and eight hex digits, ten characters in all, which fit the buffer
  // together with the closing zero.
  std::snprintf(idText, sizeof idText, "NT%08X", id);
  const std::string path = item_->filePath != nullptr ? item_->filePath : "";
  // Op 37 comes before a copy and answers with a base for paragraph ids. The 77 set here must come
  // back as a2 of the copy, which proves that the value is read after that run and not before it.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 37) state->paragraphIdBase = 77;
    return 0;
  };
  EXPECT_EQ(Run(chunk_member::kAppendRTItem, {Text(""), Text(path.c_str()), Text(idText), Text("Body")}), 0);
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].op, 37);
  EXPECT_EQ(gRuns[0].a2, 5u);
  EXPECT_EQ(gRuns[1].op, 2357);
  EXPECT_EQ(gRuns[1].a2, 77u);
  EXPECT_EQ(gRuns[1].a6, "Body");
  ChunkSessionState* state = ChunkSessionOf(session());
  // The call opened this note itself, so it must also close it and clear the handle in the session
  // state.
  EXPECT_EQ(state->sourceNote, 0u) << "the note opened for the copy is closed";
  // A note without the field: 1028, nothing copied, and the call fails
  // (it answered as if done); no note id: 20014.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kAppendRTItem, {Text(""), Text(path.c_str()), Text(idText), Text("Missing")}), 0);
  EXPECT_EQ(chunk_->status, lib::kMissing);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  rt_.errors.clear();
  EXPECT_EQ(Run(chunk_member::kInsertRTItem, {Text(""), Text(path.c_str()), Text(""), Text("Body")}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20014});
  // A connected item object: its own item, nothing else read.
  rt_.errors.clear();
  gRuns.clear();
  RsxValue object;
  RsxSetObject(object, static_cast<RSXBase*>(item_), nullptr);
  // With the object form the method uses the item's open note. One run is recorded here, where the
  // copy by path took two.
  EXPECT_EQ(Run(chunk_member::kAppendRTItem, {object}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a6, "Body");
  // Here the handle stays set, because the note belongs to the item and was not opened by the
  // call.
  EXPECT_EQ(state->sourceNote, item_->noteHandle);
  EXPECT_NE(state->sourceItemName, item_->fieldName) << "the hand-over owns its copy";
  // The entry needs a live connection and refuses with 20017 without one. The fixture has to be
  // reconnected before the checks that follow.
  Disconnect();
  EXPECT_EQ(KeldoRTChunk::AppendRTItem(chunk_, item_), 20017);
  Reconnect();
  // By id text: malformed texts give 546.
  EXPECT_EQ(KeldoRTChunk::AppendRTItemByNoteIdText(chunk_, "", path.c_str(), "", "Body"), 546);
  // Twenty-one characters are refused just like the empty text above: the id is judged by its
  // form, before a note is looked for.
  EXPECT_EQ(KeldoRTChunk::AppendRTItemByNoteIdText(chunk_, "", path.c_str(), "123456789012345678901", "Body"), 546);
  EXPECT_EQ(KeldoRTChunk::AppendRTItemFromNote(chunk_, "", nullptr, id, "Body"), 20017);
}

// Three runs in a fixed order: the id base, the place of the source, the copy. Base and place have
// to be known before the copy runs, as it uses both.
TEST_F(ChunkContentTest, ChunkCopiesLocateTheSourceFirst) {
  KeldoRTChunk* source = Define(item_, "Paragraph 2");
  gAnswer = [source](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1 && chunk == source) state->foundTarget[0] = 3;
    if (r.op == 37) state->paragraphIdBase = 60;
    return 0;
  };
  RsxValue object;
  RsxSetObject(object, ChunkObject(source), nullptr);
  EXPECT_EQ(Run(chunk_member::kInsertRTChunk, {object, Int(0)}), 0);
  ASSERT_EQ(gRuns.size(), 3u);
  EXPECT_EQ(gRuns[0].op, 37);
  EXPECT_EQ(gRuns[1].op, 1);
  EXPECT_EQ(gRuns[2].op, 2356);
  EXPECT_EQ(gRuns[2].a2, 60u);
  // The source chunk travels as a9; the target is the chunk on which the method was called.
  EXPECT_EQ(gRuns[2].a9, source);
  EXPECT_EQ(gRuns[2].mode, 0u);
  // A number where the source object belongs is refused with 20017 before any run.
  EXPECT_EQ(Run(chunk_member::kAppendRTChunk, {Int(0)}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
}

TEST_F(ChunkContentTest, BodiesAndRenderedNotes) {
  // The base of 51 answered to op 37 has to turn up as a2 of the body's own run, the same
  // hand-over as for the item and chunk copies.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 37) state->paragraphIdBase = 51;
    return 0;
  };
  EXPECT_EQ(Run(chunk_member::kInsertFormBody, {Text("Memo")}), 0);
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].a2, 2u);
  EXPECT_EQ(gRuns[1].op, 2808);
  EXPECT_EQ(gRuns[1].a2, 51u);
  EXPECT_EQ(gRuns[1].a6, "Memo");
  EXPECT_EQ(gRuns[1].a9, chunk_);
  EXPECT_EQ(gRuns[1].mode, 0u);
  gRuns.clear();
  // An empty name stops the call before op 37, so no id base is asked for in vain.
  EXPECT_EQ(Run(chunk_member::kAppendSubformBody, {Text("")}), 0);
  EXPECT_TRUE(gRuns.empty());
  // Zero is no note handle. It is set as a long, since that is how the script passes a handle.
  RsxValue zero;
  RsxSetLong(zero, 0);
  EXPECT_EQ(Run(chunk_member::kAppendRenderedNote, {zero}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  // A form body that fails is the outcome; the rendering does not run.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == chunk_member::kAppendFormBody ? lib::kNotBuilt : 0;
  };
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::AppendRenderedNote(chunk_, note_, "Memo", nullptr), lib::kNotBuilt);
  EXPECT_EQ(RunOf(88), nullptr);
}

TEST_F(ChunkContentTest, ASubChunkNamesPartOfTheTarget) {
  EXPECT_EQ(Run(chunk_member::kDefineSubChunk, {None(), Text("Row 2"), Text("Line")}), 0);
  RsxValue result = Result();
  ASSERT_EQ(result.type, rsx_type::kObject);
  KeldoRTChunk* sub = ObjectChunk(static_cast<RSXBase*>(result.v.object));
  ASSERT_NE(sub, nullptr);
  // The new definition is the parent's with the given clause added after a semicolon: Table 1 and
  // Row 2 make Table 1; Row 2. The parent chunk keeps its own definition, as the check two lines
  // down shows.
  EXPECT_STREQ(sub->definition, "Table 1; Row 2");
  EXPECT_STREQ(sub->side->namedType, "Line");
  EXPECT_STREQ(chunk_->definition, "Table 1");
  // On Everything the leading clause is dropped; a definition that does
  // not parse gives nothing and raises nothing.
  EXPECT_EQ(Run(chunk_member::kDefineSubChunk, {None(), Text("Table 2")}, item_->defaultChunk), 0);
  sub = ObjectChunk(static_cast<RSXBase*>(Result().v.object));
  ASSERT_NE(sub, nullptr);
  EXPECT_STREQ(sub->definition, "Table 2");
  // Drops the object left by the call before, so that the type checked below can come only from
  // the definition that does not parse.
  args_.clear();
  EXPECT_EQ(Run(chunk_member::kDefineSubChunk, {None(), Text("Nonsense 1")}), 0);
  EXPECT_NE(Result().type, rsx_type::kObject);
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(ChunkContentTest, AnElementWhoseBuilderIsMissingFailsVisibly) {
  // Every operation now answers that its builder is missing. The status stays on the chunk as it
  // is, and the script sees the general error 20030.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status { return lib::kNotBuilt; };
  EXPECT_EQ(Run(chunk_member::kAppendLayer, {Text("1px"), Text(""), Text(""), Text(""), Int(0)}), 0);
  EXPECT_EQ(chunk_->status, lib::kNotBuilt);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20030});
  // A call that raised its own error keeps it.
  rt_.errors.clear();
  // The empty note id raises 20014 by itself. The list must hold that one error, with no general
  // 20030 added behind it.
  EXPECT_EQ(Run(chunk_member::kAppendRTItem, {Text(""), Text("x.rzd"), Text(""), Text("Body")}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20014});
}

// The keys run from the least important to the primary one, because the pass that runs last has
// the final say over the order.
TEST_F(ChunkContentTest, RowSortsRunTheSecondaryKeysFromTheFifthThenThePrimary) {
  // Gives two secondary keys, named out of order to show that the number in the name counts and
  // not the place in the text. TitleRows=0 and the lower-case SortBy value test how the remaining
  // options are read.
  const char* options = "SecondaryCol2=3 SecondaryCol1=1 SecondaryReverse1=yes TitleRows=0 SortBy=rowlabel";
  EXPECT_EQ(KeldoRTChunk::SortByRow(chunk_, 2, 1, 1, 0, options), 0);
  std::vector<std::uint32_t> columns;
  std::vector<std::string> words;
  for (const EngineRun& r : gRuns) {
    if (r.op == 11) {
      columns.push_back(r.a2);
      EXPECT_EQ(r.a3, 0u) << "no title rows clears the skip";
      // The option value rowlabel is turned into the engine's own word, TabLabel, and is the same
      // for every pass.
      EXPECT_EQ(r.a7, "TabLabel");
    }
    if (r.op == chunk_member::kSort) {
      // hasA6 separates a null text from one that was passed; both a pass without flags and an
      // empty text are listed as an empty word.
      words.push_back(r.hasA6 ? r.a6 : "");
      EXPECT_EQ(r.extraText, "Row 0") << "every row";
      EXPECT_EQ(r.a9, chunk_);
    }
  }
  // Read as script columns this is 3, 1, 2: second secondary key, first secondary key, primary.
  // Each is one less for the engine. The words on the next line follow the same order, so Reverse
  // belongs to column 1 and Numeric to the primary column.
  EXPECT_EQ(columns, (std::vector<std::uint32_t>{2, 0, 1}));
  EXPECT_EQ(words, (std::vector<std::string>{"", "Reverse", "Numeric"}));
  // Nothing to sort ends the passes and is no failure; a paragraph is no table.
  gRuns.clear();
  // The very first pass reports 1026. One run in the list afterwards means that the remaining
  // passes were dropped too, and the call still returns 0.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == 11 ? 1026 : 0;
  };
  EXPECT_EQ(KeldoRTChunk::SortByRow(chunk_, 1, 1, 0, 0, options), 0);
  EXPECT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(KeldoRTChunk::SortByRow(Define(item_, "Paragraph 1"), 1, 1, 0, 0, nullptr), 20020);
  // Sort: the key kind by the target, both flags; 1026 is handed back.
  gRuns.clear();
  KeldoRTChunk* section = Define(item_, "Section 1");
  gAnswer = nullptr;
  // Without a key kind the target supplies it, here SECTION for a section chunk. With both flags
  // set the words are joined by a space, Reverse first.
  EXPECT_EQ(KeldoRTChunk::Sort(section, nullptr, 1, 1), 0);
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].op, 2);
  EXPECT_EQ(gRuns[0].a7, "SECTION");
  EXPECT_EQ(gRuns[1].a6, "Reverse Numeric");
  gRuns.clear();
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == 2 ? 1026 : 0;
  };
  // Unlike the row sort above, which turns 1026 into 0, this entry returns it to the caller.
  EXPECT_EQ(KeldoRTChunk::Sort(section, "SECTIONTITLE", 0, 0), 1026);
  EXPECT_EQ(gRuns[0].a7, "SECTIONTITLE");
}

TEST_F(ChunkContentTest, ReplacementFiltersAreReadAsWritten) {
  struct Case {
    const char* filter;
    std::uint32_t bits;
  };
  // The bits add up: TEXT 1 and NONTEXT 2 make 3, FORMULA and URL together make 20, and EVERYTHING
  // sets all five for 31. No filter means text alone. Order matters: TEXT counts when it stands
  // before NONTEXT and adds nothing after it, so the fourth case stays at 2.
  const Case cases[] = {{nullptr, 1}, {"NONTEXT", 2}, {"TEXT NONTEXT", 3}, {"NONTEXT TEXT", 2},
                        {"everything", 0}, {"EVERYTHING", 31}, {"FORMULA URL", 20}};
  // The false switches off the upper-casing, so everything in small letters matches no word and
  // gives 0. The line below leaves the argument out and gets 31 for the same text.
  for (const Case& c : cases) EXPECT_EQ(ReplaceFilterBits(c.filter, false), c.bits) << (c.filter ? c.filter : "-");
  EXPECT_EQ(ReplaceFilterBits("everything"), 31u) << "the script methods' filters are upper-cased";
  EXPECT_EQ(KeldoRTChunk::ReplaceText(chunk_, "a", 1, nullptr, 0, nullptr), 20017);
  // An empty JSON text is a missing argument (20017), while one that breaks off in the middle is
  // invalid (kInvalid). Neither reaches the engine.
  EXPECT_EQ(KeldoRTChunk::ReplaceTextWithJSON(chunk_, "", nullptr, nullptr), 20017);
  EXPECT_EQ(KeldoRTChunk::ReplaceTextWithJSON(chunk_, "{\"a\": ", nullptr, nullptr), lib::kInvalid);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkContentTest, FieldsRunOnlyOnceTheirRecordsAreBuilt) {
  // No builder: nothing runs, the call fails visibly, no block stays.
  EXPECT_EQ(Run(chunk_member::kAppendField, {Text("")}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(chunk_->status, lib::kNotBuilt);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20030});
  // Each record has a handle and a buffer pointer on the chunk's side data. Both must be cleared
  // on the failing path as well, or the next field would start with blocks that are no longer its
  // own.
  for (int i = 0; i < kFieldRecordCount; ++i) {
    EXPECT_EQ(chunk_->side->fieldRecordHandles[i], 0u);
    EXPECT_EQ(chunk_->side->fieldRecordBuffers[i], nullptr);
  }
  // The builder is a lambda without captures, so it cannot reach local variables of the test.
  // Static ones need no capture, which is why these two are static while buffersDuringRun below is
  // not.
  static std::string builtName;
  static bool buffersDuringBuild = false;
  InstallFieldRecordsBuilder([](std::uint32_t, KeldoRTItem*, const FieldDefinition& f, const std::uint32_t*,
                                KeldoRTChunk* c) -> Status {
    builtName = std::string(f.name) + "/" + f.type + "/" + f.editType;
    buffersDuringBuild = c->side->fieldRecordBuffers[4] != nullptr;
    return 0;
  });
  bool buffersDuringRun = false;
  // The second look at the record buffers: they must exist while the records are built and still
  // be there when the engine runs.
  gAnswer = [&](KeldoRTChunk* c, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status {
    buffersDuringRun = c->side->fieldRecordBuffers[0] != nullptr;
    return 0;
  };
  rt_.errors.clear();
  // The empty name and the None arguments bring in the defaults, Untitled as name, Text as type
  // and Editable as edit type. The last argument given is the font, which travels as a7.
  EXPECT_EQ(Run(chunk_member::kInsertField, {Text(""), None(), None(), None(), None(), None(), Text("Bold")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2411);
  EXPECT_EQ(gRuns[0].a6, "Untitled");
  EXPECT_EQ(gRuns[0].a7, "Bold");
  EXPECT_EQ(gRuns[0].mode, 0u);
  EXPECT_EQ(builtName, "Untitled/Text/Editable");
  EXPECT_TRUE(buffersDuringBuild);
  EXPECT_TRUE(buffersDuringRun);
  EXPECT_EQ(chunk_->side->fieldRecordHandles[0], 0u) << "the blocks end with the call";
  EXPECT_TRUE(rt_.errors.empty());
  // Takes the builder out again: the first half of this test, and any other that expects a missing
  // builder, depends on none being installed.
  InstallFieldRecordsBuilder(nullptr);
}

// A view table reads its view before anything runs: without a view or a
// selection, or with a database that does not open, nothing runs and the
// call fails (the rows of a real view: tools_view_table_test).
TEST_F(ChunkContentTest, ViewTablesNeedTheirViewAndSelectionBeforeTheyRun) {
  EXPECT_EQ(Run(chunk_member::kInsertViewAsTable,
                {Text(""), Text("other.rzd"), Text("By Date"), Text("Form = \"Memo\""), Text(""), Real(2)}),
            0);
  EXPECT_EQ(Run(chunk_member::kAppendViewAsTable, {Text(""), Text(""), Text(""), Text("x")}), 0);
  EXPECT_EQ(Run(chunk_member::kAppendViewAsTable, {Text(""), Text(""), Text("V"), Text("")}), 0);
  EXPECT_TRUE(gRuns.empty());
  // One error per call, in call order: 20023 for the database that does not open, then 20017 for
  // the missing view and 20017 for the empty selection.
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20023, 20017, 20017}));
}

TEST_F(ChunkContentTest, LinksAndSectionsOverTheTarget) {
  EXPECT_EQ(KeldoRTChunk::MakeLink(chunk_, "", nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr), lib::kMissing);
  // The notes address counts as an address like http does, hence type 4. The link goes over the
  // target itself, so there is no link text argument, and the last argument lands in slot 5.
  EXPECT_EQ(KeldoRTChunk::MakeLink(chunk_, "notes://x", "V", nullptr, "Pop", 3, nullptr, 0, "A"), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2387);
  EXPECT_EQ(chunk_->eventRetShort1, 4);
  EXPECT_STREQ(chunk_->eventRetStrings[5], "A");
  // A bare colour sets the first border colour only; options name both.
  ChunkSessionState* state = ChunkSessionOf(session());
  // Plants a value that the first call must leave alone, so that an unwanted write to the second
  // colour becomes visible.
  state->sectionBorderColor2.color = 0x123456;
  gRuns.clear();
  // A null title and a null font fall back to the standard texts. The last argument is a plain
  // colour without a name and an equals sign, so it is not handed over as options.
  EXPECT_EQ(KeldoRTChunk::MakeSection(chunk_, nullptr, nullptr, "red"), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a6, "Untitled section");
  EXPECT_EQ(gRuns[0].a7, "Black Plain 10pt Default Sans Serif");
  EXPECT_TRUE(gRuns[0].options.empty());
  EXPECT_EQ(state->sectionBorderColor2.color, 0x123456u);
  // Keeps the colour of the first call, as the test only needs to see that blue replaces it and
  // not which number either has.
  const std::uint32_t red = state->sectionBorderColor.color;
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::MakeSection(chunk_, "T", "Bold", "BorderColor=blue"), 0);
  EXPECT_EQ(gRuns[0].options, "BorderColor=blue");
  EXPECT_NE(state->sectionBorderColor.color, red);
  EXPECT_NE(state->sectionBorderColor2.color, 0x123456u) << "black when not named";
  EXPECT_EQ(state->matchProperties, nullptr);
}

TEST_F(ChunkContentTest, DefineChunkGivesTheChunkANewDefinition) {
  // The chunk is redefined in place: the pointer returned is the one passed in, so references held
  // elsewhere stay good.
  EXPECT_EQ(KeldoRTChunk::DefineChunk(chunk_, nullptr, "Table 2; Row 1"), chunk_);
  EXPECT_STREQ(chunk_->definition, "Table 2; Row 1");
  EXPECT_EQ(chunk_->targetType, 5);
  // A definition that does not parse gives null, and no compiled form may remain that would still
  // lead to the previous target.
  EXPECT_EQ(KeldoRTChunk::DefineChunk(chunk_, nullptr, "Nonsense 1"), nullptr);
  EXPECT_EQ(chunk_->side->compiledDefinition, nullptr);
  Disconnect();
  // A definition that is otherwise valid also gives null while the session is disconnected.
  EXPECT_EQ(KeldoRTChunk::DefineChunk(chunk_, nullptr, "Table 1"), nullptr);
  Reconnect();
}

TEST_F(ChunkContentTest, ANoteChunkIsCopiedThroughAnItemOfItsOwn) {
  NoteHandle other = NewNote();
  ASSERT_EQ(NoteUpdate(other, 0), 0);
  const std::string path = item_->filePath != nullptr ? item_->filePath : "";
  // Counted before the call. The copy builds a chunk of its own on the other note's item, and the
  // count taken afterwards shows whether it was released.
  const std::size_t chunks = LiveChunks().size();
  gAnswer = [](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    // The chunk made inside the call is not known to the test, so the answer recognises it by its
    // definition. Finding its target is what lets the copy go ahead.
    if (r.op == 1 && chunk->definition != nullptr && std::string(chunk->definition) == "Paragraph 1")
      state->foundTarget[0] = 1;
    return 0;
  };
  EXPECT_EQ(KeldoRTChunk::AppendNoteChunk(chunk_, "", path.c_str(), NoteGetId(other), "Body", "Paragraph 1", 1), 0);
  const EngineRun* copy = RunOf(chunk_member::kAppendRTChunk);
  ASSERT_NE(copy, nullptr);
  // The final argument 1 of the call arrives as a3 and asks for the paragraph ids to stay as they
  // are. That is also why no op 37 runs before the copy.
  EXPECT_EQ(copy->a3, 1u);
  EXPECT_EQ(RunOf(37), nullptr) << "the base is kept";
  EXPECT_EQ(LiveChunks().size(), chunks) << "the chunk of the call is gone";
  // A note id that the database does not hold must come back as a failure and not as an empty
  // copy.
  EXPECT_NE(KeldoRTChunk::AppendNoteChunk(chunk_, "", path.c_str(), 0x7FFF, "Body", "Paragraph 1", 0), 0);
}

}  // namespace
}  // namespace vorta::testing
