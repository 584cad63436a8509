// The collection object: its properties by id and by name, the MaxToAdd
// adjustment to MaxDocs, the dispatcher and New.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "collection/core/object/coll_methods.h"
#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "platform/view/view_design.h"
#include "script/classes/error_table.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class CollectionObject : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
  }
  RsxValue Get(std::uint32_t id) {
    RsxValue v;
    RsxClear(v);
    RsxPropertyAccess access{&v, id};
    EXPECT_EQ(c_->GetProp(nullptr, &access), 0);
    return v;
  }
  Status Set(std::uint32_t id, RsxValue v) {
    RsxPropertyAccess access{&v, id};
    return c_->SetProp(nullptr, &access);
  }
  static RsxValue Long(std::int32_t n) {
    RsxValue v;
    RsxSetLong(v, n);
    return v;
  }
  static std::string Narrow(RsxString s) {
    std::string out;
    for (; s != nullptr && *s != u'\0'; ++s) out.push_back(static_cast<char>(*s));
    return out;
  }
  KeldoCollection* c_ = nullptr;
};

TEST_F(CollectionObject, PropertiesReadTheirDefaultsAsLong) {
  const std::pair<std::uint32_t, std::int32_t> defaults[] = {{collection_member::kCount, 0},
                                                             {collection_member::kMaxToAdd, -1},
                                                             {collection_member::kSkipInitial, 0},
                                                             {collection_member::kMaxDocs, -1},
                                                             {collection_member::kEntriesProcessed, 0}};
  for (const auto& [id, value] : defaults) {
    const RsxValue v = Get(id);
    EXPECT_EQ(v.type, rsx_type::kLong) << id;
    EXPECT_EQ(v.v.longValue, value) << id;
  }
  // An unknown id: the value word is cleared and its type left alone.
  RsxValue v;
  RsxSetInteger(v, 7);
  RsxPropertyAccess access{&v, 2846};
  EXPECT_EQ(c_->GetProp(nullptr, &access), 0);
  EXPECT_EQ(v.type, rsx_type::kInteger);
  EXPECT_EQ(v.v.bits, 0u);
}

TEST_F(CollectionObject, WritesAreCheckedAndStored) {
  struct Case {
    std::uint32_t id;
    RsxValue value;
    Status result;
    RsxStatus error;  // 0: none raised
    std::int32_t after;
  };
  RsxValue integer;
  RsxSetInteger(integer, 5);
  const Case cases[] = {
      {collection_member::kCount, Long(3), 1, 20015, 0},             // Count is read-only
      {collection_member::kEntriesProcessed, Long(3), 1, 20015, 0},  // EntriesProcessed too
      {collection_member::kSkipInitial, integer, 1, 20018, 0},       // not a Long
      {collection_member::kMaxDocs, Text("9"), 1, 20018, -1},
      {collection_member::kSkipInitial, Long(12), 0, 0, 12},
      {collection_member::kMaxDocs, Long(-1), 0, 0, -1},  // kept as its 32-bit pattern
      {collection_member::kMaxDocs, Long(-7), 0, 0, -7},
      {collection_member::kMaxToAdd, Long(100), 0, 0, 100},  // Count 0: no adjustment
      {2846, Long(1), 0, 0, 0},                              // unknown id: nothing
  };
  for (const Case& k : cases) {
    rt_.errors.clear();
    EXPECT_EQ(Set(k.id, k.value), k.result) << k.id;
    if (k.error != 0) {
      ASSERT_EQ(rt_.errors.size(), 1u) << k.id;
      EXPECT_EQ(rt_.errors[0], k.error);
    } else {
      EXPECT_TRUE(rt_.errors.empty()) << k.id;
    }
    if (k.id != 2846) {
      EXPECT_EQ(Get(k.id).v.longValue, k.after) << k.id;
    }
  }
}

TEST_F(CollectionObject, MaxToAddIsAdjustedToMaxDocs) {
  struct Case {
    std::uint32_t count, maxDocs, written, stored;
    const char* message;  // null: none shown
  };
  const Case cases[] = {
      {90, 100, 50, 10, "Adjusting MaxToAdd to 10 due to your MaxDocs limit of 100"},
      {100, 100, 5, 5, "Collection already has 100 documents set in MaxDocs property"},
      {5, 100, kNoLimit, kNoLimit, nullptr},  // the 32-bit sum wraps
      {0, 100, 500, 500, nullptr},
      {10, 100, 20, 20, nullptr},
  };
  for (const Case& k : cases) {
    LogClear();
    c_->count = k.count;
    c_->maxDocs = k.maxDocs;
    ASSERT_EQ(Set(collection_member::kMaxToAdd, Long(static_cast<std::int32_t>(k.written))), 0);
    EXPECT_EQ(c_->maxToAdd, k.stored) << k.count << " " << k.written;
    if (k.message != nullptr) {
      EXPECT_TRUE(LogContains(k.message)) << k.message;
    } else {
      EXPECT_TRUE(LogLines().empty()) << k.count;
    }
  }
}

TEST_F(CollectionObject, PropertiesByNameIgnoreCase) {
  c_->skipInitial = 4;
  EXPECT_EQ(GetCollectionPropertyByName(c_, "skipinitial"), 4.0);
  EXPECT_EQ(GetCollectionPropertyByName(c_, "MAXDOCS"), 4294967295.0);
  EXPECT_EQ(GetCollectionPropertyByName(c_, "Nothing"), 0.0);

  LogClear();
  EXPECT_EQ(SetCollectionPropertyByName(c_, "count", 5), lib::kPropertyNotSettable);
  EXPECT_EQ(c_->count, 0u);
  EXPECT_TRUE(LogContains("Unable to set read-only property 'Count'"));

  EXPECT_EQ(SetCollectionPropertyByName(c_, "MaxDocs", 100.9), 0);
  EXPECT_EQ(c_->maxDocs, 100u);  // truncated toward zero
  c_->count = 90;
  EXPECT_EQ(SetCollectionPropertyByName(c_, "maxtoadd", 50), 0);
  EXPECT_EQ(c_->maxToAdd, 10u);
  EXPECT_EQ(SetCollectionPropertyByName(c_, "SkipInitial", -1), 0);
  EXPECT_EQ(c_->skipInitial, kNoLimit);
  EXPECT_EQ(SetCollectionPropertyByName(c_, "Unknown", 3), 0);
}

TEST_F(CollectionObject, MethodsWithoutABodyAnswer35AndRaiseNothing) {
  std::vector<RsxValue> args(2);
  for (RsxValue& v : args) RsxClear(v);
  for (std::uint32_t id :
       std::initializer_list<std::uint32_t>{collection_member::kNew, 2876, 2840}) {  // New and ids outside the table
    RsxMethodCall call = Call(id, args);
    EXPECT_EQ(c_->ExecuteMethod(&call), lib::kNotDispatched) << id;
  }
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(CollectionObject, EveryTwoHundredFiftiethCountedCallMakesThePeriodicCall) {
  std::vector<RsxValue> args(1);
  RsxClear(args[0]);
  auto run = [&](std::uint32_t id) {
    RsxMethodCall call = Call(id, args);
    c_->ExecuteMethod(&call);
  };
  // Uncounted methods never move the counter.
  const unsigned long before = HostPeriodicCount();
  for (int i = 0; i < 600; ++i) run(collection_member::kAddByFormula + i % 6);  // the adding methods
  run(collection_member::kSortCollection);
  run(collection_member::kRenderingImproved);
  EXPECT_EQ(HostPeriodicCount(), before);
  // Find the call that makes the periodic call; from there every 250th.
  int calls = 0;
  while (HostPeriodicCount() == before && calls < 251) {
    run(collection_member::kExportToHTML);
    ++calls;
  }
  ASSERT_EQ(HostPeriodicCount(), before + 1);
  for (int i = 1; i < 250; ++i)
    run(i % 2 == 0 ? collection_member::kGetFirstDoc : collection_member::kExportToMailArchive);
  EXPECT_EQ(HostPeriodicCount(), before + 1);
  run(collection_member::kExportAsView);  // the 251st after
  EXPECT_EQ(HostPeriodicCount(), before + 2);
  for (int i = 1; i < 250; ++i) run(collection_member::kGenerateXML);
  run(collection_member::kGenerateCSV);  // the 501st
  EXPECT_EQ(HostPeriodicCount(), before + 3);
}

TEST_F(CollectionObject, NewWithoutAViewNameGivesAnEmptyCollection) {
  std::vector<RsxValue> args = {Text("server"), Text("test.rzd")};
  RsxMethodCall call = Call(collection_member::kNew, args);
  KeldoCollection* c = NewCollection(&call);
  EXPECT_EQ(c->count, 0u);
  EXPECT_EQ(c->status, 0);
  EXPECT_EQ(c->entries.first, nullptr);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(rt_.liveTexts(), 0u);  // every argument text was given back
  // With a view name the add runs; a view that is not there adds nothing,
  // and nothing is raised.
  std::vector<RsxValue> withView = {Text(""), Text("test.rzd"), Text("All")};
  RsxMethodCall second = Call(collection_member::kNew, withView);
  KeldoCollection* d = NewCollection(&second);
  EXPECT_EQ(d->count, 0u);
  EXPECT_EQ(d->status, 0);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

// The bodies the dispatcher finds, called by their names: the adding ones
// fill the collection, a generator writes it out, the document methods
// walk it; the argument texts a body took go back to the runtime.
TEST_F(CollectionObject, MethodBodiesByTheirNames) {
  // The test runtime's strings hold one byte per character: plain texts
  // here (the host tests carry the other scripts through).
  const Unid a = Doc(db_, {{"Form", "Memo"}, {"Subject", "Alpha report"}});
  const Unid b = Doc(db_, {{"Form", "Memo"}, {"Subject", "Beta summary"}});
  char ids[80];
  std::snprintf(ids, sizeof ids, "%08X%08X%08X%08X, %08X%08X%08X%08X", a.w[1], a.w[0], a.w[3], a.w[2], b.w[1], b.w[0],
                b.w[3], b.w[2]);
  std::vector<RsxValue> add = {RsxValue{}, Text(""), Text("test.rzd"), Text(ids)};
  RsxMethodCall addCall = Call(collection_member::kAddDoc, add);
  KeldoCollection::AddDoc(c_, &addCall);
  EXPECT_TRUE(add[0].v.integer != 0);
  for (int place = 1; place <= kArgumentTextCount + 1; ++place) ReleaseArgumentText(c_, place);
  EXPECT_EQ(rt_.liveTexts(), 0u);
  EXPECT_EQ(c_->count, 2u);
  std::vector<RsxValue> csv = {RsxValue{}, Text("Subject")};
  RsxMethodCall csvCall = Call(collection_member::kGenerateCSV, csv);
  KeldoCollection::GenerateCSV(c_, &csvCall);
  ReleaseArgumentText(c_, 1);
  ASSERT_EQ(csv[0].type, rsx_type::kString);
  const std::string text = Narrow(csv[0].v.string);
  EXPECT_NE(text.find("Alpha report"), std::string::npos) << text;
  EXPECT_NE(text.find("Beta summary"), std::string::npos) << text;
  std::vector<RsxValue> first = {RsxValue{}, Text("Subject")};
  RsxMethodCall firstCall = Call(collection_member::kGetFirstDoc, first);
  KeldoCollection::GetFirstDoc(c_, &firstCall);
  ReleaseArgumentText(c_, 1);
  EXPECT_EQ(first[0].type, rsx_type::kString);
  EXPECT_EQ(rt_.liveTexts(), 0u);
  // The end's steps: a collection made empty that its destructor then ends.
  KeldoCollection* other = NewCollection();
  std::vector<RsxValue> addAgain = {RsxValue{}, Text(""), Text("test.rzd"), Text(ids)};
  RsxMethodCall again = Call(collection_member::kAddDoc, addAgain);
  KeldoCollection::AddDoc(other, &again);
  ReleaseCollectionMethodTexts(other);
  EXPECT_EQ(other->count, 2u);
  CollectionDtor(other);
  EXPECT_EQ(other->entries.first, nullptr);
}

// The other adding bodies and the sort, by their names: a formula, a
// full-text query and a view fill the collection; a note handle adds its
// document, a zero handle is refused; the sort of nothing says so.
TEST_F(CollectionObject, AddingAndSortBodiesByTheirNames) {
  Doc(db_, {{"Form", "Memo"}, {"Subject", "Budget für Köln"}});
  Doc(db_, {{"Form", "Memo"}, {"Subject", "Zebra"}});
  Doc(db_, {{"Form", "Reply"}, {"Subject", "Other"}});
  View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
  std::vector<RsxValue> formula = {RsxValue{}, Text(""), Text("test.rzd"), Text("SELECT Form = \"Memo\"")};
  RsxMethodCall formulaCall = Call(collection_member::kAddByFormula, formula);
  KeldoCollection::AddByFormula(c_, &formulaCall);
  ReleaseCollectionMethodTexts(c_);
  EXPECT_EQ(formula[0].v.longValue, 2);
  EXPECT_EQ(c_->count, 2u);

  KeldoCollection* searched = NewCollection();
  std::vector<RsxValue> query = {RsxValue{}, Text(""), Text("test.rzd"), Text("budget")};
  RsxMethodCall queryCall = Call(collection_member::kAddByFTSEarch, query);
  KeldoCollection::AddByFTSearch(searched, &queryCall);
  ReleaseCollectionMethodTexts(searched);
  EXPECT_EQ(query[0].v.longValue, 1);

  KeldoCollection* viewed = NewCollection();
  std::vector<RsxValue> view = {RsxValue{}, Text(""), Text("test.rzd"), Text("BySubject"), Text("")};
  RsxMethodCall viewCall = Call(collection_member::kAddByView, view);
  KeldoCollection::AddByView(viewed, &viewCall);
  ReleaseCollectionMethodTexts(viewed);
  EXPECT_EQ(view[0].type, rsx_type::kLong);
  EXPECT_GT(viewed->count, 0u);

  // AddLinked: documents without links add none.
  std::vector<RsxValue> linked = {RsxValue{}, Text("")};
  RsxMethodCall linkedCall = Call(collection_member::kAddLinked, linked);
  KeldoCollection::AddLinked(c_, &linkedCall);
  ReleaseCollectionMethodTexts(c_);
  EXPECT_EQ(linked[0].v.longValue, 0);

  KeldoCollection* byHandle = NewCollection();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  ItemSetText(note, "Subject", "Handle");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  std::vector<RsxValue> handle = {RsxValue{}, Long(static_cast<std::int32_t>(note))};
  RsxMethodCall handleCall = Call(collection_member::kAddDocBackend, handle);
  KeldoCollection::AddDocBackend(byHandle, &handleCall);
  NoteClose(note);
  EXPECT_TRUE(handle[0].v.integer != 0);
  EXPECT_EQ(byHandle->count, 1u);
  std::vector<RsxValue> zero = {RsxValue{}, Long(0)};
  RsxMethodCall zeroCall = Call(collection_member::kAddDocBackend, zero);
  KeldoCollection::AddDocBackend(byHandle, &zeroCall);
  EXPECT_EQ(zero[0].v.integer, 0);
  EXPECT_EQ(byHandle->errorCode, script_error::kBadBackendHandle);

  // The sort: an empty collection is not sorted; a filled one is.
  LogClear();
  std::vector<RsxValue> sortEmpty = {RsxValue{}, Text("Subject")};
  RsxMethodCall sortEmptyCall = Call(collection_member::kSortCollection, sortEmpty);
  KeldoCollection::SortCollection(NewCollection(), &sortEmptyCall);
  EXPECT_EQ(sortEmpty[0].v.integer, 0);
  EXPECT_TRUE(LogContains("No use sorting an empty collection"));
  std::vector<RsxValue> sort = {RsxValue{}, Text("Subject"), Text(""), Text(""), Text("")};
  RsxMethodCall sortCall = Call(collection_member::kSortCollection, sort);
  KeldoCollection::SortCollection(c_, &sortCall);
  ReleaseCollectionMethodTexts(c_);
  EXPECT_TRUE(sort[0].v.integer != 0);
}

}  // namespace
}  // namespace vorta::testing
