// The chain of a connected item kept in memory between runs: its changes
// reach the note whenever another reader or writer needs them, and a change
// by another object is never written over.
#include "tests/richtext/engine/walk/kept_chain_fixture.h"

#include "platform/store/base/store_status.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "script/session/rsxapplx.h"

namespace vorta::testing {
namespace {

using Texts = std::vector<std::string>;

TEST_F(KeptChainTest, AnotherReaderSeesTheChangesWithoutASave) {
  KeldoRTItem* item = Connect();
  KeldoRTChunk* chunk = Everything(item);
  ASSERT_EQ(Append(chunk, "one"), 0);
  ASSERT_EQ(Append(chunk, "two"), 0);
  EXPECT_TRUE(WriteBackWaiting(item));
  EXPECT_EQ(StoredTexts(), (Texts{"one", "two"}));
  // The read wrote the chain back; it stays in memory for the next run.
  EXPECT_FALSE(WriteBackWaiting(item));
  ASSERT_NE(item->state->records, nullptr);
  ASSERT_EQ(Append(chunk, "three"), 0);
  ASSERT_EQ(UpdateItemNote(item), 0);
  EXPECT_EQ(StoredTexts(), (Texts{"one", "two", "three"}));
}

// Appends and inserts the user breaks off, whether they resumed the last
// walk or spliced their tail: each fails and the item keeps its records
// (the resumed run's moved records went back to it).
TEST_F(KeptChainTest, AnInterruptedRunKeepsTheChain) {
  KeldoRTChunk* chunk = Everything(Connect());
  Texts expected;
  int failed = 0;
  for (int i = 0; i < 120; ++i) {
    const std::string text = "t" + std::to_string(i);
    const bool insert = i % 3 == 2;
    const Status status =
        insert ? KeldoRTChunk::InsertText(chunk, text.data(), static_cast<std::uint16_t>(text.size()), nullptr)
               : Append(chunk, text);
    ASSERT_EQ(status, 0) << i;
    if (insert) expected.insert(expected.begin(), text);
    else expected.push_back(text);
    bool (*const saved)() = UserBreakCheck;
    UserBreakCheck = [] { return true; };
    const Status broken = insert ? KeldoRTChunk::InsertText(chunk, "x", 1, nullptr) : Append(chunk, "x");
    UserBreakCheck = saved;
    // The break is looked at every hundred records a run walks.
    if (broken != 0) ++failed;
    else if (insert) expected.insert(expected.begin(), "x");
    else expected.push_back("x");
  }
  EXPECT_GT(failed, 0);
  ASSERT_EQ(UpdateItemNote(chunk->item), 0);
  EXPECT_EQ(StoredTexts(), expected);
}

TEST_F(KeptChainTest, TwoObjectsOnOneFieldTakeTurns) {
  KeldoRTChunk* first = Everything(Connect());
  KeldoRTChunk* second = Everything(Connect());
  ASSERT_EQ(Append(first, "a"), 0);
  ASSERT_EQ(Append(second, "b"), 0);
  ASSERT_EQ(Append(first, "c"), 0);
  ASSERT_EQ(Append(second, "d"), 0);
  EXPECT_EQ(StoredTexts(), (Texts{"a", "b", "c", "d"}));
}

TEST_F(KeptChainTest, AnotherWriteIsReadAgainNotWrittenOver) {
  KeldoRTItem* item = Connect();
  KeldoRTChunk* chunk = Everything(item);
  ASSERT_EQ(Append(chunk, "mine"), 0);
  // Another object replaces the field through the store: the waiting
  // chain goes in first, and the next run reads the new field.
  KeldoRTItem other(session_.get(), nullptr);
  ASSERT_EQ(ConnectItemToNote(&other, note_, "Body", 1), 0);
  const char text[] = "theirs";
  ASSERT_EQ(CreateRichTextItemWithText(&other, text, 6), 0);
  ASSERT_EQ(Append(chunk, "more"), 0);
  ASSERT_EQ(UpdateItemNote(item), 0);
  EXPECT_EQ(StoredTexts(), (Texts{"theirs", "more"}));
}

TEST_F(KeptChainTest, AChangeBehindTheHookKeepsTheChainAndFails) {
  KeldoRTItem* item = Connect();
  KeldoRTChunk* chunk = Everything(item);
  ASSERT_EQ(Append(chunk, "kept"), 0);
  // A change the hook does not see: the chain must not go over it.
  const NoteItemsHook hook = SetNoteItemsHook(nullptr);
  ASSERT_EQ(ItemSetText(note_, "Body", "plain"), 0);
  SetNoteItemsHook(hook);
  EXPECT_EQ(UpdateItemNote(item), st::kNoteChanged);
  EXPECT_TRUE(WriteBackWaiting(item));
  ASSERT_NE(item->state->records, nullptr);
  EXPECT_EQ(item->state->writeBackStatus, st::kNoteChanged);
  EXPECT_EQ(StoredTexts(), (Texts{"plain"}));
}

TEST_F(KeptChainTest, CachedRecordsStillWaitForCommit) {
  KeldoRTItem* item = Connect(1);
  KeldoRTChunk* chunk = Everything(item);
  ASSERT_EQ(Append(chunk, "cached"), 0);
  EXPECT_FALSE(WriteBackWaiting(item));
  EXPECT_TRUE(StoredTexts().empty());
  ASSERT_EQ(KeldoRTItem::Commit(item), 0);
  EXPECT_EQ(StoredTexts(), (Texts{"cached"}));
}

TEST_F(KeptChainTest, TheItemsEndWritesTheChainBack) {
  KeldoRTChunk* chunk = Everything(Connect());
  ASSERT_EQ(Append(chunk, "last words"), 0);
  chunks_.clear();
  items_.clear();
  EXPECT_EQ(StoredTexts(), (Texts{"last words"}));
}

}  // namespace
}  // namespace vorta::testing
