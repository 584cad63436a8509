/*
 * Builds stored values byte by byte, parses them into entry lists and serializes them again,
 * expecting the same bytes back. Parsing turns a single text, number or time into a list of one
 * entry, and serializing turns such a list back into the single. Lists hold blocks of the
 * session's pool, so each successful parse is paired with FreeTypedValue before the session is
 * torn down. Malformed values must be refused without leaving a block behind.
 */
#include "json/typed_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint16_t v) {
  // Low byte first: 0x0501 is stored as 01 05. Tests that patch single bytes rely on this order.
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// `n` bytes of `fill`.
void Fill(Bytes& b, std::size_t n, std::uint8_t fill) { b.insert(b.end(), n, fill); }

class TypedValues : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override { SessionTeardown(session_.get()); }
  std::uint32_t BlocksInUse() {
    std::uint32_t blocks = 0, bytes = 0, inUse = 0, bytesInUse = 0;
    KeldoPoolStatistics(session_.get(), &blocks, &bytes, &inUse, &bytesInUse);
    // Only the count of blocks in use is wanted; the call fills the other three figures as well.
    return inUse;
  }
  // The stored value written back from its parsed list.
  Bytes RoundTrip(const Bytes& stored, TypedValueList* parsed = nullptr) {
    TypedValueList list;
    EXPECT_EQ(ParseTypedValue(session_.get(), stored.data(), static_cast<std::uint32_t>(stored.size()), &list), 0);
    // The eight spare bytes let an output that is slightly too long come back whole, so it fails
    // the comparison instead of the size check.
    Bytes out(stored.size() + 8);
    std::uint32_t length = 0;
    EXPECT_EQ(SerializeTypedValue(session_.get(), &list, out.data(), static_cast<std::uint32_t>(out.size()), &length),
              0);
    out.resize(length);
    // The caller gets a plain copy taken before the list is freed. Read only its type, length and
    // count; its entries belong to the list released next.
    if (parsed != nullptr) *parsed = list;
    FreeTypedValue(session_.get(), &list, false, true);
    return out;
  }
  std::unique_ptr<KeldoSession> session_;
};

// A single text has neither a length nor a terminator: everything after the type word is text, so
// the size of the value sets its end.
Bytes Text(const char* text) {
  Bytes b;
  Put16(b, 0x0500);
  b.insert(b.end(), text, text + std::strlen(text));
  return b;
}

// All lengths come first, then all texts without separators. "ab" and "cd" give type, count 2,
// lengths 2 and 2, then "abcd": 12 bytes.
Bytes TextList(std::initializer_list<const char*> texts) {
  Bytes b;
  Put16(b, 0x0501);
  Put16(b, static_cast<std::uint16_t>(texts.size()));
  for (const char* t : texts) Put16(b, static_cast<std::uint16_t>(std::strlen(t)));
  for (const char* t : texts) b.insert(b.end(), t, t + std::strlen(t));
  return b;
}

// A number or time list: singles of 8 bytes, then ranges of 16.
Bytes RangeList(std::uint16_t type, std::uint16_t singles, std::uint16_t ranges) {
  Bytes b;
  Put16(b, type);
  Put16(b, singles);
  Put16(b, ranges);
  // Each entry gets its own fill byte, from 0x10 for singles and 0x80 for ranges, so swapped or
  // misplaced entries would not compare equal.
  for (std::uint16_t i = 0; i < singles; ++i) Fill(b, 8, static_cast<std::uint8_t>(0x10 + i));
  for (std::uint16_t i = 0; i < ranges; ++i) Fill(b, 16, static_cast<std::uint8_t>(0x80 + i));
  return b;
}

TEST_F(TypedValues, ParsedListsRoundTripByteForByte) {
  // A count followed by 16 bytes for each entry: two entries take the 32 bytes filled here.
  Bytes refs;
  Put16(refs, 0x0004);
  Put16(refs, 2);
  Fill(refs, 32, 0xAB);
  const Bytes cases[] = {
      Text("abc"),
      Text(""),
      TextList({"one", "", "three"}),
      RangeList(0x0301, 3, 0),
      RangeList(0x0301, 2, 1),  // ranges of a number list are kept
      RangeList(0x0401, 2, 1),
      RangeList(0x0401, 0, 2),
      refs,
  };
  for (const Bytes& stored : cases) EXPECT_EQ(RoundTrip(stored), stored) << stored.size();
}

TEST_F(TypedValues, SinglesAreWidenedAndNarrowedBack) {
  Bytes number;
  Put16(number, 0x0300);
  Fill(number, 8, 0x3F);
  Bytes time = number;
  // Byte 1 is the high byte of the type word, so 0x0300 becomes 0x0400 and the rest stays as it
  // was.
  time[1] = 0x04;
  struct Case {
    Bytes stored;
    std::uint16_t widened;
    std::uint32_t extra;
  };
  const Case cases[] = {{Text("abc"), 0x0501, 2}, {number, 0x0301, 4}, {time, 0x0401, 4}};
  for (const Case& c : cases) {
    TypedValueList list;
    EXPECT_EQ(RoundTrip(c.stored, &list), c.stored);
    EXPECT_EQ(list.type, c.widened);
    // A number of 10 stored bytes reports 14, because the list form adds two 16-bit counts, one of
    // singles and one of ranges.
    EXPECT_EQ(list.length, c.stored.size() + c.extra);
    EXPECT_EQ(list.count, 1);
  }
  // A one-entry text list goes back as a text, an empty one as an empty text,
  // a one-single number or time list as the single.
  EXPECT_EQ(RoundTrip(TextList({"solo"})), Text("solo"));
  EXPECT_EQ(RoundTrip(TextList({})), Text(""));
  Bytes one = RangeList(0x0401, 1, 0);
  Bytes single;
  Put16(single, 0x0400);
  // Skips the six header bytes, the type and both counts, and leaves the one 8-byte entry.
  single.insert(single.end(), one.begin() + 6, one.end());
  EXPECT_EQ(RoundTrip(one), single);
  // A single range stays a list.
  EXPECT_EQ(RoundTrip(RangeList(0x0301, 0, 1)), RangeList(0x0301, 0, 1));
}

TEST_F(TypedValues, TimeListHeaderCountsSinglesAndRanges) {
  TypedValueList list;
  const Bytes stored = RangeList(0x0401, 2, 1);
  ASSERT_EQ(ParseTypedValue(session_.get(), stored.data(), static_cast<std::uint32_t>(stored.size()), &list), 0);
  // The entry count takes singles and ranges together, singles first; an entry's length, 8 or 16,
  // tells them apart. The two header counts are worked out again when the list is written.
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.entries[0].length, 8);
  EXPECT_EQ(list.entries[2].length, 16);
  std::uint8_t out[64];
  std::uint32_t length = 0;
  ASSERT_EQ(SerializeTypedValue(session_.get(), &list, out, sizeof out, &length), 0);
  EXPECT_EQ(out[2] | (out[3] << 8), 2);
  EXPECT_EQ(out[4] | (out[5] << 8), 1);
  // Too small an output is refused, nothing written.
  out[0] = 0xEE;
  // The value needs 6 + 2 * 8 + 16 = 38 bytes, so 37 is the largest size that must still be
  // refused.
  EXPECT_EQ(SerializeTypedValue(session_.get(), &list, out, length - 1, &length), lib::kNoRoom);
  EXPECT_EQ(out[0], 0xEE);
  FreeTypedValue(session_.get(), &list, false, true);
  EXPECT_EQ(list.entries, nullptr);
}

TEST_F(TypedValues, BadTypesAndCountsAllocateNothing) {
  Bytes richText;
  Put16(richText, 0x0001);
  Fill(richText, 10, 0);
  Bytes shortNumber;
  Put16(shortNumber, 0x0300);
  Fill(shortNumber, 4, 0);
  Bytes refs;
  Put16(refs, 0x0004);
  Put16(refs, 3);
  Fill(refs, 32, 0);
  Bytes texts = TextList({"ab", "cd"});
  // Byte 6 is the low byte of the second length, so "cd" claims 9 bytes where 2 are left.
  texts[6] = 9;  // a length past the end
  Bytes lengths;
  Put16(lengths, 0x0501);
  Put16(lengths, 500);  // a length table past the end
  Bytes numbers = RangeList(0x0301, 2, 1);
  numbers.resize(numbers.size() - 1);
  // 65535 singles would need 524280 bytes, but only 64 are kept, so the count must be checked
  // against the size before anything is allocated for it.
  Bytes times = RangeList(0x0401, 0xFFFF, 0);
  times.resize(64);
  Bytes typeOnly;
  Put16(typeOnly, 0x0401);
  const Bytes cases[] = {richText, shortNumber, refs, texts, lengths, numbers, times, typeOnly, Bytes{0x05}};
  // One count around the whole loop is enough: a block left behind by one of the refused values
  // would raise it.
  const std::uint32_t before = BlocksInUse();
  for (const Bytes& stored : cases) {
    TypedValueList list;
    EXPECT_EQ(ParseTypedValue(session_.get(), stored.data(), static_cast<std::uint32_t>(stored.size()), &list),
              lib::kBadValueLayout)
        << stored.size();
    EXPECT_EQ(list.entries, nullptr);
  }
  EXPECT_EQ(BlocksInUse(), before);
}

TEST_F(TypedValues, MadeTextIsOneText) {
  TypedValueList list;
  ASSERT_EQ(MakeTextValue(session_.get(), "hello", 5, &list), 0);
  // A made text stays a single and its length counts the 5 characters alone; the type word is
  // added when it is written, giving 7 bytes.
  EXPECT_EQ(list.type, 0x0500);
  EXPECT_EQ(list.length, 5u);
  std::uint8_t out[16];
  std::uint32_t length = 0;
  ASSERT_EQ(SerializeTypedValue(session_.get(), &list, out, sizeof out, &length), 0);
  EXPECT_EQ(Bytes(out, out + length), Text("hello"));
  FreeTypedValue(session_.get(), &list, false, true);
}

}  // namespace
}  // namespace vorta
