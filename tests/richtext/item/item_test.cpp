// The item object in-process: construction, id texts, the connects by
// database and by note handle, the blank item and commit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/database.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "tests/richtext/item/item_store_fixture.h"
#include "script/classes/error_table.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Connects, reopens, creates and commits items against a note stored on disk, and checks handles,
// status codes and stored bytes. FillNote gives the note a rich text "Body" holding "hello" and a
// plain text "Subject"; TextRunValue builds the bytes of such a body. Changes made through an item
// stay in its open note until UpdateItemNote, and StoredValues then reads them back through
// handles of its own. Items made by NewItem live in items_ until TearDown, unless a test has to
// end them earlier because they borrow its handles.
Bytes TextRunValue(const std::string& text) {
  // A type word of 2 bytes, a record header of 8 and the text, padded to an even size: "hello"
  // takes 2 + 8 + 5 + 1 = 16 bytes.
  Bytes v(2 + 8 + text.size() + (text.size() % 2), 0);
  PutU16(v.data(), 0, 1);
  PutU16(v.data(), 2, 0xFF85);
  // The record length leaves out the pad byte, so "hello" gives 13.
  PutU16(v.data(), 4, static_cast<std::uint16_t>(8 + text.size()));
  v[6] = 1;
  v[9] = 10;
  std::memcpy(v.data() + 10, text.data(), text.size());
  return v;
}

class ItemTest : public testing::ItemStoreTest {
 protected:
  void FillNote(NoteHandle note) override {
    const Bytes v = TextRunValue("hello");
    // The type is passed as an argument of its own (1), so the data handed over starts after the
    // value's type word.
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
    ASSERT_EQ(ItemSetText(note, "Subject", "plain"), 0);
  }
  // items_ owns the item. The pointer stays valid while the vector grows, because only the owning
  // pointers move, and it ends when items_ is cleared, which must come before the session is torn
  // down.
  KeldoRTItem* NewItem() {
    items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
    return items_.back().get();
  }
  std::string Hex(NoteId id) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", id);
    return b;
  }
  // The values of a name in a freshly opened copy of the stored note.
  std::vector<Bytes> StoredValues(const char* name) {
    // Returns an empty list if the database or the note cannot be opened, or if the name is
    // absent, so callers check the count before they index. Values keep their type word, which
    // puts the text of a first run at offset 10.
    DbHandle db = 0;
    NoteHandle note = 0;
    std::vector<Bytes> out;
    if (DbOpen("test.rzd", &db) != 0) return out;
    if (NoteOpen(db, noteId_, 0, &note) == 0) {
      const auto len = static_cast<std::uint16_t>(std::strlen(name));
      BlockId item, value;
      std::uint32_t size = 0;
      Status s = ItemInfo(note, name, len, &item, nullptr, &value, &size);
      // Several items may share a name. The item just found is the starting point for the next
      // search, and the first status other than 0 ends the loop.
      while (s == 0) {
        auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
        out.emplace_back(p, p + size);
        ValueUnlock(value);
        s = ItemInfoNext(note, item, name, len, &item, nullptr, &value, &size);
      }
      NoteClose(note);
    }
    DbClose(db);
    return out;
  }

};

TEST_F(ItemTest, ANewItemIsDisconnectedWithTheStandardFaces) {
  KeldoRTItem* item = NewItem();
  EXPECT_EQ(item->isConnected, 0);
  EXPECT_EQ(item->defaultChunk, nullptr);
  ASSERT_NE(item->state, nullptr);
  EXPECT_EQ(item->state->fontTable.count, 8);
  EXPECT_STREQ(item->state->fontTable.faces[0].name.data(), "Default Serif");
  // The same record that TextRunValue writes, but without text: signature 0xFF85 with the low byte
  // first, then a length of 8 for the header alone.
  const std::uint8_t run[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
  EXPECT_EQ(std::memcmp(item->state->defaultText, run, 8), 0);
  EXPECT_EQ(item->defaultTableWidth, 8640);
  EXPECT_STREQ(item->urlFont, "BLUE +UNDERLINE");
  EXPECT_EQ(item->autoDecrypt, 1);
}

TEST_F(ItemTest, IdTexts) {
  struct Case {
    const char* text;
    IdTextKind kind;
    NoteId id;
  };
  // "NT" and "0x" are optional prefixes, case does not matter, and no digits at all read as id 0.
  // Nine digits overflow 32 bits and give 0xFFFFFFFF, whereas extra leading zeros do no harm.
  // Seventeen digits are refused rather than capped, and so is a text of universal id length with
  // one wrong digit.
  const Case cases[] = {
      {"NT0000091A", IdTextKind::NoteId, 0x91A},
      {"91a", IdTextKind::NoteId, 0x91A},
      {"0x91A", IdTextKind::NoteId, 0x91A},
      {"NT000000000000091A", IdTextKind::NoteId, 0x91A},
      {"N", IdTextKind::NoteId, 0},
      {"", IdTextKind::NoteId, 0},
      {"123456789", IdTextKind::NoteId, 0xFFFFFFFF},
      // Anything but digits after the prefixes names no note.
      {"-1", IdTextKind::Refused, 0},
      {"-FFFFFFFC", IdTextKind::Refused, 0},
      {"4QQ-not-an-id", IdTextKind::Refused, 0},
      {"NT4 ", IdTextKind::Refused, 0},
      {"1111111122222222333333334444444G", IdTextKind::Refused, 0},
      {"12345678901234567", IdTextKind::Refused, 0},
      {"X23456789012345678", IdTextKind::Refused, 0},
      {"1234567890123456789", IdTextKind::Refused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NoteId id = 0;
    // The universal id output may be null while the text is not one; the call for a universal id
    // below leaves out the note id output in the same way.
    EXPECT_EQ(ReadIdText(c.text, &id, nullptr), c.kind);
    if (c.kind == IdTextKind::NoteId) {
      EXPECT_EQ(id, c.id);
    }
  }
  Unid unid;
  EXPECT_EQ(ReadIdText("11111111222222223333333344444444", nullptr, &unid), IdTextKind::Unid);
  // Within each half of the id the text has the higher word first, so its four groups of eight
  // digits land in w[1], w[0], w[3] and w[2].
  EXPECT_EQ(unid.w[1], 0x11111111u);
  EXPECT_EQ(unid.w[0], 0x22222222u);
  EXPECT_EQ(unid.w[3], 0x33333333u);
  EXPECT_EQ(unid.w[2], 0x44444444u);
}

TEST_F(ItemTest, ConnectByIdTextAndUnidText) {
  KeldoRTItem* byId = NewItem();
  EXPECT_EQ(ConnectToNoteByIdText(byId, "", "test.rzd", ("NT" + Hex(noteId_)).c_str(), "Body", 0), 0);
  EXPECT_EQ(byId->isConnected, 1);
  // The item opened the note and the database itself, so it owns both handles; compare
  // ConnectByNoteHandle, where the flag is 1.
  EXPECT_EQ(byId->state->handlesBorrowed, 0u);

  char unidText[40];
  const std::uint32_t* w = origin_.unid.w;
  // Prints the words in the order ReadIdText expects: 32 digits and a closing zero, which fit the
  // 40 bytes.
  std::snprintf(unidText, sizeof unidText, "%08X%08X%08X%08X", w[1], w[0], w[3], w[2]);
  KeldoRTItem* byUnid = NewItem();
  EXPECT_EQ(ConnectToNoteByIdText(byUnid, "", "test.rzd", unidText, "Body", 0), 0);
  EXPECT_EQ(byUnid->isConnected, 1);
  // Only the universal id was passed in, so the note id has to come from the note that was found.
  EXPECT_EQ(byUnid->noteId, noteId_);
  EXPECT_STREQ(byUnid->server, "");

  KeldoRTItem* refused = NewItem();
  EXPECT_EQ(ConnectToNoteByIdText(refused, "", "test.rzd", "12345678901234567", "Body", 0), lib::kNoItem);
  // The text is refused before a note is opened.
  EXPECT_EQ(refused->noteHandle, 0u);
}

// The open without a connect and the create, by an id text: a note id
// ("NT" and hex) or a universal id; any other text is refused.
TEST_F(ItemTest, OpenAndCreateByIdText) {
  char unidText[40];
  const std::uint32_t* w = origin_.unid.w;
  std::snprintf(unidText, sizeof unidText, "%08X%08X%08X%08X", w[1], w[0], w[3], w[2]);
  const std::string idText = "NT" + Hex(noteId_);
  for (const char* text : {idText.c_str(), static_cast<const char*>(unidText)}) {
    SCOPED_TRACE(text);
    // The open takes the database the item recorded on its last connect.
    KeldoRTItem* opened = NewItem();
    ASSERT_EQ(ConnectToNoteById(opened, "", "test.rzd", noteId_, "Body", 0), 0);
    EXPECT_EQ(OpenItemNoteByIdText(opened, "", "test.rzd", text, "Body"), 0);
    EXPECT_NE(opened->noteHandle, 0u);
    EXPECT_EQ(opened->noteId, noteId_);
    // The earlier connect had set the flag to 1; opening the note again takes the item back to
    // unconnected.
    EXPECT_EQ(opened->isConnected, 0) << "opened, not connected";
    KeldoRTItem* made = NewItem();
    EXPECT_EQ(CreateItemAtNoteByIdText(made, "", "test.rzd", text, "Neu", 1), 0);
    EXPECT_EQ(made->isConnected, 1);
    EXPECT_EQ(made->noteId, noteId_);
  }
  Unid unid = origin_.unid;
  KeldoRTItem* byUnid = NewItem();
  ASSERT_EQ(ConnectToNoteById(byUnid, "", "test.rzd", noteId_, "Body", 0), 0);
  // Cleared so that the check below proves the open looked the note up, instead of finding the id
  // left by the connect.
  byUnid->noteId = 0;
  EXPECT_EQ(OpenItemNoteByUnid(byUnid, "", "test.rzd", &unid, "Body"), 0);
  EXPECT_EQ(byUnid->noteId, noteId_);
  // A null universal id has its own status, while an empty path and an empty field name share
  // another.
  EXPECT_EQ(OpenItemNoteByUnid(NewItem(), "", "test.rzd", nullptr, "Body"), lib::kMissing);
  EXPECT_EQ(OpenItemNoteByUnid(NewItem(), "", "", &unid, "Body"), script_error::kNotRichText);
  EXPECT_EQ(OpenItemNoteByUnid(NewItem(), "", "test.rzd", &unid, ""), script_error::kNotRichText);
  for (const char* refused : {"12345678901234567", "4QQ-not-an-id", "NTzz"}) {
    EXPECT_EQ(OpenItemNoteByIdText(NewItem(), "", "test.rzd", refused, "Body"), lib::kNoItem) << refused;
    EXPECT_EQ(CreateItemAtNoteByIdText(NewItem(), "", "test.rzd", refused, "Body", 0), lib::kNoItem) << refused;
  }
}

// An open of the item's note again, by note id or by universal id, takes
// the place of the note and the database the item held: none is left open
// behind it, and the item's end closes the last ones.
TEST_F(ItemTest, OpeningTheNoteAgainClosesWhatTheItemHeld) {
  Unid unid = origin_.unid;
  // Counts are compared with this baseline, so handles held elsewhere do not matter.
  const std::size_t notes = OpenNoteCount(), dbs = OpenDbCount();
  for (const bool byUnid : {false, true}) {
    SCOPED_TRACE(byUnid ? "by universal id" : "by note id");
    // Held outside items_ so that the test can end the item itself and count the handles
    // afterwards.
    auto item = std::make_unique<KeldoRTItem>(session_.get(), nullptr);
    ASSERT_EQ(ConnectToNoteById(item.get(), "", "test.rzd", noteId_, "Body", 0), 0);
    // Three rounds, because a handle left behind would raise the count with each open; it has to
    // stay at one note and one database above the baseline.
    for (int i = 0; i < 3; ++i) {
      const Status opened = byUnid ? OpenItemNoteByUnid(item.get(), "", "test.rzd", &unid, "Body")
                                   : OpenItemNoteById(item.get(), "", "test.rzd", noteId_, "Body");
      ASSERT_EQ(opened, 0);
      EXPECT_NE(item->noteHandle, 0u);
      EXPECT_EQ(OpenNoteCount(), notes + 1);
      EXPECT_EQ(OpenDbCount(), dbs + 1);
    }
    item.reset();
    EXPECT_EQ(OpenNoteCount(), notes);
    EXPECT_EQ(OpenDbCount(), dbs);
  }
}

TEST_F(ItemTest, ConnectRefusals) {
  KeldoRTItem* longPath = NewItem();
  // The two connects answer an overlong path with different statuses, 1028 by note id and 257 by
  // universal id. Code that tests for one number must not assume the other.
  EXPECT_EQ(ConnectToNoteById(longPath, "", std::string(257, 'p').c_str(), noteId_, "Body", 0), 1028);
  EXPECT_EQ(longPath->filePath, nullptr);
  EXPECT_EQ(longPath->errorToRaise, script_error::kNotRichText);

  KeldoRTItem* unidLongPath = NewItem();
  Unid unid = origin_.unid;
  EXPECT_EQ(ConnectToNoteByUnid(unidLongPath, "", std::string(257, 'p').c_str(), &unid, "Body", 0), 257);
  EXPECT_EQ(unidLongPath->dbHandle, 0u);

  KeldoRTItem* longName = NewItem();
  EXPECT_EQ(ConnectToNoteById(longName, "", "test.rzd", noteId_, std::string(257, 'f').c_str(), 0), 257);
  EXPECT_EQ(longName->isConnected, 0);
  EXPECT_EQ(longName->noteHandle, 0u);
  // The field name is refused after the database has been opened but before the note is, so the
  // item still holds a database handle here.
  EXPECT_NE(longName->dbHandle, 0u);

  // A server name too long to record is refused, not taken for the local
  // machine: nothing is opened.
  const std::string longServer(300, 's');
  // Runs the two connects and the two creates, each by note id and by universal id, through the
  // same server name check.
  for (int family = 0; family < 4; ++family) {
    SCOPED_TRACE(family);
    KeldoRTItem* item = NewItem();
    Unid id = origin_.unid;
    const Status s =
        family == 0   ? ConnectToNoteById(item, longServer.c_str(), "test.rzd", noteId_, "Body", 0)
        : family == 1 ? ConnectToNoteByUnid(item, longServer.c_str(), "test.rzd", &id, "Body", 0)
        : family == 2 ? CreateItemAtNoteById(item, longServer.c_str(), "test.rzd", noteId_, "Body", 0)
                      : CreateItemAtNoteByUnid(item, longServer.c_str(), "test.rzd", &id, "Body", 0);
    EXPECT_EQ(s, 257);
    EXPECT_EQ(item->errorToRaise, script_error::kNotRichText);
    EXPECT_EQ(item->dbHandle, 0u);
    EXPECT_EQ(item->isConnected, 0);
  }

  KeldoRTItem* missing = NewItem();
  EXPECT_NE(ConnectToNoteById(missing, "", "nothere.rzd", noteId_, "Body", 0), 0);
  EXPECT_EQ(missing->dbHandle, 0u);
  EXPECT_EQ(missing->noteHandle, 0u);
}

TEST_F(ItemTest, MissingFieldWithAndWithoutCreate) {
  KeldoRTItem* plain = NewItem();
  // Status 0 does not mean connected: a missing field without the create flag is no error, so
  // callers have to look at isConnected.
  EXPECT_EQ(ConnectToNoteById(plain, "", "test.rzd", noteId_, "Other", 0), 0);
  EXPECT_EQ(plain->isConnected, 0);
  EXPECT_NE(plain->noteHandle, 0u);  // the note stays open until the reset

  KeldoRTItem* made = NewItem();
  EXPECT_EQ(ConnectToNoteById(made, "", "test.rzd", noteId_, "Other", 1), 0);
  EXPECT_EQ(made->isConnected, 1);
  // The chain built here belongs to the test, not to the item. FreeParsedItem releases what it
  // holds and KeldoFree then releases the structure itself, in that order.
  ParsedItem* parsed = CreateParsedItem(made, 0, 0, nullptr, 0, 0, 0, nullptr);
  ASSERT_NE(parsed, nullptr);
  std::vector<std::pair<std::uint16_t, std::uint32_t>> records;
  for (RecordNode* n = parsed->firstRecord; n != nullptr; n = n->next) records.emplace_back(n->signature, n->length);
  FreeParsedItem(session_.get(), parsed);
  KeldoFree(session_.get(), __LINE__, "test", parsed);
  // Checked after the chain is released, on copied values, so a failed check does not skip the
  // release. The last record is a text run of 8 bytes, a bare header without text.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].first, 0xFF82);
  EXPECT_EQ(records[2].first, 0xFF85);
  EXPECT_EQ(records[2].second, 8u);
}

TEST_F(ItemTest, CreateReplacesEveryItemOfTheName) {
  KeldoRTItem* item = NewItem();
  ASSERT_EQ(ConnectToNoteById(item, "", "test.rzd", noteId_, "Body", 0), 0);
  const Bytes v = TextRunValue("second");
  // Adds a second "Body" beside the stored one, so the blank item has two items of the name to
  // replace.
  ASSERT_EQ(ItemAppend(item->noteHandle, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  ASSERT_EQ(CreateBlankRichTextItem(item), 0);
  ASSERT_EQ(UpdateItemNote(item), 0);
  const std::vector<Bytes> values = StoredValues("Body");
  ASSERT_EQ(values.size(), 1u);
  // Either text run would be 16 bytes long ("hello" padded, "second" exact), so the size of 96 and
  // the signature 0xFF82 show that the blank item was stored.
  EXPECT_EQ(values[0].size(), 96u);
  EXPECT_EQ(GetU16(values[0].data(), 2), 0xFF82);
  EXPECT_EQ(values[0][84], 131);
}

TEST_F(ItemTest, CommitWritesTheCacheBackAndAFreshConnectReadsTheSameRecords) {
  KeldoRTItem* item = NewItem();
  ASSERT_EQ(ConnectToNoteById(item, "", "test.rzd", noteId_, "Body", 0), 0);
  // Handing the chain to the item's state makes it the cache that the commit writes back; from
  // here on the test must not free it.
  item->state->records = CreateParsedItem(item, 0, 0, nullptr, 0, 0, 0, nullptr);
  ASSERT_NE(item->state->records, nullptr);
  // Change the text of the cached run in place.
  RecordNode* run = item->state->records->firstRecord;
  ASSERT_NE(run, nullptr);
  // A record's data begins with its 8-byte header, so the text starts at +8. The new text has the
  // same length, which keeps the record length valid.
  std::memcpy(run->data + 8, "HELLO", 5);
  item->cacheRecords = 1;
  ASSERT_EQ(UpdateItemNote(item), 0);
  // A successful commit gives up the cache, so pointers into it, such as run, are no longer valid.
  EXPECT_EQ(item->state->records, nullptr);
  const std::vector<Bytes> values = StoredValues("Body");
  ASSERT_EQ(values.size(), 1u);
  ASSERT_GE(values[0].size(), 15u);
  // The stored offset is 10, not 8, because the value has its type word in front of the record.
  EXPECT_EQ(std::string(values[0].begin() + 10, values[0].begin() + 15), "HELLO");

  KeldoRTItem* fresh = NewItem();
  ASSERT_EQ(ConnectToNoteById(fresh, "", "test.rzd", noteId_, "Body", 0), 0);
  ParsedItem* again = CreateParsedItem(fresh, 0, 0, nullptr, 0, 0, 0, nullptr);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->firstRecord, nullptr);
  EXPECT_EQ(std::memcmp(again->firstRecord->data + 8, "HELLO", 5), 0);
  FreeParsedItem(session_.get(), again);
  KeldoFree(session_.get(), __LINE__, "test", again);
}

TEST_F(ItemTest, ACommitThatCannotWriteKeepsTheFieldAndTheCache) {
  KeldoRTItem* item = NewItem();
  ASSERT_EQ(ConnectToNoteById(item, "", "test.rzd", noteId_, "Body", 0), 0);
  item->state->records = CreateParsedItem(item, 0, 0, nullptr, 0, 0, 0, nullptr);
  ASSERT_NE(item->state->records, nullptr);
  item->state->records->lossStatus = lib::kRecordCut;  // a chain that lost records
  item->cacheRecords = 1;
  // The commit has to fail before the old field is removed: a chain known to be incomplete would
  // otherwise replace good data. Afterwards the cache, the field in the open note and the stored
  // text are all still there.
  EXPECT_NE(UpdateItemNote(item), 0);
  EXPECT_NE(item->state->records, nullptr);
  EXPECT_TRUE(ItemExists(item->noteHandle, "Body"));
  const std::vector<Bytes> values = StoredValues("Body");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(std::string(values[0].begin() + 10, values[0].begin() + 15), "hello");
}

TEST_F(ItemTest, ConnectByNoteHandle) {
  DbHandle db = 0;
  NoteHandle note = 0;
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  ASSERT_EQ(NoteOpen(db, noteId_, 0, &note), 0);
  {
    auto item = std::make_unique<KeldoRTItem>(session_.get(), nullptr);
    EXPECT_EQ(ConnectItemToNote(item.get(), note, "Body", 0), 0);
    EXPECT_EQ(item->isConnected, 1);
    // The note handle came from the caller, so the item marks it as borrowed and leaves it open
    // when the item ends with this block.
    EXPECT_EQ(item->state->handlesBorrowed, 1u);
    EXPECT_EQ(item->noteId, noteId_);
    // The path was not passed in; the item gets it although it was given just a note handle.
    EXPECT_NE(item->filePath, nullptr);
  }
  // The caller's note outlives the item.
  EXPECT_EQ(NoteGetId(note), noteId_);

  KeldoRTItem* longName = NewItem();
  EXPECT_EQ(ConnectItemToNote(longName, note, std::string(257, 'f').c_str(), 0), 257);
  EXPECT_EQ(longName->isConnected, 0);

  // A text item becomes rich text holding its text.
  KeldoRTItem* text = NewItem();
  EXPECT_EQ(ConnectItemToNote(text, note, "Subject", 0), 0);
  EXPECT_EQ(text->isConnected, 1);
  // The conversion happens in the caller's open note, so the type is read through the same handle.
  EXPECT_EQ(GetItemType(note, "Subject"), kItemTypeRichText);

  KeldoRTItem* made = NewItem();
  // Creates the missing field although the last argument is 0, the value with which
  // ConnectToNoteById left a missing field unconnected.
  EXPECT_EQ(ConnectOrCreateRichTextItem(made, note, "Fresh", 0), 0);
  EXPECT_EQ(made->isConnected, 1);
  EXPECT_EQ(GetItemType(note, "Fresh"), kItemTypeRichText);

  ASSERT_EQ(ItemAppend(note, 0, "Mime", 4, kItemTypeMimePart, "x", 1), 0);
  KeldoRTItem* mime = NewItem();
  // Without the MIME converter the item is not connected, and says so.
  EXPECT_NE(ConnectItemToNote(mime, note, "Mime", 0), 0);
  EXPECT_EQ(mime->isConnected, 0);
  // These items borrow the note handle, so they have to end before the note and the database are
  // closed; TearDown would be too late.
  items_.clear();
  NoteClose(note);
  DbClose(db);
}

}  // namespace
}  // namespace vorta
