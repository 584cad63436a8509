// Wiki page links through the library's own view lookup: the key
// database's lookup view, or the view or selection formula the call names,
// finds the page the link goes to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/core/object/view_selection.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/records/scan/scan_signatures.h"
#include "tests/richtext/engine/matching/matching_fixture.h"
#include "tests/support/view_note.h"

namespace vorta::testing {
namespace {

class WikiPageLookupTest : public MatchRunTest {
 protected:
  std::vector<std::string> Texts() const override { return {"((Home Page#Section 2|start))", "((Nowhere))"}; }
  void SetUp() override {
    MatchRunTest::SetUp();
    InstallCollectionServices();
    ViewNoteSpec lookup;
    lookup.name = "$PMWL";
    lookup.columnItem = "Subject";
    ASSERT_EQ(ViewNoteWrite(db_, lookup, nullptr), 0);
    home_ = Page("Home Page");
    other_ = Page("Other");
    match_.db = db_;
    Options("WikiDelimiters=(())");
  }
  void TearDown() override {
    InstallViewSelection(nullptr);
    MatchRunTest::TearDown();
  }
  NoteId Page(const char* subject) {
    NoteHandle n = 0;
    EXPECT_EQ(NoteCreate(db_, &n), 0);
    EXPECT_EQ(ItemSetText(n, "Subject", subject), 0);
    EXPECT_EQ(NoteUpdate(n, 0), 0);
    const NoteId id = NoteGetId(n);
    NoteClose(n);
    return id;
  }
  Status Run(const char* view) {
    LinkMatchScope scope(&match_);
    return RunOperationOverItem(chunk_, note_, chunk_member::kWikiMatching, chunk_member::kWikiMatching, 0, 0, 0, view,
                                nullptr, nullptr, nullptr);
  }
  // The note each stored document link goes to (0 for an unknown one).
  std::vector<NoteId> LinkedNotes() {
    std::vector<NoteId> notes;
    ForEachStoredRecord([&](const RecordNode& n) {
      if (n.signature != SigDoclink || n.length < 44) return;
      Unid unid;
      for (int i = 0; i < 4; ++i) unid.w[i] = GetU32(n.data, 28 + 4 * i);
      NoteId id = 0;
      notes.push_back(NoteIdFromUnid(db_, unid, &id) == 0 ? id : 0);
    });
    return notes;
  }

  NoteId home_ = 0;
  NoteId other_ = 0;
  LinkMatchDatabase match_;
};

TEST_F(WikiPageLookupTest, TheLookupViewFindsThePageByItsKey) {
  ASSERT_EQ(Run(nullptr), 0);
  EXPECT_EQ(Stored(), "<11:start>start</>((Nowhere))");
  EXPECT_EQ(LinkedNotes(), std::vector<NoteId>{home_});
}

TEST_F(WikiPageLookupTest, TheCallNamesAViewOrASelectionFormula) {
  struct Case {
    const char* view;
    bool found;  // the lookup answers
    const char* stored;
    std::vector<NoteId> linked;
  };
  // In this order: the failed lookup leaves the references for the next.
  const Case cases[] = {
      // A view that is not there fails the run and changes nothing.
      {"No such view", false, "((Home Page#Section 2|start))((Nowhere))", {}},
      // A formula selects its documents whatever the key.
      {"SELECT Subject = \"Other\"", true, "<11:start>start</><11:Nowhere>Nowhere</>", {other_, other_}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const Status status = Run(c.view);
    EXPECT_EQ(status == 0, c.found) << status;
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(LinkedNotes(), c.linked);
  }
}

}  // namespace
}  // namespace vorta::testing
