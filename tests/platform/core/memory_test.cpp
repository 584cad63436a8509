/*
 * Exercises memory blocks reached through handles: a block is allocated, locked to get a pointer,
 * unlocked, then resized or freed. Size limits and stale or invalid handles must come back as
 * statuses, null or zero. Where a test notes the live-block count first, it compares against that
 * number rather than zero, so blocks held elsewhere do not matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/memory.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

TEST(MemHandles, AllocLockFreeAndReuse) {
  const std::size_t before = MemLiveCount();
  MemHandle h = 0;
  ASSERT_EQ(MemAlloc(kMemTypeDefault, 100, &h), st::kOk);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(MemSize(h), 100u);
  auto* p = static_cast<unsigned char*>(MemLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[99], 0);  // zero-filled
  std::memset(p, 7, 100);
  // Resizing may move the block, which would leave p dangling, so it is refused while the lock is
  // held.
  EXPECT_EQ(MemRealloc(h, 200), st::kLocked);
  MemUnlock(h);
  ASSERT_EQ(MemRealloc(h, 200), st::kOk);
  // The earlier pointer is no longer valid after the resize. Byte 99 is the last old one and byte
  // 100 the first new one, which must be zero.
  p = static_cast<unsigned char*>(MemLock(h));
  EXPECT_EQ(p[99], 7);
  EXPECT_EQ(p[100], 0);
  MemUnlock(h);
  EXPECT_EQ(MemFree(h), st::kOk);
  EXPECT_EQ(MemFree(h), st::kBadHandle);
  EXPECT_EQ(MemLock(h), nullptr);
  EXPECT_EQ(MemLiveCount(), before);
}

TEST(MemHandles, ClassicFamilyHasA64KLimit) {
  MemHandle h = 0;
  EXPECT_EQ(MemAlloc(MemFamily::Classic, kMemTypeDefault, 70000, &h), st::kTooLarge);
  EXPECT_EQ(h, 0u);
  ASSERT_EQ(MemAlloc(MemFamily::Current, kMemTypeDefault, 70000, &h), st::kOk);
  MemFree(h);
}

TEST(MemHandles, UnclearedBlocksAreHandlesLikeAnyOther) {
  const std::size_t before = MemLiveCount();
  MemHandle h = 0;
  EXPECT_EQ(MemAllocUncleared(MemFamily::Classic, kMemTypeDefault, 70000, &h), st::kTooLarge);
  EXPECT_EQ(h, 0u);
  EXPECT_EQ(MemAllocUncleared(MemFamily::Current, kMemTypeDefault, 10, nullptr), st::kBadArgument);
  ASSERT_EQ(MemAllocUncleared(MemFamily::Current, 0x8001, 70000, &h), st::kOk);
  EXPECT_EQ(MemSize(h), 70000u);
  auto* p = static_cast<unsigned char*>(MemLock(h));
  ASSERT_NE(p, nullptr);
  std::memset(p, 9, 70000);
  MemUnlock(h);
  // Exactly one more block: the two refused calls above left nothing behind.
  EXPECT_EQ(MemLiveCount(), before + 1);
  EXPECT_EQ(MemFree(h), st::kOk);
  EXPECT_EQ(MemLiveCount(), before);
}

TEST(MemHandles, OwnerFreesAndBadHandlesFail) {
  const std::size_t before = MemLiveCount();
  {
    MemOwner o;
    ASSERT_EQ(MemFromBytes("abc", 3, o.out()), st::kOk);
    // Declared after the owner and so destroyed before it: the block is unlocked first, then
    // freed.
    MemLockGuard g(o.get());
    EXPECT_EQ(std::memcmp(g.get(), "abc", 3), 0);
  }
  EXPECT_EQ(MemLiveCount(), before);
  EXPECT_EQ(MemUnlock(0), st::kBadHandle);
  EXPECT_EQ(MemUnlock(999999), st::kBadHandle);
  EXPECT_EQ(MemSize(999999), 0u);
}

}  // namespace
}  // namespace vorta
