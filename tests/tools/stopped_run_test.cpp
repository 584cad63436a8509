// The `vorta` program stopped by SIGINT or SIGTERM in the middle of a
// collection's export: it says the run was stopped, exits with 128 and the
// signal's number, runs no later step, and leaves nothing that looks
// finished and is not: no table of contents naming pages never written, no
// package of the pages before the stop, no file of the records before it,
// no temporary ".part" file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/html_pages.h"

extern char** environ;

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr int kDocuments = 3000;

class StoppedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorta-stop-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Documents made from JSON records, gathered and exported by `call`, and
  // a step after it that a stopped run never reaches.
  static std::string Script(const std::string& call) {
    std::string records = "[";
    for (int i = 0; i < kDocuments; ++i) {
      if (i > 0) records += ",";
      records += R"({\"Subject\": \"Σελίδα )" + std::to_string(i) + R"( Москва 中文 😀\"})";
    }
    records += "]";
    return R"({"steps": [
      {"document": {"db": "stop.rzd", "create": true, "items": {"Subject": "Αρχή"}}, "as": "d"},
      {"save": "d"},
      {"create": "KeldoSession", "as": "s"},
      {"call": "s.AddDocsWithJSON", "args": ["", "stop.rzd", "INLINE", ")" +
           records + R"(", ""]},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "stop.rzd", "SELECT @All"]},
      )" + call + R"(,
      {"print": ["after the export"]}
    ]})";
  }

  // Runs the program on the script and sends `signal` once `ready` holds
  // for the data directory; answers the exit status (-1: not a normal exit).
  int RunAndStop(const std::string& script, int signal, const std::function<bool(const fs::path&)>& ready) {
    const fs::path file = dir_ / "stop.json";
    std::ofstream(file) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {VORTA_HOST_PROGRAM, "--data", (dir_ / "data").string(), "--library",
                                     VORTA_MODULE_PATH, file.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The temporary files go to a folder of the test's own.
    std::vector<std::string> env = {"TMPDIR=" + (dir_ / "tmp").string()};
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, VORTA_HOST_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (!signalled && ready(dir_ / "data")) {
        kill(pid, signal);
        signalled = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
    return -1;
  }

  std::string Out() const { return test_support::ReadWholeFile(dir_ / "out.txt"); }
  std::string Err() const { return test_support::ReadWholeFile(dir_ / "err.txt"); }

  // Every file under the test's folders whose name ends in ".part".
  std::vector<std::string> PartFiles() const {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) found.push_back(e.path().string());
    }
    return found;
  }

  fs::path dir_;
};

// How many files of the folder `dir` (of the data directory) hold `word`
// in their names.
std::size_t FilesNamed(const fs::path& dir, const std::string& word) {
  std::error_code ec;
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().find(word) != std::string::npos) ++n;
  return n;
}

TEST_F(StoppedRunTest, AStoppedExportLeavesNothingThatLooksFinished) {
  struct Case {
    const char* what;
    const char* call;
    int signal;
    std::function<bool(const fs::path&)> ready;
    const char* left;  // the file that must not be there afterwards
  };
  const auto pagesWritten = [](const fs::path& data) { return FilesNamed(data / "Σελίδες", "_") >= 20; };
  const auto packageStarted = [](const fs::path& data) { return FilesNamed(data / "Σελίδες", ".part") > 0; };
  const char* html =
      R"({"call": "c.ExportToHTML", "args": ["Σελίδες/index.html", "HTML", "IncludeTOC='Yes' RenderWithForm='No'"]})";
  const char* epub = R"({"call": "c.ExportToEPub", "args": ["Σελίδες/all.epub", "RenderWithForm='No'"]})";
  const char* json = R"({"call": "c.ExportToJSON", "args": ["Σελίδες/all.json", "Subject", ""]})";
  const Case cases[] = {
      {"pages and contents, SIGINT", html, SIGINT, pagesWritten, "index.html"},
      {"pages and contents, SIGTERM", html, SIGTERM, pagesWritten, "index.html"},
      {"package, SIGINT", epub, SIGINT, packageStarted, "all.epub"},
      {"package, SIGTERM", epub, SIGTERM, packageStarted, "all.epub"},
      {"records, SIGINT", json, SIGINT, packageStarted, "all.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    const int status = RunAndStop(Script(c.call), c.signal, c.ready);
    EXPECT_EQ(status, 128 + c.signal) << Err();
    const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
    EXPECT_NE(Err().find("the run was stopped by " + name), std::string::npos) << Err();
    EXPECT_NE(Err().find("the steps after it were not run"), std::string::npos) << Err();
    EXPECT_EQ(Out().find("after the export"), std::string::npos) << Out();
    // The error output is a file, no terminal: no progress is drawn there.
    EXPECT_EQ(Err().find(" documents\r"), std::string::npos) << Err();
    EXPECT_EQ(Err().find("\r"), std::string::npos) << Err();
    EXPECT_FALSE(fs::exists(dir_ / "data" / "Σελίδες" / c.left)) << c.left;
    EXPECT_EQ(PartFiles(), std::vector<std::string>());
  }
}

}  // namespace
}  // namespace vorta
