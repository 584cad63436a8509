// A sandbox for the file services: a data directory, a drive root mapped
// as "c:" and a temporary directory, all under one fresh directory, which
// also holds "outside/", a directory under no mapped root.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

// Gives each test a directory tree of its own and points the process-wide settings at it. SetUp
// builds the tree first and then redirects the data directory, TMPDIR and the c: drive into it;
// TearDown undoes the redirection before it deletes the tree, so no setting is left naming a
// removed directory.
class OsSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorta-os-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    for (const char* d : {"data", "drive", "tmp", "outside"})
      std::filesystem::create_directory(base_ + "/" + d);
    if (const char* t = std::getenv("TMPDIR")) savedTmp_ = t;
    setenv("TMPDIR", (base_ + "/tmp").c_str(), 1);
    SetDataDirectory(Data());
    EnvSetOverride("Drive.C", base_ + "/drive");
  }
  void TearDown() override {
    EnvClearOverrides();
    SetDataDirectory({});
    // Empty means there is no value to put back, so the variable is removed, not set to an empty
    // text.
    if (savedTmp_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", savedTmp_.c_str(), 1);
    // With an error code, a failed cleanup can't throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  std::string Data() const { return base_ + "/data"; }
  std::string Drive() const { return base_ + "/drive"; }
  std::string Temp() const { return base_ + "/tmp"; }
  std::string Outside() const { return base_ + "/outside"; }

  static std::string ReadRaw(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteRaw(const std::string& host, std::string_view bytes) {
    std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteRaw(const std::string& host, const std::vector<std::uint8_t>& bytes) {
    WriteRaw(host, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  std::string base_;
  std::string savedTmp_;
};

}  // namespace vorta::testing
