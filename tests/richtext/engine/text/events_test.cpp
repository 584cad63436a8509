// UserReplaceText through the engine: each occurrence goes to the
// script's ActOnReplaceText handler and its answer takes the occurrence's
// place in the item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/connect/rtitem_text.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {
namespace {

// Runs UserReplaceText over the default chunk of an "abcd" item, with a lambda playing the
// script's event handler. SetUp needs the base fixture first, since the item is made in its note,
// and then installs the engine that carries out the operation. UserReplace starts the run, the
// runtime hands each event to onEvent, and ItemText reads the item back for comparison. TearDown
// clears the runner before the base fixture goes.
class EngineEventTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    InstallOperationEngine();
    item_ = NewItem(note_);  // "abcd"
  }
  void TearDown() override {
    InstallOperationRunner(nullptr);
    ChunkTest::TearDown();
  }
  std::string ItemText() {
    char* text = nullptr;
    std::uint32_t length = 0;
    EXPECT_EQ(ReadItemPlainText(item_, nullptr, &text, &length), 0);
    // The buffer came from malloc and belongs to the caller, so it is copied here and then freed.
    // A null pointer becomes "" because std::string cannot be built from null.
    std::string out(text != nullptr ? text : "", length);
    std::free(text);
    return out;
  }
  void UserReplace(const char* target) {
    ExecuteChunkOperation(item_->defaultChunk, chunk_member::kUserReplaceText, 0,
                          static_cast<std::uint32_t>(std::strlen(target)), 1, 0, nullptr, target, nullptr, nullptr);
  }

  KeldoRTItem* item_ = nullptr;
};

TEST_F(EngineEventTest, TheHandlersAnswerReplacesEachOccurrence) {
  std::vector<std::string> seen;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2451u);
    seen.push_back(ChunkRuntime::Read(args[0].v.string));
    RsxValue* answer = args[1].v.ref;
    // The answer slot already holds a string. It is released before being overwritten, or the
    // liveTexts() check at the end would not reach 0.
    rt_.context()->services->release(rt_.context(), answer->v.string);
    RsxSetString(*answer, rt_.String("XYZ"));
    return 0;
  };
  UserReplace("bc");
  EXPECT_EQ(item_->defaultChunk->status, 0);
  EXPECT_EQ(seen, std::vector<std::string>{"bc"});
  EXPECT_EQ(ItemText(), "aXYZd");
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(EngineEventTest, AStoppedScriptLeavesTheTextAlone) {
  int raised = 0;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
    ++raised;
    return 0;
  };
  // Set before the run, this keeps the handler from being called at all: "bc" does occur, yet
  // raised stays 0.
  item_->defaultChunk->eventRetShort2 = 1;
  UserReplace("bc");
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(ItemText(), "abcd");
}

}  // namespace
}  // namespace vorta::testing
