#include "files/attach/attachments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/attach/attach_names.h"
#include "foundation/base/le_bytes.h"
#include "platform/ods/ods.h"
#include "platform/store/base/store_status.h"
#include "tests/files/attach_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

using AttachmentItems = AttachmentTest;

TEST_F(AttachmentItems, FindsByLengthAndCaseBlindName) {
  Attach("a.txt", "one");
  Attach("A.TXT", "two");
  char stored[64] = {};
  EXPECT_EQ(GetAttachmentStoredName(note_, "a.TXT", 0, stored, sizeof stored), st::kOk);
  EXPECT_STREQ(stored, "a.txt");
  EXPECT_EQ(GetAttachmentStoredName(note_, "a.TXTX", 5, stored, sizeof stored), st::kOk);
  EXPECT_EQ(GetAttachmentStoredName(note_, nullptr, 0, stored, sizeof stored), 257);
  char name[64] = "a.tx";
  EXPECT_EQ(AttachmentExists(note_, name, sizeof name, true, false), 0);
  std::strcpy(name, "A.txt");
  EXPECT_EQ(AttachmentExists(note_, name, sizeof name, false, true), 1);
  name[0] = '\0';
  EXPECT_EQ(AttachmentExists(note_, name, sizeof name, true, false), 1);
  EXPECT_STREQ(name, "a.txt");
  EXPECT_EQ(GetFirstAttachmentName(note_, stored, sizeof stored), st::kOk);
  EXPECT_STREQ(stored, "a.txt");
}

TEST_F(AttachmentItems, DetachTakesTheExactNameBeforeANumberedVariant) {
  struct Case {
    std::vector<std::string> attached;
    const char* name;
    int removed;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {{"report_3.pdf", "report.pdf"}, "Report.PDF", 1, {"report_3.pdf"}},
      {{"report_3.pdf", "other.pdf"}, "report.pdf", 1, {"other.pdf"}},
      {{"Report (1).PDF"}, "report.pdf", 1, {}},
      {{"report.002.pdf"}, "report.pdf", 1, {}},
      {{"report.pdf"}, "r.pdf", 0, {"report.pdf"}},
      {{"report_x.pdf", "reportage.pdf"}, "report.pdf", 0, {"report_x.pdf", "reportage.pdf"}},
      {{"readme.txt", "README"}, "readme", 1, {"readme.txt"}},
      {{"first.bin", "second.bin"}, "", 1, {"second.bin"}},
  };
  for (const Case& c : cases) {
    NoteHandle note = NewNote(db_, "Memo");
    for (const auto& n : c.attached) Attach(n, "x", note);
    char name[64];
    std::strcpy(name, c.name);
    EXPECT_EQ(DetachFileByName(note, name, sizeof name, true), c.removed) << c.name;
    EXPECT_EQ(Names(note), c.left) << c.name;
    NoteClose(note);
  }
}

TEST_F(AttachmentItems, SizesCompressionAndInfo) {
  Attach("same.txt", "12345");
  AttachCompressed("same.txt", std::string(3000, 'z'));
  Attach("empty.txt", "");
  std::uint32_t size = 0;
  EXPECT_EQ(GetAttachmentSize(db_, note_, "SAME.txt", &size, false), st::kOk);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(GetAttachmentSize(db_, note_, "same.txt", nullptr, false), st::kOk);
  std::uint16_t compression = 9;
  EXPECT_EQ(GetAttachmentCompression(db_, note_, "same.txt", &compression), st::kOk);
  EXPECT_EQ(compression, 0);
  TimeDate created, modified;
  bool found = false;
  EXPECT_EQ(GetAttachmentInfo(note_, "same.txt", &created, &modified, &size, &found), st::kOk);
  EXPECT_TRUE(found);
  EXPECT_EQ(size, 3000u);  // the last of the name
  size = 7;
  EXPECT_EQ(GetAttachmentInfo(note_, "empty.txt", nullptr, nullptr, &size, &found), st::kOk);
  EXPECT_TRUE(found);
  EXPECT_EQ(size, 0u);
  EXPECT_NE(GetAttachmentInfo(note_, "none.txt", nullptr, nullptr, &size, &found), st::kOk);
  EXPECT_FALSE(found);
  EXPECT_EQ(GetAttachmentInfo(note_, "same.txt", nullptr, nullptr, nullptr, &found), 257);
}

TEST_F(AttachmentItems, BufferAttachesAsTypeWordDescriptorAndName) {
  Attach("x.bin", "\x01\x02\x03\x04\x05");
  BlockId item, value;
  std::uint32_t len = 0;
  ASSERT_EQ(ItemInfo(note_, "$FILE", 5, &item, nullptr, &value, &len), st::kOk);
  const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
  const std::uint16_t descLen = OdsLength(ods::kFileObject);
  ASSERT_EQ(len, 2u + descLen + 5u);
  EXPECT_EQ(GetU16(p, 0), 3);
  FileObject desc;
  const std::uint8_t* cursor = p + 2;
  ASSERT_EQ(OdsRead(&cursor, ods::kFileObject, &desc, 1), st::kOk);
  EXPECT_EQ(desc.nameLength, 5);
  EXPECT_EQ(desc.fileSize, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cursor), 5), "x.bin");
  ValueUnlock(value);
  EXPECT_EQ(Content("x.bin"), "\x01\x02\x03\x04\x05");
}

TEST_F(AttachmentItems, ReadsStoredAndCompressedContentAndRemovesOnRequest) {
  const std::string big = Pattern(70000);
  Attach("plain.bin", big);
  AttachCompressed("packed.bin", big);
  EXPECT_EQ(Content("plain.bin"), big);
  EXPECT_EQ(Content("packed.bin"), big);
  std::uint8_t* buf = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(ReadAttachmentToMemory(note_, "plain.bin", &buf, &len, true), st::kOk);
  EXPECT_EQ(buf[len], 0);
  std::free(buf);
  EXPECT_EQ(Names(), std::vector<std::string>{"packed.bin"});
  EXPECT_EQ(ReadAttachmentToMemory(note_, "plain.bin", &buf, &len, false), st::kItemNotFound);
  EXPECT_EQ(buf, nullptr);
}

FileObject StoredDescriptor(NoteHandle note, const char* name) {
  AttachmentMatch m;
  EXPECT_EQ(FindAttachment(note, name, &m), st::kOk);
  return m.desc;
}

// Items whose descriptor says what the test wants, whatever is stored.
TEST_F(AttachmentItems, AClaimedSizeTheStoredObjectDoesNotHoldIsRefusedBeforeAnyBuffer) {
  Attach("real.bin", "12345");
  AttachCompressed("packed.bin", std::string(3000, 'z'));
  const FileObject real = StoredDescriptor(note_, "real.bin");
  const FileObject packed = StoredDescriptor(note_, "packed.bin");
  struct Case {
    const char* name;
    std::uint32_t objectId;
    std::uint32_t fileSize;
    std::uint16_t compression;
    Status status;
  };
  const Case cases[] = {
      // The 39-byte item that asked for 2.9 GB of an object that is not there.
      {"a", 0x00ABCDEFu, 0xAE000000u, 0, st::kObjectNotFound},
      {"gone.bin", 0x00ABCDEFu, 100, 0, st::kObjectNotFound},
      {"big.bin", real.objectId, 0xAE000000u, 0, 257},  // 2.9 GB claimed of 5 bytes held
      {"long.bin", real.objectId, 100, 0, 257},         // more than the object holds
      {"zip.bin", packed.objectId, 3001, 1, 257},       // more than the object inflates to
      {"zipgone.bin", 0x00ABCDEFu, 3000, 1, st::kObjectNotFound},
      {"short.bin", real.objectId, 3, 0, st::kOk},  // a shorter claim takes the first bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileObject desc = real;
    desc.objectId = c.objectId;
    desc.fileSize = c.fileSize;
    desc.compression = c.compression;
    desc.nameLength = static_cast<std::uint16_t>(std::strlen(c.name));
    ASSERT_EQ(AppendAttachmentItem(note_, desc, c.name), st::kOk);
    LogClear();
    std::uint8_t* buf = reinterpret_cast<std::uint8_t*>(this);
    std::uint32_t len = 0;
    EXPECT_EQ(ReadAttachmentToMemory(note_, c.name, &buf, &len, true), c.status);
    if (c.status == st::kOk) {
      ASSERT_NE(buf, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), len), "123");
      std::free(buf);
      continue;
    }
    EXPECT_EQ(buf, nullptr);
    EXPECT_TRUE(LogContains("Error reading attached file")) << c.name;
    // A refused read removes nothing.
    EXPECT_EQ(Names().back(), c.name);
  }
  EXPECT_EQ(Content("real.bin"), "12345");
}

// The read is bound by what the object holds, not by a fixed size: the
// store takes files up to 4 GiB, and each of them reads back.
TEST(AttachmentReadBound, AnyClaimTheObjectHoldsIsRead) {
  struct Case {
    std::uint32_t claimed;
    std::uint32_t held;
    Status status;
  };
  const Case cases[] = {
      {0, 0, st::kOk},
      {5, 5, st::kOk},
      {3, 5, st::kOk},
      {6, 5, 257},
      {0x40000001u, 0x40000001u, st::kOk},  // just past 1 GiB
      {0xAE000000u, 0xAE000000u, st::kOk},
      {0xFFFFFFFFu, 0xFFFFFFFFu, st::kOk},
      {0xFFFFFFFFu, 0xFFFFFFFEu, 257},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AttachmentHoldsClaim(c.claimed, c.held), c.status) << c.claimed << " of " << c.held;
}

TEST_F(AttachmentItems, ExtractsToDiskUnderTheLastComponentOnly) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_ + "/parent/target");
  const std::string target = dir_ + "/parent/target/";
  struct Case {
    const char* stored;
    const char* file;  // null: refused
  };
  const Case cases[] = {
      {"..\\..\\x", "x"}, {"../../y", "y"}, {"c:\\abs\\z.txt", "z.txt"}, {"/abs/w", "w"}, {"..", nullptr},
      {"dir\\..", nullptr}, {"<long>", nullptr},
  };
  const std::string longName(300, 'n');
  for (const Case& c : cases) {
    NoteHandle note = NewNote(db_, "Memo");
    const std::string stored = std::string(c.stored) == "<long>" ? longName : c.stored;
    Attach(stored, "data", note);
    char path[kAttachPathCap] = {};
    const Status s = ExtractFirstAttachment(note, target.c_str(), path, sizeof path);
    if (c.file != nullptr) {
      EXPECT_EQ(s, st::kOk) << c.stored;
      EXPECT_EQ(std::string(path), target + c.file);
      EXPECT_TRUE(fs::exists(target + c.file));
    } else {
      EXPECT_NE(s, st::kOk) << stored;
    }
    NoteClose(note);
  }
  std::vector<std::string> inParent;
  for (const auto& e : fs::directory_iterator(dir_ + "/parent")) inParent.push_back(e.path().filename());
  EXPECT_EQ(inParent, std::vector<std::string>{"target"});
  EXPECT_EQ(ExtractAttachmentToFile(note_, "none", (target + "n").c_str()), st::kItemNotFound);
}

}  // namespace
}  // namespace vorta::testing
