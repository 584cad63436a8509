// The methods that answer a new chunk (FindTextChunk, FindNamedChunk,
// GetNextChunk) through libvorta.so and the runtime stand-in, over a
// stored body of seven text runs followed by three tables with HTML ids.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/script/module_fixture.h"

namespace vorta {
namespace {

// Seven text runs "t1" to "t7", each its own record.
std::vector<std::uint8_t> SevenRuns() {
  std::vector<std::uint8_t> value;
  for (int i = 1; i <= 7; ++i) {
    const std::string text = "t" + std::to_string(i);
    const std::size_t at = value.size();
    value.resize(at + 8 + text.size(), 0);
    PutU16(value.data(), at, 0xFF85);
    PutU16(value.data(), at + 2, static_cast<std::uint16_t>(8 + text.size()));
    value[at + 4] = 1;
    value[at + 7] = 10;
    std::copy(text.begin(), text.end(), value.begin() + static_cast<std::ptrdiff_t>(at + 8));
  }
  return value;
}

class ChunkFindModuleTest : public testing::SessionModuleTest {
 protected:
  void SeedStore() override {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    const std::vector<std::uint8_t> runs = SevenRuns();
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, runs.data(), static_cast<std::uint32_t>(runs.size())), 0);
    ASSERT_EQ(NoteUpdate(note, 1), 0);
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", NoteGetId(note));
    noteIdText_ = id;
    NoteClose(note);
    DbClose(db_);  // the module opens the database on its own
    db_ = 0;
  }
  void SetUp() override {
    SessionModuleTest::SetUp();
    item_ = host_.Create("KeldoRTItem").value.object();
    ASSERT_FALSE(host_.Call(item_, "Connect", {"", "test.rzd", noteIdText_, "Body"}).error.raised());
    everything_ = Chunk("Everything");
    for (const char* id : {"first", "second", "third"})
      ASSERT_FALSE(host_.Call(everything_, "AppendTable",
                              {ScriptValue::Integer(1), ScriptValue::Integer(2), std::string("TableHTMLID=") + id})
                       .error.raised());
  }
  ObjectRef Chunk(const char* definition) {
    const CallResult r = host_.Call(item_, "DefineChunk", {definition});
    EXPECT_FALSE(r.error.raised()) << r.error.Describe();
    return r.value.object();
  }
  // The definition of the chunk a find method answered; "" for none.
  std::string Found(const CallResult& r) {
    EXPECT_FALSE(r.error.raised()) << r.error.Describe();
    if (r.value.empty() || r.value.object().null()) return "";
    return host_.Get(r.value.object(), "Definition").value.text();
  }

  std::string noteIdText_;
  ObjectRef item_;
  ObjectRef everything_;
};

TEST_F(ChunkFindModuleTest, FoundChunksNameTheirElementInTheWholeItem) {
  struct Case {
    const char* from;
    const char* method;
    std::vector<ScriptValue> args;
    const char* found;  // "" for no chunk
  };
  const std::vector<Case> cases = {
      {"Everything", "FindTextChunk", {ScriptValue::Integer(1), "t7", "EXACT"}, "Text 7"},
      {"Everything", "FindTextChunk", {ScriptValue::Integer(1), "t", "STARTS"}, "Text 1"},
      {"Text 3", "FindTextChunk", {ScriptValue::Integer(0), "t", "Starts"}, "Text 4"},
      {"Everything", "FindTextChunk", {ScriptValue::Integer(1), "none", "EXACT"}, ""},
      {"Everything", "FindNamedChunk", {ScriptValue::Integer(1), "Table", "third", "EXACT"}, "Table 3"},
      {"Table 1", "FindNamedChunk", {ScriptValue::Integer(0), "Table", "", ""}, "Table 2"},
      {"Everything", "FindNamedChunk", {ScriptValue::Integer(1), "Table", "sec", "STARTS"}, "Table 2"},
      {"Everything", "FindNamedChunk", {ScriptValue::Integer(1), "Table", "fourth", "EXACT"}, ""},
      {"Everything", "FindNamedChunk", {ScriptValue::Integer(1), "Nothing", "", ""}, ""},
      {"Table 1", "GetNextChunk", {ScriptValue::Integer(0)}, "Table 2"},
      {"Text 6", "GetNextChunk", {ScriptValue::Integer(0)}, "Text 7"},
      {"Text 1", "GetNextChunk", {ScriptValue::Integer(1)}, ""},  // a run has nothing inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.method + " " + c.found);
    ObjectRef from = Chunk(c.from);
    std::vector<ScriptValue> args = c.args;
    EXPECT_EQ(Found(host_.Call(from, c.method, args)), c.found);
  }
}

TEST_F(ChunkFindModuleTest, AFoundTextIsAChunkOfItsOwn) {
  const CallResult r = host_.Call(everything_, "FindTextChunk", {ScriptValue::Integer(1), "t7", "EXACT"});
  ASSERT_FALSE(r.value.empty());
  ObjectRef found = r.value.object();
  ASSERT_FALSE(found.null());
  EXPECT_EQ(host_.Get(found, "TargetType").value.text(), "Text");
  EXPECT_EQ(host_.Call(found, "GetUnformattedText", {""}).value.text(), "t7");
  // A definition that names no position to start from is refused.
  ExpectRaised(host_.Call(Chunk("Before Table 1"), "FindNamedChunk", {ScriptValue::Integer(0), "Table"}), 20017);
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

}  // namespace
}  // namespace vorta
