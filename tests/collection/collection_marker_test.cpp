// Database markers in text rendered for a collection export: only a
// database of the collection's slots switches the note; a forged handle
// renders as text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_events.h"
#include "collection/core/object/coll_slots.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

class CollectionMarkers : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    InstallCollectionHooks();
    dir_ = test_support::OpenTempStore("collmarkers");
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
    collection_ = new (memory_) KeldoCollection(session_.get(), nullptr);
    ASSERT_EQ(RegisterCollectionDatabase(collection_, db_), 1);
    ASSERT_EQ(CollectionSelectDatabase(collection_, collection_->databases.slots[0].replicaId, 1), 1);
    own_ = CurrentCollectionDatabase(collection_);
    ASSERT_NE(own_, 0u);
  }
  void TearDown() override {
    collection_->~KeldoCollection();
    RenderFixture::TearDown();
    DbClose(db_);
    test_support::CloseTempStore(dir_);
  }
  std::string Marker(DbHandle db) const {
    char text[128];
    std::snprintf(text, sizeof text, "[<!--$hDB=%u$unid=%08X%08X%08X%08X-->]", db, unid_.w[1], unid_.w[0],
                  unid_.w[3], unid_.w[2]);
    return text;
  }
  std::string RenderRuns(const std::vector<std::string>& runs) {
    RenderContext& c = Prepare("PlimLinks=Yes ImageHandling=DISK ImageDirectory=" + dir_ + "/img");
    c.run.exportCollection = collection_;
    WriteHead(kHtmlHead);
    RecordList r;
    for (const std::string& t : runs) {
      r.paragraph();
      r.text(t);
    }
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
  bool ImageSaved() const {
    struct stat st {};
    return ::stat((dir_ + "/img/capsulenavbar.jpg").c_str(), &st) == 0;
  }
  alignas(KeldoCollection) unsigned char memory_[sizeof(KeldoCollection)];
  KeldoCollection* collection_ = nullptr;
  std::string dir_;
  DbHandle db_ = 0;
  DbHandle own_ = 0;
  Unid unid_;
};

TEST_F(CollectionMarkers, AForgedHandleSwitchesNothing) {
  // The caller's own handle to the same database is not one of the slots.
  for (DbHandle forged : {own_ + 7, db_}) {
    RenderRuns({Marker(forged), "a"});
    EXPECT_FALSE(ImageSaved()) << forged;
  }
}

TEST_F(CollectionMarkers, TheCollectionsOwnDatabaseSwitchesTheNote) {
  const std::string html = RenderRuns({Marker(own_), "a"});
  EXPECT_NE(html.find("<!--$hDB="), std::string::npos) << html;
  EXPECT_TRUE(ImageSaved());
}

}  // namespace
}  // namespace vorta
