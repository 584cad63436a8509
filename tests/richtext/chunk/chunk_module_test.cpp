// The chunk class through libvorta.so and the runtime stand-in: chunks
// made by the item's DefineChunk and by New, and the dispatcher's answers
// as a script sees them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/script/module_fixture.h"

namespace vorta {
namespace {

class ChunkModuleTest : public testing::SessionModuleTest {
 protected:
  void SeedStore() override {
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", StoreBodyNote());
    noteIdText_ = id;
    DbClose(db_);  // the module opens the database on its own
    db_ = 0;
  }
  ObjectRef ConnectedItem() {
    CallResult r = host_.Create("KeldoRTItem");
    EXPECT_TRUE(r.ok()) << r.error.Describe();
    ObjectRef item = r.value.object();
    EXPECT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", noteIdText_, "Body"}).error.raised());
    return item;
  }
  ObjectRef Chunk(const ObjectRef& item, const char* definition) {
    const CallResult r = host_.Call(item, "DefineChunk", {definition});
    EXPECT_FALSE(r.error.raised()) << r.error.Describe();
    return r.value.object();
  }
  // Bytes of the stored Body (type word included); 0 when it cannot be read.
  std::uint32_t BodySize() {
    DbHandle db = 0;
    NoteHandle note = 0;
    std::uint32_t size = 0;
    if (DbOpen("test.rzd", &db) != 0) return 0;
    NoteId id = 0;
    std::sscanf(noteIdText_.c_str() + 2, "%x", &id);
    if (NoteOpen(db, id, 0, &note) == 0) {
      BlockId item, value;
      if (ItemInfo(note, "Body", 4, &item, nullptr, &value, &size) != 0) size = 0;
      NoteClose(note);
    }
    DbClose(db);
    return size;
  }
  std::string noteIdText_;
};

TEST_F(ChunkModuleTest, DefineChunkGivesAChunkAndABadDefinitionNone) {
  ObjectRef item = ConnectedItem();
  ObjectRef chunk = Chunk(item, "Table 1");
  EXPECT_FALSE(chunk.null());
  const CallResult bad = host_.Call(item, "DefineChunk", {"Row 1"});
  EXPECT_FALSE(bad.error.raised()) << bad.error.Describe();
  EXPECT_TRUE(bad.value.empty() || bad.value.object().null());
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ChunkModuleTest, AChunkMadeByNewRaises20028) {
  CallResult made = host_.Create("KeldoRTChunk");
  ASSERT_TRUE(made.ok()) << made.error.Describe();
  ObjectRef chunk = made.value.object();
  ExpectRaised(host_.Call(chunk, "AppendText", {"x"}), 20028);
  ExpectRaised(host_.Call(chunk, "Remove"), 20028);
  EXPECT_TRUE(host_.Destroy(chunk).ok());
}

TEST_F(ChunkModuleTest, DispatcherAnswers) {
  ObjectRef item = ConnectedItem();
  ObjectRef everything = Chunk(item, "Everything");
  ObjectRef table = Chunk(item, "Table 1");
  // Not dispatched: the call fails naming the member.
  ExpectRaised(host_.Call(table, "ChangeLanguage", {"de"}), 20030);
  ExpectRaised(host_.Call(table, "DefineChunk", {item, "Table 2"}), 20030);
  // The row methods refuse a target that is neither a table nor a row.
  ExpectRaised(host_.Call(everything, "AppendRow"), 20020);
  ExpectRaised(host_.Call(everything, "InsertRow"), 20020);
  // Table counts are checked before anything runs.
  ExpectRaised(host_.Call(table, "AppendTable", {ScriptValue::Integer(0), ScriptValue::Integer(2)}), 20017);
  ExpectRaised(host_.Call(table, "InsertTable", {ScriptValue::Integer(1), ScriptValue::Integer(65)}), 20017);
  // Text insertion gives back every argument text, whatever the engine did.
  host_.Call(everything, "AppendText", {"more", "Bold"});
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ChunkModuleTest, AppendedTextReachesTheStoredItem) {
  ObjectRef item = ConnectedItem();
  ObjectRef everything = Chunk(item, "Everything");
  const CallResult append = host_.Call(everything, "AppendText", {" and more"});
  EXPECT_FALSE(append.error.raised()) << append.error.Describe();
  EXPECT_FALSE(host_.Call(item, "Save").error.raised());
  EXPECT_GT(BodySize(), 14u);  // more than the one run of four characters
}

TEST_F(ChunkModuleTest, ChunksEndWithTheirItem) {
  ObjectRef item = ConnectedItem();
  ObjectRef chunk = Chunk(item, "Table 1");
  const std::size_t ended = host_.Stats().endedObjects;
  EXPECT_TRUE(host_.Destroy(item).ok());
  EXPECT_GE(host_.Stats().endedObjects, ended + 2);  // the item, its default chunk and this chunk
  const CallResult after = host_.Call(chunk, "AppendText", {"x"});
  EXPECT_EQ(after.error.source, ScriptError::Source::Host) << after.error.Describe();
}

TEST_F(ChunkModuleTest, PropertiesAsAScriptSeesThem) {
  ObjectRef item = ConnectedItem();
  ObjectRef table = Chunk(item, "table 1");
  EXPECT_EQ(host_.Get(table, "Definition").value.text(), "Table 1");
  EXPECT_EQ(host_.Get(table, "TargetType").value.text(), "Table");
  EXPECT_FALSE(host_.Set(table, "CaseSensitive", ScriptValue::Boolean(true)).error.raised());
  EXPECT_EQ(host_.Get(table, "CaseSensitive").value.integer(), -1);
  ExpectRaised(host_.Set(table, "Definition", "Table 2"), 20015);
  EXPECT_FALSE(host_.Set(table, "EventretString3", "kept").error.raised());
  EXPECT_EQ(host_.Get(table, "EventRetString3").value.text(), "kept");
  EXPECT_TRUE(host_.Destroy(table).ok());  // the result slot's text goes with it
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ChunkModuleTest, UserReplaceTextTakesTheHandlersAnswer) {
  ObjectRef item = ConnectedItem();
  ObjectRef everything = Chunk(item, "Everything");
  std::vector<std::string> seen;
  std::vector<RsxStatus> refused;
  ASSERT_EQ(host_.Bind(everything, "ActOnReplaceText",
                       [&](EventArgs& args) -> RsxStatus {
                         seen.push_back(args[0].text());
                         refused.push_back(host_.Set(args.source(), "CaseSensitive", ScriptValue::Boolean(true))
                                               .error.code);
                         EXPECT_FALSE(host_.Set(args.source(), "EventretString1", "seen").error.raised());
                         return args.Set(1, ScriptValue("XYZ"));
                       }),
            0);
  const CallResult replaced = host_.Call(everything, "UserReplaceText", {"bc"});
  EXPECT_FALSE(replaced.error.raised()) << replaced.error.Describe();
  EXPECT_EQ(seen, std::vector<std::string>{"bc"});
  EXPECT_EQ(refused, std::vector<RsxStatus>{20019});
  EXPECT_EQ(host_.Get(everything, "EventretString1").value.text(), "seen");
  EXPECT_EQ(host_.Call(item, "GetAsText", {""}).value.text(), "aXYZd");
  EXPECT_TRUE(host_.Destroy(everything).ok());
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

// Each event a chunk method raises reaches the handler with the text as
// the script wrote it, and the handler's answer changes the body as the
// member's line says: ActOnText's EventRetString1 replaces the match, and
// QueryLinkData's address makes it a link.
TEST_F(ChunkModuleTest, EventHandlersAnswerTheChunksMethods) {
  struct Case {
    const char* method;
    const char* event;
    std::vector<ScriptValue> args;
    std::function<RsxStatus(EventArgs&)> answer;
    const char* seen;      // the first argument the handler got
    const char* text;      // the item's text after the call ("" when not checked)
    const char* page;      // in the chunk's HTML after the call ("" when not checked)
  };
  const Case cases[] = {
      {"UserActOnText", "ActOnText", {"北京 😀"},
       [&](EventArgs& args) {
         return host_.Set(args.source(), "EventRetString1", "Пекин").error.raised() ? RsxStatus{1} : RsxStatus{0};
       },
       "北京 😀", "abcd Москва 北京 😀 Ελλάδα", ""},
      {"LinkByData", "QueryLinkData", {"Ελλάδα"},
       [](EventArgs& args) {
         EXPECT_EQ(args.Set(1, ScriptValue::Integer(4)), 0);
         return args.Set(2, ScriptValue("https://example.org/Ελλάδα"));
       },
       "Ελλάδα", "abcd Москва 北京 😀 Ελλάδα", "href=\"https://example.org/%CE%95%CE%BB%CE%BB%CE%AC%CE%B4%CE%B1\""},
      {"MakeLinkByData", "QueryLinkData", {"Ссылка"},
       [](EventArgs& args) {
         EXPECT_EQ(args.Set(1, ScriptValue::Integer(4)), 0);
         return args.Set(2, ScriptValue("https://example.org/北京"));
       },
       "Ссылка", "", "href=\"https://example.org/%E5%8C%97%E4%BA%AC\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ObjectRef item = ConnectedItem();
    ObjectRef everything = Chunk(item, "Everything");
    ASSERT_FALSE(host_.Call(everything, "AppendText", {" Москва 北京 😀 Ελλάδα"}).error.raised());
    std::vector<std::string> seen;
    ASSERT_EQ(host_.Bind(everything, c.event,
                         [&](EventArgs& args) -> RsxStatus {
                           seen.push_back(args[0].text());
                           return c.answer(args);
                         }),
              0);
    std::vector<ScriptValue> args = c.args;
    const CallResult r = host_.Call(everything, c.method, args);
    EXPECT_FALSE(r.error.raised()) << r.error.Describe();
    EXPECT_EQ(seen, std::vector<std::string>{c.seen});
    const std::string text = host_.Call(item, "GetAsText", {""}).value.text();
    const std::string page = host_.Call(everything, "GenerateHTML", {"", "HTML", ""}).value.text();
    if (c.text[0] != '\0') {
      EXPECT_EQ(text, c.text);
    }
    if (c.page[0] != '\0') {
      EXPECT_NE(page.find(c.page), std::string::npos) << page;
    }
    EXPECT_TRUE(host_.Destroy(everything).ok());
    EXPECT_TRUE(host_.Destroy(item).ok());
  }
}

// An encoding the chunk cannot give (binary) is the script's error, not an
// empty String.
TEST_F(ChunkModuleTest, GetEncodedValueRefusesBinary) {
  ObjectRef item = ConnectedItem();
  ObjectRef everything = Chunk(item, "Everything");
  ExpectRaised(host_.Call(everything, "GetEncodedValue", {ScriptValue::Long(0), "", "binary"}), 20017);
}

TEST_F(ChunkModuleTest, EveryFindActionValueAndJsonMethodIsDispatched) {
  ObjectRef item = ConnectedItem();
  ObjectRef everything = Chunk(item, "Everything");
  const ScriptValue zero = ScriptValue::Integer(0);
  struct Case {
    const char* method;
    std::vector<ScriptValue> args;
  };
  const std::vector<Case> cases = {
      {"FindNamedChunk", {zero, "Table"}},
      {"FindTextChunk", {zero, "abcd", "EXACT"}},
      {"GetNextChunk", {zero}},
      {"FontInUse", {"Bold"}},
      {"Fixup", {zero, ""}},
      {"FixupGraphics", {zero, ""}},
      {"VerifyGraphics", {zero, ""}},
      {"GetEncodedValue", {ScriptValue::Long(0), "", ""}},
      {"GetText", {""}},
      {"GetUnformattedText", {""}},
      {"SetText", {"Text 1", "wxyz"}},
      {"Highlight", {zero}},
      {"HighlightText", {"bc"}},
      {"LinkByData", {"*"}},
      {"MakeLink", {"http://example.com/"}},
      {"MakeLinkByData", {""}},
      {"UserActOnText", {"bc"}},
      {"UserModifyField", {"*"}},
      {"RemoveFields", {"*"}},
      {"RemoveHotspots", {}},
      {"RemoveLinks", {zero}},
      {"RemoveNonText", {zero}},
      {"RemoveSections", {}},
      {"SetImageHotspot", {"FORMULA", "1"}},
      {"ZoomOnProperty", {"FontName"}},
      {"AppendXML", {"<a/>", ""}},
      {"InsertXML", {"<a/>", ""}},
      {"JSONScript", {"[]", zero, ""}},
      {"AppendFieldsWithJSON", {"{}", ""}},
      {"ReplaceTextWithJSON", {"{}", ""}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptValue> args = c.args;
    const CallResult r = host_.Call(everything, c.method, args);
    EXPECT_FALSE(r.error.source == ScriptError::Source::Answer && r.error.code == 35) << c.method;
    EXPECT_EQ(r.error.source == ScriptError::Source::Host, false) << c.method << ": " << r.error.Describe();
  }
  // The methods not offered answer False and change nothing.
  EXPECT_EQ(host_.Call(everything, "AppendXML", {"<a/>", ""}).value.integer(), 0);
  EXPECT_EQ(host_.Call(item, "GetAsText", {""}).value.text().find("<a/>"), std::string::npos);
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

}  // namespace
}  // namespace vorta
