// The chunk's events in-process: the arguments each raiser hands to the
// script, the answers it collects, and the chunk's refusals while an event
// runs.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/chunk_events.h"
#include "tests/richtext/chunk/chunk_recorder.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class ChunkEventTest : public ChunkRecordingTest {
 protected:
  // A by-reference String argument gets a new string, as a handler's
  // assignment does (the runtime releases the string it replaces).
  void Answer(RsxValue& arg, const char* text) {
    AnswerArg(rt_, arg, text);
  }
  static std::string Arg(const RsxValue& arg) {
    const RsxValue* v = RsxIsByRef(arg) ? arg.v.ref : &arg;
    return ChunkRuntime::Read(v->v.string);
  }
  std::string Slot(int n) const { return chunk_->eventRetStrings[n - 1] != nullptr ? chunk_->eventRetStrings[n - 1] : "(null)"; }
};

TEST_F(ChunkEventTest, OnlyTheSixEventIdsAreEvents) {
  for (std::uint32_t id : std::initializer_list<std::uint32_t>{2450, chunk_member::kActOnReplaceText,
                                                               chunk_member::kQueryExportNames, 2457})
    EXPECT_EQ(ChunkIsEventId(id),
              id >= chunk_member::kActOnReplaceText && id <= chunk_member::kQueryExportNames ? id : 0u)
        << id;
  EXPECT_EQ(chunk_->EventBit(chunk_member::kQueryLinkData), 2453u);
}

TEST_F(ChunkEventTest, ReplacementAnswersReplaceTheOccurrence) {
  struct Case {
    const char* answer;  // null: the handler leaves the argument
    std::uint16_t stop;  // EventRetShort2 the handler sets
    const char* result;
  };
  const Case cases[] = {{"ab", 0, "ab"}, {nullptr, 0, "hello"}, {"zz", 1, "hello"}, {"", 0, ""}};
  const std::size_t strings = rt_.liveStrings();
  for (const Case& c : cases) {
    chunk_->eventRetShort2 = 0;
    rt_.onEvent = [&](void* object, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
      EXPECT_EQ(object, static_cast<RSXBase*>(chunk_));
      EXPECT_EQ(id, 2451u);
      EXPECT_EQ(count, 2);
      EXPECT_EQ(args[0].type, rsx_type::kString);
      EXPECT_EQ(args[1].type, rsx_type::kByRef | rsx_type::kString);
      EXPECT_EQ(Arg(args[0]), "hello");
      EXPECT_EQ(Arg(args[1]), "hello");
      EXPECT_EQ(chunk_->side->inEvent, 1u);
      if (c.answer != nullptr) Answer(args[1], c.answer);
      chunk_->eventRetShort2 = c.stop;
      return 0;
    };
    const char* out = nullptr;
    std::uint16_t length = 0;
    ASSERT_EQ(RaiseActOnReplaceTextEvent(chunk_, "hello", 5, &out, &length), 0);
    EXPECT_EQ(std::string(out, length), c.result);
    EXPECT_EQ(chunk_->side->inEvent, 0u);
  }
  EXPECT_EQ(rt_.liveStrings(), strings);
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkEventTest, AnAnswerLongerThanTheConversionBufferIsRefused) {
  const std::string longAnswer(kConvertTextSize, 'x');
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue* args) -> RsxStatus {
    Answer(args[1], longAnswer.c_str());
    return 0;
  };
  const char* out = nullptr;
  std::uint16_t length = 0;
  EXPECT_EQ(RaiseActOnReplaceTextEvent(chunk_, "a", 1, &out, &length), st::kTooLarge);
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkEventTest, InsideAHandlerOnlyEventAnswersAreWritten) {
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2452u);
    EXPECT_EQ(Arg(args[0]), "some text");
    RsxValue v;
    RsxSetString(v, rt_.String("answer"));
    RsxPropertyAccess slot1{&v, chunk_member::kEventRetString1};
    chunk_->SetProp(nullptr, &slot1);
    RsxSetInteger(v, -1);
    RsxPropertyAccess caseSensitive{&v, chunk_member::kCaseSensitive};
    chunk_->SetProp(nullptr, &caseSensitive);
    RsxPropertyAccess definition{&v, chunk_member::kDefinition};
    chunk_->GetProp(nullptr, &definition);
    EXPECT_EQ(ChunkRuntime::Read(v.v.string), "Table 1");
    std::vector<RsxValue> none;
    RsxMethodCall call{nullptr, 0, chunk_member::kRemove};
    chunk_->ExecuteMethod(&call);
    return 0;
  };
  const std::size_t strings = rt_.liveStrings();
  EXPECT_EQ(RaiseActOnText(chunk_, "some text", 9), 0);
  EXPECT_EQ(Slot(1), "answer");
  EXPECT_EQ(chunk_->caseSensitive, 0);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20019, 20019}));
  EXPECT_TRUE(gRuns.empty());
  EXPECT_LE(rt_.liveStrings(), strings + 2);  // the handler's own strings only
}

TEST_F(ChunkEventTest, ANativeCallbackTakesThePlaceOfActOnText) {
  static std::string seen;
  KeldoRTChunk::SetEventCallback(chunk_, [](KeldoRTChunk*, const char* text, std::uint16_t length) -> Status {
    seen.assign(text, length);
    return 7;
  });
  rt_.onEvent = [](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
    ADD_FAILURE() << "no script event";
    return 0;
  };
  EXPECT_EQ(RaiseActOnText(chunk_, "<p>", 3), 7);
  EXPECT_EQ(seen, "<p>");
}

TEST_F(ChunkEventTest, QueryLinkDataDefaultsAndAnswers) {
  std::free(item_->server);
  item_->server = strdup("Hub/Org");
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2453u);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(args[1].type, rsx_type::kByRef | rsx_type::kInteger);
    EXPECT_EQ(Slot(6), "anchor");  // readable during the event
    return 0;
  };
  RaiseQueryLinkData(chunk_, "word", 4, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "anchor");
  EXPECT_EQ(Slot(1) + Slot(2) + Slot(3), "(null)(null)(null)");
  EXPECT_EQ(Slot(4), "Click here to view...");
  EXPECT_EQ(Slot(5), "Hub/Org");
  EXPECT_EQ(Slot(6), "(null)");
  EXPECT_EQ(chunk_->eventRetShort1, 0);

  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue* args) -> RsxStatus {
    args[1].v.ref->v.integer = 4;
    Answer(args[2], "http://example.org");
    return 0;
  };
  RaiseQueryLinkData(chunk_, "word", 4, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Slot(1), "http://example.org");
  EXPECT_EQ(Slot(4) + Slot(5), "(null)(null)");
  EXPECT_EQ(chunk_->eventRetShort1, 4);
  EXPECT_EQ(rt_.liveTexts(), 1u);  // held by result slot 1
  for (int slot = 1; slot <= 6; ++slot) ReleaseResultSlot(chunk_, slot);
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkEventTest, ExportNamesAndScriptingAnswers) {
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    if (id == chunk_member::kQueryExportNames) {
      EXPECT_EQ(Arg(args[0]), "Image,gif");
      Answer(args[2], "img/a.gif");
    } else {
      EXPECT_EQ(id, 2455u);
      EXPECT_EQ(Arg(args[3]), "go()");
      Answer(args[2], "JavaScript");
      args[5].v.ref->v.integer = -1;
    }
    return 0;
  };
  RaiseQueryExportNames(chunk_, "Image,gif", "a.gif", nullptr);
  EXPECT_EQ(Slot(1), "a.gif");  // the handler left the path
  EXPECT_EQ(Slot(2), "img/a.gif");
  chunk_->eventRetShort1 = 9;
  EXPECT_EQ(RaiseReplaceHTMLScripting(chunk_, "area", "onclick", "Javascript", "go()", nullptr), 1u);
  EXPECT_EQ(Slot(1), "JavaScript");
  EXPECT_EQ(Slot(2), "go()");
  EXPECT_EQ(Slot(3), "(null)");
  EXPECT_EQ(chunk_->eventRetShort1, 0);
  rt_.onEvent = nullptr;
  EXPECT_EQ(RaiseReplaceHTMLScripting(chunk_, "area", "onclick", "Javascript", "go()", nullptr), 0u);
}

TEST_F(ChunkEventTest, AFailedRaiseIsLoggedAndRaisesNothing) {
  rt_.onEvent = [](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus { return 0xFFFE; };
  LogClear();
  const char* out = nullptr;
  std::uint16_t length = 0;
  EXPECT_EQ(RaiseActOnReplaceTextEvent(chunk_, "abc", 3, &out, &length), 0);
  EXPECT_EQ(std::string(out, length), "abc");
  EXPECT_TRUE(LogContains("Vorta: Event failed with error -2"));
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(chunk_->side->inEvent, 0u);
}

}  // namespace
}  // namespace vorta::testing
