// Bracketed runs and the note markers of a collection run, and what the
// record loop writes before a table in the font-tag form.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "render/text/bracketed_html.h"
#include "render_fixture.h"
#include "table_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

// Renders bracketed text runs against a temporary database, then checks the page and the image
// file on disk. SetUp saves one note and keeps its unid; Marker prints that unid with a database
// handle as a bracketed run, and RenderRuns renders such runs inside or outside a collection. The
// installed check accepts a handle only when it equals opened_. The table test uses none of this
// and sets up its own paragraph definitions.
class Markers : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    dir_ = test_support::OpenTempStore("markers");
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(DbCreate("coll.rzd"), 0);
    ASSERT_EQ(DbOpen("coll.rzd", &db_), 0);
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteId id = 0;
    ASSERT_EQ(NoteGetHeader(note, NoteMember::Id, &id), 0);
    ASSERT_EQ(UnidFromNoteId(db_, id, &unid_), 0);
    NoteClose(note);
    opened_ = db_;
    // The callback captures nothing, so it can't reach db_ and reads the static copy set just
    // above.
    InstallCollectionHandleCheck({[](void*, DbHandle db) { return db == opened_; }, nullptr});
  }
  void TearDown() override {
    // The check goes first and the store last, so the render fixture is torn down while the
    // database is still open.
    InstallCollectionHandleCheck({});
    RenderFixture::TearDown();
    DbClose(db_);
    test_support::CloseTempStore(dir_);
  }
  std::string Marker(DbHandle db) const {
    char text[128];
    // The unid's words go out in the order 1, 0, 3, 2, swapped within each pair. The longest
    // marker has 62 characters, which fits the 128.
    std::snprintf(text, sizeof text, "[<!--$hDB=%u$unid=%08X%08X%08X%08X-->]", db, unid_.w[1], unid_.w[0], unid_.w[3],
                  unid_.w[2]);
    return text;
  }
  // Renders the runs with bracketed HTML on; answers the note current
  // while the second run was written.
  std::string RenderRuns(const std::vector<std::string>& runs, bool collection) {
    RenderContext& c = Prepare("PlimLinks=Yes ImageHandling=DISK ImageDirectory=" + dir_ + "/img");
    int collectionTag = 0;
    c.run.exportCollection = collection ? &collectionTag : nullptr;
    WriteHead(kHtmlHead);
    RecordList r;
    for (const std::string& t : runs) {
      r.paragraph();
      r.text(t);
    }
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
  static inline DbHandle opened_ = 0;
  std::string dir_;
  DbHandle db_ = 0;
  Unid unid_;
};

TEST_F(Markers, RawHtmlAndMarkersOnlyWhereTheyBelong) {
  // Raw HTML needs both an opening [< and a closing >]. The second row lacks the first and the
  // third row the second, so both are escaped and keep their brackets.
  struct Case {
    std::string text;
    bool collection;
    const char* fragment;
  } cases[] = {
      {"[<b>bold</b>]", false, "<b>bold</b>"},
      {"[b>]", false, "[b&gt;]"},
      {"[<b>", false, "[&lt;b&gt;"},
  };
  for (const Case& k : cases) {
    const std::string html = RenderRuns({"x", k.text, "y"}, k.collection);
    EXPECT_NE(html.find(k.fragment), std::string::npos) << k.text << "\n" << html;
    Check(html);
  }
}

TEST_F(Markers, CollectionRunSwitchesNotesAndSavesTheImageOnce) {
  struct stat st {};
  const std::string image = dir_ + "/img/capsulenavbar.jpg";
  const std::string html = RenderRuns({Marker(db_), "a", Marker(db_), "b"}, true);
  EXPECT_NE(html.find("<!--$hDB="), std::string::npos) << html;
  // Render can answer 0 after a handler has failed, so the status is checked separately.
  EXPECT_EQ(context_->run.work->handlerStatus, 0);
  ASSERT_EQ(::stat(image.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1631);
  EXPECT_EQ(context_->run.currentNote, 0u);  // the run's own note is given back
  Check(html);
}

TEST_F(Markers, ForgedOrOrdinaryMarkersSwitchNothing) {
  struct stat st {};
  const std::string image = dir_ + "/img/capsulenavbar.jpg";
  // A handle the collection did not open, and a run outside any collection.
  for (const auto& [db, collection] : {std::pair<DbHandle, bool>{db_ + 7, true}, {db_, false}}) {
    // The two pairs are turned down for different reasons: db_ + 7 differs from opened_, while the
    // second handle is right but exportCollection is null.
    RenderRuns({Marker(db), "a"}, collection);
    EXPECT_NE(::stat(image.c_str(), &st), 0) << db << " " << collection;
  }
}

TEST_F(Markers, TablePreambleInFontTagForm) {
  // Justify 3 gives centre and 1 gives right. The 0x4000 flag adds the right-to-left style and,
  // with justify 0, also aligns the table right.
  struct Case {
    std::uint16_t justify, flags2;
    const char* fragment;
  } cases[] = {
      {3, 0x4000, "<div align='center' style='direction: rtl;'><table"},
      {1, 0, "<div align='right'><table"},
      {0, 0x4000, "<div style='direction: rtl;' align='right'><table"},
  };
  for (const Case& k : cases) {
    Prepare("StandardFontTags=Yes");
    WriteHead(kHtmlHead);
    RecordList r;
    Pab p;
    p.justify = k.justify, p.flags2 = k.flags2;
    RecordNode* definitions[1] = {AddPab(r, p)};
    context_->run.paragraphDefinitions = definitions;
    context_->run.paragraphDefinitionCount = 1;
    r.paragraph();
    AddRef(r, 1);
    r.text("before");
    r.paragraph();
    AddRef(r, 1);
    AddGrid(r, 1, 1);
    const Status s = Render(r);
    // The array is local to the loop body, so the context must let go of it before the assertion
    // below can leave the test.
    context_->run.paragraphDefinitions = nullptr;
    ASSERT_EQ(s, 0);
    EXPECT_NE(Pending().find(k.fragment), std::string::npos) << k.fragment << "\n" << Pending();
    Check(Pending());
  }
}

}  // namespace
}  // namespace vorta
