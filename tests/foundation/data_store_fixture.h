// The tests of database and design-note access: a fresh data directory
// (the element tests' fixture), a session and design-note builders.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "foundation/data/database.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/foundation/element_store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

class DataStoreTest : public ElementStoreTest {
 protected:
  void SetUp() override {
    ElementStoreTest::SetUp();
    LogClear();
    MessageSuppression = 0;
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), st::kOk);
  }
  void TearDown() override {
    SetDesignOptions(session_.get(), nullptr);
    SessionTeardown(session_.get());
    session_.reset();
    MessageSuppression = 0;
    ElementStoreTest::TearDown();
  }

  KeldoSession* session() { return session_.get(); }

  // A saved note of a class with "$TITLE" (aliases after "|") and, when
  // given, "$Flags".
  NoteId Design(DbHandle db, std::uint16_t noteClass, std::string_view title,
                const char* flags = nullptr) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    EXPECT_EQ(NoteSetClass(note, noteClass), st::kOk);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title), st::kOk);
    if (flags != nullptr) {
      EXPECT_EQ(ItemSetText(note, "$Flags", flags), st::kOk);
    }
    return Save(note);
  }

  static std::string Text(NoteHandle note, const char* name) {
    char buf[512] = {};
    ItemGetText(note, name, buf, sizeof buf);
    return buf;
  }

  // What the user was shown, through the host's message routine.
  static bool Shown(std::string_view text) { return LogContains("[host] " + std::string(text)); }

  std::unique_ptr<KeldoSession> session_;
};

}  // namespace vorta::testing
