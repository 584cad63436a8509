// Operation-layer entries of the chunk over a recording engine: repairs,
// the doclink change method, finding, the target and cell entries, chunk
// output and the JSON operations.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/element_kinds.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/error_table.h"
#include "tests/richtext/chunk/chunk_recorder.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

using ChunkLayerTest = ChunkRecordingTest;

// Each run's repair mode as the engine saw it; `found` goes into the first
// found-target word of every run, `failOp` fails with "not built".
std::vector<std::uint32_t> gRepairModes;
void RecordRepairMode(std::uint32_t found, std::uint16_t failOp = 0) {
  gRepairModes.clear();
  gAnswer = [found, failOp](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    gRepairModes.push_back(RepairMode);
    state->foundTarget[0] = found;
    state->foundTarget[1] = found + 1;
    return r.op == failOp ? lib::kNotBuilt : 0;
  };
}

TEST_F(ChunkLayerTest, RepairsRunInRepairModeAndAnswerTheEnginesCount) {
  RecordRepairMode(7);
  EXPECT_EQ(KeldoRTChunk::FixupGraphics(chunk_, 3, "Opt=1"), 7u);
  EXPECT_EQ(KeldoRTChunk::VerifyGraphics(chunk_, 4), 7u);
  EXPECT_EQ(KeldoRTChunk::Fixup(chunk_, 2, nullptr), 7u);
  ASSERT_EQ(gRuns.size(), 3u);
  EXPECT_EQ(gRuns[0].op, 2822);
  EXPECT_EQ(gRuns[0].a2, 3u);
  EXPECT_EQ(gRuns[0].a6, "Opt=1");
  EXPECT_EQ(gRuns[1].op, 2823);
  EXPECT_EQ(gRuns[1].a2, 4u);
  EXPECT_EQ(gRuns[2].op, 2828);
  EXPECT_EQ(gRepairModes, (std::vector<std::uint32_t>{1, 1, 1}));
  EXPECT_EQ(RepairMode, 0u);

  // Mode 10 is the doclink pass, outside repair mode; 13 runs nothing.
  gRuns.clear();
  gRepairModes.clear();
  EXPECT_EQ(KeldoRTChunk::Fixup(chunk_, 10, "Links=1"), 7u);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2362);
  EXPECT_EQ(gRuns[0].a2, 2828u);
  EXPECT_EQ(gRuns[0].a6, "Links=1");
  EXPECT_EQ(gRuns[0].link.change[kLinkReplica], 'N');
  EXPECT_EQ(gRepairModes, (std::vector<std::uint32_t>{0}));
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::Fixup(chunk_, 13, "x"), 0u);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkLayerTest, CheckmarkFixupCommitsBetweenTwoPassesOnlyAfterAGoodFirstPass) {
  RecordRepairMode(2);
  KeldoRTChunk::Fixup(chunk_, 11, "EliminateCheckmarkList=Yes");
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].a2, 11u);
  EXPECT_EQ(gRuns[1].a2, 13u);
  EXPECT_EQ(gRuns[1].a6, "EliminateCheckmarkList=Yes");
  EXPECT_EQ(gRepairModes, (std::vector<std::uint32_t>{1, 1}));

  gRuns.clear();
  KeldoRTChunk::Fixup(chunk_, 11, "EliminateCheckmarkList=No");
  EXPECT_EQ(gRuns.size(), 1u);

  // A first pass that failed is not followed by a commit and a second pass.
  gRuns.clear();
  RecordRepairMode(2, chunk_member::kFixup);
  KeldoRTChunk::Fixup(chunk_, 11, "EliminateCheckmarkList=Yes");
  EXPECT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(chunk_->status, lib::kNotBuilt);
  EXPECT_EQ(RepairMode, 0u);
}

TEST_F(ChunkLayerTest, ChangeDoclinksFillsTheRequestFromItsArguments) {
  const char* unid = "0123456789ABCDEF0123456789ABCDEF";
  ASSERT_EQ(Run(chunk_member::kChangeDoclinks,
                {Text("89ABCDEF01234567"), Text(unid), Text("*none*"), Text("Pop"), Text(""), Text("bad id"),
                 Text(unid), None(), Text("*NONE*"), Text("Hint"), None(), Text("Anchor")}),
            0);
  ASSERT_EQ(gRuns.size(), 1u);
  const EngineRun& r = gRuns[0];
  EXPECT_EQ(r.op, 2362);
  EXPECT_EQ(r.a2, 0u);
  EXPECT_EQ(std::string(r.link.change, kLinkPartCount), "YYYYNN");  // replica, view, note, popup, hint, anchor
  EXPECT_EQ(std::string(r.link.match, kLinkPartCount), "NYNYYY");
  // Replica id: digits 9-16 then 1-8; universal ids 9-16, 1-8, 25-32, 17-24.
  EXPECT_EQ(r.linkWords[0], 0x01234567u);
  EXPECT_EQ(r.linkWords[1], 0x89ABCDEFu);
  EXPECT_EQ(r.linkWords[2], 0x89ABCDEFu);
  EXPECT_EQ(r.linkWords[3], 0x01234567u);
  for (int w = 6; w < 10; ++w) EXPECT_EQ(r.linkWords[w], 0u) << "*NONE* note id";
  EXPECT_EQ(r.linkWords[kLinkMatchWordBase + 2], 0x89ABCDEFu);
  EXPECT_EQ(r.linkTexts[kLinkPopup], "Pop");
  // The texts are the runtime's: the request keeps none after the run, and
  // every argument text went back.
  const LinkChangeRequest after = LinkChange;
  for (int part = 0; part < kLinkPartCount; ++part) {
    EXPECT_EQ(after.text[part], nullptr);
    EXPECT_EQ(after.matchText[part], nullptr);
  }
  EXPECT_EQ(rt_.liveTexts(), 0u);

  // An id of the wrong length changes nothing; only a replica id leaves
  // every other switch off; "*NONE*" in small letters is an empty anchor.
  struct Case {
    std::vector<RsxValue> args;
    const char* change;
  };
  const Case cases[] = {
      {{Text("89ABCDEF0123456")}, "NNNNNN"},
      {{Text("89ABCDEF01234567")}, "YNNNNN"},
      {{Text(""), None(), None(), None(), None(), None(), None(), None(), None(), None(), Text("*none*")}, "NNNNNY"},
  };
  for (const Case& c : cases) {
    gRuns.clear();
    ASSERT_EQ(Run(chunk_member::kChangeDoclinks, c.args), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(std::string(gRuns[0].link.change, kLinkPartCount), c.change);
    EXPECT_EQ(std::string(gRuns[0].link.match, kLinkPartCount), "NNNNNN");
    EXPECT_EQ(gRuns[0].link.text[kLinkAnchor] != nullptr, c.change[kLinkAnchor] == 'Y') << c.change;
    EXPECT_EQ(gRuns[0].linkTexts[kLinkAnchor], "");
    EXPECT_EQ(gRuns[0].link.text[kLinkPopup], nullptr);
  }

  // A replica id write of the right length but not in hex changes nothing.
  gRuns.clear();
  WriteLinkProperty(chunk_, chunk_member::kLinkReplicaID, "89ABCDEF0123456G");
  EXPECT_TRUE(gRuns.empty());
  WriteLinkProperty(chunk_, chunk_member::kLinkReplicaID, "89abcdef01234567");
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].linkWords[0], 0x01234567u);
}

// The native doclink change fills the request as the script method does
// with the same texts; it also reads a universal id in its JSON form.
TEST_F(ChunkLayerTest, LayerDoclinkChangeFillsTheRequestAsTheMethodDoes) {
  const char* unid = "0123456789ABCDEF0123456789ABCDEF";
  const std::string jsonUnid = std::string("{\"@unid\":\"") + unid + "\"}";
  ASSERT_EQ(Run(chunk_member::kChangeDoclinks,
                {Text("89ABCDEF01234567"), Text(unid), Text("*none*"), Text("Pop"), Text(""), Text("bad id"),
                 Text(unid), None(), Text("*NONE*"), Text("Hint"), None(), Text("Anchor")}),
            0);
  ASSERT_EQ(gRuns.size(), 1u);
  const EngineRun method = gRuns[0];
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::ChangeDoclinks(chunk_, "89ABCDEF01234567", unid, "*none*", "Pop", 0, "", "bad id",
                                         jsonUnid.c_str(), nullptr, "*NONE*", 0, "Hint", nullptr, 0, "Anchor"),
            0);
  ASSERT_EQ(gRuns.size(), 1u);
  const EngineRun& r = gRuns[0];
  EXPECT_EQ(r.op, method.op);
  EXPECT_EQ(std::string(r.link.change, kLinkPartCount), std::string(method.link.change, kLinkPartCount));
  EXPECT_EQ(std::string(r.link.match, kLinkPartCount), std::string(method.link.match, kLinkPartCount));
  for (int w = 0; w < 20; ++w) EXPECT_EQ(r.linkWords[w], method.linkWords[w]) << w;
  for (int part = 0; part < kLinkPartCount; ++part) EXPECT_EQ(r.linkTexts[part], method.linkTexts[part]) << part;
  // The caller's texts are not the request's after the run.
  const LinkChangeRequest after = LinkChange;
  for (int part = 0; part < kLinkPartCount; ++part) {
    EXPECT_EQ(after.text[part], nullptr);
    EXPECT_EQ(after.matchText[part], nullptr);
  }
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkLayerTest, FieldUpkeepCountsAndGraphicsValueRunTheirOperations) {
  // The web editor field: operation 71 with the flag and the options handed
  // over; its name comes back cut to the caller's room.
  gAnswer = [](KeldoRTChunk*, KeldoSession* session, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 71) std::snprintf(session->OptionText, sizeof session->OptionText, "Körper_Ω");
    if (r.op == 77) state->foundTarget[0] = r.a2 * 10;
    return 0;
  };
  char name[6] = "xxxxx";
  EXPECT_EQ(KeldoRTChunk::SetWebEditorField(chunk_, 2, "Height=200", name, sizeof name), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 71);
  EXPECT_EQ(gRuns[0].a2, 2u);
  EXPECT_EQ(gRuns[0].options, "Height=200");
  EXPECT_STREQ(name, "Körp");
  EXPECT_EQ(KeldoRTChunk::SetWebEditorField(chunk_, 0, nullptr, nullptr, 0), 0) << "no room: nothing written";
  EXPECT_EQ(KeldoRTChunk::SetWebEditorField(nullptr, 0, nullptr, name, sizeof name), lib::kMissing);

  // MIME fields of a name become rich text: operation 72 with the name;
  // no name runs nothing.
  gRuns.clear();
  EXPECT_EQ(KeldoRTChunk::ChangeNamedFieldType(chunk_, "Тело"), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 72);
  EXPECT_EQ(gRuns[0].a2, std::strlen("Тело"));
  EXPECT_EQ(gRuns[0].a6, "Тело");
  gRuns.clear();
  for (const char* none : {static_cast<const char*>(nullptr), ""})
    EXPECT_EQ(KeldoRTChunk::ChangeNamedFieldType(chunk_, none), lib::kMissing);
  EXPECT_TRUE(gRuns.empty());

  // The text counts answer the engine's first found word for the code.
  for (std::uint16_t code = 1; code <= 4; ++code) EXPECT_EQ(KeldoRTChunk::GetTextStatistic(chunk_, code), code * 10u);
  EXPECT_EQ(gRuns.back().op, 77);
  EXPECT_EQ(gRuns.back().a2, 4u);

  // A value handed to the graphics operation; its outcome is the status.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun& r) -> Status {
    return r.op == 69 ? lib::kNotBuilt : 0;
  };
  gRuns.clear();
  chunk_->status = 5;
  KeldoRTChunk::HandGraphicsValue(chunk_, "Width=120");
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 69);
  EXPECT_EQ(gRuns[0].a6, "Width=120");
  EXPECT_EQ(chunk_->status, lib::kNotBuilt);
}

// A chunk that runs without a script has no one to tell of its events:
// each does nothing, and the two with an answer answer 0.
TEST_F(ChunkLayerTest, EventsWithoutAScriptDoNothing) {
  const char* replacement = "kept";
  std::uint16_t replacementLength = 4;
  JsonRaiseActOnReplaceText(chunk_, "Grüße", 6, &replacement, &replacementLength);
  EXPECT_STREQ(replacement, "kept");
  EXPECT_EQ(replacementLength, 4);
  JsonRaiseActOnText(chunk_, "日本", 6);
  JsonRaiseQueryLinkData(chunk_, "t", 1, 0, "", "", "", "", "", "");
  JsonRaiseQueryExportNames(chunk_, "HTML", "/tmp/x.html", "x.html");
  EXPECT_EQ(JsonRaiseReplaceHTMLScripting(chunk_, "a", "onclick", "js", "f()", ""), 0u);
  EXPECT_EQ(JsonRaiseActOnField(chunk_, "delete"), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(ChunkLayerTest, OnePositionTestAndRuleWords) {
  struct Case {
    const char* definition;
    bool passes;
  };
  const Case cases[] = {
      {"Everything", true},        {"Table 1", true},           {"Table 2-4", true},
      {"Table 1; Row 2", true},    {"After Table 1", true},     {"Inside Table 1; Text 1", true},
      {"Inside Table 1", false},   {"Before Table 1", false},   {"Table *", false},
      {"Table 1,3", false},        {"Outside Table 1", false},
  };
  for (const Case& c : cases) {
    KeldoRTChunk* chunk = Define(item_, c.definition);
    ASSERT_NE(chunk, nullptr) << c.definition;
    EXPECT_EQ(DefinitionNamesOnePosition(chunk->side->compiledDefinition), c.passes) << c.definition;
  }
  EXPECT_TRUE(DefinitionNamesOnePosition(nullptr));

  struct Word {
    const char* text;
    std::uint16_t rule;
  };
  const Word words[] = {{"exact", 1}, {"Entire", 1}, {"ENTIRELY", 1}, {"starts", 2}, {"EndsWith", 3},
                        {"substring", 4}, {"event", 5}, {"Font", 8}, {"notfont", 9}, {"ENTI", 0},
                        {"other", 0}, {"", 0}, {nullptr, 0}};
  for (const Word& w : words) EXPECT_EQ(MatchRuleFromText(w.text), w.rule) << (w.text ? w.text : "null");
}

TEST_F(ChunkLayerTest, FindEntriesLocateFirstAndRefuseAnUnsearchableDefinition) {
  chunk_ = Define(item_, "Before Table 1");
  EXPECT_EQ(KeldoRTChunk::FindNamedElement(chunk_, 0, "Table", "x", 1, "exact", 0), 0);
  EXPECT_EQ(chunk_->status, script_error::kArgumentInvalid);
  chunk_->status = 0;
  EXPECT_EQ(KeldoRTChunk::FindTextElement(chunk_, 0, "x", 1, "exact", "Bold"), 0);
  EXPECT_EQ(chunk_->status, script_error::kArgumentInvalid);
  EXPECT_TRUE(gRuns.empty());

  // Nothing located: no search.
  chunk_ = Define(item_, "Table 1");
  EXPECT_EQ(KeldoRTChunk::FindNamedElement(chunk_, 0, "Table", "x", 1, "exact", 0), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 1);
  EXPECT_EQ(gRuns[0].a2, 2427u);
}

TEST_F(ChunkLayerTest, TargetAndCellEntries) {
  gAnswer = [](KeldoRTChunk* chunk, KeldoSession* session, ChunkSessionState* state, const EngineRun& r) -> Status {
    if (r.op == 1 && r.a2 == chunk_member::kExists && LastClause(chunk->side->compiledDefinition)->rangeStart[0] <= 2)
      state->foundTarget[0] = 1;
    if (r.op == 9) SetConversionBytes(session, reinterpret_cast<const std::uint8_t*>("hello world"), 11);
    return 0;
  };
  EXPECT_TRUE(KeldoRTChunk::NextTarget(chunk_));
  EXPECT_FALSE(KeldoRTChunk::NextTarget(chunk_));
  EXPECT_STREQ(chunk_->definition, "Table 3");
  EXPECT_TRUE(KeldoRTChunk::PreviousTarget(chunk_));
  EXPECT_STREQ(chunk_->definition, "Table 2");

  gRuns.clear();
  KeldoRTChunk::GetTablePropertyByName(chunk_, "RowCount");
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2414);
  EXPECT_EQ(gRuns[0].a2, ElementPropertyIndex(ElementKind::Table, "RowCount"));
  EXPECT_EQ(gRuns[0].a3, 0u);

  struct Copy {
    std::uint32_t size;
    std::uint32_t length;
    const char* text;
  };
  const Copy copies[] = {{64, 11, "hello world"}, {11, 10, "hello worl"}, {6, 5, "hello"}, {1, 0, ""}};
  for (const Copy& c : copies) {
    gRuns.clear();
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(KeldoRTChunk::GetTextIntoBuffer(chunk_, "Text 1", buffer, c.size, 1, "v"), c.length) << c.size;
    EXPECT_STREQ(buffer, c.text);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].a2, 2332u);
    EXPECT_EQ(gRuns[0].a3, 1u);
    EXPECT_EQ(gRuns[0].a6, "v");
  }
  char untouched = 'x';
  EXPECT_EQ(KeldoRTChunk::GetTextIntoBuffer(chunk_, nullptr, &untouched, 0, 0, nullptr), 0u);
  EXPECT_EQ(untouched, 'x');

  gRuns.clear();
  KeldoRTChunk::SetCellBorders(chunk_, "Double", nullptr, "1", "thick");
  KeldoRTChunk::SetCellBorders(chunk_, "none", "single", "7", "0.5");
  ASSERT_EQ(gRuns.size(), 2u);
  EXPECT_EQ(gRuns[0].op, 2393);
  EXPECT_EQ(gRuns[0].a6, "2N1N");
  EXPECT_EQ(gRuns[1].a6, "0170");

  // No key database: the open fails and no pass runs.
  gRuns.clear();
  EXPECT_NE(KeldoRTChunk::LinkMatching(chunk_, "", "db.rzd", "Keys", "F", nullptr, nullptr), 0);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkLayerTest, ChunkOutputGoesThroughTheGenerationAndShowsItsFailure) {
  // The body is the render operation over the sub-definition.
  char* text = KeldoRTChunk::GenerateHTMLText(chunk_, "Text 1", "HTML", "", 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text).substr(0, 9), "<!DOCTYPE");
  KeldoFree(session(), __LINE__, __FILE_NAME__, text);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2419);
  EXPECT_EQ(gRuns[0].extraText, "Text 1");

  // A failing body gives no text, and its status.
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status { return lib::kNotBuilt; };
  EXPECT_EQ(KeldoRTChunk::GenerateHTMLText(chunk_, nullptr, "HTML", "", 0), nullptr);
  EXPECT_EQ(chunk_->status, lib::kNotBuilt);

  // The design export runs operation 89, inline by default.
  gRuns.clear();
  chunk_->status = 0;
  EXPECT_EQ(KeldoRTChunk::RenderDesignInline(chunk_, nullptr), item_->state);
  EXPECT_EQ(chunk_->status, lib::kNotBuilt);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 89);
  EXPECT_EQ(gRuns[0].a3, 1u);
  gAnswer = nullptr;

  static std::vector<std::string> options;
  options.clear();
  const ItemHooks saved = CurrentItemHooks();
  ItemHooks hooks;
  hooks.generateChunkHTMLBuffer = [](KeldoRTChunk*, const char* text, std::uint32_t length) -> Status {
    options.emplace_back(text, length);
    return 0;
  };
  InstallItemHooks(hooks);
  KeldoRTChunk::RenderDesignInline(chunk_, nullptr);
  KeldoRTChunk::RenderDesignInline(chunk_, "DesignToHTML='Yes'");
  InstallItemHooks(saved);
  EXPECT_EQ(options, (std::vector<std::string>{"DesignToHTML='inline'", "DesignToHTML='Yes'"}));
  EXPECT_EQ(chunk_->status, 0);
}

TEST_F(ChunkLayerTest, FieldsFromJsonAnswerAValidErrorTextAndLogNoWholeDocument) {
  EXPECT_EQ(KeldoRTChunk::AppendFieldsWithJSON(chunk_, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(KeldoRTChunk::AppendFieldsWithJSON(chunk_, "", nullptr, nullptr, nullptr), nullptr);

  // The text after the error holds quotes, a backslash and a secret.
  const std::string secret(200, 's');
  const std::string json = "{\"a\": 1, \"b\": ] \"q\\\"\\\\\", \"password\": \"" + secret + "\"}";
  LogClear();
  char* reply = KeldoRTChunk::AppendFieldsWithJSON(chunk_, json.c_str(), nullptr, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  cJSON* parsed = cJSON_Parse(reply);
  ASSERT_NE(parsed, nullptr) << reply;
  const cJSON* error = cJSON_GetObjectItem(cJSON_GetObjectItem(parsed, "@parser"), "@error");
  ASSERT_TRUE(cJSON_IsString(error)) << reply;
  EXPECT_EQ(std::string(error->valuestring), json.substr(json.find(']')));
  cJSON_Delete(parsed);
  KeldoFree(session(), __LINE__, "test", reply);
  EXPECT_TRUE(LogContains("JSON parse error"));
  EXPECT_FALSE(LogContains(secret));
  EXPECT_TRUE(gRuns.empty());

  // Well-formed JSON goes to the field builder, which is not there yet.
  EXPECT_EQ(KeldoRTChunk::AppendFieldsWithJSON(chunk_, "{\"fields\": []}", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(KeldoRTChunk::JSONScript(chunk_, "{\"jsonrpc\": \"2.0\"}", 1, nullptr), nullptr);
  EXPECT_TRUE(gRuns.empty());
}

}  // namespace
}  // namespace vorta::testing
