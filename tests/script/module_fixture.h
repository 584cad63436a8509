// libvorta.so in the runtime stand-in, with a session object and an empty
// database "test.nsf" in a temporary data directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/runtime/script_host.h"
#include "platform/store/db.h"

namespace vorta::testing {

class SessionModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorta-sessmod-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetDataDirectory(dir_);
    EnvClearOverrides();
    ASSERT_EQ(DbCreate("test.nsf", "Test"), 0);
    ASSERT_EQ(DbOpen("test.nsf", &db_), 0);
    LogClear();
    ScriptError error;
    ASSERT_EQ(host_.Load(VORTA_MODULE_PATH, 5, &error), 0) << error.Describe();
    session_ = host_.Create("KeldoSession").value.object();
  }
  void TearDown() override {
    session_.reset();
    host_.Unload();
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void ExpectRaised(const CallResult& r, int code) {
    EXPECT_EQ(r.error.source, ScriptError::Source::Script) << r.error.Describe();
    EXPECT_EQ(r.error.code, code);
  }

  std::string dir_;
  DbHandle db_ = 0;
  ScriptHost host_;
  ObjectRef session_;
};

}  // namespace vorta::testing
