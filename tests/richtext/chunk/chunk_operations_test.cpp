// The chunk's operation-layer entries over a recording engine: target
// navigation, counting, zoom, access by name, removals, changes and image
// hotspots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/records/para/image_resource_size.h"
#include "richtext/records/scan/chunk_definition.h"
#include "tests/richtext/chunk/chunk_recorder.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// An engine over `count` elements of the innermost clause's kind: the
// locate operation finds occurrence n when 1 <= n <= count.
void ElementsExist(std::uint32_t count) {
  gAnswer = [count](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1 && r.a2 == chunk_member::kExists) {
      const ElementSpecClause* last = LastClause(chunk->side->compiledDefinition);
      const std::uint32_t n = last->rangeStart[0];
      if (n >= 1 && n <= count) state->foundTarget[0] = state->foundTarget[1] = 10 + n;
    }
    return 0;
  };
}

using ChunkOperationsTest = ChunkRecordingTest;

TEST_F(ChunkOperationsTest, NavigationStepsTheInnermostClause) {
  ElementsExist(3);
  struct Step {
    bool next;  // else previous
    bool answer;
    const char* definition;
  };
  const Step steps[] = {
      {true, true, "Table 2"},  {true, true, "Table 3"},   {true, false, "Table 4"},
      {false, true, "Table 3"}, {false, true, "Table 2"},  {false, true, "Table 1"},
      {false, false, "Table 0"}, {false, false, "Table 0"},
  };
  for (const Step& s : steps) {
    const bool answer = s.next ? KeldoRTChunk::GetNextTarget(chunk_, 0) : KeldoRTChunk::GetPreviousTarget(chunk_, 0);
    EXPECT_EQ(answer, s.answer) << s.definition;
    EXPECT_STREQ(chunk_->definition, s.definition);
  }
}

TEST_F(ChunkOperationsTest, RangesMoveAsAWholeAndLastTargetMovesTheFirstOnly) {
  chunk_ = Define(item_, "Table 2-4");
  ElementsExist(10);
  KeldoRTChunk::GetNextTarget(chunk_, 0);
  EXPECT_STREQ(chunk_->definition, "Table 3-5");
  KeldoRTChunk::GetPreviousTarget(chunk_, 0);
  KeldoRTChunk::GetPreviousTarget(chunk_, 0);
  EXPECT_STREQ(chunk_->definition, "Table 1-3");
  struct Case {
    const char* start;
    std::uint32_t tables;
    bool answer;
    std::uint32_t last;
  };
  const Case cases[] = {{"Table 1", 3, true, 3}, {"Table 5", 3, true, 3}, {"Table 1", 0, false, 0}};
  for (const Case& c : cases) {
    chunk_ = Define(item_, c.start);
    ElementsExist(c.tables);
    EXPECT_EQ(KeldoRTChunk::GetLastTarget(chunk_), c.answer) << c.start << " of " << c.tables;
    EXPECT_EQ(LastClause(chunk_->side->compiledDefinition)->rangeStart[0], c.last);
  }
  // Every occurrence: nothing to step.
  chunk_ = Define(item_, "Table *");
  gRuns.clear();
  EXPECT_FALSE(KeldoRTChunk::GetNextTarget(chunk_, 0));
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkOperationsTest, CountingLeavesTheDefinitionAsItWas) {
  chunk_ = Define(item_, "Everything");
  ElementsExist(3);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk_, "Table"), 3);
  EXPECT_STREQ(chunk_->definition, "Everything");
  EXPECT_EQ(chunk_->side->compiledDefinition->next, nullptr);
  EXPECT_EQ(chunk_->targetType, static_cast<std::uint16_t>(ElementKind::Everything));
  ElementsExist(0);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk_, "Table"), 0);
  gRuns.clear();
  const std::uint32_t single = chunk_->side->singleTarget;
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk_, "Nonsense"), -1);
  EXPECT_EQ(chunk_->side->singleTarget, single);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkOperationsTest, ZoomNarrowsAndZoomOutRestores) {
  ASSERT_TRUE(KeldoRTChunk::ZoomIn(chunk_, "Row 2"));
  EXPECT_STREQ(chunk_->definition, "Table 1; Row 2");
  EXPECT_EQ(chunk_->targetType, static_cast<std::uint16_t>(ElementKind::Row));
  EXPECT_STREQ(chunk_->unzoomedDefinition, "Table 1");
  ASSERT_TRUE(KeldoRTChunk::ZoomIn(chunk_, "Column 3"));
  EXPECT_STREQ(chunk_->definition, "Table 1; Row 2; Column 3");
  KeldoRTChunk::ZoomOut(chunk_);
  EXPECT_STREQ(chunk_->definition, "Table 1");
  EXPECT_EQ(chunk_->targetType, static_cast<std::uint16_t>(ElementKind::Table));
  EXPECT_EQ(chunk_->unzoomedDefinition, nullptr);
  KeldoRTChunk::ZoomOut(chunk_);  // nothing to undo
  EXPECT_STREQ(chunk_->definition, "Table 1");
  // A text that does not parse changes nothing but the first-zoom record.
  const std::uint32_t single = chunk_->side->singleTarget;
  EXPECT_FALSE(KeldoRTChunk::ZoomIn(chunk_, "Nonsense 1"));
  EXPECT_STREQ(chunk_->definition, "Table 1");
  EXPECT_STREQ(chunk_->unzoomedDefinition, "Table 1");
  EXPECT_EQ(chunk_->side->singleTarget, single);
  KeldoRTChunk::ZoomOut(chunk_);
  EXPECT_EQ(chunk_->unzoomedDefinition, nullptr);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkOperationsTest, ReadsByName) {
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1) state->foundTarget[0] = 42;
    if (r.op == 27) SetResultText(ResultText1(s), "Heading");
    if (r.op == 77) state->foundTarget[0] = 7;
    if (r.op == 9) SetConversionBytes(s, "0123456789", 10);
    return 0;
  };
  char buffer[64];
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"FirstRecord", "42"},       {"accentsensitive", "1.000000"}, {"StyleName", "Heading"},
      {"ForbiddenContent", "7"},   {"Definition", "Table 1"},       {"TargetType", "Table"},
      {"NoSuchProperty", ""},
  };
  for (const Case& c : cases) {
    KeldoRTChunk::GetPropertyText(chunk_, c.name, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.text) << c.name;
  }
  // A buffer smaller than the value gets size - 1 characters.
  EXPECT_EQ(KeldoRTChunk::GetPropertyText(chunk_, "Text", buffer, 5), 4);
  EXPECT_STREQ(buffer, "0123");
  EXPECT_EQ(KeldoRTChunk::GetPropertyNumber(chunk_, "FirstRecord"), 42);
}

TEST_F(ChunkOperationsTest, WritesByName) {
  EXPECT_EQ(KeldoRTChunk::SetPropertyNumber(chunk_, "casesensitive", -1), 1u);
  EXPECT_EQ(KeldoRTChunk::GetPropertyNumber(chunk_, "CaseSensitive"), 1);
  LogClear();
  EXPECT_EQ(SetPropertyText(chunk_, "Definition", "Table 2", 0), 0u);
  EXPECT_TRUE(LogContains("Unable to set read-only property 'Definition'"));
  EXPECT_EQ(SetPropertyText(chunk_, "GraphicHeight", "2", 0), 0u);
  EXPECT_TRUE(LogContains("No handler enabled to set property 'GraphicHeight'"));
  EXPECT_TRUE(gRuns.empty());
  // Option strings: the row that comes first in the table, with the same tests.
  EXPECT_EQ(SetPropertyText(chunk_, "Text=abc RowLabel=r1", nullptr, 0), 1u);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 42);
  EXPECT_EQ(gRuns[0].a6, "r1");
  gRuns.clear();
  EXPECT_EQ(SetPropertyText(chunk_, "LinkURL=http://x", nullptr, 0), 0u);
  EXPECT_TRUE(gRuns.empty());
  // A formula that does not compile writes nothing.
  EXPECT_EQ(SetPropertyText(chunk_, "ActionFormula", "@If(", 0), 0u);
  EXPECT_TRUE(gRuns.empty());
  // A non-zero number is a true flag.
  EXPECT_EQ(KeldoRTChunk::SetPropertyNumber(chunk_, "RowLabel", 5), 1u);
  EXPECT_STREQ(ResultText1(session()), "TRUE");
  // A failed write says so.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status { return st::kNotSupported; };
  EXPECT_EQ(SetPropertyText(chunk_, "Text", "x", 1), 0u);
}

TEST_F(ChunkOperationsTest, RegexReadsFilterTheText) {
  chunk_ = Define(item_, "Paragraph 2");
  gAnswer = [](KeldoRTChunk* chunk, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    if (r.op != 9) return 0;
    const std::uint32_t n = chunk->side->compiledDefinition->rangeStart[0];
    const std::string text = n <= 2 ? "order " + std::to_string(100 + n) + " placed" : "";
    SetConversionBytes(s, text.data(), text.size());
    return 0;
  };
  char buffer[64];
  KeldoRTChunk::GetPropertyTextRegex(chunk_, "Text", buffer, sizeof buffer, "[0-9]+", nullptr);
  EXPECT_STREQ(buffer, "102");
  chunk_ = Define(item_, "Paragraph *");
  KeldoRTChunk::GetPropertyTextRegex(chunk_, "Text", buffer, sizeof buffer, "[0-9]+", nullptr);
  EXPECT_STREQ(buffer, "101;102;");
  EXPECT_EQ(chunk_->side->compiledDefinition->rangeCount, 0u);
  // An expression that does not compile reads the property plainly.
  chunk_ = Define(item_, "Paragraph 1");
  KeldoRTChunk::GetPropertyTextRegex(chunk_, "Text", buffer, sizeof buffer, "([0-9", nullptr);
  EXPECT_STREQ(buffer, "order 101 placed");
}

TEST_F(ChunkOperationsTest, RemovalsAndChangesRunTheirOperation) {
  struct Case {
    const char* what;
    std::function<Status()> run;
    std::vector<std::uint16_t> ops;
  };
  char table[] = "BorderStyle=Solid extra";
  const Case cases[] = {
      {"Remove", [&] { return KeldoRTChunk::Remove(chunk_); }, {chunk_member::kRemove}},
      {"RemoveFields", [&] { return KeldoRTChunk::RemoveFields(chunk_, nullptr, 0); }, {chunk_member::kRemoveFields}},
      {"RemoveHotspots", [&] { return KeldoRTChunk::RemoveHotspots(chunk_); }, {chunk_member::kRemoveHotspots}},
      {"RemoveLinks", [&] { return KeldoRTChunk::RemoveLinks(chunk_, 0x10001); }, {chunk_member::kRemoveLinks}},
      {"RemoveNonText", [&] { return KeldoRTChunk::RemoveNonText(chunk_, 1); }, {chunk_member::kRemoveNonText}},
      {"RemoveSections", [&] { return KeldoRTChunk::RemoveSections(chunk_); }, {chunk_member::kRemoveSections}},
      {"ChangeFont", [&] { return KeldoRTChunk::ChangeFont(chunk_, "Bold", nullptr, 1); }, {chunk_member::kChangeFont}},
      {"ChangeFont without spec", [&] { return KeldoRTChunk::ChangeFont(chunk_, nullptr, nullptr, 0); }, {}},
      {"ChangeParagraph",
       [&] { return KeldoRTChunk::ChangeParagraph(chunk_, "Align=Center", nullptr, 3); },
       {chunk_member::kChangeParagraph}},
      {"ChangeTable", [&] { return KeldoRTChunk::ChangeTable(chunk_, table, 17); }, {chunk_member::kChangeTable}},
      {"SplitCells", [&] { return KeldoRTChunk::SplitCells(chunk_); }, {chunk_member::kSplitCells}},
  };
  for (const Case& c : cases) {
    gRuns.clear();
    EXPECT_EQ(c.run(), 0) << c.what;
    std::vector<std::uint16_t> ops;
    for (const EngineRun& r : gRuns) ops.push_back(r.op);
    EXPECT_EQ(ops, c.ops) << c.what;
  }
  EXPECT_STREQ(table, "BorderStyle=Solid");
  gRuns.clear();
  KeldoRTChunk::RemoveLinks(chunk_, 0x10001);
  EXPECT_EQ(gRuns[0].a2, 1u);
  EXPECT_TRUE(KeldoRTChunk::MergeCells(chunk_, 1, 1, 2, 2));
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == 35 ? st::kBadArgument : 0;
  };
  gRuns.clear();
  EXPECT_FALSE(KeldoRTChunk::MergeCells(chunk_, 1, 1, 2, 2));
  EXPECT_EQ(gRuns.size(), 1u);  // a failed range check merges nothing
}

TEST_F(ChunkOperationsTest, ConvertBitmapsLettersChooseTheSteps) {
  struct Case {
    const char* letters;
    std::vector<std::uint16_t> ops;
  };
  // The note has no $FILE item: the storage step has nothing to do.
  const Case cases[] = {{nullptr, {chunk_member::kConvertBitmaps}},
                        {"", {chunk_member::kConvertBitmaps}},
                        {"B", {chunk_member::kConvertBitmaps}},
                        {"S", {}},
                        {"b", {}}};
  for (const Case& c : cases) {
    gRuns.clear();
    KeldoRTChunk::ConvertBitmaps(chunk_, c.letters);
    std::vector<std::uint16_t> ops;
    for (const EngineRun& r : gRuns) ops.push_back(r.op);
    EXPECT_EQ(ops, c.ops) << (c.letters != nullptr ? c.letters : "null");
  }
  EXPECT_EQ(KeldoRTChunk::ExportGraphic(chunk_, nullptr, nullptr), nullptr);
  EXPECT_EQ(chunk_->status, lib::kMissing);
  EXPECT_EQ(KeldoRTChunk::ExtractOLEFile(chunk_, nullptr, nullptr), lib::kMissing);
}

// The prepared code reaches the region builder: the flag that makes the
// builder write it as the region's click event is up while the operation
// runs, and down again after it.
TEST_F(ChunkOperationsTest, ImageHotspotCode) {
  std::string code;
  std::uint32_t flagDuringRun = 0;
  gAnswer = [&](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    if (r.op == chunk_member::kSetImageHotspot) code.assign(s->ConvertText, s->resultLength);
    if (r.op == chunk_member::kSetImageHotspot) flagDuringRun = HotspotFlag;
    return 0;
  };
  EXPECT_EQ(KeldoRTChunk::SetImageHotspot(chunk_, "raziscript", "Print 1", 7, nullptr, nullptr, 0), 0);
  EXPECT_EQ(code.rfind("'++RazizScript Development Environment:2:5:(Options):0:66\n\n", 0), 0u);
  EXPECT_NE(code.find(":2:2:Click:1:12\nSub Click(Source As Button)\nPrint 1\nEnd Sub"), std::string::npos);
  EXPECT_EQ(gRuns.back().a7, "Default");
  const char own[] = "sub click(s)\nEnd Sub";
  KeldoRTChunk::SetImageHotspot(chunk_, "RAZIZSCRIPT", own, sizeof own - 1, nullptr, "1,2", 3);
  EXPECT_EQ(code.substr(code.size() - (sizeof own - 1)), own);
  flagDuringRun = 0;
  KeldoRTChunk::SetImageHotspot(chunk_, "JavaScript", "alert(1);x", 10, nullptr, nullptr, 0);
  EXPECT_EQ(code.size(), 11u);
  EXPECT_EQ(flagDuringRun, 1u);
  EXPECT_EQ(HotspotFlag, 0u);
  // Without code the region gets no click event.
  KeldoRTChunk::SetImageHotspot(chunk_, "JavaScript", nullptr, 0, nullptr, nullptr, 0);
  EXPECT_EQ(flagDuringRun, 0u);
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::SetImageHotspot(chunk_, "VBSCRIPT", "x", 1, nullptr, nullptr, 0), 257);
  EXPECT_EQ(KeldoRTChunk::SetImageHotspot(chunk_, "FORMULA", "@If(", 0, nullptr, nullptr, 0), 20017);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(KeldoRTChunk::SetImageHotspot(chunk_, "Formula", "@True", 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(ChunkSessionOf(session())->matchProperties, nullptr);
}

TEST_F(ChunkOperationsTest, ValueReaders) {
  struct Case {
    const char* edge;
    std::uint32_t code;
  };
  for (const Case& c : {Case{"left", 1}, Case{"R", 2}, Case{"top", 3}, Case{"b", 4}, Case{"", 0}, Case{nullptr, 0}}) {
    gRuns.clear();
    KeldoRTChunk::GetCellBorder(chunk_, c.edge);
    EXPECT_EQ(gRuns[0].a2, c.code);
  }
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    if (r.op == chunk_member::kGetEncodedValue) SetConversionBytes(s, "QUJD", 4);
    if (r.op == chunk_member::kGetTargetProperties) SetResultText(s->ConvertText, "Width=10 Name='t1'");
    return 0;
  };
  gRuns.clear();
  EXPECT_STREQ(KeldoRTChunk::GetEncodedValue(chunk_, 0, 1, 1), "QUJD");
  EXPECT_EQ(gRuns[0].a2, 4096u);
  EXPECT_EQ(KeldoRTChunk::GetEncodedValue(chunk_, 100, 0, 0), nullptr);
  KeldoRTChunk::GetEncodedValue(chunk_, 65535, 0, 7);
  EXPECT_EQ(gRuns.back().a2, 65341u);
  // Binary is refused rather than read as plain.
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::GetEncodedValue(chunk_, 0, 2, 0), nullptr);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(chunk_->errorCode, 20017);
  EXPECT_STREQ(KeldoRTChunk::GetHTMLValue(chunk_, "href", nullptr), "");
  EXPECT_TRUE(gRuns.empty());
  KeldoRTChunk::GetHTMLValue(chunk_, "Id", "Cell");
  EXPECT_EQ(gRuns[0].a2, 2u);
  EXPECT_EQ(gRuns[0].a3, 2u);
  EXPECT_STREQ(KeldoRTChunk::GetTargetProperties(chunk_, "Table", ""), "Width=10 Name='t1'");
  EXPECT_STREQ(KeldoRTChunk::GetTargetProperties(chunk_, "Table", "Width"), "10");
  EXPECT_STREQ(KeldoRTChunk::GetTargetProperties(chunk_, "Table", "Height"), "");
}

TEST_F(ChunkOperationsTest, SubChunksNameTheTargetByPosition) {
  chunk_ = Define(item_, "Text 'Total' 1");
  ASSERT_NE(chunk_, nullptr);
  chunk_ = Define(item_, "Table 2");
  KeldoRTChunk* row = NewChunkFromDefinition(chunk_, "Row 3");
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->definition, "Table 2; Row 3");
  EXPECT_EQ(row->item, item_);
  EXPECT_EQ(NewChunkFromDefinition(chunk_, "Nonsense 1"), nullptr);
  EXPECT_STREQ(chunk_->definition, "Table 2");
  KeldoRTChunk* text = Define(item_, "Text 'Total' 1");
  KeldoRTChunk* inside = NewChunkFromDefinition(text, "Paragraph 1");
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(std::string(inside->definition).find("Total"), std::string::npos);
}

}  // namespace
}  // namespace vorta::testing

namespace vorta::testing {
namespace {

TEST_F(ChunkOperationsTest, AnImageResourceIsMeasuredInPixelsThroughAChunk) {
  NoteHandle resource = 0;
  ASSERT_EQ(NoteCreate(db_, &resource), 0);
  const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'i', 'm', 'g', '!'};
  ASSERT_EQ(ItemAppend(resource, 0, "$ImageData", 10, 1, run, sizeof run), 0);
  ASSERT_EQ(NoteUpdate(resource, 0), 0);
  const NoteId id = NoteGetId(resource);
  NoteClose(resource);
  gAnswer = [](KeldoRTChunk* chunk, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    EXPECT_STREQ(chunk->definition, "Graphic 1");
    if (r.op == 93) SetResultText(ResultText3(s), "120");
    if (r.op == 92) SetResultText(ResultText3(s), "80");
    return 0;
  };
  std::uint16_t width = 0, height = 0;
  ASSERT_EQ(MeasureImageResource(session(), db_, id, &width, &height), 0);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 80);
  // A read the engine cannot make fails the measure; nothing is changed.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status { return lib::kNotBuilt; };
  width = height = 7;
  EXPECT_EQ(MeasureImageResource(session(), db_, id, &width, &height), lib::kNotBuilt);
  EXPECT_EQ(width + height, 14);
}

}  // namespace
}  // namespace vorta::testing

namespace vorta::testing {
namespace {

TEST_F(ChunkOperationsTest, ReplaceWrappersScopeBitsAndRefusals) {
  struct Case {
    const char* filter;  // null: absent
    std::uint32_t scope;
  };
  const Case cases[] = {{nullptr, 1}, {"", 1}, {"NONTEXT", 2}, {"text nontext", 3}, {"Everything", 31},
                        {"formula url", 20}, {"nothing", 0}};
  for (const Case& c : cases) {
    gRuns.clear();
    std::vector<RsxValue> args{Text("old"), Text("new")};
    if (c.filter != nullptr) args.push_back(Text(c.filter));
    RsxMethodCall call{args.data(), static_cast<std::uint16_t>(args.size()), chunk_member::kReplaceText};
    chunk_->ExecuteMethod(&call);
    ASSERT_EQ(gRuns.size(), 1u) << (c.filter ? c.filter : "none");
    EXPECT_EQ(gRuns[0].a7, "old");
    EXPECT_EQ(gRuns[0].a6, "new");
    EXPECT_EQ(gRuns[0].a4, c.scope) << (c.filter ? c.filter : "none");
    gRuns.clear();
    std::vector<RsxValue> user{Text("old")};
    if (c.filter != nullptr) user.push_back(Text(c.filter));
    RsxMethodCall userCall{user.data(), static_cast<std::uint16_t>(user.size()), chunk_member::kUserReplaceText};
    chunk_->ExecuteMethod(&userCall);
    ASSERT_EQ(gRuns.size(), c.scope != 0 ? 1u : 0u) << (c.filter ? c.filter : "none");
    if (c.scope != 0) {
      EXPECT_EQ(gRuns[0].a4, c.scope) << (c.filter ? c.filter : "none");
    }
  }
  rt_.errors.clear();
  std::vector<RsxValue> empty{Text(""), Text("x")};
  RsxMethodCall call{empty.data(), 2, chunk_member::kReplaceText};
  gRuns.clear();
  chunk_->ExecuteMethod(&call);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkOperationsTest, NavigationAndZoomWrappers) {
  ElementsExist(3);
  std::vector<RsxValue> result(1);
  RsxClear(result[0]);
  RsxMethodCall next{result.data(), 1, chunk_member::kGetNextTarget};
  std::vector<bool> answers;
  for (int i = 0; i < 3; ++i) {
    chunk_->ExecuteMethod(&next);
    answers.push_back(result[0].v.integer != 0);
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
  std::vector<RsxValue> count{RsxValue{}, Text("Row")};
  RsxClear(count[0]);
  RsxMethodCall getCount{count.data(), 2, chunk_member::kGetCount};
  chunk_->ExecuteMethod(&getCount);
  EXPECT_EQ(count[0].type, rsx_type::kLong);
  EXPECT_STREQ(chunk_->definition, "Table 4");
  std::vector<RsxValue> zoom{Text("Nonsense 1")};
  RsxMethodCall zoomIn{zoom.data(), 1, chunk_member::kZoomIn};
  chunk_->ExecuteMethod(&zoomIn);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  std::vector<RsxValue> row{Text("Row 2")};
  RsxMethodCall zoomRow{row.data(), 1, chunk_member::kZoomIn};
  chunk_->ExecuteMethod(&zoomRow);
  EXPECT_STREQ(chunk_->definition, "Table 4; Row 2");
  RsxMethodCall zoomOut{nullptr, 0, chunk_member::kZoomOut};
  chunk_->ExecuteMethod(&zoomOut);
  EXPECT_STREQ(chunk_->definition, "Table 4");
}

}  // namespace
}  // namespace vorta::testing

namespace vorta::testing {
namespace {

TEST_F(ChunkOperationsTest, CellColourHtmlValueAndFontWrites) {
  KeldoRTChunk::SetCellColor(chunk_, "nope");
  KeldoRTChunk::SetHTMLValue(chunk_, "href", "x", nullptr);
  KeldoRTChunk::SetHTMLValue(chunk_, nullptr, "x", nullptr);
  EXPECT_FALSE(KeldoRTChunk::FontInUse(chunk_, nullptr));
  EXPECT_TRUE(gRuns.empty());
  KeldoRTChunk::SetCellColor(chunk_, "#00ff00");
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2394);
  EXPECT_EQ(ChunkSessionOf(session())->cellColorRgb, 0xFF00u);
  KeldoRTChunk::SetHTMLValue(chunk_, "class", nullptr, "table");
  EXPECT_EQ(gRuns.back().op, 2422);
  EXPECT_EQ(gRuns.back().a2, 3u);
  EXPECT_EQ(gRuns.back().a3, 1u);
  EXPECT_EQ(gRuns.back().a7, "");
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    if (r.op == chunk_member::kFontInUse && r.a6 == "Arial") SetResultText(ResultText1(s), "1");
    return 0;
  };
  EXPECT_TRUE(KeldoRTChunk::FontInUse(chunk_, "Arial"));
  EXPECT_FALSE(KeldoRTChunk::FontInUse(chunk_, "Courier"));
}

}  // namespace
}  // namespace vorta::testing
