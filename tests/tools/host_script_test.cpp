// The host's script reader: scripts it refuses before any step runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/settings.h"
#include "tools/host_script.h"

namespace vorta {
namespace {

// These scripts are refused before a step runs, or print only: no library.
int RunWithoutLibrary(const std::string& script, std::ostringstream& out, std::ostringstream& err) {
  HostOptions options;
  options.library = "/nonexistent/libvorta.so";
  return RunHostScript("s.json", script, options, out, err);
}

TEST(HostScript, TextsWithANulCharacterAreRefusedWhole) {
  struct Case {
    std::string script;
    const char* position;  // empty: the script passes this check
  };
  const Case cases[] = {
      {R"([{"call": "c.AppendText", "args": ["abc\u0000def"]}])", "line 1, column 40"},
      {"[{\"comment\": \"x\"},\n {\"print\": [\"\\u0000\"]}]", "line 2, column 14"},
      {std::string("[{\"print\": [\"a\0b\"]}]", 20), "line 1, column 15"},  // raw, where the parser stops
      {R"([{"print": ["\\u0000 is written as an escape"]}])", ""},
      {R"([{"print": ["\u00000"]}])", "line 1, column 14"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const int rc = RunWithoutLibrary(c.script, out, err);
    if (*c.position == '\0') {
      EXPECT_EQ(err.str().find("NUL"), std::string::npos) << c.script << err.str();
      EXPECT_EQ(out.str(), "\\u0000 is written as an escape\n") << c.script;
      continue;
    }
    EXPECT_EQ(rc, 1) << c.script;
    EXPECT_NE(err.str().find(c.position), std::string::npos) << c.script << " " << err.str();
    EXPECT_EQ(out.str(), "") << c.script;
  }
}

// One JSON value is the script: text after it makes the script malformed,
// where it was skipped before; white space after it is fine.
TEST(HostScript, TextAfterTheScriptsValueIsRefused) {
  struct Case {
    std::string script;
    const char* position;  // empty: the script runs
  };
  const Case cases[] = {
      {"[{\"print\": [\"a\"]}] [{\"print\": [\"b\"]}]", "line 1, column 20"},
      {"{\"steps\": [{\"print\": [\"a\"]}]}\n}", "line 2, column 1"},
      {"[{\"print\": [\"a\"]}]x", "line 1, column 19"},
      {"[{\"print\": [\"a\"]}] \r\n\t\n", ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const int rc = RunWithoutLibrary(c.script, out, err);
    if (*c.position == '\0') {
      EXPECT_EQ(rc, 0) << c.script << err.str();
      EXPECT_EQ(out.str(), "a\n") << c.script;
      continue;
    }
    EXPECT_EQ(rc, 1) << c.script;
    EXPECT_NE(err.str().find("text after the script's JSON value at " + std::string(c.position)), std::string::npos)
        << c.script << " " << err.str();
    EXPECT_EQ(out.str(), "") << c.script;
  }
}

// "inputs" are copied from beside the script into the data directory before
// the first step; a name that is not plain, or a file that is not there, ends
// the run naming it. "settings" hold for that run only.
TEST(HostScript, InputsAndSettingsOfAScript) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "vorta-inputs-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "scripts");
  std::ofstream(dir / "scripts" / "in.txt") << "given";
  HostOptions options;
  options.library = "/nonexistent/libvorta.so";
  options.scriptDir = (dir / "scripts").string();
  options.dataDir = (dir / "data").string();
  struct Case {
    std::string script;
    const char* error;  // empty: the run prints "ran"
  };
  const Case cases[] = {
      {R"({"inputs": ["in.txt"], "steps": [{"print": ["ran"]}]})", ""},
      {R"({"inputs": ["missing.txt"], "steps": [{"print": ["ran"]}]})", "scripts/missing.txt: cannot copy it into"},
      {R"({"inputs": ["../in.txt"], "steps": [{"print": ["ran"]}]})", "input \"../in.txt\": a plain file name"},
      {R"({"inputs": "in.txt", "steps": []})", "\"inputs\" takes an array"},
      {R"({"settings": {"VortaHostProbe": 1}, "steps": []})", "setting VortaHostProbe: a text"},
      {R"({"settings": {"VortaHostProbe": "on"}, "steps": [{"print": ["ran"]}]})", ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const int rc = RunHostScript("s.json", c.script, options, out, err);
    if (*c.error == '\0') {
      EXPECT_EQ(rc, 0) << c.script << err.str();
      EXPECT_EQ(out.str(), "ran\n") << c.script;
    } else {
      EXPECT_EQ(rc, 1) << c.script;
      EXPECT_NE(err.str().find(c.error), std::string::npos) << c.script << " " << err.str();
      EXPECT_EQ(out.str(), "") << c.script;
    }
  }
  std::ifstream copied(dir / "data" / "in.txt");
  std::string text;
  copied >> text;
  EXPECT_EQ(text, "given");
  EXPECT_FALSE(EnvHas("VortaHostProbe"));
  SetDataDirectory({});
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace vorta
