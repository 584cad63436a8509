// The collection's events through the runtime stand-in: the arguments each
// raiser hands the script, the answers kept in the event texts, the
// defaults without a handler, and the text callback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "collection/core/object/coll_events.h"
#include "collection/core/object/coll_slots.h"
#include "script/classes/class_ids.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

class CollectionEvents : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
  }
  static std::string Arg(const RsxValue& arg) {
    const RsxValue* v = RsxIsByRef(arg) ? arg.v.ref : &arg;
    return v->type == rsx_type::kString && v->v.string != nullptr ? ChunkRuntime::Read(v->v.string) : "(none)";
  }
  std::string Kept(int place) const {
    return c_->eventTexts[place - 1] != nullptr ? c_->eventTexts[place - 1] : "(none)";
  }
  Status LinkData(std::uint16_t type, const char* popup, const char* extra = nullptr) {
    return RaiseCollectionQueryLinkData(c_, "hot text", 8, type, "rep", "view", nullptr, popup, "srv", extra);
  }
  KeldoCollection* c_ = nullptr;
};

TEST_F(CollectionEvents, QueryLinkDataWithoutAHandlerGivesBackItsTexts) {
  struct Case {
    std::uint16_t type;
    const char* popup;
    const char* expected;
  };
  const Case cases[] = {{0, nullptr, "Click here to view..."},
                        {2, nullptr, "Click here to view..."},
                        {4, nullptr, "(none)"},
                        {1, "pop", "pop"}};
  const std::size_t strings = rt_.liveStrings();
  for (const Case& k : cases) {
    ASSERT_EQ(LinkData(k.type, k.popup), 0);
    EXPECT_EQ(c_->linkType, k.type);
    EXPECT_EQ(Kept(1), "rep");
    EXPECT_EQ(Kept(2), "view");
    EXPECT_EQ(Kept(3), "(none)");
    EXPECT_EQ(Kept(4), k.expected) << k.type;
    EXPECT_EQ(Kept(5), "srv");
    EXPECT_EQ(Kept(6), "(none)");
  }
  EXPECT_EQ(rt_.liveStrings(), strings);
}

TEST_F(CollectionEvents, QueryLinkDataHandsTheHandlerItsArgumentsAndKeepsItsAnswers) {
  const std::string extra = "anchor";
  rt_.onEvent = [&](void* object, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(object, static_cast<RSXBase*>(c_));
    EXPECT_EQ(id, 2893u);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(args[0].type, rsx_type::kString);
    EXPECT_EQ(Arg(args[0]), "hot text");
    EXPECT_EQ(args[1].type, rsx_type::kByRef | rsx_type::kInteger);
    EXPECT_EQ(args[1].v.ref->v.integer, 3);
    EXPECT_EQ(Arg(args[2]), "rep");
    EXPECT_EQ(Arg(args[3]), "view");
    EXPECT_EQ(Arg(args[4]), "(none)");  // no note UNID given
    EXPECT_EQ(Arg(args[5]), "(none)");
    EXPECT_EQ(Arg(args[6]), "srv");
    EXPECT_EQ(c_->eventTexts[5], extra.c_str());  // the caller's text, while the handler runs
    args[1].v.ref->v.integer = 5;
    AnswerArg(rt_, args[2], "http://x/");
    AnswerArg(rt_, args[4], "NOTE");
    // A value that is no String reads as none.
    rt_.context()->services->release(rt_.context(), args[6].v.ref->v.string);
    RsxSetLong(*args[6].v.ref, 12);
    return 0;
  };
  ASSERT_EQ(LinkData(3, nullptr, extra.c_str()), 0);
  EXPECT_EQ(c_->linkType, 5);
  EXPECT_EQ(Kept(1), "http://x/");
  EXPECT_EQ(Kept(2), "view");
  EXPECT_EQ(Kept(3), "NOTE");
  EXPECT_EQ(Kept(4), "(none)");  // type 5: no default pop-up
  EXPECT_EQ(Kept(5), "(none)");
  EXPECT_EQ(Kept(6), "(none)");
}

TEST_F(CollectionEvents, QueryExportNamesKeepsTheNewNames) {
  ASSERT_EQ(LinkData(0, nullptr), 0);  // its texts are released by the next event
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2894u);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Arg(args[0]), "File");
    EXPECT_EQ(Arg(args[1]), "a.txt");
    EXPECT_EQ(Arg(args[2]), "(none)");
    AnswerArg(rt_, args[1], "b.txt");
    return 0;
  };
  ASSERT_EQ(RaiseCollectionQueryExportNames(c_, "File", "a.txt", nullptr), 0);
  EXPECT_EQ(Kept(1), "b.txt");
  EXPECT_EQ(Kept(2), "(none)");
  for (int place = 3; place <= 6; ++place) EXPECT_EQ(Kept(place), "(none)") << place;
}

TEST_F(CollectionEvents, ActOnTextGoesToTheScriptOrToTheCallback) {
  std::string heard;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2892u);
    EXPECT_EQ(count, 1);
    heard = Arg(args[0]);
    return 0;
  };
  char text[] = "some text";
  ASSERT_EQ(RaiseCollectionActOnText(c_, text, 4), 0);
  EXPECT_EQ(heard, "some");
  EXPECT_STREQ(text, "some text");  // the caller's text is not touched

  static std::string received;
  static std::uintptr_t value = 0;
  SetCollectionTextCallback(
      c_,
      [](KeldoCollection* c, const char* t, std::uint32_t n) -> std::int64_t {
        received.assign(t, n);
        value = c->textCallbackValue;
        return 0;
      },
      42);
  heard.clear();
  ASSERT_EQ(RaiseCollectionActOnText(c_, text, 9), 0);
  EXPECT_EQ(heard, "");  // no event raised
  EXPECT_EQ(received, "some text");
  EXPECT_EQ(value, 42u);
  SetCollectionTextCallback(c_, nullptr);
  EXPECT_EQ(c_->textCallbackValue, 0u);
}

TEST_F(CollectionEvents, ActOnResultHandsOverTheItemObject) {
  int raised = 0;
  KeldoRTItem* item = NewItem(note_);
  rt_.onEvent = [&](void* object, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    ++raised;
    EXPECT_EQ(object, static_cast<RSXBase*>(c_));
    EXPECT_EQ(id, 2891u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(args[0].type, rsx_type::kObject);
    EXPECT_EQ(args[0].v.object, static_cast<RSXBase*>(item));
    EXPECT_EQ(args[0].classId, GetClassDescriptor(class_number::kItem));
    return 0;
  };
  RaiseCollectionActOnResult(c_, nullptr);
  EXPECT_EQ(raised, 0);
  RaiseCollectionActOnResult(c_, item);
  EXPECT_EQ(raised, 1);
  item->Destroy(1);
}

TEST_F(CollectionEvents, OnlyTheCollectionsOwnHandlesPassTheMarkerCheck) {
  ASSERT_EQ(RegisterCollectionDatabase(c_, db_), 1);
  ASSERT_EQ(CollectionSelectDatabase(c_, c_->databases.slots[0].replicaId, 1), 1);
  const DbHandle own = CurrentCollectionDatabase(c_);
  EXPECT_TRUE(CollectionHoldsDatabase(c_, own));
  EXPECT_FALSE(CollectionHoldsDatabase(c_, own + 7));
  EXPECT_FALSE(CollectionHoldsDatabase(c_, db_));  // the caller's handle is not the collection's
  EXPECT_FALSE(CollectionHoldsDatabase(c_, 0));
}

}  // namespace
}  // namespace vorta::testing
