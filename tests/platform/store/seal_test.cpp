// Encrypted notes: sealed items and attachments are unreadable in the
// file, open only with the key, and are never written back in the clear.
#include <cstring>

#include "platform/store/base/store_status.h"
#include "platform/store/content/attach.h"
#include "platform/store/content/mime_part.h"
#include "store_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

class SealTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    EnvSetOverride("SealKey", "a test key, not a real one");
  }

  // A note marked for encryption with a sealed body, a clear subject and a
  // sealed attachment.
  NoteId MakeSealed(DbHandle db) {
    WriteFile(dir_ + "/secret.txt", kSecretFile);
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    EXPECT_EQ(NoteSetEncryption(note, true), st::kOk);
    EXPECT_EQ(ItemSetText(note, "Subject", "OpenSubjectLine"), st::kOk);
    EXPECT_EQ(ItemAppend(note, item_flag::kSeal, "Body", 4, item_type::kText, kSecret,
                         std::strlen(kSecret)),
              st::kOk);
    EXPECT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/secret.txt").c_str(), "secret.txt", 0), st::kOk);
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }

  static constexpr const char* kSecret = "TheSecretBodyText-1234567890";
  static constexpr const char* kSecretFile = "AttachedSecretContent-abcdefghij";
};

TEST_F(SealTest, SealedItemsAreUnreadableInTheFile) {
  DbHandle db = NewDb();
  MakeSealed(db);
  DbCloseAll();
  std::string bytes = FileBytes("test.rzd");
  EXPECT_NE(bytes.find("OpenSubjectLine"), std::string::npos);
  EXPECT_EQ(bytes.find("TheSecretBody"), std::string::npos);
  EXPECT_EQ(bytes.find("AttachedSecret"), std::string::npos);
}

TEST_F(SealTest, DecryptWithTheKeyOnly) {
  DbHandle db = NewDb();
  NoteId id = MakeSealed(db);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  EXPECT_TRUE(NoteIsEncrypted(note));
  EXPECT_EQ(Text(note, "Subject"), "OpenSubjectLine");
  EXPECT_FALSE(ItemExists(note, "Body"));  // sealed items stay hidden
  EXPECT_FALSE(ItemExists(note, "$FILE"));

  std::uint8_t key[8] = {};
  EnvClearOverride("SealKey");
  EXPECT_EQ(NoteDecrypt(note, 0, key), st::kNoSealKey);
  EnvSetOverride("SealKey", "another key");
  EXPECT_EQ(NoteDecrypt(note, 0, key), st::kSealBadKey);
  EXPECT_FALSE(ItemExists(note, "Body"));
  EnvSetOverride("SealKey", "a test key, not a real one");
  ASSERT_EQ(NoteDecrypt(note, 0, key), st::kOk);
  EXPECT_EQ(Text(note, "Body"), kSecret);

  // The attachment needs the key the decryption gave.
  BlockId item;
  ASSERT_EQ(ItemInfo(note, "$FILE", 5, &item, nullptr, nullptr, nullptr), st::kOk);
  MemHandle h = 0;
  EXPECT_EQ(AttachExtractHandle(note, item, &h), st::kAttachKeyNeeded);
  std::uint8_t wrong[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(AttachExtractHandle(note, item, &h, wrong), st::kSealBadKey);
  ASSERT_EQ(AttachExtractHandle(note, item, &h, key), st::kOk);
  EXPECT_EQ(std::string(static_cast<char*>(MemLock(h)), MemSize(h)), kSecretFile);
  MemFree(h);
  FileObject desc;
  ASSERT_EQ(AttachInfo(note, item, &desc, nullptr, 0), st::kOk);
  EXPECT_EQ(DbObjectRead(db, desc.objectId, 0, 0xFFFFFFFFu, &h), st::kObjectSealed);
}

TEST_F(SealTest, ADecryptedNoteIsStoredEncryptedAgain) {
  DbHandle db = NewDb();
  NoteId id = MakeSealed(db);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  std::uint8_t key[8];
  ASSERT_EQ(NoteDecrypt(note, 0, key), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Subject", "SecondVersion"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  // A copy made from the decrypted note keeps the mark too.
  NoteHandle copy = 0;
  ASSERT_EQ(NoteCopy(note, &copy), st::kOk);
  ASSERT_EQ(NoteNewIdentity(copy), st::kOk);
  ASSERT_EQ(NoteUpdate(copy, 0), st::kOk);
  DbCloseAll();
  std::string bytes = FileBytes("test.rzd");
  EXPECT_NE(bytes.find("SecondVersion"), std::string::npos);
  EXPECT_EQ(bytes.find("TheSecretBody"), std::string::npos);

  // Without the key a decrypted note cannot be stored at all.
  ASSERT_EQ(DbOpen("test.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  ASSERT_EQ(NoteDecrypt(note, 0, key), st::kOk);
  EnvClearOverride("SealKey");
  EXPECT_EQ(NoteUpdate(note, 0), st::kNoSealKey);
  EXPECT_EQ(NoteSetEncryption(note, false), st::kOk);  // decrypted: the mark may go
  NoteHandle sealed = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &sealed), st::kOk);
  EXPECT_EQ(NoteSetEncryption(sealed, false), st::kNoteSealed);
  // An encrypted note not decrypted is stored as it came, without the key.
  ASSERT_EQ(ItemSetText(sealed, "Subject", "Third"), st::kOk);
  ASSERT_EQ(NoteUpdate(sealed, 0), st::kOk);
}

// A seal flag on a note not marked waits for the mark: the note stores as
// it is, flag kept, and the item is sealed once the note is marked and
// stored again. The MIME parts of a message are sealed the same way.
TEST_F(SealTest, SealFlagsOfUnmarkedNotesWaitForTheMark) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  WriteFile(dir_ + "/secret.txt", kSecretFile);
  ASSERT_EQ(AttachFile(note, "$FILE", 5, (dir_ + "/secret.txt").c_str(), "secret.txt", 0), st::kOk);
  ASSERT_EQ(ItemAppend(note, item_flag::kSeal, "Body", 4, item_type::kText, "ClearBody", 9), st::kOk);
  MimePart part;
  part.headers = "Content-Type: text/plain\r\n\r\n";
  part.body = "MimeSecretPart";
  ASSERT_EQ(MimePartAppend(note, "Mail", part), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  EXPECT_FALSE(NoteIsEncrypted(note));
  const NoteId id = NoteGetId(note);
  NoteClose(note);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  for (const char* name : {"Body", "Mail"}) {
    BlockId item{}, value{};
    std::uint16_t type = 0, flags = 0;
    std::uint32_t length = 0;
    ASSERT_EQ(ItemInfo(note, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &type, &value, &length),
              st::kOk)
        << name;
    ASSERT_EQ(ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), st::kOk);
    EXPECT_EQ(flags & item_flag::kSeal, item_flag::kSeal) << name << " keeps the seal flag its writer gave";
  }
  // Marked for encryption, the same note is stored sealed, attachment too.
  ASSERT_EQ(NoteSetEncryption(note, true), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteClose(note);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  EXPECT_TRUE(NoteIsEncrypted(note));
  EXPECT_FALSE(ItemExists(note, "Body"));
  EXPECT_FALSE(ItemExists(note, "Mail"));
  NoteClose(note);
  DbCloseAll();
  const std::string bytes = FileBytes("test.rzd");
  EXPECT_EQ(bytes.find("ClearBody"), std::string::npos);
  EXPECT_EQ(bytes.find("MimeSecretPart"), std::string::npos);
  EXPECT_EQ(bytes.find("AttachedSecret"), std::string::npos);
}

}  // namespace
}  // namespace vorta::testing
