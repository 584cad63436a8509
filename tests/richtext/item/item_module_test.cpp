// The item class through libvorta.so and the runtime stand-in: connect,
// commit and save as a script sees them, and the errors it raises.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/script/module_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// Drives the item class by method name through the script host, then checks the result in the
// stored database. The fixture seeds a note with a Body field and closes its database, so the
// module has to open the file by path. Tests create an object, connect it by note id or by a
// borrowed note handle, call members and look at the raised error, the log and the stored item
// sizes. A connect can fail without raising, so a following Save or GetAsText with error 20027 is
// how the tests see that the item is not connected.
class ItemModuleTest : public testing::SessionModuleTest {
 protected:
  void SeedStore() override {
    noteId_ = StoreBodyNote(&origin_);
    DbClose(db_);  // the module opens the database on its own
    // Zeroing the member marks the handle as closed, so nothing later takes it for an open
    // database.
    db_ = 0;
  }
  ObjectRef NewItem() {
    CallResult r = host_.Create("KeldoRTItem");
    EXPECT_TRUE(r.ok()) << r.error.Describe();
    return r.value.object();
  }
  std::string IdText() {
    char b[16];
    std::snprintf(b, sizeof b, "NT%08X", noteId_);
    return b;
  }
  std::string UnidText() {
    char b[40];
    const std::uint32_t* w = origin_.unid.w;
    // The words of each half are printed high word first, so the order is 1, 0, 3, 2 and not the
    // order in memory. The 32 digits and the NUL take 33 of the 40 bytes.
    std::snprintf(b, sizeof b, "%08X%08X%08X%08X", w[1], w[0], w[3], w[2]);
    return b;
  }
  // Opens the database afresh, so it sees what was saved and not what an item still holds in
  // memory. The result has one size per item of the name. A missing item gives an empty list, and
  // so does a database or note that does not open.
  std::vector<std::uint32_t> StoredSizes(const char* name) {
    std::vector<std::uint32_t> sizes;
    DbHandle db = 0;
    NoteHandle note = 0;
    if (DbOpen("test.rzd", &db) != 0) return sizes;
    if (NoteOpen(db, noteId_, 0, &note) == 0) {
      const auto len = static_cast<std::uint16_t>(std::strlen(name));
      BlockId item, value;
      std::uint32_t size = 0;
      Status s = ItemInfo(note, name, len, &item, nullptr, &value, &size);
      while (s == 0) {
        sizes.push_back(size);
        s = ItemInfoNext(note, item, name, len, &item, nullptr, &value, &size);
      }
      NoteClose(note);
    }
    // Reached also when NoteOpen fails, so the database handle is released on both paths.
    DbClose(db);
    return sizes;
  }

  NoteId noteId_ = 0;
  OriginatorId origin_;
};

TEST_F(ItemModuleTest, ConnectByIdTextsThenSave) {
  char plain[16];
  std::snprintf(plain, sizeof plain, "%X", noteId_);
  // The same note is named in three ways: NT with eight digits, bare hexadecimal digits without
  // leading zeros, and the 32-digit universal id. A fresh item for each keeps one connection from
  // hiding the failure of the next.
  for (const std::string& id : {IdText(), std::string(plain), UnidText()}) {
    SCOPED_TRACE(id);
    ObjectRef item = NewItem();
    const CallResult c = host_.Call(item, "Connect", {"", "test.rzd", id, "Body"});
    EXPECT_FALSE(c.error.raised()) << c.error.Describe();
    const CallResult s = host_.Call(item, "Save");
    EXPECT_FALSE(s.error.raised()) << s.error.Describe();
  }
  // Three rounds of connect and save leave a single Body item of 14 bytes, so saving neither adds
  // a second item nor makes the value grow.
  EXPECT_EQ(StoredSizes("Body"), std::vector<std::uint32_t>{14});
  EXPECT_EQ(host_.Stats().liveTexts, 0u);  // every argument slot given back
}

TEST_F(ItemModuleTest, MissingFieldWithAndWithoutCreate) {
  ObjectRef item = NewItem();
  // Connect itself stays silent about the missing field; the state shows in the next call that
  // needs a connection.
  EXPECT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Other"}).error.raised());
  ExpectRaised(host_.Call(item, "Save"), 20027);  // not connected: the field is missing

  // The fifth argument, 1, asks for the field to be created. The same object is used again, so a
  // failed connect does not spoil a later one.
  EXPECT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Other", ScriptValue::Integer(1)})
                   .error.raised());
  EXPECT_FALSE(host_.Call(item, "Save").error.raised());
  EXPECT_EQ(StoredSizes("Other"), std::vector<std::uint32_t>{96});
}

TEST_F(ItemModuleTest, Refusals) {
  ObjectRef item = NewItem();
  // The first four calls leave one argument unusable at a time: the path, the id, an id of 17
  // digits, which is neither a note id nor a 32-digit universal id, and the field name. They share
  // error 20012.
  ExpectRaised(host_.Call(item, "Connect", {"", "", IdText(), "Body"}), 20012);
  ExpectRaised(host_.Call(item, "Connect", {"", "test.rzd", "", "Body"}), 20012);
  ExpectRaised(host_.Call(item, "Connect", {"", "test.rzd", "12345678901234567", "Body"}), 20012);
  ExpectRaised(host_.Call(item, "Connect", {"", "test.rzd", IdText(), ""}), 20012);
  // An id text with anything but hexadecimal digits names no note, though
  // its leading digits would.
  char plain[16];
  std::snprintf(plain, sizeof plain, "%X", noteId_);
  char negated[16];
  // The text is the two's complement of the id behind a minus sign. For a note id of 902 it reads
  // -FFFFF6FE, which a parser that accepts signs and wraps at 32 bits would turn back into 902.
  // The sign must therefore be refused by itself.
  std::snprintf(negated, sizeof negated, "-%X", 0u - noteId_);
  for (const std::string& id : {std::string(plain) + "QQ-not-an-id", std::string(negated)}) {
    SCOPED_TRACE(id);
    ExpectRaised(host_.Call(item, "Connect", {"", "test.rzd", id, "Body"}), 20012);
    ExpectRaised(host_.Call(item, "Create", {"", "test.rzd", id, "Body"}), 20012);
  }
  // The arguments are well formed from here on, so the errors differ: 20023 for a database that
  // does not open, 20024 for a zero note handle and 20027 for a call without a connection.
  ExpectRaised(host_.Call(item, "Connect", {"", "nothere.rzd", IdText(), "Body"}), 20023);
  ExpectRaised(host_.Call(item, "ConnectBackend", {ScriptValue::Long(0), "Body"}), 20024);
  ExpectRaised(host_.Call(item, "Save"), 20027);
  // Commit on a disconnected item does nothing and raises nothing.
  EXPECT_FALSE(host_.Call(item, "Commit").error.raised());
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ItemModuleTest, ConnectBackendBorrowsTheNote) {
  DbHandle db = 0;
  NoteHandle note = 0;
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  ASSERT_EQ(NoteOpen(db, noteId_, 0, &note), 0);
  ASSERT_EQ(ItemSetText(note, "Subject", "plain"), 0);
  {
    ObjectRef item = NewItem();
    // A script Long is a signed 32-bit number, so the handle travels as the same bits under a
    // cast.
    EXPECT_FALSE(host_.Call(item, "ConnectBackend", {ScriptValue::Long(static_cast<std::int32_t>(note)), "Body"})
                     .error.raised());
    EXPECT_FALSE(host_.Call(item, "Save").error.raised());
    // A text item is neither rich text nor MIME: logged, not connected.
    EXPECT_FALSE(host_.Call(item, "ConnectBackend", {ScriptValue::Long(static_cast<std::int32_t>(note)), "Subject"})
                     .error.raised());
    EXPECT_TRUE(LogContains("Not rich text or MIME."));
    // The item was connected to Body just before. The refused connect ends that connection as
    // well, so Save cannot go on writing to the earlier field.
    ExpectRaised(host_.Call(item, "Save"), 20027);
    EXPECT_FALSE(host_.Call(item, "ConnectBackend",
                            {ScriptValue::Long(static_cast<std::int32_t>(note)), "Made", ScriptValue::Integer(1)})
                     .error.raised());
    EXPECT_FALSE(host_.Call(item, "Save").error.raised());
    // The item is destroyed while the note is still open, so the check after the block shows what
    // its destruction did to the handle.
    EXPECT_TRUE(host_.Destroy(item).ok());
  }
  // The item never closes a note it was lent.
  EXPECT_EQ(NoteGetId(note), noteId_);
  NoteClose(note);
  DbClose(db);
  // The test made no NoteUpdate call, so the new field reached the file through the item's Save.
  // The size is read after both handles are closed.
  EXPECT_EQ(StoredSizes("Made"), std::vector<std::uint32_t>{96});
}

TEST_F(ItemModuleTest, GetAsText) {
  ObjectRef item = NewItem();
  // Without a connection GetAsText raises an error rather than returning an empty text that could
  // be taken for an empty field.
  ExpectRaised(host_.Call(item, "GetAsText"), 20027);
  ASSERT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Body"}).error.raised());
  const CallResult plain = host_.Call(item, "GetAsText");
  ASSERT_FALSE(plain.error.raised()) << plain.error.Describe();
  EXPECT_EQ(plain.value.ToText(), "abcd");
  // A number counts as no options.
  const CallResult number = host_.Call(item, "GetAsText", {ScriptValue::Long(5)});
  ASSERT_FALSE(number.error.raised()) << number.error.Describe();
  EXPECT_EQ(number.value.ToText(), "abcd");
  const CallResult options = host_.Call(item, "GetAsText", {"SpaceForParagraphs=Yes RemoveWhitespace=No"});
  ASSERT_FALSE(options.error.raised()) << options.error.Describe();
  EXPECT_EQ(options.value.ToText(), "abcd");
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ItemModuleTest, DefineFontChunkAndProperty) {
  ObjectRef item = NewItem();
  ExpectRaised(host_.Call(item, "DefineFont", {"Arial"}), 20027);
  ASSERT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Body"}).error.raised());
  // SANS is not a known family, and WIDE is not a known pitch although SWISS before it is valid.
  // Both words are checked before the face is added.
  ExpectRaised(host_.Call(item, "DefineFont", {"Arial", "SANS"}), 20017);
  ExpectRaised(host_.Call(item, "DefineFont", {"Arial", "SWISS", "WIDE"}), 20017);
  EXPECT_TRUE(StoredSizes("$Fonts").empty());  // refused faces are not added
  const CallResult font = host_.Call(item, "DefineFont", {"Vorta Sans", "swiss", "variable"});
  EXPECT_FALSE(font.error.raised()) << font.error.Describe();
  // An empty family is accepted, unlike an unknown one, and the pitch may be left out.
  EXPECT_FALSE(host_.Call(item, "DefineFont", {"Vorta Mono", ""}).error.raised());
  EXPECT_FALSE(host_.Call(item, "Save").error.raised());
  // Two faces were defined, yet there is one $Fonts item: the faces share a single table.
  EXPECT_EQ(StoredSizes("$Fonts").size(), 1u);

  // The name and the definition must both be non-empty; either one missing gives the same error.
  ExpectRaised(host_.Call(item, "DefineProperty", {"", "Table 1"}), 20017);
  ExpectRaised(host_.Call(item, "DefineProperty", {"Name", ""}), 20017);
  EXPECT_FALSE(host_.Call(item, "DefineProperty", {"First", "Table 1"}).error.raised());
  EXPECT_FALSE(host_.Call(item, "DefineProperty", {"Loose", "Table ("}).error.raised());
  // A definition that does not parse is refused, not kept as nothing.
  ExpectRaised(host_.Call(item, "DefineProperty", {"Bad", "Frobnicate 1"}), 20017);

  const CallResult chunk = host_.Call(item, "DefineChunk", {"Table 1", "Sales"});
  EXPECT_FALSE(chunk.error.raised()) << chunk.error.Describe();
  EXPECT_FALSE(chunk.value.empty());
  // A definition that does not parse: no chunk (Nothing), and no error
  // either.
  const CallResult bad = host_.Call(item, "DefineChunk", {"Frobnicate 1"});
  EXPECT_FALSE(bad.error.raised()) << bad.error.Describe();
  // The kind is asserted first because the next line reads the value as an object.
  ASSERT_EQ(bad.value.kind(), ValueKind::Object);
  EXPECT_TRUE(bad.value.object().null());
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ItemModuleTest, SetAsTextReplacesTheText) {
  ObjectRef item = NewItem();
  ExpectRaised(host_.Call(item, "SetAsText", {"new"}), 20027);
  ASSERT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Body"}).error.raised());
  EXPECT_FALSE(host_.Call(item, "SetAsText", {"new"}).error.raised());
  EXPECT_EQ(host_.Call(item, "GetAsText").value.ToText(), "new");
  // The second text replaces "new" instead of being added to it. The extra argument changes
  // nothing here, as the text holds no semicolon.
  EXPECT_FALSE(host_.Call(item, "SetAsText", {"two", ";"}).error.raised());
  EXPECT_EQ(host_.Call(item, "GetAsText").value.ToText(), "two");
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

TEST_F(ItemModuleTest, ConnectChecksTheItemType) {
  DbHandle db = 0;
  NoteHandle note = 0;
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  ASSERT_EQ(NoteOpen(db, noteId_, 0, &note), 0);
  ASSERT_EQ(ItemSetText(note, "Subject", "plain"), 0);
  // The item has the MIME type 25 but a one-byte value, so it passes the type check on connecting
  // and fails later, when its content is read.
  ASSERT_EQ(ItemAppend(note, 0, "Mime", 4, 25, "x", 1), 0);
  // The module opens the note by path, so both items must be stored before the test lets go of its
  // own handles.
  ASSERT_EQ(NoteUpdate(note, 1), 0);
  NoteClose(note);
  DbClose(db);
  ObjectRef item = NewItem();
  // A text item is refused (its value would be overwritten by records).
  EXPECT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Subject"}).error.raised());
  EXPECT_TRUE(LogContains("Not rich text or MIME."));
  ExpectRaised(host_.Call(item, "GetAsText"), 20027);
  // A MIME item connects as MIME: its text comes from the MIME reader,
  // which finds no part in its damaged value; nothing is returned and
  // nothing raised.
  EXPECT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", IdText(), "Mime"}).error.raised());
  const CallResult text = host_.Call(item, "GetAsText");
  EXPECT_FALSE(text.error.raised()) << text.error.Describe();
  EXPECT_TRUE(text.value.empty());
  EXPECT_EQ(host_.Stats().liveTexts, 0u);
}

// Create and CreateBackend keep an existing field only as Connect takes
// it: a text item is refused and keeps its value; with the overwrite flag
// it becomes a blank rich-text item.
TEST_F(ItemModuleTest, CreateChecksTheItemTypeOfAKeptField) {
  DbHandle db = 0;
  NoteHandle note = 0;
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  ASSERT_EQ(NoteOpen(db, noteId_, 0, &note), 0);
  ASSERT_EQ(ItemSetText(note, "Subject", "plain"), 0);
  // Create finds the note through the file, so the text item has to be stored first. CreateBackend
  // works on the open handle.
  ASSERT_EQ(NoteUpdate(note, 1), 0);
  // Looks the type up again at each call, and gives 0 when the item is gone, so a deleted field
  // cannot pass for a kept one.
  const auto subjectType = [&] {
    BlockId item{}, value{};
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    return ItemInfo(note, "Subject", 7, &item, &type, &value, &length) == 0 ? type : 0;
  };
  const std::uint16_t textType = subjectType();
  for (const char* method : {"Create", "CreateBackend"}) {
    SCOPED_TRACE(method);
    ObjectRef item = NewItem();
    // The two methods differ in how they name the note: CreateBackend takes an open handle, Create
    // a path and an id. Neither list carries the overwrite flag, so the existing field must be
    // kept.
    const bool backend = std::strcmp(method, "CreateBackend") == 0;
    std::vector<ScriptValue> args =
        backend ? std::vector<ScriptValue>{ScriptValue::Long(static_cast<std::int32_t>(note)), "Subject"}
                : std::vector<ScriptValue>{"", "test.rzd", IdText(), "Subject"};
    EXPECT_FALSE(host_.Call(item, method, args).error.raised());
    EXPECT_TRUE(LogContains("Not rich text or MIME."));
    ExpectRaised(host_.Call(item, "Save"), 20027);
    EXPECT_EQ(subjectType(), textType);
    EXPECT_TRUE(host_.Destroy(item).ok());
  }
  ObjectRef replaced = NewItem();
  EXPECT_FALSE(host_.Call(replaced, "CreateBackend",
                          {ScriptValue::Long(static_cast<std::int32_t>(note)), "Subject", ScriptValue::Integer(1)})
                   .error.raised());
  EXPECT_FALSE(host_.Call(replaced, "Save").error.raised());
  // Type 1 is the composite type, so the text item was replaced and not just connected to.
  EXPECT_EQ(subjectType(), 1);
  // The item works on the note the test opened, so it goes before that note is closed.
  EXPECT_TRUE(host_.Destroy(replaced).ok());
  NoteClose(note);
  DbClose(db);
}

TEST_F(ItemModuleTest, MembersNotBuiltFailNamingThemselves) {
  ObjectRef item = NewItem();
  const CallResult r = host_.Call(item, "GenerateMIMEForRTItem", {"x"});
  EXPECT_EQ(r.error.source, ScriptError::Source::Script);
  EXPECT_EQ(r.error.code, 20030);
  // The text is searched and not compared whole, so the host may put its own words around the
  // message.
  EXPECT_NE(r.error.text.find("KeldoRTItem.GenerateMIMEForRTItem: the class does not carry out this member"),
            std::string::npos)
      << r.error.text;
}

}  // namespace
}  // namespace vorta
