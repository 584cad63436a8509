// The main road end to end through the host: a new document gets text and a
// table in its Body and is saved; a second run opens it again and reads the
// same text and table back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/settings.h"
#include "tools/host_script.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

class MainRoadHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorta-mainroad-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    options_.library = VORTA_MODULE_PATH;
    options_.dataDir = (dir_ / "data").string();
  }
  void TearDown() override {
    SetDataDirectory({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  int Run(const std::string& name, const std::string& script) {
    out_.str({});
    err_.str({});
    return RunHostScript(name, script, options_, out_, err_);
  }

  fs::path dir_;
  HostOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MainRoadHostTest, TextAndTableAreSavedAndReadBackInASecondRun) {
  const std::string example = ReadFile(fs::path(VORTA_EXAMPLES_DIR) / "mainroad.json");
  ASSERT_FALSE(example.empty());
  ASSERT_EQ(Run("mainroad.json", example), 0) << err_.str();
  const std::string first = out_.str();
  EXPECT_NE(first.find("Read back: Quarterly figures"), std::string::npos) << first;
  EXPECT_NE(first.find("North South West"), std::string::npos) << first;

  const std::size_t at = first.find("Saved note ");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string id = first.substr(at + 11, first.find_first_of(" \n", at + 11) - (at + 11));

  // A second run: a new host, a new library session, the stored note.
  const std::string second = R"js({"steps": [
    {"document": {"db": "mainroad.nsf", "note": )js" + id + R"js(}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", false]},
    {"call": "item.GetAsText", "args": [""], "as": "text"},
    {"print": ["$text"]},
    {"call": "item.DefineChunk", "args": ["Text 'quarterly figures'"], "as": "words"},
    {"call": "words.AppendText", "args": [" (final)"]},
    {"call": "item.GetAsText", "args": [""], "as": "changed"},
    {"print": ["$changed"]}
  ]})js";
  ASSERT_EQ(Run("second.json", second), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_EQ(out.find("Quarterly figures"), 0u) << out;
  EXPECT_NE(out.find("North"), std::string::npos) << out;
  EXPECT_NE(out.find("Quarterly figures (final)North"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
