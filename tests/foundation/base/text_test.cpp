#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "foundation/base/filecopy.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/numberlist.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "foundation/base/textlist.h"
#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/base/store_status.h"
#include "platform/store/content/textlist.h"
#include "platform/text/xlate.h"
#include "foundation/base/memory.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

// A platform text list of the given entries, locked while it lives.
class List {
 public:
  explicit List(const std::vector<std::string>& entries) {
    EXPECT_EQ(TextListFromEntries(false, std::vector<std::string_view>(entries.begin(), entries.end()), h_.out()), 0);
    p_ = MemLock(h_.get());
  }
  ~List() { MemUnlock(h_.get()); }
  const void* get() const { return p_; }

 private:
  MemOwner h_;
  void* p_ = nullptr;
};

TEST(JoinTextList, SeparatorsAndSize) {
  List abc({"a", "b", "c"});
  char out[64];
  Status st = 1;
  EXPECT_EQ(JoinTextList(abc.get(), out, nullptr, sizeof out, &st), 5);
  EXPECT_STREQ(out, "a;b;c");
  EXPECT_EQ(st, 0);
  EXPECT_EQ(JoinTextList(abc.get(), out, nullptr, 4), 3);
  EXPECT_STREQ(out, "a;b");
  EXPECT_EQ(JoinTextList(abc.get(), out, ", ", sizeof out), 7);
  EXPECT_STREQ(out, "a, b, c");
  EXPECT_EQ(JoinTextList(abc.get(), out, "", sizeof out), 5);  // NUL bytes between entries
  EXPECT_EQ(std::memcmp(out, "a\0b\0c", 6), 0);

  List empty({});
  std::strcpy(out, "junk");
  EXPECT_EQ(JoinTextList(empty.get(), out, nullptr, sizeof out), 0);
  EXPECT_STREQ(out, "");
  List oneEmpty({""});
  EXPECT_EQ(JoinTextList(oneEmpty.get(), out, nullptr, sizeof out), 0);
  EXPECT_STREQ(out, "");

  // Empty entries may not push the separators past the output either.
  List many(std::vector<std::string>(50, ""));
  char small[8];
  std::memset(small, '#', sizeof small);
  const std::uint16_t n = JoinTextList(many.get(), small, nullptr, 6);
  EXPECT_LT(n, 6);
  EXPECT_EQ(small[6], '#');
}

TEST(JoinTextList, ConvertedWithLineBreakModes) {
  const std::string withNul("one\0two", 7);
  List list({withNul, "caf\x82"});  // é is one byte (0x82) of the platform set
  CharsetConverter utf8;
  ASSERT_EQ(CharsetConverterOpen(171, &utf8), 0);
  XlateHandle xlate;
  ASSERT_EQ(XlateOpen(&xlate), 0);
  char out[64];
  struct Case {
    std::uint16_t mode;
    const char* want;
  } cases[] = {
      {line_break::kLf, "one\ntwo|caf\xC3\xA9"},
      {line_break::kCrLf, "one\r\ntwo|caf\xC3\xA9"},
      {line_break::kDrop, "onetwo|caf\xC3\xA9"},
      {line_break::kSpace, "one two|caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    const std::uint16_t n = JoinTextListConverted(list.get(), out, "|", sizeof out, &utf8, &xlate, c.mode);
    EXPECT_STREQ(out, c.want) << c.mode;
    EXPECT_EQ(n, std::strlen(c.want));
  }
  // Without a separator the entries run together; without handles it is the plain join.
  EXPECT_EQ(JoinTextListConvertedDefault(list.get(), out, nullptr, sizeof out, &utf8, &xlate), 12);
  EXPECT_EQ(JoinTextListConverted(list.get(), out, "|", sizeof out, nullptr, &xlate, 1), 12);
  // A converted entry that does not fit is not taken.
  EXPECT_EQ(JoinTextListConverted(list.get(), out, "|", 12, &utf8, &xlate, 1), 7);
  EXPECT_STREQ(out, "one\ntwo");
  XlateClose(&xlate);
}

TEST(JoinUnidList, DigitsInWordOrderAndBound) {
  std::uint8_t list[2 + 32];
  PutU16(list, 0, 2);
  for (int i = 0; i < 4; ++i) PutU32(list, 2 + 4 * i, 0x11111111u * (i + 1));
  for (int i = 0; i < 4; ++i) PutU32(list, 18 + 4 * i, 0xA0000000u + i);
  char out[80];
  EXPECT_EQ(JoinUnidList(list, out, sizeof out, nullptr), 65u);
  EXPECT_STREQ(out, "22222222111111114444444433333333,A0000001A0000000A0000003A0000002");
  Status st = 0;
  EXPECT_EQ(JoinUnidList(list, out, 40, ";", &st), 32u);
  EXPECT_EQ(st, st::kBufferTooSmall);
  std::uint8_t none[2] = {0, 0};
  EXPECT_EQ(JoinUnidList(none, out, sizeof out, nullptr), 0u);
  EXPECT_STREQ(out, "");
}

std::int32_t FakeFind(const char* text, std::uint16_t textLength, const char* pattern,
                      std::uint16_t patternLength, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t, std::uint32_t, std::uint16_t* matchLength, const XlateHandle*) {
  const std::string_view t(text, textLength), p(pattern, patternLength);
  const auto at = t.find(p);
  if (at == std::string_view::npos) return -1;
  *matchLength = patternLength;
  return static_cast<std::int32_t>(at);
}

TEST(MatchTextByMode, Modes) {
  struct Case {
    const char* text;
    const char* pattern;
    std::uint16_t mode;
    std::uint32_t want;
  } cases[] = {
      {"report.pdf", ".pdf", match_mode::kEnds, 1},   {"report.pdf", ".pdf", match_mode::kStarts, 0},
      {".pdf.pdf", ".pdf", match_mode::kStarts, 1},   {"report.pdf", "report.pdf", match_mode::kWhole, 1},
      {"report.pdf", "report", match_mode::kWhole, 0}, {"report.pdf", "port", match_mode::kContains, 1},
      {"report.pdf", "xyz", match_mode::kContains, 0}, {"report.pdf", "xyz", match_mode::kAny, 1},
      {"report.pdf", "xyz", 9, 1},                     {"abc", "", match_mode::kStarts, 1},
      {"a.pdf.pdf", ".pdf", match_mode::kEnds, 1},     {"a.pdf.pdfx", ".pdf", match_mode::kEnds, 0},
      {"aaa", "aa", match_mode::kEnds, 1},
  };
  for (const auto& c : cases) {
    std::uint16_t len = 77;
    EXPECT_EQ(MatchTextByMode(FakeFind, c.text, static_cast<std::uint16_t>(std::strlen(c.text)), c.pattern,
                              static_cast<std::uint16_t>(std::strlen(c.pattern)), c.mode, 0, 0, 0, 0, 0,
                              &len, nullptr),
              c.want)
        << c.text << " " << c.pattern << " " << c.mode;
    if (c.mode == match_mode::kAny) {
      EXPECT_EQ(len, 77);
    }
  }
}

struct TempDir : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = test_support::MakeTempDir("found");
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    test_support::CloseTempStore(dir);
  }
};

using CopyFile = TempDir;

TEST_F(CopyFile, CopiesAndCleansUpFailures) {
  const std::string src = dir + "/a.bin", dst = dir + "/b.bin";
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  std::ofstream(src, std::ios::binary) << bytes;
  ASSERT_EQ(CopyFileContents(src.c_str(), dst.c_str()), 1u);
  std::ifstream in(dst, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  EXPECT_EQ(CopyFileContents((dir + "/missing").c_str(), dst.c_str()), 0u);
  EXPECT_EQ(CopyFileContents("", dst.c_str()), 0u);
  // A target under a file, where no folder can be made.
  EXPECT_EQ(CopyFileContents(src.c_str(), (src + "/dir/x").c_str()), 0u);
  // A source that cannot be read leaves no partial target behind.
  const std::string partial = dir + "/c.bin";
  EXPECT_EQ(CopyFileContents(dir.c_str(), partial.c_str()), 0u);
  EXPECT_FALSE(std::filesystem::exists(partial));
}

struct NumberList : TempDir {
  NoteHandle note = 0;
  std::unique_ptr<KeldoSession> s = std::make_unique<KeldoSession>();
  void SetUp() override {
    TempDir::SetUp();
    SetDataDirectory(dir);
    ASSERT_EQ(DbCreate("n.rzd", "N"), 0);
    DbHandle db = 0;
    ASSERT_EQ(DbOpen("n.rzd", &db), 0);
    ASSERT_EQ(NoteCreate(db, &note), 0);
    ASSERT_EQ(SessionInit(s.get()), 0);
  }
  void TearDown() override {
    SessionTeardown(s.get());
    NoteClose(note);
    TempDir::TearDown();
  }
  std::vector<double> Numbers(std::uint16_t* type = nullptr) {
    BlockId item, value;
    std::uint16_t t = 0;
    std::uint32_t len = 0;
    std::vector<double> v;
    if (ItemInfo(note, "Nums", 4, &item, &t, &value, &len) != 0) return v;
    if (type != nullptr) *type = t;
    const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
    const std::uint16_t count = GetU16(p, 2);
    EXPECT_EQ(GetU16(p, 4), 0);
    EXPECT_EQ(len, 2u + 4u + 8u * count);
    for (std::uint16_t i = 0; i < count; ++i) v.push_back(GetF64(p, 6 + 8 * i));
    ValueUnlock(value);
    return v;
  }
};

TEST_F(NumberList, AddsAndKeepsOtherItems) {
  EXPECT_EQ(AddNumberToNumberList(s.get(), 0, "Nums", 1, 0), lib::kNoNote);
  EXPECT_EQ(AddNumberToNumberList(s.get(), note, nullptr, 1, 0), lib::kNoItem);
  ASSERT_EQ(AddNumberToNumberList(s.get(), note, "Nums", 1.5, 0), 0);
  std::uint16_t type = 0;
  EXPECT_EQ(Numbers(&type), std::vector<double>{1.5});
  EXPECT_EQ(type, item_type::kNumberRange);
  ASSERT_EQ(AddNumberToNumberList(s.get(), note, "Nums", 2, 0), 0);
  EXPECT_EQ(AddNumberToNumberList(s.get(), note, "Nums", 1.5, 0), 0);  // already there
  EXPECT_EQ(Numbers(), (std::vector<double>{1.5, 2}));
  ASSERT_EQ(AddNumberToNumberList(s.get(), note, "Nums", 1.5, 1), 0);
  EXPECT_EQ(Numbers(), (std::vector<double>{1.5, 2, 1.5}));

  ASSERT_EQ(ItemSetNumber(note, "Nums", 7), 0);
  ASSERT_EQ(AddNumberToNumberList(s.get(), note, "Nums", 8, 0), 0);
  EXPECT_EQ(Numbers(), (std::vector<double>{7, 8}));

  // An item of another type is not destroyed.
  ASSERT_EQ(ItemSetText(note, "Nums", "keep me"), 0);
  EXPECT_EQ(AddNumberToNumberList(s.get(), note, "Nums", 8, 0), st::kWrongType);
  char text[32];
  ItemGetText(note, "Nums", text, sizeof text);
  EXPECT_STREQ(text, "keep me");
  std::uint32_t used = 1;
  KeldoPoolStatistics(s.get(), nullptr, nullptr, &used, nullptr);
  EXPECT_EQ(used, 0u);  // the work buffer went back on every path
}

TEST_F(NumberList, FullListIsRefused) {
  std::vector<std::uint8_t> value(4 + 8 * 8167);
  PutU16(value.data(), 0, 8167);
  for (int i = 0; i < 8167; ++i) PutF64(value.data(), 4 + 8 * i, i);
  ASSERT_EQ(ItemAppend(note, 0, "Nums", 4, item_type::kNumberRange, value.data(),
                       static_cast<std::uint32_t>(value.size())),
            0);
  EXPECT_EQ(AddNumberToNumberList(s.get(), note, "Nums", -1, 0), lib::kListFull);
  EXPECT_EQ(Numbers().size(), 8167u);
}

}  // namespace
}  // namespace vorta
