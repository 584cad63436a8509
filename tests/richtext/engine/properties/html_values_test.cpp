// HTML attribute values of tables and cells, read and written through whole
// operation runs over a stored item.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/op_run.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {
namespace {

// An attribute record of the six values ID, CLASS, STYLE, TITLE, OTHER, NAME.
Bytes AttributeRecord(std::uint16_t signature, const std::vector<std::string>& values) {
  // The header takes 26 bytes, with six length words from offset 4 on. The values follow end to
  // end without NULs, so a reader finds each one by adding up the lengths before it.
  Bytes r(26, 0);
  PutU16(r.data(), 0, signature);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string& v = i < values.size() ? values[i] : std::string();
    PutU16(r.data(), 4 + 2 * i, static_cast<std::uint16_t>(v.size()));
    r.insert(r.end(), v.begin(), v.end());
  }
  // The pad byte goes in before the length is written and is therefore counted: a single value
  // "abc" gives 26 + 3 = 29, stored as 30.
  if (r.size() % 2 != 0) r.push_back(0);
  PutU16(r.data(), 2, static_cast<std::uint16_t>(r.size()));
  return r;
}

// FillNote writes a text run and then the attribute records into the note. Run reads or sets one
// value through the engine, and StoredAttributes returns the records for a byte comparison with
// AttributeRecord.
class HtmlValuesTest : public ItemRunTest {
 protected:
  void FillNote(NoteHandle note) override {
    Bytes v = StoredRuns({"table"});
    for (const Bytes& r : records_) v.insert(v.end(), r.begin(), r.end());
    // The first two bytes of the built value are left off, so both the pointer and the size move
    // by 2.
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }
  Status Run(std::uint16_t op, std::uint32_t attribute, std::uint32_t place, const char* value = nullptr) {
    KeldoRTChunk* chunk = Chunk("Everything");
    // Emptied before each run, so that a read cannot return the previous value.
    ClearConversionBytes(session_.get());
    return RunOperationOverItem(chunk, note_, op, attribute, place, 0, 0, nullptr, value, nullptr, nullptr);
  }
  std::string Read(std::uint32_t attribute) {
    EXPECT_EQ(Run(chunk_member::kGetHTMLValue, attribute, 0), 0);
    // The text is taken by its result length and not up to a NUL.
    return std::string(session_->ConvertText, session_->resultLength);
  }
  std::vector<Bytes> StoredAttributes() {
    std::vector<Bytes> out;
    ForEachStoredRecord([&out](const RecordNode& n) {
      if (n.signature == 0xFF7A || n.signature == 0xFF7B) out.emplace_back(n.data, n.data + n.length);
    });
    return out;
  }
  // Shared by the fixtures in this group. Each SetUp must assign it before calling the base,
  // because FillNote reads it and it would otherwise still hold the last test's records.
  static inline std::vector<Bytes> records_;
};

class TableAttributes : public HtmlValuesTest {
 protected:
  void SetUp() override {
    records_ = {AttributeRecord(0xFF7A, {"t1", "wide", "color:red", "", "", "first"})};
    HtmlValuesTest::SetUp();
  }
};

// Attribute numbers do not follow the order in the record: 1 is the last value, NAME, while 2, 3
// and 4 are ID, CLASS and STYLE. The numbers 6 and 9 read as empty text with success.
TEST_F(TableAttributes, ReadsEachValue) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {1, "first"}, {2, "t1"}, {3, "wide"}, {4, "color:red"}, {5, ""}, {6, ""}, {9, ""}};
  for (auto [attribute, value] : cases) EXPECT_EQ(Read(attribute), value) << attribute;
}

// "wide" and "thin" both have four characters, so no length word and no later value has to move.
TEST_F(TableAttributes, SameLengthIsWrittenInPlace) {
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 3, 1, "thin"), 0);
  const std::vector<Bytes> stored = StoredAttributes();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], AttributeRecord(0xFF7A, {"t1", "thin", "color:red", "", "", "first"}));
}

// The rounds build on each other: "x" from the first is still expected in the last. They cover a
// shorter value, two that were empty before, and one that becomes empty, each time with the others
// kept.
TEST_F(TableAttributes, OtherLengthRebuildsAndKeepsTheRest) {
  const std::pair<std::uint32_t, std::vector<std::string>> cases[] = {
      {4, {"t1", "wide", "x", "", "", "first"}},
      {5, {"t1", "wide", "x", "a title", "", "first"}},
      {7, {"t1", "wide", "x", "a title", "rel=1", "first"}},
      {1, {"t1", "wide", "x", "a title", "rel=1", ""}},
  };
  const char* values[] = {"x", "a title", "rel=1", ""};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(Run(chunk_member::kSetHTMLValue, cases[i].first, 0, values[i]), 0);
    const std::vector<Bytes> stored = StoredAttributes();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], AttributeRecord(0xFF7A, cases[i].second)) << i;
  }
  EXPECT_EQ(item_->modified, 1);
}

// Place 2 does not reach a 0xFF7A record. The run succeeds and changes nothing, where place 1 in
// the test above changes the same kind of record.
TEST_F(TableAttributes, CellPlaceLeavesTheTableRecord) {
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 2, 2, "cell-id"), 0);
  const std::vector<Bytes> stored = StoredAttributes();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], AttributeRecord(0xFF7A, {"t1", "wide", "color:red", "", "", "first"}));
}

class TwoAttributeRecords : public HtmlValuesTest {
 protected:
  void SetUp() override {
    records_ = {AttributeRecord(0xFF7A, {"one"}), AttributeRecord(0xFF7B, {"second"})};
    HtmlValuesTest::SetUp();
  }
};

// Both records carry an ID and the read takes in both kinds, so the later one overwrites the
// earlier answer.
TEST_F(TwoAttributeRecords, TheLastReadWins) { EXPECT_EQ(Read(2), "second"); }

class EmptyAttributes : public HtmlValuesTest {
 protected:
  void SetUp() override {
    records_ = {AttributeRecord(0xFF7B, {})};
    HtmlValuesTest::SetUp();
  }
};

// Place 2 does reach a 0xFF7B record. The name is the last value, so the five empty ones before it
// take no room, and the 29 bytes grow to 30.
TEST_F(EmptyAttributes, NameOnAnEmptyRecordIsPaddedToEven) {
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 1, 2, "abc"), 0);
  const std::vector<Bytes> stored = StoredAttributes();
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_EQ(stored[0].size(), 30u);
  EXPECT_EQ(stored[0], AttributeRecord(0xFF7B, {"", "", "", "", "", "abc"}));
}

}  // namespace
}  // namespace vorta::testing
