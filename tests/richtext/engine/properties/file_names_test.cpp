// File names of attachment hotspots and OLE objects over a stored item.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta::testing {
namespace {

// The word at 12 counts the name bytes with their NULs: 8 for "STORED1" and 12 for "S2" with
// "orig.txt". The strings are built with explicit lengths so that these NULs are kept.
Bytes AttachmentHotspot(const std::string& data) {
  Bytes b = MemoryRecord(0xFFAD, 16, data);
  PutU16(b.data(), 4, 4);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(data.size()));
  return b;
}

class FileNamesTest : public TextPropsRunTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), AttachmentHotspot(std::string("STORED1\0", 8)),
                MemoryRecord(174, 2), AttachmentHotspot(std::string("S2\0orig.txt\0", 12)), MemoryRecord(174, 2),
                TextRunOf("z")};
    TextPropsRunTest::SetUp();
  }
  // Expects the operation to succeed even if there is no name to give, so an empty result is an
  // answer and not a failure.
  std::string Name(const char* definition, std::uint32_t property) {
    EXPECT_EQ(Run(Chunk(definition), op::kFileNameGet, property), 0);
    return ResultText1(session_.get());
  }
};

// The whole target answers from its first attachment, while "File 2" reaches the second. That one
// holds two names, stored then original.
TEST_F(FileNamesTest, StoredAndOriginalNames) {
  EXPECT_EQ(Name("Everything", chunk_member::kFileName), "STORED1");
  EXPECT_EQ(Name("Everything", chunk_member::kOriginalFileName), "STORED1")
      << "one name only: the original is the stored one";
  EXPECT_EQ(Name("File 2", chunk_member::kFileName), "S2");
  EXPECT_EQ(Name("File 2", chunk_member::kOriginalFileName), "orig.txt");
  EXPECT_EQ(Name("Everything", chunk_member::kOLEFileName), "") << "no OLE object";
}

}  // namespace
}  // namespace vorta::testing
