// UserActOnText and LinkByData through the engine and the script runtime
// stand-in: one event per occurrence, the handler's stop word, and links
// built from the link data the handler answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {
namespace {

// Builds a real note with two text runs, so that searches go the full way from the chunk call
// through the installed engine to the event handler.
class EventSearchTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    InstallOperationEngine();
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    notes_.push_back(note);
    std::vector<std::uint8_t> body;
    for (const std::string text : {"ababab", "xaxcx abc"}) {
      const std::size_t at = body.size();
      // Each run is an 8-byte header plus text, padded to even. "ababab" takes 14 bytes; "xaxcx
      // abc" stores the length 17 but takes 18, since the length field leaves the pad byte out.
      body.resize(at + 8 + text.size() + text.size() % 2, 0);
      PutU16(body.data(), at, 0xFF85);
      PutU16(body.data(), at + 2, static_cast<std::uint16_t>(8 + text.size()));
      body[at + 4] = 1;
      body[at + 7] = 10;
      std::memcpy(body.data() + at + 8, text.data(), text.size());
    }
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, body.data(), static_cast<std::uint32_t>(body.size())), 0);
    item_ = NewItem(note);
    chunk_ = item_->defaultChunk;
    ASSERT_NE(chunk_, nullptr);
  }
  void TearDown() override {
    // Takes the engine out before the base class cleans up, so it does not stay installed for
    // tests that follow.
    InstallOperationRunner(nullptr);
    ChunkTest::TearDown();
  }
  void Search(std::uint16_t op, const char* text) {
    ExecuteChunkOperation(chunk_, op, 0, static_cast<std::uint32_t>(std::strlen(text)), 0, 0, nullptr, text, nullptr,
                          nullptr);
  }
  // Flattens the item's records into strings for comparison: the text of each run without its
  // header, and "<link>" for a 0xFFAD record. Other records are left out, and an item without
  // records gives an empty list.
  std::vector<std::string> Runs() {
    std::vector<std::string> runs;
    ParsedItem* chain = item_->state->records;
    for (const RecordNode* n = chain != nullptr ? chain->firstRecord : nullptr; n != nullptr; n = n->next) {
      if (n->signature == 0xFF85) runs.emplace_back(reinterpret_cast<const char*>(n->data) + 8, n->length - 8);
      if (n->signature == 0xFFAD) runs.emplace_back("<link>");
    }
    return runs;
  }

  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(EventSearchTest, OneEventPerOccurrenceWithoutOverlap) {
  std::vector<std::string> seen;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2452u);
    seen.push_back(ChunkRuntime::Read(args[0].v.string));
    return 0;
  };
  Search(chunk_member::kUserActOnText, "ab");
  EXPECT_EQ(chunk_->status, 0);
  // Three matches lie in "ababab" and one in "abc". The search goes on behind each match, and
  // because the handler changes nothing the item stays unmodified.
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "ab", "ab", "ab"}));
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(EventSearchTest, StopWordEndsTheEventsOfTheWholeRun) {
  int events = 0;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
    ++events;
    // A nonzero stop word after the first event ends the search, so the other three occurrences,
    // including the one in the second run, raise none.
    chunk_->eventRetShort2 = 1;
    return 0;
  };
  Search(chunk_member::kUserActOnText, "ab");
  EXPECT_EQ(events, 1);
}

TEST_F(EventSearchTest, WildcardsMatchEachCharacter) {
  chunk_->textWildcards = 1;
  std::vector<std::string> seen;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue* args) -> RsxStatus {
    seen.push_back(ChunkRuntime::Read(args[0].v.string));
    return 0;
  };
  Search(chunk_member::kUserActOnText, "a?c");
  // The question mark stands for exactly one character: "axc" and "abc" both fit, while "ababab"
  // has no c. The event receives the text found, not the pattern.
  EXPECT_EQ(seen, (std::vector<std::string>{"axc", "abc"}));
}

TEST_F(EventSearchTest, LinkByDataLinksEachOccurrenceFromTheAnswer) {
  std::vector<std::string> seen;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2453u);
    seen.push_back(ChunkRuntime::Read(args[0].v.string));
    // The answer goes back through reference arguments: the link kind in the second, the address
    // in the third.
    RsxSetInteger(*args[1].v.ref, 4);  // a URL link
    RsxValue* url = args[2].v.ref;
    // The argument may already own a string, which has to be released before it is overwritten or
    // it would leak.
    if (url->v.string != nullptr) rt_.context()->services->release(rt_.context(), url->v.string);
    RsxSetString(*url, rt_.String("http://vorta.example/"));
    return 0;
  };
  Search(chunk_member::kLinkByData, "abc");
  EXPECT_EQ(chunk_->status, 0);
  EXPECT_EQ(seen, std::vector<std::string>{"abc"});
  const std::vector<std::string> runs = Runs();
  // The item ends in a paragraph's empty run after the link.
  EXPECT_EQ(runs, (std::vector<std::string>{"ababab", "xaxcx ", "<link>", "abc", ""}));
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(EventSearchTest, LinkByDataWithoutAnswerFailsAndKeepsTheItem) {
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus { return 0; };
  Search(chunk_member::kLinkByData, "abc");
  // The handler succeeds but supplies no link data, which counts as a failure. The runs must come
  // back unsplit.
  EXPECT_EQ(chunk_->status, lib::kMissing);
  EXPECT_EQ(Runs(), (std::vector<std::string>{"ababab", "xaxcx abc"}));
}

}  // namespace
}  // namespace vorta::testing
