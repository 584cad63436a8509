// A fresh data directory per test, and small helpers over the store.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/time/timedate.h"
#include "tests/support/platform_seams.h"
#include "tests/support/settings_file.h"

namespace vorta::testing {

// Gives each test an empty temporary directory as the data directory, with setting overrides
// cleared and the test clock at 0, and takes it all down afterwards. Databases are created and
// opened by relative name, while the file helpers read and write raw bytes by full path, so a test
// can check what really reached the disk. A derived fixture that overrides SetUp calls this one
// first, since it clears the overrides.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorta-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetDataDirectory(dir_);
    settingsFile_.emplace(dir_ + "/vorta.ini");  // no settings but the test's own
    EnvClearOverrides();
    TimeSetTestClock(0);
  }
  void TearDown() override {
    // Handles are closed and the settings scope ended while the directory that holds their files
    // still exists.
    DbCloseAll();
    EnvClearOverrides();
    settingsFile_.reset();
    TimeSetTestClock(0);
    // With an error code remove_all reports failure without throwing, so leftovers do not fail a
    // test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Creates and opens a database of the data directory.
  DbHandle NewDb(const std::string& path = "test.rzd") {
    EXPECT_EQ(DbCreate(path, "Test"), st::kOk);
    DbHandle db = 0;
    EXPECT_EQ(DbOpen(path, &db), st::kOk);
    return db;
  }

  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // Every byte of a database file, its write-ahead log included.
  std::string FileBytes(const std::string& rel) {
    // A missing log adds nothing, as ReadFile gives an empty string for a file it cannot open.
    return ReadFile(dir_ + "/" + rel) + ReadFile(dir_ + "/" + rel + "-wal");
  }

  std::string dir_;
  std::optional<test_support::SettingsFileScope> settingsFile_;
};

inline std::string Text(NoteHandle note, const char* name) {
  char buf[1024];
  ItemGetText(note, name, buf, sizeof buf);
  return buf;
}

inline std::vector<std::uint8_t> Value(BlockId value, std::uint32_t len) {
  auto* p = static_cast<std::uint8_t*>(ValueLock(value));
  std::vector<std::uint8_t> v;
  // Copied before the unlock, so the result does not depend on the locked memory.
  if (p != nullptr) v.assign(p, p + len);
  ValueUnlock(value);
  return v;
}

}  // namespace vorta::testing
