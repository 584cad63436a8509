// A fresh data directory per test for the element vocabulary tests that
// read notes: a names directory and design notes.
#pragma once

#include <filesystem>
#include <optional>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/platform_seams.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

// Base for tests that need real databases: each test gets its own directory and settings file, and
// both are gone before the next one starts.
class ElementStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTempStore("elem");
    ASSERT_FALSE(dir_.empty());
    settingsFile_.emplace(dir_ + "/vorta.ini");
    EnvClearOverrides();
  }
  void TearDown() override {
    // Databases are closed and the settings scope is ended while the directory still exists;
    // removing it comes last.
    DbCloseAll();
    EnvClearOverrides();
    settingsFile_.reset();
    test_support::RemoveTempDir(dir_);
  }

  // The handle stays open for the test, and DbCloseAll in TearDown closes it. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  DbHandle NewDb(const std::string& path) {
    EXPECT_EQ(DbCreate(path, "Test"), st::kOk);
    DbHandle db = 0;
    EXPECT_EQ(DbOpen(path, &db), st::kOk);
    return db;
  }
  NoteHandle NewNote(DbHandle db, const char* form) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    // With a null `form` the note gets no "Form" item.
    if (form) {
      EXPECT_EQ(ItemSetText(note, "Form", form), st::kOk);
    }
    return note;
  }
  // Writes the note and gives up its handle, which the caller must not use again. The id is read
  // after the update and before the close.
  NoteId Save(NoteHandle note) {
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }

  std::string dir_;
  // Optional because its path depends on the directory, which is known only in SetUp, and because
  // it must end before that directory is removed.
  std::optional<test_support::SettingsFileScope> settingsFile_;
};

}  // namespace vorta::testing
