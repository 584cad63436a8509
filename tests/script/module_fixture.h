// libvorta.so in the runtime stand-in, with a session object and an empty
// database "test.rzd" in a temporary data directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/platform_seams.h"
#include "tests/support/temp_store.h"
#include "tests/support/test_host.h"

namespace vorta::testing {

// A rich-text item value: one text run "abcd" under the default header.
inline constexpr std::uint8_t kTextRunAbcd[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};

class SessionModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTempStore("sessmod");
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(DbCreate("test.rzd", "Test"), 0);
    ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
    ASSERT_NO_FATAL_FAILURE(SeedStore());
    LogClear();
    ScriptError error;
    ASSERT_EQ(host_.Load(VORTA_MODULE_PATH, 5, &error), 0) << error.Describe();
    session_ = host_.Create("KeldoSession").value.object();
  }
  void TearDown() override {
    session_.reset();
    host_.Unload();
    test_support::CloseTempStore(dir_);
  }
  // Fills the new database (open in db_) before the module is loaded.
  virtual void SeedStore() {}
  // Stores a note whose "Body" holds kTextRunAbcd; its id, and its
  // originator in `origin` when asked.
  NoteId StoreBodyNote(OriginatorId* origin = nullptr) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, kTextRunAbcd, sizeof kTextRunAbcd), 0);
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    const NoteId id = NoteGetId(note);
    if (origin != nullptr) NoteGetHeader(note, NoteMember::Originator, origin);
    NoteClose(note);
    return id;
  }
  static void ExpectRaised(const CallResult& r, int code) {
    EXPECT_EQ(r.error.source, ScriptError::Source::Script) << r.error.Describe();
    EXPECT_EQ(r.error.code, code);
  }

  std::string dir_;
  DbHandle db_ = 0;
  TestHost host_;
  ObjectRef session_;
};

}  // namespace vorta::testing
