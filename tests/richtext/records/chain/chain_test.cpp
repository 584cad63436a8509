// Stored headers, node links and freeing.
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/base/logging.h"
#include "richtext/records/chain/core/chain_seams.h"
#include "richtext/records/scan/item_reset.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Checks the chain code from the bottom up: reading a stored record header, linking and freeing
// nodes, putting off and settling record numbers, making and resetting parsed items, and the arena
// that nodes are cut from. The plain tests build nodes by hand and link them into a local
// ParsedItem, while the fixture tests write items to a note and parse those. The region tests read
// process-wide counts, so they measure the regions in use against a figure taken beforehand.
// DebugLevel and the log are shared in the same way, which is why the trace test clears the one
// and restores the other.
struct HeaderCase {
  Bytes stored;
  Status status;
  std::uint32_t length;
  std::uint16_t signature;
};

// Builds only the six header bytes, the word 0x0095 and then the 32-bit length, with no record
// body behind them. That is enough for ReadRecordHeader, even for a claimed length of 70000.
Bytes LongHeader(std::uint32_t length) {
  Bytes b{0x95, 0x00};
  Add32(b, length);
  return b;
}

// The high byte of the first word picks the form. In {0x81, 0x13} it is the length itself, 19.
// With 0xFF the next word holds the length, so 0x0C, 0x01 gives 0x010C = 268, and the signature
// keeps both bytes. With 0x00 a 32-bit length follows. The last two rows fix the limit: 65405
// passes unchanged, while 65406 returns 265 and a length cut to 64894.
TEST(RecordHeaderTest, HeaderFormsAndLimits) {
  const HeaderCase cases[] = {
      {{0x81, 0x13}, 0, 19, 129},                 // byte form: the high byte is the length
      {{0x85, 0xFF, 0x0C, 0x01}, 0, 268, 0xFF85},  // word form
      {{0x85, 0xFF, 0x00, 0x00}, 546, 7, 7},       // zero length
      {{0x00, 0x00, 0x10, 0x00, 0, 0}, 546, 7, 7}, // zero word, whatever follows
      {LongHeader(64894), 0, 64894, 0x95},
      {LongHeader(64895), 0, 64895, 0x95},
      {LongHeader(65405), 0, 65405, 0x95},
      {LongHeader(65406), 265, 64894, 0x95},
  };
  for (const HeaderCase& c : cases) {
    // Both outputs start at 7 so that the 546 rows can show that a refused header leaves them
    // untouched. Zero would not tell that apart from a length that was written.
    std::uint32_t length = 7;
    std::uint16_t signature = 7;
    const std::uint8_t* p = c.stored.data();
    EXPECT_EQ(ReadRecordHeader(p, &length, &signature), c.status);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(signature, c.signature);
    // Reading the header must leave the caller's pointer at the start of the record; stepping past
    // the header is a separate act.
    EXPECT_EQ(p, c.stored.data());
  }
}

// The error line needs both DebugLevel 2 and a length above 64894: 64895 is silent at level 1, and
// 64894 is silent at level 2. The truncation line does not depend on the level, as it appears at
// 0. The log gathers lines until it is cleared, so the checks for a missing line have to come
// before the call that writes it.
TEST(RecordHeaderTest, TracesAndTruncationLine) {
  std::uint32_t length = 0;
  std::uint16_t signature = 0;
  const std::uint16_t saved = DebugLevel;
  DebugLevel = 1;
  LogClear();
  ReadRecordHeader(LongHeader(64895).data(), &length, &signature);
  EXPECT_FALSE(LogContains("GSBR - Error"));
  DebugLevel = 2;
  ReadRecordHeader(LongHeader(64894).data(), &length, &signature);
  EXPECT_FALSE(LogContains("GSBR - Error"));
  ReadRecordHeader(LongHeader(64895).data(), &length, &signature);
  EXPECT_TRUE(LogContains("GSBR - Error: record_length=64895 record_type=149"));
  DebugLevel = 0;
  LogClear();
  ReadRecordHeader(LongHeader(70000).data(), &length, &signature);
  EXPECT_TRUE(LogContains("Truncating record of type 149 greater than 64K in size to 64894 bytes"));
  // The level is global, so later tests would run with tracing set to 0 if it were not put back.
  DebugLevel = saved;
}

TEST(RecordHeaderTest, StoredHeaderSizes) {
  const std::uint8_t byteForm[] = {0x81, 0x02}, wordForm[] = {0x85, 0xFF}, longForm[] = {0x95, 0x00};
  EXPECT_EQ(StoredHeaderSize(byteForm), 2u);
  EXPECT_EQ(StoredHeaderSize(wordForm), 4u);
  EXPECT_EQ(StoredHeaderSize(longForm), 6u);
}

// Makes a heap node with a separate data block. NodeOwnsData marks that block as the node's own,
// so freeing the node is expected to release it as well. The block is zeroed and one byte longer
// than the recorded length of 4.
RecordNode* DataNode(std::uint16_t sig, std::uint32_t number) {
  RecordNode* n = AllocRecordNode();
  n->signature = sig;
  n->length = 4;
  n->recordNumber = number;
  n->data = new std::uint8_t[5]();
  n->flags = NodeOwnsData;
  return n;
}

// The chain is built out of order, 1 and 3 first and then 2 put between them, so both insert calls
// have to mend the links on either side. A null position means "before the start" to NextRecord,
// which gives the first node, but PreviousRecord answers it with null.
TEST(RecordChainTest, LinksAndFreeingKeepTheChainWhole) {
  ParsedItem parsed;
  RecordNode* a = DataNode(SigParagraph, 1);
  RecordNode* c = DataNode(SigParagraph, 3);
  parsed.firstRecord = a;
  InsertRecordNodeAfter(a, c);
  RecordNode* b = DataNode(SigTableBegin2, 2);
  b->extra = new TableExtra{3, 4};  // freed with the node (the sanitizer checks)
  InsertRecordNodeBefore(c, b);
  EXPECT_EQ(NextRecord(&parsed, nullptr), a);
  EXPECT_EQ(NextRecord(&parsed, a), b);
  EXPECT_EQ(PreviousRecord(&parsed, c), b);
  EXPECT_EQ(PreviousRecord(&parsed, nullptr), nullptr);
  EXPECT_EQ(NextRecord(nullptr, a), nullptr);

  // Freeing returns the node that followed, so a loop can go on from the result without touching
  // freed memory. The neighbours are joined before that: a and c now point at each other.
  EXPECT_EQ(FreeRecordNode(nullptr, b), c);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->previous, a);
  // Freeing the first node leaves firstRecord to the caller.
  RecordNode* next = FreeRecordNode(nullptr, a);
  EXPECT_EQ(next, c);
  // Only the pointer value is compared here; the node behind it is gone. The caller has to store
  // the returned node in firstRecord before the chain is walked again.
  EXPECT_EQ(parsed.firstRecord, a);
  parsed.firstRecord = next;
  EXPECT_EQ(c->previous, nullptr);
  EXPECT_EQ(FreeRecordNode(nullptr, c), nullptr);
  parsed.firstRecord = nullptr;
}

TEST(RecordChainTest, NodesMadeAfreshAndInline) {
  RecordNode* node = AllocRecordNode(16);
  node->recordNumber = 4;
  // The 16 bytes behind the node are filled with 0xAB so that the checks below can see how far the
  // clearing reaches. With a room of 8, data[7] becomes 0 and data[8] keeps 0xAB, although the
  // recorded length is only 2.
  std::memset(reinterpret_cast<std::uint8_t*>(node + 1), 0xAB, 16);
  InitInlineRecordNode(node, SigParagraph, 2, 8);
  // An inline node takes the number after the one it held, here 4 + 1 = 5, so the number must be
  // set before the call.
  EXPECT_EQ(node->recordNumber, 5u);
  EXPECT_EQ(node->signature, SigParagraph);
  EXPECT_EQ(node->length, 2u);
  // Without NodeOwnsData the data is not released on its own, which matters because it lies in the
  // same allocation as the node.
  EXPECT_EQ(node->flags, 0);
  EXPECT_EQ(node->data, reinterpret_cast<std::uint8_t*>(node + 1));
  EXPECT_EQ(node->data[7], 0);
  EXPECT_EQ(node->data[8], 0xAB);
  EXPECT_EQ(InitInlineRecordNode(nullptr, SigParagraph, 2, 8), nullptr);
  FreeRecordNode(nullptr, node);
  // A node made afresh is a default node, whatever it held.
  RecordNode held;
  // The pointers aim at the node itself, on the stack. InitRecordNode therefore has to overwrite
  // them and must not follow or release them; a node that still owns data would lose it here.
  held.signature = SigParagraph;
  held.recordNumber = 9;
  held.data = reinterpret_cast<std::uint8_t*>(&held);
  held.next = &held;
  EXPECT_EQ(InitRecordNode(&held), &held);
  EXPECT_EQ(held.recordNumber, 0u);
  EXPECT_EQ(held.signature, 0);
  EXPECT_EQ(held.data, nullptr);
  EXPECT_EQ(held.next, nullptr);
  EXPECT_EQ(InitRecordNode(nullptr), nullptr);
}

// The count bounds the search: 0xFF85 is the third word, found with a count of 3 and missed with
// 2. A null array gives 0 even when the count says 3.
TEST(RecordChainTest, WordSearch) {
  const std::uint16_t words[] = {5, 9, 0xFF85};
  EXPECT_EQ(WordArrayContains(words, 3, 0xFF85), 1u);
  EXPECT_EQ(WordArrayContains(words, 2, 0xFF85), 0u);
  EXPECT_EQ(WordArrayContains(words, 0, 5), 0u);
  EXPECT_EQ(WordArrayContains(nullptr, 3, 5), 0u);
}

// Numbers a splice left behind: the nodes from renumber.from on and the
// segments from renumber.segment on take the shift (modulo 2^32, so that a
// tail that moved back takes a "negative" one); the nodes before stay.
TEST(RecordChainTest, NumbersLeftBehindGetTheirPositions) {
  struct Case {
    std::uint32_t stale[2];  // the last two nodes' numbers before
    std::uint32_t shift;
  };
  // In the second case the tail moved back: 0u - 37u is 4294967259, and 40 plus that wraps round
  // to 3, as 41 does to 4. The third case has a shift of 0, which must still clear the pending
  // state.
  const Case cases[] = {{{1, 2}, 2}, {{40, 41}, 0u - 37u}, {{3, 4}, 0}};
  for (const Case& c : cases) {
    ParsedItem parsed;
    RecordNode* nodes[4] = {DataNode(SigParagraph, 1), DataNode(SigParagraph, 2), DataNode(SigParagraph, c.stale[0]),
                            DataNode(SigParagraph, c.stale[1])};
    parsed.firstRecord = nodes[0];
    for (int i = 1; i < 4; ++i) InsertRecordNodeAfter(nodes[i - 1], nodes[i]);
    parsed.lastRecord = nodes[3];
    StorageSegment first, second;
    first.firstRecordNumber = 1;
    // This segment straddles the splice. Its first number belongs to a node before renumber.from
    // and must stay 1, while its last number is stale and takes the shift, for example 1 + 2 = 3.
    first.lastRecordNumber = c.stale[0];
    first.next = &second;
    second.firstRecordNumber = c.stale[1];
    second.lastRecordNumber = c.stale[1];
    parsed.firstSegment = &first;
    parsed.renumber.from = nodes[2];
    parsed.renumber.shift = c.shift;
    parsed.renumber.segment = &first;
    // The last number is right even before NumberRecords has run, because the pending shift is
    // added to the stale one, as in 2 + 2 = 4. The node itself still holds 2 at this point.
    EXPECT_EQ(LastRecordNumber(&parsed), 4u) << c.shift;
    NumberRecords(&parsed);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(nodes[i]->recordNumber, i + 1) << c.shift;
    EXPECT_EQ(first.firstRecordNumber, 1u);
    EXPECT_EQ(first.lastRecordNumber, 3u);
    EXPECT_EQ(second.firstRecordNumber, 4u);
    EXPECT_EQ(second.lastRecordNumber, 4u);
    EXPECT_EQ(parsed.renumber.from, nullptr);
    EXPECT_EQ(LastRecordNumber(&parsed), 4u);
    // Once numbered, a second call changes nothing.
    NumberRecords(&parsed);
    EXPECT_EQ(nodes[3]->recordNumber, 4u);
    // Unlinking the node the renumbering starts at numbers the rest first.
    parsed.renumber.from = nodes[2];
    parsed.renumber.shift = 1;
    parsed.renumber.segment = nullptr;
    UnlinkRecordNode(&parsed, nodes[2]);
    EXPECT_EQ(nodes[3]->recordNumber, 5u);
    EXPECT_EQ(parsed.renumber.from, nullptr);
    parsed.firstSegment = nullptr;
    // Freed through the array because nodes[2] is no longer linked, and a walk along the chain
    // would miss it.
    for (RecordNode* n : nodes) FreeRecordNode(nullptr, n);
  }
  EXPECT_EQ(LastRecordNumber(nullptr), 0u);
}

class ParsedItemFreeTest : public RecordTest {};

// FreeParsedItem releases what the parsed item holds and nulls its pointers, but leaves the block
// itself to the caller. That is what lets a second call find nothing to do, and why KeldoFree must
// follow at the end.
TEST_F(ParsedItemFreeTest, FreeingTwiceAndNullFreeNothingMore) {
  AppendValues(Values({Paragraph(), TextRun("abc")}));
  ParsedItem* p = CreateParsedItem(&item_, 0, 0, nullptr, 1, 0, 0, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(FreeParsedItem(session_.get(), p), 0);
  EXPECT_EQ(p->firstRecord, nullptr);
  EXPECT_EQ(p->firstSegment, nullptr);
  EXPECT_EQ(p->cursor, nullptr);
  EXPECT_EQ(FreeParsedItem(session_.get(), p), 0);
  EXPECT_EQ(FreeParsedItem(session_.get(), nullptr), 0);
  EXPECT_FALSE(LogContains("not handed out"));
  KeldoFree(session_.get(), __LINE__, "test", p);
}

// A note and name passed in the call take the place of those in item_, and the parsed item records
// the ones it really read from.
TEST_F(ParsedItemFreeTest, AnotherNoteAndName) {
  NoteHandle other = 0;
  ASSERT_EQ(NoteCreate(db_, &other), 0);
  AppendValues(Values({Paragraph(), Paragraph()}), "Elsewhere", other);
  ParsedItem* p = CreateParsedItem(&item_, 0, 0, nullptr, 0, 0, other, "Elsewhere");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->noteHandle, other);
  EXPECT_STREQ(p->itemName, "Elsewhere");
  EXPECT_NE(p->firstRecord, nullptr);
  FreeParsedItem(session_.get(), p);
  KeldoFree(session_.get(), __LINE__, "test", p);
  NoteClose(other);
}

TEST_F(ParsedItemFreeTest, NoNameOrNoNoteReadsNothing) {
  item_.fieldName = const_cast<char*>("");
  EXPECT_EQ(CreateParsedItem(&item_, 0, 0, nullptr, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(CreateParsedItem(&item_, 0, 0, nullptr, 0, 0, note_, nullptr), nullptr);
  // A note and a name in the call do not make up for a null item.
  EXPECT_EQ(CreateParsedItem(nullptr, 0, 0, nullptr, 0, 0, note_, "Body"), nullptr);
}

TEST_F(ParsedItemFreeTest, ResetTwiceLeavesBorrowedHandlesOpen) {
  // Marks the note and database handles as lent by the caller. The reset must then zero them in
  // the item without closing them, which the last check proves by using note_ again.
  state_->handlesBorrowed = 1;
  AppendValues(Values({Paragraph()}));
  state_->records = CreateParsedItem(&item_, 0, 0, nullptr, 0, 0, 0, nullptr);
  // Five bytes hold the four letters of "Body" and the terminator. The string is on the heap
  // because the item gives it up in the reset.
  item_.fieldName = static_cast<char*>(std::malloc(5));
  std::strcpy(item_.fieldName, "Body");
  item_.server = static_cast<char*>(std::malloc(1));
  item_.server[0] = '\0';
  item_.isConnected = 1;
  ResetItem(&item_);
  // The second call meets null pointers and zero handles, so each release in the reset has to cope
  // with a member that is already empty.
  ResetItem(&item_);
  EXPECT_EQ(item_.isConnected, 0);
  EXPECT_EQ(item_.noteHandle, 0u);
  EXPECT_EQ(item_.dbHandle, 0u);
  EXPECT_EQ(item_.fieldName, nullptr);
  EXPECT_EQ(item_.server, nullptr);
  EXPECT_EQ(state_->records, nullptr);
  EXPECT_EQ(state_->workBlock[0], nullptr);
  // The note the caller lent is still open.
  EXPECT_EQ(ItemExists(note_, "Body"), true);
}


// Nodes of sizes that fit the current block, fill it up and get a block of
// their own: each lies inside one block of its chain, starts cleared and
// keeps its bytes while the others are written.
TEST(ChainArenaTest, NodesLieApartInsideTheirChainsBlocks) {
  constexpr std::uint32_t kSizes[] = {0, 1, 7, 8, 100, 5000, 20000, 16384, 3, 60000};
  ParsedItem chain;
  std::vector<std::pair<RecordNode*, std::uint32_t>> nodes;
  for (int round = 0; round < 40; ++round) {
    for (const std::uint32_t size : kSizes) {
      RecordNode* node = AllocChainNode(&chain, size);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->storage, kNodeInArena);
      EXPECT_EQ(node->data, reinterpret_cast<std::uint8_t*>(node + 1));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(node) % 8, 0u);
      // OR-ing the fields gives 0 only if all four are 0. The check comes before the memset, since
      // the filling must not hide a node that was handed out uncleared.
      EXPECT_EQ(node->signature | node->length | node->recordNumber | node->flags, 0u);
      EXPECT_TRUE(node->extra == nullptr && node->next == nullptr && node->previous == nullptr);
      // Each node is filled with its own index modulo 256, so node 257 holds 1. The bytes are read
      // back only after all 400 nodes are written, so an overlap would show as a neighbour's
      // value.
      std::memset(node->data, static_cast<int>(nodes.size() & 0xFF), size);
      nodes.emplace_back(node, size);
    }
  }
  std::size_t held = 0;
  for (const NodeArena* block = chain.arena; block != nullptr; block = block->next) {
    EXPECT_LE(block->used, block->capacity);
    held += block->capacity;
  }
  // The span tested runs from the node's header to the end of its data, so a node of size 0 still
  // has to lie wholly inside the used part of one block.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(nodes[i].first);
    const std::uint8_t* end = nodes[i].first->data + nodes[i].second;
    int inside = 0;
    for (NodeArena* block = chain.arena; block != nullptr; block = block->next)
      if (begin >= block->bytes() && end <= block->bytes() + block->used) ++inside;
    EXPECT_EQ(inside, 1) << "node " << i;
    for (std::uint32_t b = 0; b < nodes[i].second; ++b)
      ASSERT_EQ(nodes[i].first->data[b], static_cast<std::uint8_t>(i & 0xFF)) << "node " << i;
  }
  FreeRecordChain(nullptr, &chain);
  EXPECT_EQ(chain.arena, nullptr);
}

// A node made with its fields at once has exactly the fields it was given,
// whatever its memory held before (the arena does not clear it), and links
// no neighbour to itself.
TEST(ChainArenaTest, MadeNodesHaveEveryFieldAsGiven) {
  ParsedItem dirty;
  // Writes 16 times 8000 bytes of 0xAB and gives them back, so the next chain is likely to be
  // built on dirty memory. A field that MakeChainNode forgot to set would then hardly read as 0.
  for (int i = 0; i < 16; ++i) std::memset(ArenaAllocate(&dirty, 8000), 0xAB, 8000);
  FreeRecordChain(nullptr, &dirty);
  RecordNode before;
  RecordNode after;
  before.next = &after;
  after.previous = &before;
  ParsedItem chain;
  for (int round = 0; round < 30; ++round) {
    for (const std::uint32_t room : {1u, 8u, 92u, 5000u}) {
      const auto number = static_cast<std::uint32_t>(round * 4 + room);
      RecordNode* node = MakeChainNode(&chain, room, 0xFF85, room, NodeOwnsData | NodeMarkedNew,
                                       NodePlace{&before, &after, number});
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->signature, 0xFF85);
      EXPECT_EQ(node->storage, kNodeInArena);
      EXPECT_EQ(node->length, room);
      EXPECT_EQ(node->recordNumber, number);
      EXPECT_EQ(node->flags, NodeOwnsData | NodeMarkedNew);
      EXPECT_EQ(node->data, reinterpret_cast<std::uint8_t*>(node + 1));
      EXPECT_EQ(node->extra, nullptr);
      EXPECT_EQ(node->previous, &before);
      EXPECT_EQ(node->next, &after);
      std::memset(node->data, 0xCD, room);
    }
  }
  EXPECT_EQ(before.next, &after);
  EXPECT_EQ(after.previous, &before);
  FreeRecordChain(nullptr, &chain);
  // Without a chain the node comes from the heap.
  RecordNode* heap = MakeChainNode(nullptr, 4, 0x81, 2, 0, NodePlace{nullptr, nullptr, 3});
  ASSERT_NE(heap, nullptr);
  // Storage 0 marks a heap node, which FreeRecordNode can release alone. Arena nodes go with their
  // blocks in FreeRecordChain.
  EXPECT_EQ(heap->storage, 0);
  EXPECT_EQ(heap->recordNumber, 3u);
  EXPECT_EQ(heap->data, reinterpret_cast<std::uint8_t*>(heap + 1));
  EXPECT_EQ(heap->extra, nullptr);
  FreeRecordNode(nullptr, heap);
}

// Bytes held by the chain's arena blocks.
std::size_t HeldBytes(const ParsedItem* chain) {
  std::size_t total = 0;
  for (const NodeArena* block = chain->arena; block != nullptr; block = block->next) total += block->capacity;
  return total;
}

// A chain of `blocks` standard arena blocks.
void TakeBlocks(ParsedItem* chain, std::size_t blocks) {
  while (HeldBytes(chain) < blocks * 65000) ASSERT_NE(ArenaAllocate(chain, 16000), nullptr);
}

// Returns a copy taken under the lock, so the caller gets counts that belong together and does not
// hold the lock while it allocates or frees, which may change them.
ArenaRegionCounts ArenaRegionUse() {
  std::lock_guard<std::mutex> hold(ArenaLock);
  return ArenaRegions;
}

std::size_t RegionsInUse() {
  const ArenaRegionCounts counts = ArenaRegionUse();
  return counts.mapped - counts.wholeFree - counts.lazyFree;
}

// Takes 8 bytes so that a block must exist, then looks for mapped regions while the probe still
// holds it. A count of 0 means that blocks come from the heap, and the region tests skip
// themselves.
bool RegionsInPlay() {
  ParsedItem probe;
  ArenaAllocate(&probe, 8);
  const bool mapped = ArenaRegionUse().mapped != 0;
  FreeRecordChain(nullptr, &probe);
  return mapped;
}

// Two wholly free regions are kept and six more left to the kernel; the
// next chains as large take no new region.
TEST(ChainArenaTest, FreedChainsKeepAFewWhollyFreeRegions) {
  if (!RegionsInPlay()) GTEST_SKIP() << "arena blocks come from the heap here";
  const std::size_t before = RegionsInUse();
  ParsedItem chains[10];
  for (ParsedItem& chain : chains) TakeBlocks(&chain, 48);
  // Ten chains of 48 blocks make 480, and at 32 blocks to a region that is at least 15 more
  // regions in use.
  EXPECT_GE(RegionsInUse(), before + 480 / 32);
  for (ParsedItem& chain : chains) FreeRecordChain(nullptr, &chain);
  ArenaRegionCounts after = ArenaRegionUse();
  EXPECT_EQ(after.wholeFree, 2u);
  EXPECT_EQ(after.lazyFree, 6u);
  EXPECT_EQ(RegionsInUse(), before);
  // Four chains need 192 blocks, or 6 regions of 32, which the 2 + 6 regions kept above can hold.
  // The mapped count therefore must not rise.
  for (int chain = 0; chain < 4; ++chain) TakeBlocks(&chains[chain], 48);
  EXPECT_EQ(ArenaRegionUse().mapped, after.mapped);
  for (ParsedItem& chain : chains) FreeRecordChain(nullptr, &chain);
  after = ArenaRegionUse();
  EXPECT_LE(after.wholeFree + after.lazyFree, 8u);
  EXPECT_EQ(RegionsInUse(), before);
}

TEST(ChainArenaTest, TheNextChainsTakeTheKeptRegionsAndTheFullestFirst) {
  if (!RegionsInPlay()) GTEST_SKIP() << "arena blocks come from the heap here";
  ParsedItem held;
  TakeBlocks(&held, 1);
  const std::size_t inUse = RegionsInUse();
  ParsedItem chain;
  // Forty blocks are more than one region of 32 can hold, so this chain spills into a further
  // region. Freeing it leaves room to spare next to the held block before the mapped count is
  // noted.
  TakeBlocks(&chain, 40);
  FreeRecordChain(nullptr, &chain);
  const std::size_t mapped = ArenaRegionUse().mapped;
  for (int run = 0; run < 10; ++run) {
    TakeBlocks(&chain, 20);
    FreeRecordChain(nullptr, &chain);
    // Twenty blocks fit beside the held one in its own region or a kept one.
    EXPECT_EQ(ArenaRegionUse().mapped, mapped);
    EXPECT_EQ(RegionsInUse(), inUse);
  }
  FreeRecordChain(nullptr, &held);
}

}  // namespace
}  // namespace vorta::testing
