// The per-session hand-over state: one state per session, made on first
// use, and a fresh one after the session's state is released.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "richtext/chunk/chunk_session.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {
namespace {

TEST(ChunkSessionOf, EachSessionKeepsItsOwnStateWhenAskedInTurn) {
  std::unique_ptr<KeldoSession> a = test_support::NewSession();
  std::unique_ptr<KeldoSession> b = test_support::NewSession();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ChunkSessionOf(nullptr), nullptr);
  ChunkSessionState* stateA = ChunkSessionOf(a.get());
  ChunkSessionState* stateB = ChunkSessionOf(b.get());
  ASSERT_NE(stateA, nullptr);
  ASSERT_NE(stateB, nullptr);
  EXPECT_NE(stateA, stateB);
  stateA->numericResult = 11;
  stateB->numericResult = 22;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ChunkSessionOf(a.get()), stateA);
    EXPECT_EQ(ChunkSessionOf(a.get()), stateA);
    EXPECT_EQ(ChunkSessionOf(b.get()), stateB);
  }
  EXPECT_EQ(stateA->numericResult, 11u);
  EXPECT_EQ(stateB->numericResult, 22u);
  ReleaseChunkSession(a.get());
  ReleaseChunkSession(b.get());
}

TEST(ChunkSessionOf, AReleasedSessionStartsAgainFromAFreshState) {
  std::unique_ptr<KeldoSession> a = test_support::NewSession();
  std::unique_ptr<KeldoSession> b = test_support::NewSession();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The session asked for last, and one asked for before another.
  for (bool askOtherBetween : {false, true}) {
    ChunkSessionOf(a.get())->numericResult = 5;
    if (askOtherBetween) ChunkSessionOf(b.get());
    ReleaseChunkSession(a.get());
    ChunkSessionState* fresh = ChunkSessionOf(a.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->numericResult, 0u) << askOtherBetween;
    EXPECT_EQ(ChunkSessionOf(a.get()), fresh);
  }
  // Releasing another session leaves the last one's state alone.
  ChunkSessionState* stateA = ChunkSessionOf(a.get());
  stateA->numericResult = 9;
  ReleaseChunkSession(b.get());
  EXPECT_EQ(ChunkSessionOf(a.get()), stateA);
  EXPECT_EQ(ChunkSessionOf(a.get())->numericResult, 9u);
  ReleaseChunkSession(a.get());
}

// Each thread answers from the session it asked for last: a release on
// another thread must still reach it.
TEST(ChunkSessionOf, AReleaseOnAnotherThreadReachesThisThread) {
  std::unique_ptr<KeldoSession> a = test_support::NewSession();
  ASSERT_NE(a, nullptr);
  ChunkSessionState* before = ChunkSessionOf(a.get());
  ASSERT_NE(before, nullptr);
  before->numericResult = 3;
  ChunkSessionState* seenThere = nullptr;
  std::thread other([&] {
    seenThere = ChunkSessionOf(a.get());
    ReleaseChunkSession(a.get());
  });
  other.join();
  EXPECT_EQ(seenThere, before);
  ChunkSessionState* after = ChunkSessionOf(a.get());
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->numericResult, 0u);
  ReleaseChunkSession(a.get());
}

}  // namespace
}  // namespace vorta::testing
