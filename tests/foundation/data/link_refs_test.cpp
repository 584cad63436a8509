/*
 * Checks that ResolveLinkReference copies out the right 40-byte target for an index. AddList puts
 * link lists on a new note, and every target is filled with its own tag, so a wrong pick is
 * visible in all its bytes. Tests often add an item between calls to show how the same index then
 * resolves differently. Messages to the user are checked through the log.
 */
#include "foundation/data/link_refs.h"

#include <array>
#include <cstring>
#include <vector>

#include "foundation/data/database.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

constexpr std::uint16_t kLinkListType = 0x0010;

using Target = std::array<std::uint8_t, kLinkTargetSize>;

// A target whose 40 bytes all hold `tag`.
Target Tagged(std::uint8_t tag) {
  Target t;
  t.fill(tag);
  return t;
}

class LinkRefsTest : public testing::DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    db_ = NewDb("links.rzd");
    ASSERT_EQ(NoteCreate(db_, &note_), st::kOk);
  }

  // Appends one link-list item holding the tagged targets; `stated` (when
  // not negative) overrides the count the item claims.
  void AddList(const char* name, std::vector<std::uint8_t> tags, int stated = -1) {
    // The value is a two-byte count, low byte first, followed by the targets. Three targets take 2
    // + 3 * 40 = 122 bytes, and a stated 500 is written as F4 01.
    std::vector<std::uint8_t> value(2);
    const auto count = static_cast<std::uint16_t>(stated < 0 ? tags.size() : stated);
    value[0] = static_cast<std::uint8_t>(count);
    value[1] = static_cast<std::uint8_t>(count >> 8);
    for (std::uint8_t tag : tags) {
      const Target t = Tagged(tag);
      value.insert(value.end(), t.begin(), t.end());
    }
    ASSERT_EQ(ItemAppend(note_, 0, name, static_cast<std::uint16_t>(std::strlen(name)), kLinkListType,
                         value.data(), static_cast<std::uint32_t>(value.size())),
              st::kOk);
  }

  Status Resolve(std::uint16_t index, std::uint32_t links, std::uint32_t formLinks, Target* out) {
    // Cleared before each call, so a target left from an earlier one cannot pass for a fresh
    // result.
    out->fill(0);
    return ResolveLinkReference(note_, out->data(), index, links, formLinks);
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

TEST_F(LinkRefsTest, IndexesRunAcrossItemsOfOneName) {
  AddList("$Links", {1, 2, 3});
  Target t;
  // Indexes start at 0, so 2 is the last of three targets and 3 is out of range until the next
  // item is added.
  ASSERT_EQ(Resolve(2, 1, 0, &t), st::kOk);
  EXPECT_EQ(t, Tagged(3));
  EXPECT_EQ(Resolve(3, 1, 0, &t), st::kItemNotFound);
  EXPECT_TRUE(Shown("VORTA: Inaccessible $Links to reference"));

  AddList("$Links", {4, 5});
  // Index 3 is now the first target of the second item, as numbering goes on across items of the
  // same name.
  ASSERT_EQ(Resolve(3, 1, 0, &t), st::kOk);
  EXPECT_EQ(t, Tagged(4));
  ASSERT_EQ(Resolve(4, 1, 1, &t), st::kOk);
  EXPECT_EQ(t, Tagged(5));
}

TEST_F(LinkRefsTest, FormLinksAreNumberedOnTheirOwn) {
  AddList("$FormLinks", {7, 8});
  Target t;
  ASSERT_EQ(Resolve(0, 1, 1, &t), st::kOk);
  EXPECT_EQ(t, Tagged(7));
  AddList("$Links", {1});
  // The index is used as it stands in the second list: 1 gives the target tagged 8. Taking off the
  // one "$Links" target first would give index 0 and the tag 7.
  ASSERT_EQ(Resolve(1, 1, 1, &t), st::kOk);  // past the one $Links target
  EXPECT_EQ(t, Tagged(8));
  // With "$Links" not asked for, its target at index 0 is passed over.
  ASSERT_EQ(Resolve(0, 0, 1, &t), st::kOk);
  EXPECT_EQ(t, Tagged(7));

  // Drops the earlier messages, so those found below come from these calls. The wording names the
  // lists that were asked for.
  LogClear();
  EXPECT_EQ(Resolve(5, 1, 1, &t), st::kItemNotFound);
  EXPECT_TRUE(Shown("VORTA: Inaccessible $Links and $FormLinks to reference"));
  EXPECT_EQ(Resolve(5, 0, 1, &t), st::kItemNotFound);
  EXPECT_TRUE(Shown("VORTA: Inaccessible $FormLinks to reference"));
}

TEST_F(LinkRefsTest, RefusalsAndSuppression) {
  Target t;
  // Asking for neither list is an invalid call, not a failed search, and has a message of its own.
  EXPECT_EQ(Resolve(0, 0, 0, &t), lib::kInvalid);
  EXPECT_TRUE(Shown("VORTA: Inaccessible $Links reference"));
  EXPECT_EQ(ResolveLinkReference(note_, nullptr, 0, 1, 0), lib::kInvalid);
  EXPECT_EQ(ResolveLinkReference(0, t.data(), 0, 1, 0), lib::kInvalid);
  // Only $FormLinks asked and none there.
  EXPECT_EQ(Resolve(0, 0, 1, &t), lib::kMissing);

  LogClear();
  // Silences the messages but must not change the statuses. The fixture's TearDown sets this
  // global back to 0.
  MessageSuppression = 1;
  EXPECT_EQ(Resolve(0, 0, 0, &t), lib::kInvalid);
  // The note has no lists at all, yet asking for both gives kItemNotFound, while asking for
  // "$FormLinks" alone gives kMissing.
  EXPECT_EQ(Resolve(0, 1, 1, &t), st::kItemNotFound);
  EXPECT_EQ(Resolve(0, 0, 1, &t), lib::kMissing);
  EXPECT_FALSE(LogContains("[host] VORTA: Inaccessible"));
}

TEST_F(LinkRefsTest, ACountBeyondTheValueIsNotReadPast) {
  // The item claims 500 targets but holds 82 bytes, and (82 - 2) / 40 leaves two that can be read.
  AddList("$Links", {1, 2}, 500);
  Target t;
  ASSERT_EQ(Resolve(1, 1, 0, &t), st::kOk);
  EXPECT_EQ(t, Tagged(2));
  EXPECT_EQ(Resolve(2, 1, 0, &t), st::kItemNotFound);
  // The next item continues after the targets really held.
  AddList("$Links", {9});
  // Counting goes on from the two targets held, not from the stated 500, so the new one has index
  // 2.
  ASSERT_EQ(Resolve(2, 1, 0, &t), st::kOk);
  EXPECT_EQ(t, Tagged(9));
}

}  // namespace
}  // namespace vorta
