// Adding documents by view (whole, by key, by thread, by folder name, by
// universal id, late bound), by formula and by full-text search; the
// limits, the skip count, reports and duplicates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_sort.h"
#include "collection/core/object/view_build.h"
#include "collection/core/object/view_selection.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "platform/view/id_table.h"
#include "platform/view/view_design.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class CollectionAdd : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
    // Five memos, two of them about the budget, and a response thread
    // under "delta": delta > re1 > re2.
    Memo("gamma", "Blue", "the budget for next year");
    Memo("alpha", "Red", "minutes of the meeting");
    Memo("beta", "Blue", "travel plans");
    delta_ = Memo("delta", "Red", "budget review");
    Memo("beta", "", "second beta");
    re1_ = Reply("re1", delta_);
    re2_ = Reply("re2", re1_);
    View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
    View(db_, "ByCat", {{"Cat", "", column_flag::kCategorized | column_flag::kSorted}, {"Subject", "", column_flag::kSorted}});
    View(db_, "Threads", {{"Subject", "", column_flag::kSorted}, {"Subject", "", column_flag::kResponse}});
    ViewNoteSpec inbox;
    inbox.name = "($Inbox)";
    inbox.selection = "SELECT Form = \"Memo\"";
    inbox.columnItem = "Subject";
    ASSERT_EQ(ViewNoteWrite(db_, inbox, nullptr), 0);
    hidden_ = View(db_, "Hidden", {{"Subject", "", column_flag::kSorted}});
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db_, hidden_, 0, &note), 0);
    ItemSetText(note, "$Flags", "G");
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
    LogClear();
  }

  Made Memo(const char* subject, const char* cat, const char* body) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "Form", "Memo");
    ItemSetText(note, "Subject", subject);
    if (cat[0] != '\0') ItemSetText(note, "Cat", cat);
    ItemSetText(note, "Body", body);
    return Saved(note);
  }
  Made Reply(const char* subject, const Made& parent) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "Form", "Reply");
    ItemSetText(note, "Subject", subject);
    std::uint8_t v[2 + 16] = {1, 0};
    for (int w = 0; w < 4; ++w) store::PutU32(v + 2 + 4 * w, parent.unid.w[w]);
    EXPECT_EQ(ItemAppend(note, item_flag::kSummary, "$REF", 4, item_type::kNoteRefs, v, sizeof v), 0);
    return Saved(note);
  }

  // The Subjects of the collection's documents, in walk order.
  std::vector<std::string> Subjects(KeldoCollection* c) {
    std::vector<std::string> out;
    for (CollectionEntry* e = NextCollectionEntry(c->entries.first, 1, 1); e != nullptr && out.size() < 500;
         e = NextCollectionEntry(e, 0, 1)) {
      NoteHandle note = 0;
      char subject[64] = {};
      if (NoteOpenByUnid(db_, e->identity.note, 0, &note) == 0) {
        ItemGetText(note, "Subject", subject, sizeof subject);
        NoteClose(note);
      }
      out.push_back(subject);
    }
    return out;
  }
  // Fills the collection with `n` entries of documents that are not there.
  void Prefill(std::uint32_t n) {
    EntryIdentity id;
    for (std::uint32_t i = 0; i < n; ++i) {
      id.note = U(0x70000000u + 4 * i);
      InitCollectionEntry(NewCollectionEntry(c_), c_, &id, false);
    }
  }
  std::uint32_t ByView(const char* view, const char* key = nullptr, const char* options = nullptr) {
    return CollectionAddByViewName(c_, "", "test.rzd", view, key, options);
  }

  KeldoCollection* c_ = nullptr;
  Made delta_, re1_, re2_;
  NoteId hidden_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(CollectionAdd, TheSourcesOfAViewAdd) {
  char nt[32], plain[32];
  std::snprintf(nt, sizeof nt, "ID:NT%08X", delta_.id);
  std::snprintf(plain, sizeof plain, "ID:%08X", delta_.id);
  char unidText[kUnidTextSize];
  Unid hiddenUnid;
  ASSERT_EQ(UnidFromNoteId(db_, hidden_, &hiddenUnid), 0);
  FormatUnid(&hiddenUnid, unidText);
  struct Case {
    const char* view;
    const char* key;
    Names subjects;
  };
  const Case cases[] = {
      // Responses sit below their parent.
      {"BySubject", nullptr, {"alpha", "beta", "beta", "delta", "re1", "re2", "gamma"}},
      {"BySubject", "beta", {"beta", "beta"}},
      {"Threads", nt, {"delta", "re1", "re2"}},
      {"Threads", plain, {"delta", "re1", "re2"}},
      {"BySubject", "ID:", {}},        // an ordinary key that matches nothing
      {"Threads", "ID:NTzz", {}},      // not a hexadecimal note id
      {"ft:budget", nullptr, {"gamma", "delta"}},
      {"FT:", nullptr, {}},            // a view name: no such view
      {"Inbox", nullptr, {"alpha", "beta", "beta", "delta", "gamma"}},
      {unidText, nullptr, {}},         // a view whose flags refuse it
      // The memo without a category first, then Blue, then Red.
      {"ByCat", nullptr, {"beta", "beta", "gamma", "alpha", "delta", "re1", "re2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.view) + " / " + (k.key != nullptr ? k.key : "-"));
    KeldoCollection* c = NewCollection();
    const std::uint32_t added = CollectionAddByViewName(c, "", "test.rzd", k.view, k.key, nullptr);
    EXPECT_EQ(added, k.subjects.size());
    EXPECT_EQ(c->count, k.subjects.size());
    // A full-text search adds in note-id order, a view in its own.
    EXPECT_EQ(Subjects(c), k.subjects);
  }
}

TEST_F(CollectionAdd, ARefusedViewAndAMissingOneAnswerTheirStatus) {
  Unid hiddenUnid;
  ASSERT_EQ(UnidFromNoteId(db_, hidden_, &hiddenUnid), 0);
  char unidText[kUnidTextSize];
  FormatUnid(&hiddenUnid, unidText);
  EXPECT_EQ(BuildCollectionFromView(session(), c_, db_, unidText, nullptr, 0, false, nullptr), lib::kViewRefused);
  // Looked up by name the pattern leaves it out.
  EXPECT_NE(BuildCollectionFromView(session(), c_, db_, "Hidden", nullptr, 0, false, nullptr), 0);
  EXPECT_TRUE(LogContains("Failed to find 'Hidden' view"));
  EXPECT_TRUE(LogContains("View 'Hidden' not found"));
  // A universal id that names no view falls back to the name.
  EXPECT_EQ(BuildCollectionFromView(session(), c_, db_, "0123456789ABCDEF0123456789ABCDEF", nullptr, 0, false, nullptr),
            lib::kMissing);
  EXPECT_EQ(c_->count, 0u);
}

TEST_F(CollectionAdd, AViewUnidSelectsTheViewWhenItNamesOne) {
  NoteId bySubject = 0;
  ASSERT_EQ(DesignLookup(db_, "ByCat", note_class::kView, nullptr, &bySubject), 0);
  Unid unid;
  ASSERT_EQ(UnidFromNoteId(db_, bySubject, &unid), 0);
  char text[kUnidTextSize];
  FormatUnid(&unid, text);
  const std::string options = std::string("ViewUNID=") + text;
  // The name says BySubject; the UNID names ByCat, whose order wins.
  EXPECT_EQ(ByView("BySubject", nullptr, options.c_str()), 7u);
  EXPECT_EQ(Subjects(c_)[0], "beta");
  KeldoCollection* c = NewCollection();
  EXPECT_EQ(CollectionAddByViewName(c, "", "test.rzd", "BySubject", nullptr, "ViewUNID=00000000000000000000000000000001"),
            7u);
  EXPECT_EQ(Subjects(c)[0], "alpha");
}

TEST_F(CollectionAdd, FormulasAndFullTextQueries) {
  struct Case {
    const char* formula;
    std::uint32_t added;
  };
  const Case cases[] = {
      {"SELECT @All", 7},
      {"SELECT Form = \"Reply\"", 2},
      {"SELECT Form = ", 0},  // does not compile
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.formula);
    KeldoCollection* c = NewCollection();
    EXPECT_EQ(CollectionAddByFormula(c, "", "test.rzd", k.formula, nullptr), k.added);
  }
  EXPECT_TRUE(LogContains("Selection formula 'SELECT Form = ' does not compile"));
  // An empty formula selects every document.
  EXPECT_EQ(CollectionAddByFormula(NewCollection(), "", "test.rzd", "", nullptr), 7u);
  EXPECT_EQ(CollectionAddByFTSearch(NewCollection(), "", "test.rzd", "budget", nullptr), 2u);
  EXPECT_EQ(CollectionAddByFTSearch(NewCollection(), "", "test.rzd", "\"unclosed", nullptr), 0u);
  // A text after "SELECT " with neither "@" nor "=" names a view.
  EXPECT_EQ(CollectionAddByFormula(NewCollection(), "", "test.rzd", "SELECT x", nullptr), 0u);
  EXPECT_TRUE(LogContains("View 'SELECT x' not found"));
  // An unknown database sets the status word.
  KeldoCollection* c = NewCollection();
  EXPECT_EQ(CollectionAddByFormula(c, "", "missing.rzd", "SELECT @All", nullptr), 0u);
  EXPECT_NE(c->status, 0);
}

// Over a database the caller has open: the same selection, and the
// collection's place takes the caller's handle.
TEST_F(CollectionAdd, FormulaInAnOpenDatabase) {
  KeldoCollection* c = NewCollection();
  EXPECT_EQ(CollectionAddByFormulaInDatabase(c, db_, "SELECT Form = \"Reply\"", nullptr), 2u);
  EXPECT_EQ(CollectionAddByFormulaInDatabase(NewCollection(), db_, "", nullptr), 7u);
  EXPECT_EQ(CollectionAddByFormulaInDatabase(NewCollection(), db_, "SELECT Form = ", nullptr), 0u);
  EXPECT_EQ(CollectionAddByFormulaInDatabase(NewCollection(), 0, "SELECT @All", nullptr), 0u);
  EXPECT_EQ(CollectionAddByFormulaInDatabase(nullptr, db_, "SELECT @All", nullptr), 0u);
}

TEST_F(CollectionAdd, LimitsSkipCountAndIncludeLimit) {
  struct Case {
    const char* options;
    std::uint32_t skip;
    std::uint32_t added;
  };
  const Case cases[] = {
      {nullptr, 10, 0},  // SkipInitial 10 on the five memos
      {nullptr, 2, 3},
      {"SkipInitial=1", 0, 4},
      {"MaxToInclude=150000", 0, 5},  // taken as 99999
      {"MaxToInclude=3", 0, 3},
      {"MaxToAdd=2", 0, 2},
      {"MaxToAdd=0", 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options != nullptr ? k.options : "skip");
    KeldoCollection* c = NewCollection();
    c->skipInitial = k.skip;
    EXPECT_EQ(CollectionAddByViewName(c, "", "test.rzd", "Inbox", nullptr, k.options), k.added);
    EXPECT_EQ(c->skipInitial, k.options != nullptr && std::string(k.options) == "SkipInitial=1" ? 1u : k.skip);
  }
}

TEST_F(CollectionAdd, MaxToAddIsAdjustedToMaxDocs) {
  Prefill(5);
  c_->maxDocs = 7;
  EXPECT_EQ(ByView("BySubject", nullptr, "MaxToAdd=50"), 2u);
  EXPECT_TRUE(LogContains("Adjusting MaxToAdd to 2 due to your MaxDocs limit of 7"));
  EXPECT_EQ(c_->count, 7u);
  EXPECT_EQ(ByView("BySubject", nullptr, "MaxToAdd=5"), 0u);
  EXPECT_TRUE(LogContains("Collection already has 7 documents set in MaxDocs property"));
  // Without a MaxToAdd to adjust, MaxDocs still bounds what the collection holds.
  KeldoCollection* c = NewCollection();
  c_ = c;
  Prefill(5);
  c->maxDocs = 7;
  EXPECT_EQ(CollectionAddByViewName(c, "", "test.rzd", "BySubject", nullptr, nullptr), 2u);
  EXPECT_EQ(c->count, 7u);
}

TEST_F(CollectionAdd, ReportsAtEveryMultipleOfTheInterval) {
  DbHandle many = 0;
  ASSERT_EQ(DbCreate("many.rzd", "Many"), 0);
  ASSERT_EQ(DbOpen("many.rzd", &many), 0);
  for (int i = 0; i < 110; ++i) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(many, &note), 0);
    ItemSetText(note, "Subject", "m" + std::to_string(i));
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
  }
  DbClose(many);
  Prefill(95);
  EXPECT_EQ(CollectionAddByFormula(c_, "", "many.rzd", "SELECT @All", "ReportInterval=100"), 110u);
  std::vector<std::string> reports;
  for (const std::string& line : LogLines())
    if (line.find("Collection now has") != std::string::npos) reports.push_back(line);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("100 entries"), std::string::npos);
  EXPECT_NE(reports[1].find("200 entries"), std::string::npos);
  // A duplicate arriving when Count is a multiple reports again.
  KeldoCollection* c = NewCollection();
  ASSERT_EQ(CollectionAddByViewName(c, "", "test.rzd", "Inbox", nullptr, "MaxToAdd=1"), 1u);
  LogClear();
  c->maxToAdd = kNoLimit;
  EXPECT_EQ(CollectionAddByViewName(c, "", "test.rzd", "Inbox", nullptr, "ReportInterval=1"), 4u);
  int ones = 0;
  for (const std::string& line : LogLines())
    if (line.find("Collection now has 1 entries") != std::string::npos) ++ones;
  EXPECT_EQ(ones, 1);
}

TEST_F(CollectionAdd, LateBindingMakesOneViewRangeOfTheDocumentRows) {
  EXPECT_EQ(ByView("ByCat", nullptr, "LateBinding=Yes RestrictToForm=Memo"), 7u);
  ASSERT_NE(c_->entries.first, nullptr);
  EXPECT_EQ(c_->entries.first, c_->entries.last);
  EXPECT_EQ(c_->entries.first->kind, entry_kind::kViewRange);
  EXPECT_STREQ(c_->entries.first->cursor->formName, "Memo");
  // Count counts the documents, not the category rows.
  EXPECT_EQ(c_->count, 7u);
  EXPECT_EQ(Subjects(c_), (Names{"beta", "beta", "gamma", "alpha", "delta", "re1", "re2"}));
  // With a key the build is an ordinary one.
  KeldoCollection* c = NewCollection();
  EXPECT_EQ(CollectionAddByViewName(c, "", "test.rzd", "BySubject", "beta", "LateBinding=Yes"), 2u);
  EXPECT_EQ(c->entries.first->kind, entry_kind::kDocument);
  // An empty view binds nothing.
  View(db_, "Nothing", {{"Missing", "", column_flag::kSorted}});
  ViewNoteSpec none;
  none.name = "NoDocs";
  none.selection = "SELECT Form = \"None\"";
  none.columnItem = "Subject";
  ASSERT_EQ(ViewNoteWrite(db_, none, nullptr), 0);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  EXPECT_EQ(BuildCollectionFromView(session(), NewCollection(), db, "NoDocs", nullptr, 0, false, "LateBinding=Yes"),
            st::kNotFound);
  DbClose(db);
}

TEST_F(CollectionAdd, TheSameViewTwiceAddsEachDocumentOnce) {
  EXPECT_EQ(ByView("BySubject"), 7u);
  EXPECT_EQ(ByView("BySubject"), 0u);
  EXPECT_EQ(ByView("Inbox"), 0u);
  EXPECT_EQ(c_->count, 7u);
  // The first add left its handle in the slot; the slot is reused.
  EXPECT_EQ(c_->databases.slotCount, 1u);
  EXPECT_NE(c_->databases.slots[0].handle, 0u);
}

// A formula's add into an empty collection checks no duplicates while it
// runs; what it added is found by every add and lookup after it, a stopped
// add's documents too.
TEST_F(CollectionAdd, AFormulaAddIntoAnEmptyCollectionIsFoundByTheAddsAfterIt) {
  EXPECT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "SELECT @All", "MaxToAdd=3"), 3u);
  EXPECT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "SELECT Form = \"Reply\"", nullptr), 2u);
  EXPECT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "SELECT @All", nullptr), 2u);
  EXPECT_EQ(ByView("BySubject"), 0u);
  EXPECT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "", nullptr), 0u);
  EXPECT_EQ(c_->count, 7u);
  EXPECT_NE(FindCollectionEntryByUnid(c_, delta_.unid), nullptr);
  EXPECT_NE(FindCollectionEntryByUnid(c_, re2_.unid), nullptr);
}

// A formula's add leaves its entries for the first lookup to index; a sort
// before any lookup puts them in a new order, and every one is still found
// (the first of the sorted order no longer the first the add made).
TEST_F(CollectionAdd, AFormulaAddSortedBeforeAnyLookupIsFoundByTheAddsAfterIt) {
  EXPECT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "SELECT @All", nullptr), 7u);
  ASSERT_EQ(SortCollectionEntries(c_, "Subject", nullptr, nullptr, ""), 1);
  EXPECT_EQ(Subjects(c_), (std::vector<std::string>{"alpha", "beta", "beta", "delta", "gamma", "re1", "re2"}));
  EXPECT_EQ(ByView("BySubject"), 0u);
  EXPECT_EQ(CollectionAddByFormula(c_, "", "test.rzd", "SELECT @All", nullptr), 0u);
  EXPECT_EQ(c_->count, 7u);
  for (const Made* made : {&delta_, &re1_, &re2_}) EXPECT_NE(FindCollectionEntryByUnid(c_, made->unid), nullptr);
}

TEST_F(CollectionAdd, AnInterruptStopsTheBuild) {
  HostSetUserBreak(true);
  EXPECT_EQ(BuildCollectionFromView(session(), c_, db_, "BySubject", nullptr, 0, false, nullptr), lib::kInvalid);
  HostSetUserBreak(false);
  EXPECT_EQ(c_->count, 1u);
  EXPECT_TRUE(LogContains("VORTA: Interrupted by user!"));
}

TEST_F(CollectionAdd, ViewSelectionsReadAThreadAndANewViewIsFoundAtOnce) {
  std::uint16_t cached = 0;
  MemHandle table = 0;
  ASSERT_EQ(OpenViewOrSelectionInStore(session(), db_, "Threads", kThreadKey, delta_.id, &cached, &table, nullptr), 0);
  EXPECT_EQ(IdTableCount(table), 2u);  // the documents below it
  MemFree(table);
  if (cached != 0) ViewIndexClose(cached);
  cached = 0;
  // A view made now is found by name after the design index is refreshed.
  View(db_, "Fresh", {{"Subject", "", column_flag::kSorted}});
  EXPECT_EQ(RefreshViewIndex(db_), 0);
  ViewIndexHandle design = 0;
  ASSERT_EQ(ViewIndexOpen(db_, db_, kDesignCollection, 0, &design), 0);
  ViewPosition position;
  std::uint32_t matches = 0;
  EXPECT_EQ(ViewIndexFindByName(design, "Fresh", 0, &position, &matches), 0);
  EXPECT_EQ(matches, 1u);
  ViewIndexClose(design);
  EXPECT_EQ(ByView("Fresh"), 7u);
}

}  // namespace
}  // namespace vorta::testing
