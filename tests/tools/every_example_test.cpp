// Every script of examples/ run by the built program the way scripts/run
// runs it: a fresh data directory, the example's own inputs copied in by the
// host, the process to its exit. An example that needs a file it does not
// bring, or a run that ends in a signal, fails here, and so does a file it
// wrote that its reader refuses (example_outputs_check.py); and
// scripts/ab-output over an example.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(VORTA_EXAMPLES_DIR)) {
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class EveryExampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryExampleTest, RunsToItsEndInAFreshFolder) {
  std::string pattern = (fs::temp_directory_path() / "vorta-example-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path script = fs::path(VORTA_EXAMPLES_DIR) / (GetParam() + ".json");
  std::string out;
  const int status = test_support::RunCommand(std::string("cd '") + dir.string() + "' && '" + VORTA_HOST_PROGRAM +
                                                  "' --data '" + (dir / "out").string() + "' '" + script.string() + "'",
                                              &out);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal\n" << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_FALSE(out.empty());
  std::string read;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/example_outputs_check.py '" +
                                         (dir / "out").string() + "' " VORTA_VNU_JAR,
                                     &read),
            0)
      << read;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryExampleTest, ::testing::ValuesIn(ExampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// scripts/ab-output with one program on both sides: the same output, and
// the items it stored listed and compared (a store the lister cannot read
// fails the run rather than passing with no items).
TEST(AbOutputTest, OneProgramGivesTheSameItems) {
  const fs::path root = fs::path(VORTA_EXAMPLES_DIR).parent_path();
  std::string out;
  const int status = test_support::RunCommand("'" + (root / "scripts" / "ab-output").string() + "' '" +
                                                  VORTA_HOST_PROGRAM + "' '" + VORTA_HOST_PROGRAM + "' '" +
                                                  (root / "examples" / "table-edit.json").string() + "' 2>&1",
                                              &out);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("same: "), std::string::npos) << out;
  EXPECT_EQ(out.find(" 0 items)"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
