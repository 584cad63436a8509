// The main road end to end through the host: a new document gets text and a
// table in its Body and is saved; a second run opens it again and reads the
// same text and table back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

using MainRoadHostTest = HostRunTest;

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

  const std::string id = Printed("Saved note ");
  ASSERT_FALSE(id.empty()) << first;

  // A second run: a new host, a new library session, the stored note.
  const std::string second = R"js({"steps": [
    {"document": {"db": "mainroad.rzd", "note": )js" + id + R"js(}, "as": "doc"},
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

// The main job as the README gives it: the built program with no --library
// finds libvorta.so in the build tree.
TEST(MainRoadProgramTest, TheBuiltProgramFindsItsModule) {
  const fs::path dir = fs::temp_directory_path() / ("vorta-mainroad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string out;
  const int status = test_support::RunCommand("cd '" + dir.string() + "' && VORTA_DATA='" + dir.string() + "' '" +
                                                  VORTA_HOST_PROGRAM + "' '" + VORTA_EXAMPLES_DIR + "/mainroad.json'",
                                              &out);
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Read back: Quarterly figures"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
