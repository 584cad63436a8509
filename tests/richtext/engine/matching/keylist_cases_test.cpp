// Key-list matching over a stored item against a fixture match state: key
// order, the four match modes, single matches, keywords, highlights, link
// data from a formula, pop-ups, and the marks that keep linked text from
// being matched again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/content/textlist.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/matching/match_common.h"
#include "richtext/engine/walk/build_link.h"
#include "script/session/match_state.h"
#include "tests/richtext/engine/matching/matching_fixture.h"

namespace vorta::testing {
namespace {

// Runs matching operations over a note of four text runs with a match state built by hand, then
// compares what was stored. The tests share one path: Keys hangs a match state on the session,
// LinkData may add a formula that computes the link data, Run performs the operation, and Stored
// reads the item back as text. The stored item and the match state belong to the current set-up,
// so a test that needs both fresh goes through TearDown and SetUp again before calling Keys.
class KeyListTest : public MatchRunTest {
 protected:
  // Every text becomes a run of its own, and Stored joins the runs without a separator, hence
  // "Yorkdatabasea" in the expected strings.
  std::vector<std::string> Texts() const override {
    return {"the cathedral cat", "New York", "database", "a cat and a cat"};
  }
  void SetUp() override {
    MatchRunTest::SetUp();
    match_.db = db_;
  }
  void TearDown() override {
    // ReleaseMatchState reaches the match state through the session, so it has to come before the
    // base tear-down.
    ReleaseMatchState(session_.get());
    for (std::uint32_t c : computations_) FormulaEnd(c);
    MatchRunTest::TearDown();
  }
  // A match state over the keys (every key's note is the test note), in
  // tables of at most `perTable` keys.
  MatchState* Keys(const std::vector<std::string>& keys, std::uint16_t mode = kMatchWholeWord,
                   std::size_t perTable = 1000) {
    auto* ms = new MatchState();
    ms->session = session_.get();
    ms->matchMode = mode;
    const std::size_t n = keys.size();
    // One slot more than there are keys, here and in both buffers, so an empty key list still asks
    // for a block of non-zero size.
    EXPECT_EQ(MemAlloc(1, static_cast<std::uint32_t>(4 * (n + 1)), &ms->lookup), 0);
    ms->keyBuffer = KeldoAllocate(session_.get(), __LINE__, "test", static_cast<std::uint32_t>(n + 1), 1);
    ms->keyBuffer2 = KeldoAllocate(session_.get(), __LINE__, "test", static_cast<std::uint32_t>(4 * (n + 1)), 1);
    auto* initials = static_cast<std::uint8_t*>(ms->keyBuffer);
    {
      // Ids, initials and the marks in keyBuffer2 share one index, the key's place in the whole
      // list, however the keys are split into tables.
      MemLockGuard ids(ms->lookup);
      for (std::size_t i = 0; i < n; ++i) ids.as<std::uint32_t>()[i] = noteId_;
    }
    // Starts at the 16-bit maximum so that the first key's length replaces it: "cat", "New" and
    // "New York" give 3. Without any key it would stay there, so it is set to 0 below.
    ms->shortestKey = 0xFFFF;
    for (std::size_t first = 0; first < n; first += perTable) {
      // With four keys and perTable 2 the tables hold keys 0-1 and 2-3. A perTable of 0 would
      // never end the loop.
      const std::vector<std::string_view> table(keys.begin() + first, keys.begin() + std::min(n, first + perTable));
      EXPECT_EQ(TextListFromEntries(true, table, &ms->keyTables[first / perTable]), 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const char c = keys[i].empty() ? 0 : keys[i][0];
      // The initial is kept in lower case, so "York" gives 'y'. An empty key, or one that starts
      // with anything but an ASCII letter, gives 0.
      initials[i] = IsAsciiLetter(c) ? static_cast<std::uint8_t>(AsciiLower(c)) : 0;
      ms->shortestKey = std::min<std::uint16_t>(ms->shortestKey, static_cast<std::uint16_t>(keys[i].size()));
    }
    if (n == 0) ms->shortestKey = 0;
    // The session now holds the only lasting pointer, which TearDown releases. Callers merely
    // borrow the result to set singleMatch or extendToWord before Run, and call Keys once per
    // set-up.
    session_->state->matchState = ms;
    return ms;
  }
  Status Run(std::uint32_t method, char* keywords = nullptr) {
    // The scope object lives until the function returns, so it covers the whole operation.
    LinkMatchScope scope(&match_);
    return RunOperationOverItem(chunk_, note_, chunk_member::kLinkMatching, method, 0, 0, 0, nullptr, keywords, nullptr,
                                nullptr);
  }
  std::uint32_t Formula(const char* text) {
    MemHandle compiled = 0;
    std::uint16_t length = 0;
    EXPECT_EQ(FormulaCompile(text, static_cast<std::uint16_t>(std::strlen(text)), nullptr, &compiled, &length, nullptr),
              0);
    std::uint32_t computation = 0;
    {
      // The guard sits in its own block so that the handle is unlocked before MemFree gets it.
      MemLockGuard lock(compiled);
      EXPECT_EQ(FormulaStart(lock.get(), length, &computation), 0);
    }
    MemFree(compiled);
    computations_.push_back(computation);
    return computation;
  }
  void LinkData(const char* formula) {
    ChunkSessionState* s = ChunkSessionOf(session_.get());
    s->linkDataComputation = Formula(formula);
    // Only the pointer is stored, so the formula text must outlive the run; the tests pass string
    // literals.
    s->linkDataSource = formula;
  }

  LinkMatchDatabase match_;
  std::vector<std::uint32_t> computations_;
};

// Without a link data formula the link's data is the linked text itself, so the same text is
// expected twice.
std::string Link(const std::string& text) { return "<11:" + text + ">" + text + "</>"; }

TEST_F(KeyListTest, WholeWordsInKeyOrder) {
  // "cathedral" fails the boundary test; the search goes on to "cat".
  // "New" comes first in the list, so "New York" is no longer there.
  Keys({"cat", "New", "New York"});
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  EXPECT_EQ(Stored(), "the cathedral " + Link("cat") + Link("New") + " York" + "database" + "a " + Link("cat") +
                          " and a " + Link("cat"));
  EXPECT_EQ(item_->modified, 1);
  EXPECT_EQ(chunk_->side->repeatPass, 1u);
  auto* used = static_cast<std::uint32_t*>(session_->state->matchState->keyBuffer2);
  // This is a mark and not a count: "cat" was linked three times and still shows 1, while "New
  // York" never matched and shows 0.
  EXPECT_EQ(used[0], 1u);
  EXPECT_EQ(used[1], 1u);
  EXPECT_EQ(used[2], 0u);
}

TEST_F(KeyListTest, LinkedTextIsNotMatchedAgain) {
  Keys({"New", "New York", "York"});
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  const std::string first = Stored();
  // The comparison starts at the first link of the second run. "New" wins over the longer key
  // after it, and "York" is still found in the text left behind that link.
  EXPECT_EQ(first.substr(first.find("<11:New>")), Link("New") + " " + Link("York") + "database" + "a cat and a cat");
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  EXPECT_EQ(Stored(), first);
}

TEST_F(KeyListTest, MatchModes) {
  struct Case {
    std::vector<std::string> keys;
    std::uint16_t mode;
    // Non-zero widens the link to the whole word around the match: key "data" links "database",
    // where 0 links "data" and leaves "base" as text.
    std::uint32_t extend;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"data"}, kMatchWordStart, 1, "the cathedral cat" "New York" + Link("database") + "a cat and a cat"},
      {{"data"}, kMatchWordStart, 0, "the cathedral cat" "New York" + Link("data") + "base" "a cat and a cat"},
      {{"base"}, kMatchWordEnd, 1, "the cathedral cat" "New York" + Link("database") + "a cat and a cat"},
      {{"base"}, kMatchWordStart, 1, "the cathedral cat" "New York" "database" "a cat and a cat"},
      {{"hedr"}, kMatchAnywhere, 0, "the cat" + Link("hedr") + "al cat" "New York" "database" "a cat and a cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys[0] + " mode " + std::to_string(c.mode));
    // The case before has changed the stored item and left its own match state, so each case
    // starts from a new set-up.
    TearDown();
    SetUp();
    MatchState* ms = Keys(c.keys, c.mode);
    ms->extendToWord = c.extend;
    ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
    EXPECT_EQ(Stored(), c.expected);
  }
}

TEST_F(KeyListTest, SingleMatchActsOnceInTheWholeCall) {
  // "cat" stands as a word once in the first run and twice in the last; only the first of the
  // three may be linked.
  Keys({"cat"})->singleMatch = 1;
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  EXPECT_EQ(Stored(), "the cathedral " + Link("cat") + "New York" "database" "a cat and a cat");
}

TEST_F(KeyListTest, KeywordsOnceEachAndTheItemUnchanged) {
  // The keys fall into two tables, so keywords must be gathered across both. singleMatch does not
  // stop the list after one keyword here; "cat" is merely listed once, and "base" is missing
  // because it is no whole word.
  Keys({"cat", "York", "base", "and"}, kMatchWholeWord, 2)->singleMatch = 1;
  std::vector<char> list(kKeywordListSize, '\0');
  ASSERT_EQ(Run(chunk_member::kKeywordMatching, list.data()), 0);
  EXPECT_STREQ(list.data(), "cat,York,and");
  EXPECT_EQ(Stored(), "the cathedral catNew Yorkdatabasea cat and a cat");
}

TEST_F(KeyListTest, EmptyKeyListDoesNothing) {
  Keys({});
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  EXPECT_EQ(item_->modified, 0);
  EXPECT_EQ(Stored(), "the cathedral catNew Yorkdatabasea cat and a cat");
}

TEST_F(KeyListTest, HighlightWritesTheMatchesInTheHighlightFont) {
  Keys({"cat"});
  ASSERT_EQ(Run(chunk_member::kHighlightMatching), 0);
  std::string bold;
  ForEachStoredRecord([&bold](const RecordNode& n) {
    // Bit 0 of byte 5 tells a bold run, and the text starts at byte 8. The bars keep neighbouring
    // matches apart.
    if (n.signature == SigTextRun && (n.data[5] & 0x01) != 0)
      bold += std::string(reinterpret_cast<const char*>(n.data) + 8, n.length - 8) + "|";
  });
  EXPECT_EQ(bold, "cat|cat|cat|");
  EXPECT_EQ(Stored(), "the cathedral catNew Yorkdatabasea cat and a cat");
}

TEST_F(KeyListTest, LinkDataMakesUrlLinksAndPopups) {
  Keys({"York"});
  LinkData("\"http://vorta.example/\" + \"k\"");
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  EXPECT_NE(Stored().find("New <11:http://vorta.example/k>York</>"), std::string::npos) << Stored();
  TearDown();
  SetUp();
  Keys({"York"});
  LinkData("\"pop text\"");
  ASSERT_EQ(Run(chunk_member::kPopupMatching), 0);
  const std::string stored = Stored();
  // Kind 11 is the URL link, so its absence shows that the method, not the formula, decided on a
  // pop-up.
  EXPECT_EQ(stored.find("<11:"), std::string::npos) << stored;
  EXPECT_NE(stored.find("pop text"), std::string::npos) << stored;
}

TEST_F(KeyListTest, ComputedScriptingUrlsAreNotLinked) {
  Keys({"York"});
  LinkData("\"javascript:alert(1)\"");
  // A refused target is no error: the run returns 0 and "York" stays plain text.
  ASSERT_EQ(Run(chunk_member::kLinkMatching), 0);
  EXPECT_EQ(Stored(), "the cathedral catNew Yorkdatabasea cat and a cat");
}

TEST_F(KeyListTest, FailedActionsKeepTheRunWhole) {
  // AppendMatching without a text formula inserts the key note's body,
  // which cannot be had here: every action fails, no text is lost or
  // written twice.
  Keys({"cat"});
  // The status is still 0, since a failed action does not fail the operation.
  ASSERT_EQ(Run(chunk_member::kAppendMatching), 0);
  EXPECT_EQ(Stored(), "the cathedral catNew Yorkdatabasea cat and a cat");
}

TEST_F(KeyListTest, AppendWithTextData) {
  Keys({"York"});
  // The formula yields "!!", which is written right after the match, before the next run's
  // "database".
  LinkData("\"!\" + \"!\"");
  ASSERT_EQ(Run(chunk_member::kAppendMatching), 0);
  EXPECT_EQ(Stored(), "the cathedral catNew York!!databasea cat and a cat");
}

}  // namespace
}  // namespace vorta::testing
