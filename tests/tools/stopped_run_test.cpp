// The `vorta` program stopped by SIGINT or SIGTERM in the middle of a
// collection's export: it says the run was stopped, exits with 128 and the
// signal's number, runs no later step, and leaves nothing that looks
// finished and is not: no table of contents naming pages never written, no
// package of the pages before the stop, no file of the records before it,
// no temporary ".part" file. On a terminal the export's progress is drawn
// on the error stream as done/total, a few times a second at most; to a
// file nothing is drawn.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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
  // With `terminal` the error stream is a terminal (the slave side of a
  // pseudo-terminal), read into terminal_ as the program writes it.
  int RunAndStop(const std::string& script, int signal, const std::function<bool(const fs::path&)>& ready,
                 bool terminal = false) {
    const fs::path file = dir_ / "stop.json";
    std::ofstream(file) << script;
    int master = -1, slave = -1;
    terminal_.clear();
    if (terminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (terminal) {
      posix_spawn_file_actions_adddup2(&actions, slave, 2);
      posix_spawn_file_actions_addclose(&actions, master);
    } else {
      posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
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
    if (slave >= 0) close(slave);
    // The terminal's side is read as it fills, so that the program never
    // waits on a full terminal; what is left is read once it has ended.
    const auto readTerminal = [&](int waitMs) {
      pollfd p{master, POLLIN, 0};
      char buffer[4096];
      while (master >= 0 && poll(&p, 1, waitMs) > 0) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        terminal_.append(buffer, static_cast<std::size_t>(n));
      }
    };
    const auto ended = [&](int code) {
      readTerminal(50);
      if (master >= 0) close(master);
      return code;
    };
    if (spawned != 0) return ended(-1);
    started_ = std::chrono::steady_clock::now();
    int status = 0;
    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      readTerminal(0);
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ran_ = std::chrono::steady_clock::now() - started_;
        return ended(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      }
      if (!signalled && ready(dir_ / "data")) {
        kill(pid, signal);
        signalled = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
    return ended(-1);
  }

  // RunAndStop in a data directory made anew. On a loaded machine the
  // export may end before the signal comes: such a run shows nothing and is
  // made again, up to five times; a program that never stops still fails.
  int RunUntilStopped(const std::string& script, int signal, const std::function<bool(const fs::path&)>& ready,
                      bool terminal = false) {
    int status = 0;
    for (int attempt = 0; attempt < 5 && status == 0; ++attempt) {
      fs::remove_all(dir_ / "data");
      fs::create_directories(dir_ / "data");
      status = RunAndStop(script, signal, ready, terminal);
    }
    return status;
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
  std::string terminal_;  // what the program wrote to its terminal
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::duration ran_{};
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
    const int status = RunUntilStopped(Script(c.call), c.signal, c.ready);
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

// Ctrl-C at a terminal: while the export runs its line is redrawn with how
// many of the collection's documents it has taken of how many, at most four
// times a second, and the stop is said on a line of its own.
TEST_F(StoppedRunTest, OnATerminalTheExportShowsDoneOfTotal) {
  const auto pagesWritten = [](const fs::path& data) { return FilesNamed(data / "Σελίδες", "_") >= 200; };
  const int status = RunUntilStopped(
      Script(R"({"call": "c.ExportToHTML", "args": ["Σελίδες/index.html", "HTML", "IncludeTOC='Yes' RenderWithForm='No'"]})"),
      SIGINT, pagesWritten, true);
  EXPECT_EQ(status, 128 + SIGINT) << terminal_;
  const std::string total = " of " + std::to_string(kDocuments + 1) + " documents";
  const std::string line = "\rc.ExportToHTML: ";
  std::size_t drawn = 0;
  for (std::size_t at = terminal_.find(line); at != std::string::npos; at = terminal_.find(line, at + 1)) {
    ++drawn;
    const std::size_t end = terminal_.find_first_of("\r\n", at + 1);
    EXPECT_NE(terminal_.substr(at, end - at).find(total), std::string::npos) << terminal_.substr(at, end - at);
  }
  EXPECT_GE(drawn, 1u) << terminal_;
  // Four a second over the run's time, and the last count at the call's end.
  const double seconds = std::chrono::duration<double>(ran_).count();
  EXPECT_LE(drawn, static_cast<std::size_t>(seconds * 4) + 2) << drawn << " lines in " << seconds << " s";
  EXPECT_NE(terminal_.find("the run was stopped by SIGINT"), std::string::npos) << terminal_;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "Σελίδες" / "index.html"));
}

}  // namespace
}  // namespace vorta
