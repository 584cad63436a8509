// Attachments: attach from disk, extract byte-identical in every way,
// stored sizes and compression, repair fixtures, delete and copy.
#include <cstring>
#include <random>

#include "platform/ods/ods.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class AttachTest : public StoreTest {
 protected:
  // Text-like content that compresses, with CR LF pairs across piece borders.
  std::string Content(std::size_t n) {
    std::string s;
    std::mt19937 rng(7);
    while (s.size() < n) s += "line " + std::to_string(rng() % 1000) + "\r\n";
    s.resize(n);
    return s;
  }
  BlockId FileItem(NoteHandle note, int index = 0) {
    BlockId item;
    Status s = ItemInfo(note, "$FILE", 5, &item, nullptr, nullptr, nullptr);
    for (int i = 0; i < index && s == st::kOk; ++i)
      s = ItemInfoNext(note, item, "$FILE", 5, &item, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, st::kOk);
    return item;
  }
};

Status Collect(const void* bytes, std::uint32_t count, void* state) {
  auto* pieces = static_cast<std::vector<std::string>*>(state);
  pieces->emplace_back(static_cast<const char*>(bytes), count);
  return st::kOk;
}

TEST_F(AttachTest, AttachedFilesExtractByteIdentical) {
  DbHandle db = NewDb();
  const std::string plain = Content(25000), packed = Content(70000);
  WriteFile(dir_ + "/plain.txt", plain);
  WriteFile(dir_ + "/packed.txt", packed);
  WriteFile(dir_ + "/empty.bin", "");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/plain.txt").c_str(), "Plain.TXT", 0x0900), st::kOk);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/packed.txt").c_str(), nullptr, 0x0801), st::kOk);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/empty.bin").c_str(), "empty.bin", 0x0002), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteId id = NoteGetId(note);
  NoteClose(note);
  DbCloseAll();
  ASSERT_EQ(DbOpen("test.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);

  struct Case {
    int index;
    std::string name;
    const std::string* bytes;
    std::uint16_t compression, host;
  };
  const std::string empty;
  for (const Case& c : {Case{0, "Plain.TXT", &plain, 0, 0x0900}, Case{1, "packed.txt", &packed, 1, 0x0800},
                        Case{2, "empty.bin", &empty, 2, 0}}) {
    BlockId item = FileItem(note, c.index);
    FileObject desc;
    char name[64];
    ASSERT_EQ(AttachInfo(note, item, &desc, name, sizeof name), st::kOk);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(desc.fileSize, c.bytes->size());
    EXPECT_EQ(desc.compression, c.compression);
    EXPECT_EQ(desc.hostType, c.host);
    std::uint32_t stored = 0;
    ASSERT_EQ(AttachStoredSize(note, item, &stored), st::kOk);
    if (c.compression == 0) {
      EXPECT_EQ(stored, c.bytes->size());
    }
    if (c.index == 1) {
      EXPECT_LT(stored, c.bytes->size() / 2);
    }

    std::vector<std::string> pieces;
    ASSERT_EQ(AttachExtract(note, item, nullptr, 0, Collect, &pieces), st::kOk);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i + 1 < pieces.size()) {
        EXPECT_EQ(pieces[i].size(), kAttachPiece);
      }
      joined += pieces[i];
    }
    EXPECT_EQ(joined, *c.bytes);
    if (c.index == 1) {
      EXPECT_EQ(pieces.size(), 7u);
    }

    std::string out = dir_ + "/out-" + std::to_string(c.index);
    ASSERT_EQ(AttachExtractFile(note, item, out.c_str(), nullptr, 0x100), st::kOk);
    EXPECT_EQ(ReadFile(out), *c.bytes);
    MemHandle h = 0;
    ASSERT_EQ(AttachExtractHandle(note, item, &h), st::kOk);
    EXPECT_EQ(std::string(static_cast<char*>(MemLock(h)), MemSize(h)), *c.bytes);
    MemUnlock(h);
    MemFree(h);
  }
}

TEST_F(AttachTest, ValueLayoutIsTypeWordDescriptorAndName) {
  TimeSetTestClock(1700000000);
  DbHandle db = NewDb();
  WriteFile(dir_ + "/x.bin", "12345");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/x.bin").c_str(), "x.bin", 0), st::kOk);
  BlockId item, value;
  std::uint32_t len = 0;
  std::uint16_t flags = 0;
  ASSERT_EQ(ItemInfo(note, "$FILE", 5, &item, nullptr, &value, &len), st::kOk);
  ASSERT_EQ(ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), st::kOk);
  EXPECT_EQ(flags, AttachItemFlags(false));  // not marked for encryption: no seal flag
  std::vector<std::uint8_t> v = Value(value, len);
  ASSERT_EQ(len, 2u + OdsLength(ods::kFileObject) + 5);
  EXPECT_EQ(store::GetU16(v.data()), item_type::kObject);
  EXPECT_EQ(store::GetU16(v.data() + 2 + 6), 5);    // name length
  EXPECT_EQ(store::GetU32(v.data() + 2 + 16), 5u);  // file size
  EXPECT_EQ(std::string(v.end() - 5, v.end()), "x.bin");
}

TEST_F(AttachTest, ObjectThatDoesNotInflateComesRaw) {
  // The repair fixture: marked compressed, stored as it is, file size equal
  // to the object size.
  DbHandle db = NewDb();
  const std::string raw = Content(12000);
  std::uint32_t obj = 0;
  ASSERT_EQ(DbObjectAlloc(db, static_cast<std::uint32_t>(raw.size()), 0, &obj), st::kOk);
  ASSERT_EQ(DbObjectWrite(db, obj, 0, raw.data(), static_cast<std::uint32_t>(raw.size())), st::kOk);
  FileObject desc;
  desc.objectId = obj;
  desc.nameLength = 7;
  desc.compression = 1;
  desc.fileSize = static_cast<std::uint32_t>(raw.size());
  std::vector<std::uint8_t> value(2 + OdsLength(ods::kFileObject) + 7);
  store::PutU16(value.data(), item_type::kObject);
  std::uint8_t* cursor = value.data() + 2;
  ASSERT_EQ(OdsWrite(ods::kFileObject, &cursor, &desc, 1), st::kOk);
  std::memcpy(cursor, "bad.txt", 7);
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(ItemAppend(note, AttachItemFlags(false), "$FILE", 5, item_type::kObject, value.data() + 2,
                       static_cast<std::uint32_t>(value.size() - 2)),
            st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  BlockId item = FileItem(note);
  std::uint32_t stored = 0;
  ASSERT_EQ(AttachStoredSize(note, item, &stored), st::kOk);
  EXPECT_EQ(stored, raw.size());
  std::string out = dir_ + "/repaired";
  ASSERT_EQ(AttachExtractFile(note, item, out.c_str(), nullptr, 0x100), st::kOk);
  EXPECT_EQ(ReadFile(out), raw);
  std::vector<std::string> pieces;
  ASSERT_EQ(AttachExtract(note, item, nullptr, 0, Collect, &pieces), st::kOk);
  std::string joined;
  for (auto& p : pieces) joined += p;
  EXPECT_EQ(joined, raw);
  // A callback status stops the extraction and comes back.
  auto stop = [](const void*, std::uint32_t, void*) -> Status { return 263; };
  EXPECT_EQ(AttachExtract(note, item, nullptr, 0, stop, nullptr), 263);
}

TEST_F(AttachTest, DeleteFreesTheObjectOnceStored) {
  DbHandle db = NewDb();
  WriteFile(dir_ + "/a.txt", "aaa");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/a.txt").c_str(), "a.txt", 0), st::kOk);
  FileObject desc;
  ASSERT_EQ(AttachInfo(note, FileItem(note), &desc, nullptr, 0), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  ASSERT_EQ(AttachDelete(note, FileItem(note)), st::kOk);
  EXPECT_FALSE(ItemExists(note, "$FILE"));
  std::uint32_t size = 0;
  // The stored note still refers to the object until it is updated.
  EXPECT_EQ(DbObjectSize(db, desc.objectId, 0, &size), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  EXPECT_EQ(DbObjectSize(db, desc.objectId, 0, &size), st::kObjectNotFound);

  // Deleting a note frees its attachments.
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/a.txt").c_str(), "a.txt", 0), st::kOk);
  ASSERT_EQ(AttachInfo(note, FileItem(note), &desc, nullptr, 0), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  ASSERT_EQ(NoteDelete(db, NoteGetId(note), 1), st::kOk);
  EXPECT_EQ(DbObjectSize(db, desc.objectId, 0, &size), st::kObjectNotFound);
}

TEST_F(AttachTest, CopyBetweenNotesAndDatabases) {
  DbHandle db = NewDb();
  DbHandle other = NewDb("other.rzd");
  const std::string bytes = Content(30000);
  WriteFile(dir_ + "/photo.jpg", bytes);
  NoteHandle source = 0, target = 0;
  ASSERT_EQ(NoteCreate(db, &source), st::kOk);
  ASSERT_EQ(NoteCreate(other, &target), st::kOk);
  ASSERT_EQ(AttachFile(source, "$FILE", 5, (dir_ + "/photo.jpg").c_str(), "photo.jpg", 1), st::kOk);
  ASSERT_EQ(NoteUpdate(source, 0), st::kOk);
  EXPECT_EQ(AttachCopy(source, target, "none.jpg"), st::kItemNotFound);
  ASSERT_EQ(AttachCopy(source, target, "PHOTO.JPG"), st::kOk);
  ASSERT_EQ(NoteUpdate(target, 0), st::kOk);
  MemHandle h = 0;
  ASSERT_EQ(AttachExtractHandle(target, FileItem(target), &h), st::kOk);
  EXPECT_EQ(std::string(static_cast<char*>(MemLock(h)), MemSize(h)), bytes);
  MemFree(h);

  // A note copied between databases takes its attachment objects along.
  NoteId copied = 0;
  ASSERT_EQ(NoteCopyToDb(db, NoteGetId(source), other, &copied), st::kOk);
  NoteHandle copy = 0;
  ASSERT_EQ(NoteOpen(other, copied, 0, &copy), st::kOk);
  ASSERT_EQ(AttachExtractHandle(copy, FileItem(copy), &h), st::kOk);
  EXPECT_EQ(std::string(static_cast<char*>(MemLock(h)), MemSize(h)), bytes);
  MemFree(h);
}

// An embedded object's description: a text list naming it, then more.
std::vector<std::uint8_t> Description(const std::vector<std::string>& entries) {
  std::vector<std::uint8_t> v(2 + 2 * entries.size());
  store::PutU16(v.data(), static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    store::PutU16(v.data() + 2 + 2 * i, static_cast<std::uint16_t>(entries[i].size()));
    v.insert(v.end(), entries[i].begin(), entries[i].end());
  }
  return v;
}

TEST_F(AttachTest, OleObjectCopiesIntoAnotherNoteWithItsDescription) {
  DbHandle db = NewDb();
  DbHandle other = NewDb("other.rzd");
  const std::string bytes = Content(20000);
  WriteFile(dir_ + "/storage.bin", bytes);
  NoteHandle source = 0, target = 0;
  ASSERT_EQ(NoteCreate(db, &source), st::kOk);
  ASSERT_EQ(NoteCreate(other, &target), st::kOk);
  ASSERT_EQ(AttachFile(source, "$FILE", 5, (dir_ + "/storage.bin").c_str(), "EXT1", 1), st::kOk);
  ASSERT_EQ(AttachFile(source, "$FILE", 5, (dir_ + "/storage.bin").c_str(), "Lonely", 0), st::kOk);
  for (const char* name : {"Other", "EXT1", "NoStorage"}) {
    const auto d = Description({name, "Picture", "class data"});
    ASSERT_EQ(ItemAppend(source, item_flag::kSign, "$OLEOBJINFO", 11, item_type::kTextList, d.data(),
                         static_cast<std::uint32_t>(d.size())),
              st::kOk);
  }
  ASSERT_EQ(NoteUpdate(source, 0), st::kOk);

  // Without its storage or its description, nothing reaches the target.
  for (const char* name : {"NoStorage", "Lonely", "none"}) {
    EXPECT_EQ(NoteCopyOleObject(source, target, name), st::kItemNotFound) << name;
    EXPECT_FALSE(ItemExists(target, "$FILE")) << name;
    EXPECT_FALSE(ItemExists(target, "$OLEOBJINFO")) << name;
  }
  EXPECT_EQ(NoteCopyOleObject(source, target, ""), st::kBadArgument);

  ASSERT_EQ(NoteCopyOleObject(source, target, "ext1"), st::kOk);
  ASSERT_EQ(NoteUpdate(target, 0), st::kOk);
  const NoteId id = NoteGetId(target);
  NoteClose(target);
  ASSERT_EQ(NoteOpen(other, id, 0, &target), st::kOk);
  MemHandle h = 0;
  ASSERT_EQ(AttachExtractHandle(target, FileItem(target), &h), st::kOk);
  EXPECT_EQ(std::string(static_cast<char*>(MemLock(h)), MemSize(h)), bytes);
  MemFree(h);
  FileObject desc;
  char name[16];
  ASSERT_EQ(AttachInfo(target, FileItem(target), &desc, name, sizeof name), st::kOk);
  EXPECT_STREQ(name, "EXT1");
  BlockId item, value;
  std::uint16_t flags = 0, type = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(ItemInfo(target, "$OLEOBJINFO", 11, &item, nullptr, nullptr, nullptr), st::kOk);
  ASSERT_EQ(ItemQuery(target, item, nullptr, 0, nullptr, &flags, &type, &value, &length), st::kOk);
  EXPECT_EQ(flags, item_flag::kSign);
  EXPECT_EQ(type, item_type::kTextList);
  const auto expected = Description({"EXT1", "Picture", "class data"});
  const auto stored = Value(value, length);
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + 2, stored.end()), expected);
  EXPECT_EQ(ItemInfoNext(target, item, "$OLEOBJINFO", 11, &item, nullptr, nullptr, nullptr), st::kItemNotFound);
}

TEST_F(AttachTest, AFailedOleObjectCopyLeavesTheTargetAsItWas) {
  DbHandle db = NewDb();
  DbHandle other = NewDb("other.rzd");
  WriteFile(dir_ + "/storage.bin", "storage");
  NoteHandle source = 0, target = 0;
  ASSERT_EQ(NoteCreate(db, &source), st::kOk);
  ASSERT_EQ(NoteCreate(other, &target), st::kOk);
  ASSERT_EQ(AttachFile(source, "$FILE", 5, (dir_ + "/storage.bin").c_str(), "EXT1", 0), st::kOk);
  const auto d = Description({"EXT1"});
  ASSERT_EQ(ItemAppend(source, 0, "$OLEOBJINFO", 11, item_type::kTextList, d.data(),
                       static_cast<std::uint32_t>(d.size())),
            st::kOk);
  // The storage cannot be written once the target's database is closed.
  ASSERT_EQ(DbClose(other), st::kOk);
  EXPECT_NE(NoteCopyOleObject(source, target, "EXT1"), st::kOk);
  EXPECT_FALSE(ItemExists(target, "$OLEOBJINFO"));
  EXPECT_FALSE(ItemExists(target, "$FILE"));
}

TEST_F(AttachTest, BadInput) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  EXPECT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/missing").c_str(), "m", 0), st::kFileNotFound);
  WriteFile(dir_ + "/f", "x");
  EXPECT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/f").c_str(), "f", 4), st::kBadArgument);
  ASSERT_EQ(ItemSetText(note, "Body", "text"), st::kOk);
  BlockId item;
  ASSERT_EQ(ItemInfo(note, "Body", 0, &item, nullptr, nullptr, nullptr), st::kOk);
  std::vector<std::string> pieces;
  EXPECT_EQ(AttachExtract(note, item, nullptr, 0, Collect, &pieces), st::kNotAttachment);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/f").c_str(), "f", 0), st::kOk);
  // The system's reason: a file stands where the folder would be made.
  EXPECT_EQ(AttachExtractFile(note, FileItem(note), (dir_ + "/f/dir/f").c_str(), nullptr, 0),
            st::kOsNotDirectory);
}

}  // namespace
}  // namespace vorta::testing
