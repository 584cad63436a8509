// A session and one stored note in a temporary data directory, for the
// in-process item tests. Each test class fills the note in FillNote.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "tests/support/platform_seams.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

class ItemStoreTest : public ::testing::Test {
 protected:
  // Adds the items of the test note before it is stored.
  virtual void FillNote(NoteHandle note) = 0;

  void SetUp() override {
    dir_ = test_support::OpenTempStore("item");
    ASSERT_FALSE(dir_.empty());
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
    ASSERT_EQ(DbCreate("test.rzd", "Test"), 0);
    DbHandle db = 0;
    ASSERT_EQ(DbOpen("test.rzd", &db), 0);
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db, &note), 0);
    FillNote(note);
    ASSERT_EQ(NoteUpdate(note, 1), 0);
    noteId_ = NoteGetId(note);
    NoteGetHeader(note, NoteMember::Originator, &origin_);
    NoteClose(note);
    DbClose(db);
    LogClear();
  }
  void TearDown() override {
    items_.clear();
    ReleaseRecordSession(session_.get());
    SessionTeardown(session_.get());
    test_support::CloseTempStore(dir_);
  }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  std::vector<std::unique_ptr<KeldoRTItem>> items_;
  NoteId noteId_ = 0;
  OriginatorId origin_;
};

}  // namespace vorta::testing
