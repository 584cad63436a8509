// Item content walkers: field text, file data, copies under another name.
#include <cstdlib>
#include <fstream>

#include "platform/ods/ods.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/reader/content_walk.h"

namespace vorta::testing {
namespace {

// Runs the content walkers on items written to a note: field text joined over several items, file
// data put together from a header and its segments, copies under another name, and the comment
// remover by itself. ReadText passes the fixture's buffer_ and length_ to each read, so a second
// read in one test starts with what the first left behind and may reuse or replace that buffer.
// TearDown frees whatever is there at the end. FileHeader and FileSegment turn an in-memory struct
// into its stored form with OdsWrite, so a test can state sizes that do not match the data.
class ContentTest : public RecordTest {
 protected:
  void TearDown() override {
    // The buffer is either null, which free accepts, or the one the last read left, so a test that
    // sets buffer_ itself has to use malloc.
    std::free(buffer_);
    RecordTest::TearDown();
  }
  Status ReadText(const char* name, std::uint32_t breaks, std::uint32_t file, std::uint32_t white,
                  std::uint32_t comments) {
    return ReadCompositeItemContent(note_, name, &buffer_, &length_, breaks, file, white, comments);
  }
  static Bytes FileHeader(std::uint32_t size) {
    std::uint8_t memory[28] = {};
    PutU16(memory, 0, 0x61);
    PutU32(memory, 4, OdsLength(ods::kFileHeader));
    // The claimed file size is independent of the segments that follow, while the length at offset
    // 4 covers this header alone.
    PutU32(memory, 12, size);
    Bytes b(OdsLength(ods::kFileHeader));
    std::uint8_t* cursor = b.data();
    OdsWrite(ods::kFileHeader, &cursor, memory, 1);
    return b;
  }
  static Bytes FileSegment(const std::string& data) {
    std::uint8_t memory[20] = {};
    const std::uint32_t header = OdsLength(ods::kFileSegment);
    PutU16(memory, 0, 0x60);
    // The record length covers header and data, and the 16-bit field at offset 8 holds the data
    // size alone. For "abc" they are header + 3 and 3. The data must stay below 64 KB to fit that
    // field.
    PutU32(memory, 4, header + static_cast<std::uint32_t>(data.size()));
    PutU16(memory, 8, static_cast<std::uint16_t>(data.size()));
    Bytes b(header);
    std::uint8_t* cursor = b.data();
    OdsWrite(ods::kFileSegment, &cursor, memory, 1);
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
  // Stops at the first zero byte, so it shows the text as a C string. That can be shorter than
  // length_, and the tests check the two separately.
  std::string Text() const { return buffer_ != nullptr ? std::string(buffer_) : std::string(); }

  char* buffer_ = nullptr;
  std::uint32_t length_ = 0;
};

TEST_F(ContentTest, TextOfSeveralItems) {
  AppendValues(Values({Paragraph(), TextRun("first  ")}));
  AppendValues(Values({Paragraph(), TextRun("second   ")}));
  ASSERT_EQ(ReadText("Body", 1, 0, 0, 0), 0);
  EXPECT_EQ(Text(), "\nfirst  \nsecond");
  // The length counts the text before the trailing spaces are cut: 1 + 7 + 1 + 9 = 18, while the
  // string has 15 characters. Only the end of the whole text is trimmed; the two spaces after
  // "first" stay, since more text follows.
  EXPECT_EQ(length_, 1u + 7 + 1 + 9);
  ASSERT_EQ(ReadText("Body", 0, 0, 0, 0), 0);
  EXPECT_EQ(Text(), "first  second");
}

TEST_F(ContentTest, ZeroBytesAndWhiteSpace) {
  // The size of 8 is given because a string made from the bare literal would end at the zero byte.
  AppendValues(Values({TextRun(std::string("a\0b\tc\r\nd", 8))}));
  ASSERT_EQ(ReadText("Body", 0, 0, 0, 0), 0);
  EXPECT_EQ(Text(), "a\nb\tc\r\nd");
  ASSERT_EQ(ReadText("Body", 0, 0, 1, 0), 0);
  // With white set, each white character becomes one space and runs are not merged, so \r\n gives
  // two. The zero byte, a line break in the read above, ends up as a space too.
  EXPECT_EQ(Text(), "a b c  d");
}

TEST_F(ContentTest, FileDataWithCommentsRemoved) {
  const std::string css = "p { color: red; }\t/* one */\n/* two *//**/b{}\r\n/*/ still */i{} ";
  AppendValues(Values({FileHeader(static_cast<std::uint32_t>(css.size())), FileSegment(css.substr(0, 21)),
                       FileSegment(css.substr(21))}),
               "$FileData");
  ASSERT_EQ(ReadText("$FileData", 0, 1, 1, 1), 0);
  EXPECT_EQ(Text(), "p { color: red; }  b{}  i{}");
  // As with trimmed spaces, the length is that of the joined data and does not shrink with the
  // comments taken out.
  EXPECT_EQ(length_, css.size());
}

TEST_F(ContentTest, FileSizeClaimsAreBoundByTheDataPresent) {
  // A stored header that claims 4 GB asks for no such allocation.
  AppendValues(Values({FileHeader(0xFFFFFFFFu), FileSegment("abc")}), "$FileData");
  ASSERT_EQ(ReadText("$FileData", 0, 1, 0, 0), 0);
  EXPECT_EQ(length_, 3u);
  EXPECT_EQ(Text(), "abc");
  // AppendValues adds to the items already there, so the old value has to go before the opposite
  // case, a header that claims 2 bytes for 3 present. The smaller of the two sizes wins either
  // way.
  ASSERT_EQ(ItemDelete(note_, "$FileData", 9), 0);
  AppendValues(Values({FileHeader(2), FileSegment("abc")}), "$FileData");
  ASSERT_EQ(ReadText("$FileData", 0, 1, 0, 0), 0);
  EXPECT_EQ(Text(), "ab");
}

TEST_F(ContentTest, RecordsShorterThanTheirHeaderEndTheirValue) {
  // A long header of length 0 once made the walk stand still for ever.
  for (const Bytes& record : {Bytes{0x85, 0x00, 0x00, 0x00, 0x00, 0x00}, Bytes{0x85, 0xFF, 0x01, 0x00}}) {
    // The status is left unchecked because there is no item to delete in the first round.
    ItemDelete(note_, "Body", 4);
    Bytes value = Values({TextRun("before")})[0];
    value.insert(value.end(), record.begin(), record.end());
    AppendValues({value});
    AppendValues(Values({TextRun(" after")}));
    ASSERT_EQ(ReadText("Body", 0, 0, 0, 0), 0);
    EXPECT_EQ(Text(), "before after");
  }
}

TEST_F(ContentTest, BuffersAreReusedWhenLargeEnough) {
  AppendValues(Values({TextRun("short")}));
  // The length passed in leaves out the terminator: 101 bytes are allocated and 100 are stated.
  // Five letters fit, so the same pointer comes back, while the 300 letters further down need a
  // larger buffer.
  buffer_ = static_cast<char*>(std::malloc(101));
  length_ = 100;
  char* given = buffer_;
  ASSERT_EQ(ReadText("Body", 0, 0, 0, 0), 0);
  EXPECT_EQ(buffer_, given);
  EXPECT_EQ(length_, 5u);
  ASSERT_EQ(ItemDelete(note_, "Body", 4), 0);
  AppendValues(Values({TextRun(std::string(300, 'q'))}));
  ASSERT_EQ(ReadText("Body", 0, 0, 0, 0), 0);
  EXPECT_EQ(length_, 300u);
  EXPECT_EQ(Text().size(), 300u);
  // No item of the name: both left as they were.
  char* kept = buffer_;
  ASSERT_EQ(ReadText("Missing", 0, 0, 0, 0), 0);
  EXPECT_EQ(buffer_, kept);
  EXPECT_EQ(length_, 300u);
  EXPECT_EQ(ReadCompositeItemContent(note_, "Body", nullptr, &length_, 0, 0, 0, 0), 263);
}

TEST_F(ContentTest, NonCompositeItemsAreRefused) {
  ASSERT_EQ(ItemSetText(note_, "Body", "text"), 0);
  EXPECT_EQ(ReadText("Body", 0, 0, 0, 0), 257);
}

TEST_F(ContentTest, FileDataToDisk) {
  const std::string path = dir_ + "/out.bin";
  EXPECT_EQ(ReadFileDataContent(note_, ""), 257);
  // A note without file data is no error: the call returns 0 and leaves an empty file.
  EXPECT_EQ(ReadFileDataContent(note_, path.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  AppendValues(Values({FileHeader(8), FileSegment("abc"), FileSegment("defgh")}), "$FileData");
  EXPECT_EQ(ReadFileDataContent(note_, path.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abcdefgh");
  // A target under a file, where no folder can be made.
  EXPECT_EQ(ReadFileDataContent(note_, (path + "/dir/x").c_str()), 257);
}

// The target's old items are replaced, not added to: "old target" is gone after the copy within
// note_, and the three values keep their order. A null target name keeps the source name.
TEST_F(ContentTest, CopyUnderAnotherName) {
  AppendValues(Values({TextRun("one")}));
  AppendValues(Values({TextRun("two")}));
  AppendValues(Values({TextRun("three")}));
  AppendValues(Values({TextRun("old target")}), "Copy");
  NoteHandle other = 0;
  ASSERT_EQ(NoteCreate(db_, &other), 0);
  ASSERT_EQ(CopyItemsUnderName(note_, other, "Body", "Copy"), 0);
  EXPECT_EQ(ReadValues("Copy", other), ReadValues("Body"));
  ASSERT_EQ(CopyItemsUnderName(note_, note_, "Body", "Copy"), 0);
  EXPECT_EQ(ReadValues("Copy"), ReadValues("Body"));
  // The same items of the same note stay as they are.
  ASSERT_EQ(CopyItemsUnderName(note_, note_, "Body", nullptr), 0);
  EXPECT_EQ(ReadValues("Body").size(), 3u);
  // No source item: nothing deleted.
  ASSERT_EQ(CopyItemsUnderName(note_, other, "Missing", "Copy"), 0);
  EXPECT_EQ(ReadValues("Copy", other).size(), 3u);
  NoteClose(other);
}

TEST_F(ContentTest, ACopyOfASealedItemStaysSealed) {
  ASSERT_EQ(ItemAppend(note_, item_flag::kSeal, "Secret", 6, item_type::kText, "hidden", 6), 0);
  ASSERT_EQ(ItemAppend(note_, 0, "Plain", 5, item_type::kText, "open", 4), 0);
  NoteHandle other = 0;
  ASSERT_EQ(NoteCreate(db_, &other), 0);
  for (const char* name : {"Secret", "Plain"}) {
    ASSERT_EQ(CopyItemsUnderName(note_, other, name, nullptr), 0);
    BlockId item;
    ASSERT_EQ(ItemInfo(other, name, static_cast<std::uint16_t>(std::strlen(name)), &item, nullptr, nullptr, nullptr), 0);
    std::uint16_t flags = 0;
    ASSERT_EQ(ItemQuery(other, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), 0);
    // The seal bit must be set for "Secret" and clear for "Plain", so a copy that sealed
    // everything would fail as well.
    EXPECT_EQ((flags & item_flag::kSeal) != 0, std::strcmp(name, "Secret") == 0) << name;
  }
  NoteClose(other);
}

TEST_F(ContentTest, ItemOfType) {
  ASSERT_EQ(ItemSetText(note_, "A", "a"), 0);
  ASSERT_EQ(ItemSetNumber(note_, "B", 2), 0);
  // Text and number items do not match type 1; the composite item added next does. A zero note
  // handle gives 0, not an error.
  EXPECT_EQ(HasItemOfType(note_, 1), 0u);
  AppendValues(Values({Paragraph()}));
  EXPECT_EQ(HasItemOfType(note_, 1), 1u);
  EXPECT_EQ(HasItemOfType(0, 1), 0u);
}

TEST(RemoveCommentsTest, Cases) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"a/**/b/*x*/c", "abc"}, Case{"/*/ x */y", "y"}, Case{"x/*", "x/*"},
                        Case{"a/* open", "a/* open"}, Case{"/* a *//* b */z", "z"}}) {
    std::string s = c.in;
    s.resize(RemoveComments(s.data(), static_cast<std::uint32_t>(s.size())));
    EXPECT_EQ(s, c.out) << c.in;
  }
}

}  // namespace
}  // namespace vorta::testing
