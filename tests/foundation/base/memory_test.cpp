/*
 * Tests the session's memory pool, a list of blocks ordered from largest to smallest that stay in
 * it for reuse once freed. A request is rounded up to a size, served from a free block that fits,
 * and otherwise given a new block; above 65,406 bytes the blocks come from the heap under rules of
 * their own. The Pool fixture empties the pool and the log first, so block counts and log lines
 * belong to the test alone. The final test feeds the same random requests to the pool and to a
 * simple model and compares their choices.
 */
#include "foundation/base/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// A session whose pool starts empty (no warm block).
struct Pool : ::testing::Test {
  std::unique_ptr<KeldoSession> s = std::make_unique<KeldoSession>();
  void SetUp() override {
    ASSERT_EQ(SessionInit(s.get()), 0);
    // SessionInit leaves one free block of 65,406 bytes. If it stayed, it would add one to the
    // counts and could serve a request of class 32,768.
    KeldoDeallocateAll(s.get(), 0);
    LogClear();
  }
  void TearDown() override { SessionTeardown(s.get()); }
  KeldoBlock* Get(std::uint32_t size) { return KeldoAllocateBlock(s.get(), 1, "test.cpp", size, 0); }
  std::uint32_t Blocks() {
    std::uint32_t n = 0;
    // Null is passed for the figures that are not wanted.
    KeldoPoolStatistics(s.get(), &n, nullptr, nullptr, nullptr);
    return n;
  }
};

TEST(PoolSizes, ClassesAndLargeRounding) {
  // A one-byte request has a class of its own, and two bytes already take 32. Each boundary is
  // tried on both sides, for example 4,096 and 4,097, which goes to 6,144.
  struct Case {
    std::uint32_t request, cls;
  } cases[] = {{0, 0},         {1, 1},         {2, 32},        {32, 32},       {33, 128},
               {128, 128},     {129, 256},     {256, 256},     {257, 512},     {4096, 4096},
               {4097, 6144},   {16384, 16384}, {16385, 32768}, {49152, 49152}, {49153, 65406},
               {65406, 65406}};
  for (const auto& c : cases) EXPECT_EQ(SmallBlockClass(c.request), c.cls) << c.request;
  // Large sizes go up to a multiple of 16,384: 70,000 needs five of them, 81,920.
  EXPECT_EQ(LargeBlockSize(65407), 65536u);
  EXPECT_EQ(LargeBlockSize(70000), 81920u);
  // Near the limit the block still holds the request and stays even.
  for (std::uint32_t r : {kBlockRequestLimit - 1, kBlockRequestLimit - 3000, kBlockRequestLimit - 16384}) {
    const std::uint32_t got = LargeBlockSize(r);
    EXPECT_GE(got, r);
    EXPECT_EQ(got % 2, 0u);
  }
  // 0 is the refusal, given from the limit itself upwards.
  EXPECT_EQ(LargeBlockSize(kBlockRequestLimit), 0u);
  EXPECT_EQ(LargeBlockSize(0xFFFFFFFFu), 0u);
}

TEST(PoolSizes, OwnerTags) {
  struct Case {
    const char* source;
    const char* tag;
  } cases[] = {
      {"rsxsessi", "rsxsessi"},        // 8 characters kept whole
      {"abcdefghi.cpp", "abcdefghi"},  // the 9 before the extension
      {"rtitemi.cpp", "rtitemi.c"},    // short module: its first 9 characters
      {"abcdefghijkl.h", "defghijkl"},
      {"", "<unknown>"},
      {"x.c", "x.c"},
  };
  for (const auto& c : cases) {
    // A tag holds at most nine characters and the NUL. For "abcdefghijkl.h" these are the last
    // nine before the dot; with fewer than nine before it, the tag is cut from the start of the
    // name.
    char tag[10];
    OwnerTag(c.source, tag);
    EXPECT_STREQ(tag, c.tag) << c.source;
  }
}

TEST_F(Pool, ZeroAndOneByteRequests) {
  EXPECT_EQ(KeldoAllocate(s.get(), 1, "t.cpp", 0, 0), nullptr);
  EXPECT_EQ(KeldoAllocate(s.get(), 1, nullptr, 8, 0), nullptr);
  EXPECT_EQ(KeldoAllocate(nullptr, 1, "t.cpp", 8, 0), nullptr);
  // A zero size, a null source and a null session are refused without a log line.
  EXPECT_TRUE(LogLines().empty());
  void* a = KeldoAllocate(s.get(), 1, "t.cpp", 1, 0);
  void* b = KeldoAllocate(s.get(), 2, "u.cpp", 1, 1);
  ASSERT_NE(a, nullptr);
  // One-byte requests share a single block, whatever their caller or zero mode. Its content must
  // therefore stay a lone NUL.
  EXPECT_EQ(a, b);
  EXPECT_EQ(*static_cast<char*>(a), '\0');
  KeldoFree(s.get(), 3, "t.cpp", a);
  EXPECT_EQ(KeldoAllocate(s.get(), 4, "t.cpp", 1, 0), a);
  // The count covers the three requests; the free in between neither lowers it nor retires the
  // block.
  EXPECT_EQ(s->state->pool.shared->useCount, 3u);
  EXPECT_STREQ(s->state->pool.shared->owner, "*CONSTANT");
  EXPECT_EQ(Blocks(), 0u);  // the shared block is not on the list
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(Pool, StrDup) {
  char* empty = KeldoStrDup(s.get(), 1, "t.cpp", "", 0);
  // An empty text needs one byte for its NUL and so gets the shared block.
  EXPECT_EQ(empty, KeldoAllocate(s.get(), 1, "t.cpp", 1, 0));
  char* abc = KeldoStrDup(s.get(), 7, "t.cpp", "abc", 0);
  ASSERT_NE(abc, nullptr);
  EXPECT_STREQ(abc, "abc");
  KeldoBlock* b = s->state->pool.list;
  EXPECT_EQ(b->data, abc);
  // Three characters and the NUL are four bytes, which fall in class 32.
  EXPECT_EQ(b->size, 32u);
  EXPECT_EQ(b->line, 7);
  // A length past the text's NUL is filled with zeros.
  char* padded = KeldoStrDup(s.get(), 1, "t.cpp", "ab", 5);
  EXPECT_EQ(std::memcmp(padded, "ab\0\0\0\0", 6), 0);
  // A stated length shorter than the text cuts it, and the NUL is added after it.
  char* cut = KeldoStrDup(s.get(), 1, "t.cpp", "abcdef", 3);
  EXPECT_STREQ(cut, "abc");
  EXPECT_EQ(KeldoStrDup(s.get(), 1, "t.cpp", nullptr, 3), nullptr);
}

TEST_F(Pool, ReuseKeepsAddressAndCounts) {
  KeldoBlock* b = Get(100);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->size, 128u);
  EXPECT_EQ(b->kind, BlockKind::PlatformCurrent);
  void* data = b->data;
  KeldoFree(s.get(), 1, "test.cpp", data);
  // Freeing keeps the record in the list and marks it unused, so b may still be read here.
  EXPECT_FALSE(b->InUse());
  EXPECT_EQ(b->line, 0);
  KeldoBlock* again = KeldoAllocateBlock(s.get(), 9, "again.cpp", 100, 1);
  EXPECT_EQ(again, b);
  EXPECT_EQ(again->data, data);
  EXPECT_EQ(again->useCount, 2u);
  EXPECT_STREQ(again->owner, "again.cpp");
  // Clearing covers the whole class size, beyond the 100 bytes asked for.
  EXPECT_EQ(static_cast<char*>(data)[127], 0);
}

// A reused block keeps its bytes unless cleared; a fresh block for a caller
// that fills it whole is a platform block of the class like any other.
TEST_F(Pool, ZeroModesOnFreshAndReusedBlocks) {
  // The byte is what the second request must find after the block was filled with 7 and freed: 0
  // only in the mode that clears.
  const struct {
    std::uint32_t zero;
    char byte;
  } cases[] = {{0, 7}, {1, 0}, {kFilledWhole, 7}};
  for (const auto& c : cases) {
    auto* data = static_cast<char*>(KeldoAllocate(s.get(), 1, "t.cpp", 100, c.zero));
    ASSERT_NE(data, nullptr);
    KeldoBlock* b = s->state->pool.list;
    EXPECT_EQ(b->data, data);
    EXPECT_EQ(b->size, 128u);
    EXPECT_EQ(b->kind, BlockKind::PlatformCurrent);
    std::memset(data, 7, b->size);
    KeldoFree(s.get(), 1, "t.cpp", data);
    EXPECT_EQ(KeldoAllocate(s.get(), 1, "t.cpp", 100, c.zero), data);
    EXPECT_EQ(data[0], c.byte) << c.zero;
    EXPECT_EQ(data[127], c.byte) << c.zero;
    KeldoFree(s.get(), 1, "t.cpp", data);
    // Empties the pool so that the next mode also begins with a fresh block.
    KeldoDeallocateAll(s.get(), 0);
  }
}

TEST_F(Pool, LargerFreeBlocksServeOnlyClassesAbove512) {
  // A free block up to twice the class may serve: 8,192 / 2 is 4,096, which is not above the
  // class.
  KeldoBlock* big = Get(8192);
  KeldoReleaseBlock(s.get(), big);
  EXPECT_EQ(Get(4096), big);  // twice the class
  KeldoReleaseBlock(s.get(), big);

  KeldoBlock* k1 = Get(1024);
  KeldoReleaseBlock(s.get(), k1);
  KeldoBlock* small = Get(300);  // class 512: only an exact block
  EXPECT_NE(small, k1);
  EXPECT_EQ(small->size, 512u);

  KeldoBlock* b16 = Get(16384);
  KeldoReleaseBlock(s.get(), b16);
  KeldoReleaseBlock(s.get(), big);
  // For class 6,144 the half of 16,384 is 8,192, too much, while the half of 8,192 is 4,096 and
  // passes.
  KeldoBlock* b = Get(5000);  // class 6144: 8192 fits, 16384 does not
  EXPECT_EQ(b, big);
  KeldoBlock* c = Get(4000);  // class 4096: 16384 is four times too big
  EXPECT_NE(c, b16);
  EXPECT_EQ(c->size, 4096u);
}

TEST_F(Pool, LongWalksAcceptFourTimesTheClass) {
  std::vector<KeldoBlock*> blocks;
  // Each new block goes ahead of its equals, so the oldest ends up last and is the 201st examined.
  // The factor of four needs more than 200, so this is the first block it admits.
  for (int i = 0; i < 201; ++i) blocks.push_back(Get(16384));
  for (auto* b : blocks) KeldoReleaseBlock(s.get(), b);
  // 201 free blocks examined: a 16,384-byte block serves 4,096, the oldest.
  EXPECT_EQ(Get(4096), blocks.front());
}

TEST_F(Pool, FruitlessLongWalkTrimsFreeBlocks) {
  std::vector<KeldoBlock*> blocks;
  for (int i = 0; i < 150; ++i) blocks.push_back(Get(16384));
  // This takes class 32,768 and stays in use, so it is neither counted as a free block nor
  // trimmed.
  KeldoBlock* held = Get(20000);
  for (auto* b : blocks) KeldoReleaseBlock(s.get(), b);
  EXPECT_EQ(Blocks(), 151u);
  KeldoBlock* b = Get(2048);  // nothing fits after 150 free blocks: all are destroyed
  EXPECT_EQ(b->size, 2048u);
  // What remains is the held block and the new one. A walk of 150 is too short for the factor of
  // four, but above the 100 that set off a trim.
  EXPECT_EQ(Blocks(), 2u);
  EXPECT_EQ(s->state->pool.list, held);
}

TEST_F(Pool, NewestOfEqualBlocksFirst) {
  KeldoBlock* older = Get(200);
  KeldoBlock* newer = Get(200);
  // Among equal sizes the latest sits nearest the head, so a walk from there meets it first.
  EXPECT_EQ(s->state->pool.list, newer);
  KeldoReleaseBlock(s.get(), older);
  KeldoReleaseBlock(s.get(), newer);
  EXPECT_EQ(Get(200), newer);
  EXPECT_EQ(Get(200), older);
}

TEST_F(Pool, ListIsOrderedLargestFirst) {
  for (std::uint32_t size : {300u, 70000u, 40u, 5000u, 65406u, 200000u, 40u}) Get(size);
  // Starting at the highest value lets the first block pass. Equal neighbours are allowed, as both
  // requests of 40 take class 128.
  std::uint32_t last = 0xFFFFFFFFu;
  for (KeldoBlock* b = s->state->pool.list; b != nullptr; b = b->next) {
    EXPECT_LE(b->size, last);
    last = b->size;
  }
}

TEST_F(Pool, BadFreeIsReportedAndNamesTheNearBlock) {
  auto* p = static_cast<char*>(KeldoAllocate(s.get(), 42, "holder.cpp", 20, 0));
  LogClear();
  // A free must give the exact start of a block. This address lies ten bytes inside one, so the
  // report can name that block, and the block stays in use.
  KeldoFree(s.get(), 77, "caller.cpp", p + 10);
  EXPECT_TRUE(LogContains(
      "At line 77 in file caller.cpp, attempted to deallocate a pointer not allocated through system."));
  EXPECT_TRUE(LogContains("[host] Attempted to deallocate a pointer not allocated through system."));
  EXPECT_TRUE(LogContains("1) Might be related to item of size 32 allocated at line 42 in file holder.cp"));
  EXPECT_TRUE(s->state->pool.list->InUse());
  // A stack variable lies in no pool block, so no related block is named.
  int foreign = 0;
  LogClear();
  KeldoFree(s.get(), 1, "x.cpp", &foreign);
  EXPECT_TRUE(LogContains("attempted to deallocate"));
  EXPECT_FALSE(LogContains("Might be related"));
}

TEST_F(Pool, OversizedRequestsFailInsteadOfShrinking) {
  // One byte above the small limit fails here; this function does not pass the request on to the
  // heap path.
  EXPECT_EQ(KeldoAllocateSmallBlock(s.get(), 5, "t.cpp", 65407, 0), nullptr);
  EXPECT_TRUE(LogContains("Vorta: Memory allocation error at 5 in t.cpp [status 263"));
  EXPECT_EQ(KeldoAllocateBlock(s.get(), 6, "t.cpp", kBlockRequestLimit, 0), nullptr);
  EXPECT_EQ(KeldoAllocate(s.get(), 6, "t.cpp", 0xFFFFFFFFu, 0), nullptr);
  // The copy needs one byte more than the length, and 0xFFFFFFFF plus one would wrap to 0 in 32
  // bits.
  EXPECT_EQ(KeldoStrDup(s.get(), 6, "t.cpp", "x", 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(Blocks(), 0u);
}

TEST_F(Pool, LargeBlocksComeFromTheHeap) {
  KeldoBlock* b = Get(65407);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->size, 65536u);
  EXPECT_EQ(b->kind, BlockKind::Heap);
  EXPECT_EQ(b->platformSized, 0u);
  KeldoReleaseBlock(s.get(), b);
  EXPECT_EQ(Get(70000)->size, 81920u);  // 65,536 is below the size: a new block
  // 65,500 rounds up to 65,536, an exact match for the block freed above.
  EXPECT_EQ(Get(65500), b);
  // A free heap block never serves a small request.
  KeldoReleaseBlock(s.get(), b);
  EXPECT_NE(Get(60000), b);
}

TEST_F(Pool, FreeUpExcessAndDeallocateAll) {
  KeldoBlock* a = Get(100);
  KeldoBlock* b = Get(5000);
  KeldoBlock* c = Get(100);
  KeldoBlock* d = Get(70000);
  KeldoReleaseBlock(s.get(), b);
  KeldoReleaseBlock(s.get(), d);
  // With the flag set every free block goes, whatever the size of the pool. The two blocks in use
  // keep their order, newest first.
  KeldoFreeUpExcess(s.get(), 1, 0);
  ASSERT_EQ(Blocks(), 2u);
  EXPECT_EQ(s->state->pool.list, c);
  EXPECT_EQ(s->state->pool.list->next, a);
  // A modest pool is left alone by the limited trim.
  KeldoReleaseBlock(s.get(), a);
  KeldoFreeUpExcess(s.get(), 0, 4096);
  EXPECT_EQ(Blocks(), 2u);

  KeldoReleaseBlock(s.get(), c);
  LogClear();
  KeldoDeallocateAll(s.get(), 1);  // nothing in use: nothing happens
  EXPECT_EQ(Blocks(), 2u);
  // Class 32 accepts an exact block only, so the free 128-byte blocks are passed over and a third
  // is made.
  KeldoAllocate(s.get(), 12, "keep.cpp", 10, 0);
  KeldoDeallocateAll(s.get(), 0);
  EXPECT_EQ(Blocks(), 0u);
  EXPECT_EQ(s->state->pool.shared, nullptr);
  auto lines = LogLines();
  // Blocks in use are logged as they are destroyed; the two free ones go without a line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "KeldoDeallocate all: Freeing item of size 32 allocated at line 12 in file keep.cpp");
}

TEST_F(Pool, LimitedTrimOfTooManyFreeBlocks) {
  std::vector<KeldoBlock*> blocks;
  for (int i = 0; i < 1600; ++i) blocks.push_back(Get(20));
  KeldoBlock* held = Get(20);
  for (auto* b : blocks) KeldoReleaseBlock(s.get(), b);
  // 1,600 free blocks exceed the bound, so this trim acts even without the flag. The block in use
  // survives.
  KeldoFreeUpExcess(s.get(), 0, 0);  // more than 1,500 free blocks: all free ones go
  EXPECT_EQ(Blocks(), 1u);
  EXPECT_EQ(s->state->pool.list, held);
}

TEST_F(Pool, StatisticsAndListing) {
  Get(100);
  KeldoBlock* b = Get(1000);
  KeldoReleaseBlock(s.get(), b);
  std::uint32_t n, bytes, used, usedBytes;
  KeldoPoolStatistics(s.get(), &n, &bytes, &used, &usedBytes);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(bytes, 1024u + 128u);
  EXPECT_EQ(used, 1u);
  EXPECT_EQ(usedBytes, 128u);
  LogClear();
  KeldoListBlocksInUse(s.get());
  // The number is the place in the list: the free 1,024-byte block comes first but is not shown.
  EXPECT_EQ(LogLines(), std::vector<std::string>{
                            "Named ptr to item (#2) of size 128 allocated at line 1 in file test.cpp"});
}

TEST_F(Pool, DupOption) {
  // The option name matches in any letter case, and the quotes are removed from the value.
  char* v = KeldoDupOption(s.get(), 1, "t.cpp", "A=1 Title='Hello World'", "title=");
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v, "Hello World");
  // An empty value gives null, just as a missing option does.
  EXPECT_EQ(KeldoDupOption(s.get(), 1, "t.cpp", "A=1 Title=''", "Title="), nullptr);
  EXPECT_EQ(KeldoDupOption(s.get(), 1, "t.cpp", "A=1", "Title="), nullptr);
  const char* opts = "Width=5 Name=|x y|";
  // The index is built over these arrays, which here have room for eight options.
  const char* names[8];
  std::uint16_t lengths[8];
  OptionIndex ix = MakeOptionIndex(opts, names, lengths, 8);
  char* n = KeldoDupIndexedOption(s.get(), 1, "t.cpp", ix, "NAME=");
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n, "x y");
}

struct SettingsGuard {
  ~SettingsGuard() { EnvClearOverrides(); }
};

TEST(PoolSetUp, WarmBlockAndSettings) {
  SettingsGuard guard;
  auto s = std::make_unique<KeldoSession>();
  ASSERT_EQ(SessionInit(s.get()), 0);
  std::uint32_t n, bytes, used;
  KeldoPoolStatistics(s.get(), &n, &bytes, &used, nullptr);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(bytes, 65406u);
  EXPECT_EQ(used, 0u);
  // Without overrides, blocks stay locked while free and the newer memory model is used.
  EXPECT_EQ(s->state->pool.keepLocked, 1u);
  EXPECT_EQ(s->state->pool.oldMemoryModel, 0u);
  EXPECT_STREQ(s->productName, "Vorta");
  SessionTeardown(s.get());
  EXPECT_EQ(s->state, nullptr);

  // Both settings must be in place before SessionInit, which reads them into the pool. The first
  // turns keepLocked off, and the second is stored as a flag, so "2" becomes 1.
  EnvSetOverride("MireldaReleaseMemory", "1");
  EnvSetOverride("MireldaOldMemoryModel", "2");
  auto t = std::make_unique<KeldoSession>();
  ASSERT_EQ(SessionInit(t.get()), 0);
  EXPECT_EQ(t->state->pool.keepLocked, 0u);
  EXPECT_EQ(t->state->pool.oldMemoryModel, 1u);
  KeldoBlock* b = KeldoAllocateBlock(t.get(), 1, "t.cpp", 100, 0);
  EXPECT_EQ(b->kind, BlockKind::PlatformOld);
  // The address is saved first because the free below clears b->data.
  void* data = b->data;
  KeldoFree(t.get(), 1, "t.cpp", data);
  EXPECT_EQ(b->data, nullptr);  // released unlocked
  LogClear();
  KeldoFree(t.get(), 2, "t.cpp", data);  // the second give-back is not recognised
  EXPECT_TRUE(LogContains("attempted to deallocate"));
  // The record survived the release and is used again, with its memory locked anew.
  EXPECT_EQ(KeldoAllocateBlock(t.get(), 1, "t.cpp", 100, 0), b);
  EXPECT_NE(b->data, nullptr);
  SessionTeardown(t.get());
}

// The pool list walked literally, as the allocator is specified; the real
// pool's index must pick the same block for every request.
struct ModelBlock {
  std::uint32_t size;
  bool inUse;
  // Identifies the block across the run, as positions in the list shift with inserts and trims.
  int id;
};

struct Model {
  std::vector<ModelBlock> list;  // largest first, newest first among equals
  int nextId = 0;
  // Count how often each rule decided, so the test can prove that its random traffic reached them.
  int exact = 0, twice = 0, longWalk = 0, trims = 0;

  int Insert(std::uint32_t size) {
    std::size_t at = 0;
    while (at < list.size() && list[at].size > size) ++at;
    // The position found is the first block not larger than the new one, which puts it ahead of
    // its equals.
    list.insert(list.begin() + static_cast<long>(at), ModelBlock{size, true, nextId});
    return nextId++;
  }
  void TrimAll() {
    std::erase_if(list, [](const ModelBlock& b) { return !b.inUse; });
  }
  // Returns the id handed out.
  int Allocate(std::uint32_t request) {
    if (request > 65406) {
      const std::uint32_t want = LargeBlockSize(request);
      ModelBlock* cand = nullptr;
      for (auto& b : list) {
        // The list falls in size, so nothing after this point can be large enough.
        if (b.size < want) break;
        if (b.inUse) continue;
        if (b.size == want) {
          b.inUse = true;
          return b.id;
        }
        // Each later candidate replaces the earlier one, so the smallest that fits remains, and
        // among equals the oldest. An exact match ends the walk at once.
        if (b.size / 2 <= want) cand = &b;
      }
      if (cand != nullptr) {
        cand->inUse = true;
        return cand->id;
      }
      return Insert(want);
    }
    const std::uint32_t cls = SmallBlockClass(request);
    unsigned count = 0;
    ModelBlock* cand = nullptr;
    for (auto& b : list) {
      if (b.size < cls) break;
      if (b.inUse) continue;
      // Free heap blocks are skipped before the count, so they do not help to reach the thresholds
      // below.
      if (b.size > 65406) continue;
      ++count;
      if (b.size == cls) {
        b.inUse = true;
        ++exact;
        return b.id;
      }
      // The allowed waste grows with the walk: twice the class at first, four times after 200 free
      // blocks and eight times after 1,000. Classes up to 512 take exact matches only.
      if (cls > 512 && (b.size / 2 <= cls || (count > 200 && b.size / 4 <= cls) ||
                        (count > 1000 && b.size / 8 <= cls)))
        cand = &b;
    }
    if (cand != nullptr) {
      cand->inUse = true;
      ++(cand->size / 2 <= cls ? twice : longWalk);
      return cand->id;
    }
    // A long walk that found nothing drops every free block before the new one goes in. Requests
    // below class 128 do not cause this.
    if (count > 100 && cls >= 128) {
      ++trims;
      TrimAll();
    }
    return Insert(cls);
  }
  void Release(int id) {
    for (auto& b : list)
      if (b.id == id) b.inUse = false;
  }
};

TEST_F(Pool, MatchesTheLiteralWalk) {
  // The fixed seed makes a failure repeat at the same step.
  std::mt19937 rng(12345);
  Model model;
  std::map<int, KeldoBlock*> byId;
  // The reverse map tells which model block a returned pointer stands for.
  std::map<KeldoBlock*, int> idOf;
  std::vector<int> held;
  const std::uint32_t sizes[] = {2, 40, 100, 200, 300, 600, 1000, 2000, 3000, 5000, 9000,
                                 13000, 17000, 30000, 40000, 60000, 65406, 70000, 140000};
  // Phases: fill with one size, drain in random order, then random traffic,
  // so that long walks over many free blocks and trims happen too.
  int phase = 0, left = 0;
  std::uint32_t fillSize = 0;
  for (int step = 0; step < 30000; ++step) {
    if (left == 0) {
      phase = static_cast<int>(rng() % 3);
      left = 100 + static_cast<int>(rng() % 400);
      fillSize = sizes[rng() % (sizeof sizes / sizeof sizes[0])];
    }
    --left;
    bool allocate;
    std::uint32_t size = sizes[rng() % (sizeof sizes / sizeof sizes[0])];
    if (phase == 0) {
      // The cap keeps the fill bounded; once it is reached, this phase releases blocks instead.
      allocate = held.size() < 2000;
      size = fillSize;
    } else if (phase == 1) {
      allocate = held.empty();
    } else {
      allocate = held.size() < 20 || (rng() % 100 < 52 && held.size() < 1500);
      if (rng() % 4 == 0) size = 3000 + rng() % 3000;
    }
    if (allocate) {
      const int trimsBefore = model.trims;
      // The model decides first, and its id is then held against the pool's pointer.
      const int want = model.Allocate(size);
      KeldoBlock* got = Get(size);
      ASSERT_NE(got, nullptr);
      if (model.trims != trimsBefore) {
        // Records of destroyed blocks may be reused for new ones.
        std::map<int, KeldoBlock*> kept;
        for (const auto& b : model.list)
          if (byId.count(b.id) != 0) kept[b.id] = byId[b.id];
        // Both maps are rebuilt from the blocks the model kept. A stale entry would make a new
        // block at an old address look like a wrong reuse.
        idOf.clear();
        for (auto& [id, b] : kept) idOf[b] = id;
        byId.swap(kept);
      }
      // The highest id alone does not prove a new block, since the latest one may be handed out
      // again; it must also be unknown to the map.
      if (want == model.nextId - 1 && byId.find(want) == byId.end()) {
        ASSERT_EQ(idOf.count(got), 0u) << "step " << step << ": reused where a new block was due";
        byId[want] = got;
        idOf[got] = want;
      } else {
        ASSERT_EQ(idOf[got], want) << "step " << step << " size " << size;
      }
      held.push_back(want);
    } else {
      const std::size_t i = rng() % held.size();
      const int id = held[i];
      held.erase(held.begin() + static_cast<long>(i));
      model.Release(id);
      KeldoReleaseBlock(s.get(), byId[id]);
    }
    // Comparing the counts at every step catches a trim or an extra block that the returned
    // pointer would not reveal.
    ASSERT_EQ(Blocks(), model.list.size()) << "step " << step;
  }
  // The run went through every rule of the walk.
  EXPECT_GT(model.exact, 0);
  EXPECT_GT(model.twice, 0);
  EXPECT_GT(model.longWalk, 0);
  EXPECT_GT(model.trims, 0);
}

}  // namespace
}  // namespace vorta
