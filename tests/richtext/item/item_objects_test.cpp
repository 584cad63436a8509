// Embedded objects of a note: the platform's deletion by name, and the
// removal of the objects an item's records name before the item goes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/ole_removal.h"
#include "tests/richtext/item/item_store_fixture.h"
#include "tests/support/attachment_names.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An embedded-object record naming `name`: the 20-byte fixed part with the
// name's length at byte 14, then the name.
void OleRecord(Bytes& v, const std::string& name) {
  const std::size_t at = v.size();
  v.resize(at + 20 + name.size() + name.size() % 2, 0);
  PutU16(v.data(), at, 0xFFA7);
  PutU16(v.data(), at + 2, static_cast<std::uint16_t>(20 + name.size()));
  PutU16(v.data(), at + 14, static_cast<std::uint16_t>(name.size()));
  std::memcpy(v.data() + at + 20, name.data(), name.size());
}

// A description: a text list whose first entry is the object's name.
Bytes Description(const std::string& name, const std::string& info) {
  Bytes v(6, 0);
  PutU16(v.data(), 0, 2);
  PutU16(v.data(), 2, static_cast<std::uint16_t>(name.size()));
  PutU16(v.data(), 4, static_cast<std::uint16_t>(info.size()));
  v.insert(v.end(), name.begin(), name.end());
  v.insert(v.end(), info.begin(), info.end());
  return v;
}

class ItemObjectsTest : public testing::ItemStoreTest {
 protected:
  void FillNote(NoteHandle note) override {
    const std::string path = dir_ + "/storage.bin";
    std::ofstream(path) << "storage";
    for (const char* name : {"EXT1", "EXT2", "keep.txt"}) {
      ASSERT_EQ(AttachFile(note, "$FILE", 5, path.c_str(), name, 0), 0);
    }
    for (const char* name : {"EXT1", "EXT2", "Other"}) {
      const Bytes d = Description(name, "Picture");
      ASSERT_EQ(ItemAppend(note, 0, "$OLEOBJINFO", 11, item_type::kTextList, d.data(),
                           static_cast<std::uint32_t>(d.size())),
                0);
    }
    // The object the note no longer holds comes first: the walk must go on.
    Bytes body;
    OleRecord(body, "GONE");
    OleRecord(body, "ext1");
    OleRecord(body, "EXT2");
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, item_type::kComposite, body.data(),
                         static_cast<std::uint32_t>(body.size())),
              0);
  }
  void SetUp() override {
    testing::ItemStoreTest::SetUp();
    ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
    ASSERT_EQ(NoteOpen(db_, noteId_, 0, &note_), 0);
  }
  void TearDown() override {
    items_.clear();
    NoteClose(note_);
    DbClose(db_);
    testing::ItemStoreTest::TearDown();
  }
  std::set<std::string> Attachments(NoteHandle note = 0) {
    return test_support::AttachmentFileNames(note != 0 ? note : note_);
  }
  std::size_t Descriptions() {
    std::size_t n = 0;
    BlockId item;
    Status s = ItemInfo(note_, "$OLEOBJINFO", 11, &item, nullptr, nullptr, nullptr);
    while (s == 0) {
      ++n;
      s = ItemInfoNext(note_, item, "$OLEOBJINFO", 11, &item, nullptr, nullptr, nullptr);
    }
    return n;
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

TEST_F(ItemObjectsTest, DeleteByNameTakesStorageAndDescription) {
  EXPECT_EQ(NoteDeleteOleObject(note_, "ext2", 1, 0, 0), 0);
  EXPECT_EQ(Attachments(), (std::set<std::string>{"EXT1", "keep.txt"}));
  EXPECT_EQ(Descriptions(), 2u);
  // Gone once: a second deletion finds nothing.
  EXPECT_EQ(NoteDeleteOleObject(note_, "EXT2", 1, 0, 0), st::kItemNotFound);
  // A description without storage is an object too.
  EXPECT_EQ(NoteDeleteOleObject(note_, "Other", 1, 0, 0), 0);
  EXPECT_EQ(Descriptions(), 1u);
  EXPECT_EQ(NoteDeleteOleObject(note_, "", 1, 0, 0), st::kBadArgument);
  EXPECT_EQ(NoteDeleteOleObject(note_, nullptr, 1, 0, 0), st::kBadArgument);
  EXPECT_EQ(NoteDeleteOleObject(note_, "keep.txt.x", 1, 0, 0), st::kItemNotFound);
  EXPECT_EQ(Attachments(), (std::set<std::string>{"EXT1", "keep.txt"}));
}

// The embedded objects of a range of the item's records go, the
// description with the storage; one the note no longer holds is passed
// over.
TEST_F(ItemObjectsTest, ARangeTakesItsObjectsAlong) {
  items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
  KeldoRTItem* item = items_.back().get();
  ASSERT_EQ(ConnectItemToNote(item, note_, "Body", 0), 0);
  struct Case {
    std::uint32_t first, last;
    std::set<std::string> left;
  };
  const Case cases[] = {
      {3, 3, {"EXT1", "keep.txt"}},
      {1, 2, {"keep.txt"}},
  };
  for (const Case& c : cases) {
    ObjectRemoval state;
    state.item = item;
    state.firstRecord = c.first;
    state.lastRecord = c.last;
    EXPECT_EQ(RemoveOleObjectsInRange(&state), 0);
    EXPECT_EQ(Attachments(), c.left) << c.first << "-" << c.last;
  }
  // Stored, the objects stay gone.
  ASSERT_EQ(NoteUpdate(note_, 1), 0);
  NoteHandle again = 0;
  ASSERT_EQ(NoteOpen(db_, noteId_, 0, &again), 0);
  EXPECT_EQ(Attachments(again), (std::set<std::string>{"keep.txt"}));
  NoteClose(again);
}

}  // namespace
}  // namespace vorta
