// An image map's area without a link offers its click code to the script's
// ReplaceHTMLScripting handler; only an answer that leaves Continue set
// makes the picture a hotspot, once the import has written its records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/member_ids.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/handlers/image_import.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_state.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/richtext/chunk/chunk_recorder.h"

namespace vorta::testing {
namespace {

class ImageHotspotTest : public ChunkRecordingTest {
 protected:
  void SetUp() override {
    ChunkRecordingTest::SetUp();
    test_support::FreshCleaner();
    state_ = CreateOperationState(session());
    ASSERT_NE(state_, nullptr);
    state_->chunk = chunk_;
    context_.session = session();
  }
  void TearDown() override {
    FreeImportChain(&context_);
    FreeOperationState(state_);
    ChunkRecordingTest::TearDown();
  }
  void Options(const std::string& text) {
    context_.optionsCapacity = static_cast<std::uint32_t>(text.size() + 1);
    context_.options = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(context_.options.get(), text.c_str(), text.size() + 1);
  }
  Status Map(const std::string& areas) {
    const test_support::TextParse page("<map name=m>" + areas + "</map>");
    context_.tree = page.parse.root;
    context_.lexer = page.parse.lexer;
    const Status s = ConvertHtmlImageMap(state_, &context_, "#m", 0);
    context_.tree = nullptr;
    context_.lexer = nullptr;
    return s;
  }
  static std::string Arg(const RsxValue& arg) {
    const RsxValue* v = RsxIsByRef(arg) ? arg.v.ref : &arg;
    return ChunkRuntime::Read(v->v.string);
  }

  OperationState* state_ = nullptr;
  ImportHtmlContext context_;
};

TEST_F(ImageHotspotTest, ClickCodeThroughTheScript) {
  struct Case {
    const char* name;
    const char* options;
    const char* area;
    bool answerContinue;
    std::string offered;   // the attribute and code the handler saw; empty: not raised
    std::string hotspot;   // the code kept for the hotspot; empty: none
    const char* coordinates = nullptr;  // what the handler puts in EventRetString4, kept as its area
  };
  const Case cases[] = {
      {"onclick approved", "", "<area shape=rect coords='0,0,4,4' onclick='go()'>", true, "onclick go()", "go(1)"},
      {"onclick left alone", "", "<area shape=rect coords='0,0,4,4' onclick='go()'>", false, "onclick go()", ""},
      {"the attribute the options name", "UseForOnClick='onmouseover'",
       "<area onclick='no()' onmouseover='over()'>", true, "onmouseover over()", "go(1)"},
      {"no code", "", "<area shape=rect coords='0,0,4,4'>", true, "", ""},
      // Only the script's EventRetString4 gives the region: it went unread.
      {"coordinates answered", "", "<area shape=rect coords='0,0,4,4' onclick='go()'>", true, "onclick go()", "go(1)",
       "rect x1=1 y1=1 x2=3 y2=3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gRuns.clear();
    std::string offered;
    rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
      EXPECT_EQ(id, 2455u);
      EXPECT_EQ(count, 6);
      EXPECT_EQ(Arg(args[0]), "area");
      EXPECT_EQ(Arg(args[2]), "Javascript");
      offered = Arg(args[1]) + " " + Arg(args[3]);
      AnswerArg(rt_, args[2], "JavaScript");
      AnswerArg(rt_, args[3], "go(1)");
      if (c.answerContinue) args[5].v.ref->v.integer = -1;
      if (c.coordinates != nullptr) SetResultSlot(chunk_, 4, c.coordinates, std::strlen(c.coordinates));
      return 0;
    };
    Options(c.options);
    Map(c.area);
    EXPECT_EQ(offered, c.offered);
    // Nothing runs on the item inside the import: an edit there lost the
    // body before the page. The answers wait for the import's end.
    for (const EngineRun& run : gRuns) EXPECT_NE(run.op, chunk_member::kSetImageHotspot);
    ChunkSessionState* kept = ChunkSessionOf(session());
    ASSERT_NE(kept, nullptr);
    std::string hotspot;
    for (const ChunkSessionState::ClickCode& code : kept->clickCodes) {
      hotspot = code.code;
      EXPECT_EQ(code.type, "JavaScript");
      EXPECT_EQ(code.properties, c.options);
      EXPECT_EQ(code.coordinates, c.coordinates != nullptr ? c.coordinates : "");
    }
    kept->clickCodes.clear();
    EXPECT_EQ(hotspot, c.hotspot);
  }
}

}  // namespace
}  // namespace vorta::testing
