// The view cursor: a collection walked in the order of a view, in batches
// of at most 30, by key, past category rows and past documents the
// collection does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/view_cursor.h"
#include "foundation/base/status.h"
#include "platform/view/view_design.h"
#include "tests/support/platform_seams.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

class CollectionCursor : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    // 40 documents in four categories of ten, each a Subject sNN.
    for (int i = 0; i < 40; ++i) {
      char subject[8];
      std::snprintf(subject, sizeof subject, "s%02d", i);
      unids_.push_back(Doc(db_, {{"Subject", subject}, {"Cat", std::string(1, static_cast<char>('a' + i % 4))}}));
    }
    View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
    View(db_, "ByCat", {{"Cat", "", column_flag::kCategorized | column_flag::kSorted}, {"Subject", "", column_flag::kSorted}});
    c_ = NewCollection();
    ASSERT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "SELECT @All", nullptr), 40u);
  }
  std::vector<Unid> Walk(ViewCursor* cursor, int single = 0) {
    std::vector<Unid> out;
    while (CollectionEntry* e = ReadNextViewEntry(session(), cursor, c_, single)) {
      out.push_back(e->identity.note);
      if (out.size() > 100) break;
    }
    return out;
  }
  KeldoCollection* c_ = nullptr;
  std::vector<Unid> unids_;
};

TEST_F(CollectionCursor, AWholeViewWalksInViewOrderInBatches) {
  ViewCursor cursor;
  ASSERT_EQ(OpenViewCursor(session(), &cursor, db_, "BySubject", nullptr, nullptr, 0xFFFFFFFFu), 0);
  EXPECT_EQ(Walk(&cursor), unids_);
  EXPECT_EQ(ReadNextViewEntry(session(), &cursor, c_, 0), nullptr);  // all returned
  EXPECT_EQ(CloseViewCursor(&cursor), 0);
  EXPECT_EQ(CloseViewCursor(&cursor), 0);  // closed already: only the counters
  EXPECT_EQ(CloseViewCursor(nullptr), lib::kInvalid);
}

TEST_F(CollectionCursor, CategoryRowsArePassedOver) {
  ViewCursor cursor;
  ASSERT_EQ(OpenViewCursor(session(), &cursor, db_, "ByCat", nullptr, nullptr, 0xFFFFFFFFu), 0);
  const std::vector<Unid> walked = Walk(&cursor);
  ASSERT_EQ(walked.size(), 40u);
  EXPECT_EQ(walked[0], unids_[0]);   // s00 in category a
  EXPECT_EQ(walked[1], unids_[4]);   // s04
  EXPECT_EQ(walked[10], unids_[1]);  // category b begins with s01
  CloseViewCursor(&cursor);
}

TEST_F(CollectionCursor, KeysMaximumsAndDocumentsNotHeld) {
  ViewCursor cursor;
  EXPECT_EQ(OpenViewCursor(session(), &cursor, db_, "BySubject", nullptr, "none", 100), st::kNotFound);
  EXPECT_EQ(cursor.index, 0);
  ViewCursor keyed;
  ASSERT_EQ(OpenViewCursor(session(), &keyed, db_, "BySubject", nullptr, "s07", 100), 0);
  EXPECT_EQ(keyed.limit, 1u);
  EXPECT_EQ(Walk(&keyed), std::vector<Unid>{unids_[7]});
  CloseViewCursor(&keyed);
  // A maximum smaller than the view.
  ViewCursor few;
  ASSERT_EQ(OpenViewCursor(session(), &few, db_, "BySubject", nullptr, nullptr, 3), 0);
  EXPECT_EQ(Walk(&few), (std::vector<Unid>{unids_[0], unids_[1], unids_[2]}));
  CloseViewCursor(&few);
  // A collection of only some of the view's documents.
  KeldoCollection* some = NewCollection();
  ASSERT_EQ(CollectionAddByFormula(some, "", "test.rzd", "SELECT Subject = \"s35\" | Subject = \"s02\"", nullptr), 2u);
  ViewCursor part;
  ASSERT_EQ(OpenViewCursor(session(), &part, db_, "BySubject", nullptr, nullptr, 0xFFFFFFFFu), 0);
  std::vector<Unid> out;
  while (CollectionEntry* e = ReadNextViewEntry(session(), &part, some, 0)) out.push_back(e->identity.note);
  EXPECT_EQ(out, (std::vector<Unid>{unids_[2], unids_[35]}));
  CloseViewCursor(&part);
  EXPECT_EQ(OpenViewCursor(session(), &part, 0, "BySubject", nullptr, nullptr, 1), lib::kInvalid);
  EXPECT_EQ(OpenViewCursor(session(), &part, db_, "", nullptr, nullptr, 1), lib::kInvalid);
}

TEST_F(CollectionCursor, AMatchKeyKeepsTheLeadingMatches) {
  ViewCursor cursor;
  std::snprintf(cursor.matchKey, sizeof cursor.matchKey, "%s", "a");
  ASSERT_EQ(OpenViewCursor(session(), &cursor, db_, "ByCat", nullptr, "a", 0xFFFFFFFFu), 0);
  CloseViewCursor(&cursor);
  // The first-column test: a text equals the key, a list holds it.
  std::vector<std::uint8_t> table = {0, 0, 1, 0, 5, 0, 0x00, 0x05, 'a', 'b', 'c'};
  table[0] = static_cast<std::uint8_t>(table.size());
  EXPECT_TRUE(ViewRowMatchesKey(table.data(), static_cast<std::uint32_t>(table.size()), "abc"));
  EXPECT_FALSE(ViewRowMatchesKey(table.data(), static_cast<std::uint32_t>(table.size()), "ab"));
  EXPECT_FALSE(ViewRowMatchesKey(table.data(), static_cast<std::uint32_t>(table.size()), "ABC"));
  // A list x;yz (count 2, lengths 1 and 2).
  std::vector<std::uint8_t> list = {0, 0, 1, 0, 11, 0, 0x01, 0x05, 2, 0, 1, 0, 2, 0, 'x', 'y', 'z'};
  list[0] = static_cast<std::uint8_t>(list.size());
  EXPECT_TRUE(ViewRowMatchesKey(list.data(), static_cast<std::uint32_t>(list.size()), "x;y"));
  EXPECT_FALSE(ViewRowMatchesKey(list.data(), static_cast<std::uint32_t>(list.size()), "q"));
  EXPECT_FALSE(ViewRowMatchesKey(list.data(), 5, "x"));  // cut short
}

// A read that fails after the index is open is answered, with the index
// left open for the close, and the walk reads nothing: after a key find
// (the first batch matched against the key) as after a plain open.
TEST_F(CollectionCursor, AFailedFirstReadIsAnswered) {
  struct Case {
    const char* label;
    const char* key;
    const char* matchKey;
  };
  const Case cases[] = {{"matched after a key find", "s07", "s07"},
                        {"after a key find", "s07", ""},
                        {"without a key", nullptr, ""}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.label);
    ViewCursor cursor;
    std::snprintf(cursor.matchKey, sizeof cursor.matchKey, "%s", t.matchKey);
    ViewFailNextRead(st::kIoError);
    EXPECT_EQ(OpenViewCursor(session(), &cursor, db_, "BySubject", nullptr, t.key, 100), st::kIoError);
    EXPECT_NE(cursor.index, 0);
    EXPECT_EQ(cursor.batchCount, 0u);
    EXPECT_EQ(ReadNextViewEntry(session(), &cursor, c_, 0), nullptr);
    EXPECT_EQ(CloseViewCursor(&cursor), 0);
    EXPECT_EQ(cursor.index, 0);
  }
}

}  // namespace
}  // namespace vorta::testing
