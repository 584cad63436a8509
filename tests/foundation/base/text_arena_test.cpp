#include "foundation/base/text_arena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

struct Arena : ::testing::Test {
  std::unique_ptr<KeldoSession> s = std::make_unique<KeldoSession>();
  void SetUp() override {
    ASSERT_EQ(SessionInit(s.get()), 0);
    LogClear();
  }
  void TearDown() override { SessionTeardown(s.get()); }
  std::uint32_t InUse() {
    std::uint32_t n = 0;
    KeldoPoolStatistics(s.get(), nullptr, nullptr, &n, nullptr);
    return n;
  }
};

// Thousands of texts of every short length keep their bytes and their NUL
// across many blocks; the arena holds each of them, and freeing it gives
// every block back.
TEST_F(Arena, CopiesManyTextsIntoFewBlocks) {
  const std::uint32_t before = InUse();
  TextArena arena;
  std::vector<std::pair<char*, std::string>> copies;
  for (int i = 0; i < 20000; ++i) {
    const std::string text(static_cast<std::size_t>(i % (kTextArenaLongest + 1)), static_cast<char>('a' + i % 26));
    char* copy = TextArenaCopy(s.get(), &arena, text.data(), static_cast<std::uint32_t>(text.size()));
    ASSERT_NE(copy, nullptr) << i;
    copies.emplace_back(copy, text);
  }
  EXPECT_LT(InUse() - before, 40u);
  for (const auto& [copy, text] : copies) {
    EXPECT_EQ(std::string(copy), text);
    EXPECT_TRUE(TextArenaHolds(&arena, copy));
    TextArenaRelease(s.get(), &arena, copy);  // the arena's own: left for the free
  }
  EXPECT_FALSE(TextArenaHolds(&arena, copies.front().second.data()));
  TextArenaFree(s.get(), &arena);
  EXPECT_EQ(InUse(), before);
  EXPECT_EQ(arena.block, nullptr);
  EXPECT_FALSE(LogContains("attempted to deallocate"));
}

// A text above the longest gets a block of its own, which its release
// frees; a tracked block from elsewhere is released the same way.
TEST_F(Arena, LongTextsAndOtherBlocksAreFreedOneByOne) {
  const std::uint32_t before = InUse();
  TextArena arena;
  const std::string text(kTextArenaLongest + 1, 'x');
  char* shortCopy = TextArenaCopy(s.get(), &arena, "key", 3);
  char* longCopy = TextArenaCopy(s.get(), &arena, text.data(), static_cast<std::uint32_t>(text.size()));
  ASSERT_NE(longCopy, nullptr);
  EXPECT_EQ(std::string(longCopy), text);
  EXPECT_FALSE(TextArenaHolds(&arena, longCopy));
  auto* other = static_cast<char*>(KeldoAllocate(s.get(), __LINE__, "test", 8, 1));
  EXPECT_EQ(InUse(), before + 3);
  TextArenaRelease(s.get(), &arena, longCopy);
  TextArenaRelease(s.get(), &arena, other);
  TextArenaRelease(s.get(), &arena, nullptr);
  EXPECT_EQ(InUse(), before + 1);
  EXPECT_STREQ(shortCopy, "key");

  TextArena moved;
  TextArenaMove(&arena, &moved);
  EXPECT_EQ(arena.block, nullptr);
  EXPECT_TRUE(TextArenaHolds(&moved, shortCopy));
  TextArenaFree(s.get(), &arena);  // empty: nothing
  TextArenaFree(s.get(), &moved);
  EXPECT_EQ(InUse(), before);
}

}  // namespace
}  // namespace vorta
