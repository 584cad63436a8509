// A session and one stored note in a temporary data directory, for the
// in-process item tests. Each test class fills the note in FillNote.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/db.h"
#include "platform/store/note.h"
#include "richtext/item/rtitem.h"
#include "richtext/records/chain/record_session.h"

namespace vorta::testing {

class ItemStoreTest : public ::testing::Test {
 protected:
  // Adds the items of the test note before it is stored.
  virtual void FillNote(NoteHandle note) = 0;

  void SetUp() override {
    char tmpl[] = "/tmp/vorta-item-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetDataDirectory(dir_);
    EnvClearOverrides();
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
    ASSERT_EQ(DbCreate("test.nsf", "Test"), 0);
    DbHandle db = 0;
    ASSERT_EQ(DbOpen("test.nsf", &db), 0);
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
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  std::vector<std::unique_ptr<KeldoRTItem>> items_;
  NoteId noteId_ = 0;
  OriginatorId origin_;
};

}  // namespace vorta::testing
