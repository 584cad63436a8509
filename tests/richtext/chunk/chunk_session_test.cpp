// The per-session hand-over state: one state per session, made on first
// use, and a fresh one after the session's state is released, on whichever
// thread asks.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "foundation/base/session.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {
namespace {

class ChunkSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = test_support::NewSession();
    b_ = test_support::NewSession();
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
  }
  void TearDown() override {
    for (KeldoSession* s : {a_.get(), b_.get()}) {
      if (s == nullptr) continue;
      ReleaseChunkSession(s);
      SessionTeardown(s);
    }
  }
  ChunkSessionState* A() { return ChunkSessionOf(a_.get()); }
  ChunkSessionState* B() { return ChunkSessionOf(b_.get()); }
  std::unique_ptr<KeldoSession> a_, b_;
};

TEST_F(ChunkSessionTest, EachSessionKeepsItsOwnStateWhenAskedInTurn) {
  EXPECT_EQ(ChunkSessionOf(nullptr), nullptr);
  ChunkSessionState* stateA = A();
  ChunkSessionState* stateB = B();
  ASSERT_NE(stateA, nullptr);
  ASSERT_NE(stateB, nullptr);
  EXPECT_NE(stateA, stateB);
  stateA->numericResult = 11;
  stateB->numericResult = 22;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(A(), stateA);
    EXPECT_EQ(A(), stateA);
    EXPECT_EQ(B(), stateB);
  }
  EXPECT_EQ(stateA->numericResult, 11u);
  EXPECT_EQ(stateB->numericResult, 22u);
}

TEST_F(ChunkSessionTest, AReleasedSessionStartsAgainFromAFreshState) {
  // The session asked for last, and one asked for before another.
  for (bool askOtherBetween : {false, true}) {
    A()->numericResult = 5;
    if (askOtherBetween) B();
    ReleaseChunkSession(a_.get());
    ChunkSessionState* fresh = A();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->numericResult, 0u) << askOtherBetween;
    EXPECT_EQ(A(), fresh);
  }
  // Releasing another session leaves the last one's state alone.
  ChunkSessionState* stateA = A();
  stateA->numericResult = 9;
  ReleaseChunkSession(b_.get());
  EXPECT_EQ(A(), stateA);
  EXPECT_EQ(A()->numericResult, 9u);
}

// Each thread answers from the session it asked for last: a release on
// another thread must still reach it.
TEST_F(ChunkSessionTest, AReleaseOnAnotherThreadReachesThisThread) {
  ChunkSessionState* before = A();
  ASSERT_NE(before, nullptr);
  before->numericResult = 3;
  ChunkSessionState* seenThere = nullptr;
  std::thread other([&] {
    seenThere = A();
    ReleaseChunkSession(a_.get());
  });
  other.join();
  EXPECT_EQ(seenThere, before);
  ChunkSessionState* after = A();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->numericResult, 0u);
}

// A state that is never released (its session outlived the library's table
// of states at process exit) still gives back the item name it was handed;
// the sanitizer build's leak check sees it.
TEST_F(ChunkSessionTest, AStateGoingAwayFreesItsItemName) {
  auto state = std::make_unique<ChunkSessionState>();
  ASSERT_TRUE(SetSourceItemName(state.get(), "Körper"));
  EXPECT_STREQ(state->sourceItemName, "Körper");
  ASSERT_TRUE(SetSourceItemName(state.get(), "Body"));
  EXPECT_STREQ(state->sourceItemName, "Body");
  state.reset();
}

}  // namespace
}  // namespace vorta::testing
