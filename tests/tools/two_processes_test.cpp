// Two `vorta` host processes at once on one database: what each was told it
// saved is in the file, and what it could not save it was told, by name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/html_pages.h"

extern char** environ;

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 100;

struct HostRun {
  int exitStatus = -1;
  std::string out, err;
};

class TwoProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorta-two-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    DbCloseAll();
    SetDataDirectory({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Starts the host on a script; Wait collects it.
  pid_t Start(const std::string& name, const std::string& script) {
    const fs::path file = dir_ / (name + ".json");
    std::ofstream(file) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / (name + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / (name + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const std::string data = (dir_ / "data").string();
    std::vector<std::string> args = {VORTA_HOST_PROGRAM, "--data", data, "--library", VORTA_MODULE_PATH,
                                     file.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, VORTA_HOST_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  HostRun Wait(pid_t pid, const std::string& name) {
    HostRun r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    r.out = test_support::ReadWholeFile(dir_ / (name + ".out"));
    r.err = test_support::ReadWholeFile(dir_ / (name + ".err"));
    return r;
  }
  // Both scripts at once.
  std::array<HostRun, 2> RunBoth(const std::string& a, const std::string& b) {
    const pid_t pa = Start("a", a), pb = Start("b", b);
    return {Wait(pa, "a"), Wait(pb, "b")};
  }
  HostRun RunOne(const std::string& script) { return Wait(Start("one", script), "one"); }
  // The scripts at once, each under a name of its own.
  std::vector<HostRun> RunAll(const std::vector<std::string>& scripts) {
    std::vector<pid_t> pids;
    for (std::size_t i = 0; i < scripts.size(); ++i) pids.push_back(Start("p" + std::to_string(i), scripts[i]));
    std::vector<HostRun> runs;
    for (std::size_t i = 0; i < pids.size(); ++i) runs.push_back(Wait(pids[i], "p" + std::to_string(i)));
    return runs;
  }

  // The labels and values of the lines "saved <label> <value>".
  static std::map<std::string, std::string> Saved(const std::string& out) {
    std::map<std::string, std::string> saved;
    std::istringstream in(out);
    std::string word, label, value;
    while (in >> word) {
      if (word == "saved" && in >> label >> value) saved[label] = value;
    }
    return saved;
  }

  // A writer kept waiting is told the database is busy, locked by another.
  static bool SaysBusy(const std::string& err) {
    return err.find("busy") != std::string::npos || err.find("lock") != std::string::npos;
  }

  // A failure must say why and where: the save or open it stopped at, the
  // database, and a reason that is no bare engine error.
  static void ExpectExplained(const HostRun& r, const std::string& db, const char* who) {
    if (r.exitStatus == 0) return;
    EXPECT_EQ(r.exitStatus, 1) << who << ": " << r.err;
    EXPECT_NE(r.err.find(db), std::string::npos) << who << ": " << r.err;
    const bool known = r.err.find("saved by another writer") != std::string::npos || SaysBusy(r.err);
    EXPECT_TRUE(known) << who << ": " << r.err;
  }

  // Each process saves kSaves new documents with the subject "<tag>-<i>".
  static std::string NewDocuments(const std::string& db, const std::string& tag) {
    std::string steps;
    for (int i = 0; i < kSaves; ++i) {
      const std::string label = tag + "-" + std::to_string(i);
      if (!steps.empty()) steps += ",\n";
      steps += R"({"document": {"db": ")" + db + R"(", "create": true, "items": {"Subject": ")" + label +
               R"("}}, "as": "d"}, {"save": "d", "as": "id"}, {"print": ["saved", ")" + label + R"(", "$id"]})";
    }
    return "{\"steps\": [" + steps + "]}";
  }

  // Every document a process was told it saved is there under its id, each
  // id once.
  void ExpectDocuments(const std::string& db, std::span<const HostRun> runs) {
    SetDataDirectory((dir_ / "data").string());
    DbHandle h = 0;
    ASSERT_EQ(DbOpen(db, &h), st::kOk) << db;
    std::set<std::string> ids;
    for (const HostRun& r : runs) {
      for (const auto& [label, id] : Saved(r.out)) {
        EXPECT_TRUE(ids.insert(id).second) << "two documents were told id " << id;
        NoteHandle note = 0;
        ASSERT_EQ(NoteOpen(h, static_cast<NoteId>(std::stoul(id)), 0, &note), st::kOk) << label;
        char subject[64] = {};
        ItemGetText(note, "Subject", subject, sizeof subject);
        EXPECT_EQ(std::string(subject), label);
        NoteClose(note);
      }
    }
    DbClose(h);
  }

  fs::path dir_;
};

TEST_F(TwoProcessesTest, NewDocumentsOfBothAreKept) {
  ASSERT_EQ(RunOne(R"({"steps": [{"document": {"db": "shared.rzd", "create": true}, "as": "d"}]})").exitStatus, 0);
  for (int round = 0; round < 4; ++round) {
    const std::string tag = std::to_string(round);
    const auto runs = RunBoth(NewDocuments("shared.rzd", "a" + tag), NewDocuments("shared.rzd", "b" + tag));
    ExpectExplained(runs[0], "shared.rzd", "a");
    ExpectExplained(runs[1], "shared.rzd", "b");
    EXPECT_EQ(Saved(runs[0].out).size() + Saved(runs[1].out).size(), 2u * kSaves) << runs[0].err << runs[1].err;
    ExpectDocuments("shared.rzd", runs);
  }
}

TEST_F(TwoProcessesTest, OneNewDatabaseForBoth) {
  for (int round = 0; round < 4; ++round) {
    const std::string db = "fresh" + std::to_string(round) + ".rzd";
    const auto runs = RunBoth(NewDocuments(db, "a"), NewDocuments(db, "b"));
    ExpectExplained(runs[0], db, "a");
    ExpectExplained(runs[1], db, "b");
    EXPECT_EQ(Saved(runs[0].out).size() + Saved(runs[1].out).size(), 2u * kSaves) << runs[0].err << runs[1].err;
    ExpectDocuments(db, runs);
    // Nothing of the building is left beside it.
    for (const auto& e : fs::directory_iterator(dir_ / "data"))
      EXPECT_EQ(e.path().string().find(".creating"), std::string::npos) << e.path();
  }
}

// Each process opens one note again and again, adds an item of its own and
// saves: a save that would drop the other's is refused, never lost.
TEST_F(TwoProcessesTest, AppendsToOneNoteAreKeptOrRefused) {
  const HostRun made = RunOne(
      R"({"steps": [{"document": {"db": "shared.rzd", "create": true, "items": {"Subject": "Both"}}, "as": "d"},)"
      R"( {"save": "d", "as": "id"}, {"print": ["note", "$id"]}]})");
  ASSERT_EQ(made.exitStatus, 0) << made.err;
  const std::string id = made.out.substr(made.out.find("note ") + 5, made.out.find('\n') - 5);
  auto appends = [&](const std::string& tag) {
    std::string steps;
    for (int i = 0; i < kSaves; ++i) {
      const std::string label = tag + "_" + std::to_string(i);
      if (!steps.empty()) steps += ",\n";
      steps += R"({"document": {"db": "shared.rzd", "note": )" + id + R"(, "items": {")" + label +
               R"(": "x"}}, "as": "d"}, {"save": "d"}, {"print": ["saved", ")" + label + R"(", "1"]})";
    }
    return "{\"steps\": [" + steps + "]}";
  };
  std::size_t refused = 0;
  for (int round = 0; round < 6; ++round) {
    const std::string tag = std::to_string(round);
    const auto runs = RunBoth(appends("A" + tag), appends("B" + tag));
    ExpectExplained(runs[0], "shared.rzd", "a");
    ExpectExplained(runs[1], "shared.rzd", "b");
    for (const HostRun& r : runs) {
      if (r.exitStatus != 0) ++refused;
      // A process stops at its first refused save; every one before it holds.
      if (r.exitStatus == 0) {
        EXPECT_EQ(Saved(r.out).size(), static_cast<std::size_t>(kSaves)) << r.err;
      }
    }
    SetDataDirectory((dir_ / "data").string());
    DbHandle h = 0;
    ASSERT_EQ(DbOpen("shared.rzd", &h), st::kOk);
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(h, static_cast<NoteId>(std::stoul(id)), 0, &note), st::kOk);
    for (const HostRun& r : runs)
      for (const auto& [label, value] : Saved(r.out)) EXPECT_TRUE(ItemExists(note, label)) << label << " was lost";
    NoteClose(note);
    DbClose(h);
  }
  std::printf("saves refused as conflicts: %zu of 12 runs\n", refused);
}

// A writer that holds the file: the other waits a bounded time, then is
// told the database is busy, by name, and nothing of its save is in.
TEST_F(TwoProcessesTest, AWriterKeptWaitingIsToldTheDatabaseIsBusy) {
  ASSERT_EQ(RunOne(R"({"steps": [{"document": {"db": "shared.rzd", "create": true}, "as": "d"}, {"save": "d"}]})")
                .exitStatus,
            0);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "data" / "shared.rzd").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  const HostRun r = RunOne(R"({"steps": [{"document": {"db": "shared.rzd", "create": true, "items": {"Subject": "late"}}, "as": "d"},)"
                           R"( {"save": "d", "as": "id"}]})");
  const auto waited = std::chrono::steady_clock::now() - start;
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(r.exitStatus, 1) << r.err;
  EXPECT_NE(r.err.find("shared.rzd"), std::string::npos) << r.err;
  EXPECT_TRUE(SaysBusy(r.err)) << r.err;
  EXPECT_GE(waited, std::chrono::seconds(4));
  EXPECT_LT(waited, std::chrono::seconds(30));
}

// Eight processes on one new database, each creating it when missing,
// saving documents and exporting the collection of all of them to CSV now
// and then (which opens the database once more in the process): every
// document a process was told it saved is in the file, the file is whole,
// and a process that stopped was told the database is busy.
TEST_F(TwoProcessesTest, EightWritersWithExportsLoseNothing) {
  constexpr int kWriters = 8, kEach = 20;
  for (int round = 0; round < 3; ++round) {
    const std::string db = "eight" + std::to_string(round) + ".rzd";
    std::vector<std::string> scripts;
    for (int w = 0; w < kWriters; ++w) {
      std::string steps;
      for (int i = 0; i < kEach; ++i) {
        const std::string label = "w" + std::to_string(w) + "-" + std::to_string(i);
        if (!steps.empty()) steps += ",\n";
        steps += R"({"document": {"db": ")" + db + R"(", "create": true, "items": {"Subject": ")" + label +
                 R"(", "Region": "Ελληνικά Русский 中文 العربية 😀"}}, "as": "d"}, {"save": "d", "as": "id"},)"
                 R"( {"print": ["saved", ")" + label + R"(", "$id"]})";
        if (i % 5 == 4)
          steps += R"(, {"create": "KeldoCollection", "as": "c"}, {"call": "c.AddByFormula", "args": ["", ")" + db +
                   R"(", "SELECT @All"]}, {"call": "c.ExportToCSV", "args": [")" + label +
                   R"(.csv", "Subject,Region", ""]})";
      }
      scripts.push_back("{\"steps\": [" + steps + "]}");
    }
    const std::vector<HostRun> runs = RunAll(scripts);
    std::size_t saved = 0;
    for (std::size_t w = 0; w < runs.size(); ++w) {
      const HostRun& r = runs[w];
      saved += Saved(r.out).size();
      if (r.exitStatus == 0) {
        EXPECT_EQ(Saved(r.out).size(), static_cast<std::size_t>(kEach)) << "writer " << w;
        continue;
      }
      EXPECT_EQ(r.exitStatus, 1) << "writer " << w << ": " << r.err;
      EXPECT_NE(r.err.find(db), std::string::npos) << "writer " << w << ": " << r.err;
      EXPECT_TRUE(SaysBusy(r.err)) << "writer " << w << ": " << r.err;
    }
    ExpectDocuments(db, runs);
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir_ / "data" / db).c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT (SELECT integrity_check FROM pragma_integrity_check), "
                                       "(SELECT count(*) FROM notes WHERE class = 1)", -1, &q, nullptr),
              SQLITE_OK) << sqlite3_errmsg(file);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW) << sqlite3_errmsg(file);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "ok") << db;
    EXPECT_EQ(static_cast<std::size_t>(sqlite3_column_int64(q, 1)), saved) << db;
    sqlite3_finalize(q);
    sqlite3_close(file);
  }
}

}  // namespace
}  // namespace vorta
