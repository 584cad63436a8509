// The `vorta` host program, run in-process on scripts against the probe module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "tools/host_script.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Runs scripts through RunHostScript and checks the exit code, the printed text and the error
// text. The scripts work on the probe module, so the expected numbers and messages follow from
// what its methods do. Each test gets a fresh directory, and the data directory named in the
// options lies inside it. The command line test calls HostMain instead, with streams of its own.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorta-host-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    options_.library = PROBE_MODULE_PATH;
    options_.dataDir = (dir_ / "data").string();
  }
  void TearDown() override {
    SetDataDirectory({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Both streams are emptied first, so out_ and err_ hold the output of the latest script alone.
  // The fixed name t.json is the one that error messages start with.
  int Run(const std::string& script) {
    out_.str({});
    err_.str({});
    return RunHostScript("t.json", script, options_, out_, err_);
  }

  fs::path dir_;
  HostOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(HostTest, RunsCallsPropertiesByReferenceVariablesAndExpectedErrors) {
  const int rc = Run(R"({"steps": [
    {"comment": "a probe with a label"},
    {"create": "RtProbe", "args": ["first"], "as": "p"},
    {"get": "p.Label"},
    {"set": "p.Label", "value": "second"},
    {"get": "p.Label", "as": "label"},
    {"print": ["label is", "$label", "$$literal", 1.5, true, null]},
    {"print": 7},
    {"call": "p.Add", "args": [5, "$total"], "comment": "made by the call (a by-reference parameter), Empty: 0"},
    {"print": ["[", "$total", "]"]},
    {"call": "p.Echo", "args": ["$missing"]}
  ]})");
  // "$missing" is not defined, and Echo's parameter is no by-reference
  // one: the step names itself.
  EXPECT_EQ(rc, 1);
  // A get without "as" prints its value, while the call of Add prints nothing although it has a
  // result. "$$literal" loses one dollar sign, and null prints as empty text, which leaves the
  // space before the line break. What was printed before the failing step stays.
  EXPECT_EQ(out_.str(), "p.Label = first\nlabel is second $literal 1.5 True \n7\n[ 5 ]\n");
  // Steps count from 1 and the step that is only a comment counts too, which makes the call of
  // Echo number 10.
  EXPECT_NE(err_.str().find("t.json: step 10 (call p.Echo): unknown variable $missing"), std::string::npos)
      << err_.str();

  ASSERT_EQ(Run(R"([
    {"create": "RtProbe", "as": "p"},
    {"call": "p.Echo", "args": ["a", "b"], "as": "r"},
    {"create": "RtProbe", "as": "q"},
    {"call": "q.Add", "args": [5, 10], "as": "n"},
    {"call": "p.Echo", "args": ["$n", "!"], "as": "r2"},
    {"call": "p.Fail", "args": [20017], "error": 20017},
    {"set": "p.Count", "value": 1, "error": true},
    {"print": ["$r", "$r2", "$p"]}
  ])"),
            0)
      << err_.str();
  // n is Add's result, the number of Add calls on q, so it is 1 and not the sum 15; Echo then
  // joins it with "!" to "1!". "error": true accepts any code, here 1001, and an expected error
  // lets the script go on and end with 0.
  EXPECT_EQ(out_.str(),
            "expected error 20017: Probe failure 20017\n"
            "expected error 1001: Count is read-only\n"
            "ab 1! <RtProbe>\n");
}

TEST_F(HostTest, ByReferenceArgumentsGivenAsVariablesReceiveTheNewValues) {
  // Add refuses a total that is no Long, so the text has to be converted before the first call.
  // The two calls take it from 10 to 15 and then 20, and count is 2 because Add returns how many
  // times it has run on this probe.
  ASSERT_EQ(Run(R"([
    {"create": "RtProbe", "as": "p"},
    {"call": "p.Echo", "args": [10], "as": "total"},
    {"call": "p.Add", "args": [5, "$total"]},
    {"call": "p.Add", "args": [5, "$total"], "as": "count"},
    {"print": ["$total", "$count"]}
  ])"),
            0)
      << err_.str();
  // total starts as the text "10" and comes back a Long.
  EXPECT_EQ(out_.str(), "20 2\n");
}

TEST_F(HostTest, BadScriptsNameTheStepAndFail) {
  struct Case {
    std::string script;
    std::string message;
  };
  // A message may be any part of the error text, so the "\n" after "no method Nope" matters: it
  // shows that no suggestion follows a name unlike the probe's methods, whereas Ecko, one letter
  // off, gets one.
  const std::vector<Case> cases = {
      {R"([{"create": "RtProbe", "as": "p"}, {"call": "p.Fail", "args": [20023]}])",
       "step 2 (call p.Fail): error 20023: Probe failure 20023"},
      {R"([{"create": "RtProbe", "as": "p"}, {"call": "p.Fail", "args": [20023], "error": 20024}])",
       "expected error 20024, got error 20023"},
      {R"([{"create": "RtProbe", "as": "p"}, {"call": "p.Echo", "args": ["x"], "error": true}])",
       "expected an error, but the call succeeded"},
      {R"([{"create": "RtProbe", "as": "p"}, {"call": "p.Echo"}])", "argument 1 (Text) is missing"},
      {R"([{"create": "RtProbe", "as": "p"}, {"call": "p.Nope"}])", "RtProbe has no method Nope\n"},
      {R"([{"create": "RtProbe", "as": "p"}, {"call": "p.Ecko", "args": ["x"]}])",
       "RtProbe has no method Ecko (did you mean Echo?)\n"},
      {R"([{"create": "RtProbe", "as": "p"}, {"get": "p.Labl"}])", "RtProbe has no property Labl (did you mean Label?)"},
      {R"([{"create": "RtProbe", "as": "p"}, {"set": "p.Lable", "value": 1}])",
       "RtProbe has no property Lable (did you mean Label?)"},
      {R"([{"create": "NoSuchClass"}])", "step 1 (create NoSuchClass): no class named NoSuchClass; the classes: RtProbe"},
      {R"([{"create": "RtPrbe"}])", "no class named RtPrbe (did you mean RtProbe?); the classes: RtProbe"},
      {R"([{"frobnicate": 1}])", "step 1: no action"},
      {R"([{"get": "p.Label", "print": 1}])", "a step has one action"},
      {R"([{"print": 1, "as": "x"}])", "\"as\" does not belong to a \"print\" step"},
      {R"([{"get": "p.Label"}])", "unknown variable p"},
      {R"([{"print": 1}, {"get": "Label"}])", "step 2 (get Label): \"get\" takes \"variable.Member\""},
      {R"([{"print": 1}, {"call": "n.X"}])", "unknown variable n"},
      {R"([{"save": "nothing"}])", "nothing is not a document of this script"},
      {R"([{"print": [{"a": 1}]}])", "values are numbers, texts, true, false or null"},
      {R"([{"create": "RtProbe", "as": "bad name"}])", "\"as\" takes a variable name"},
      {R"({"steps": [], "extra": 1})", "unknown top-level key \"extra\""},
      {R"("just text")", "the script must be an array of steps"},
      {"[\n  {\"print\": 1},\n  {\"print\": }\n]", "not valid JSON at line 3"},
  };
  for (const Case& c : cases) {
    // No variable survives from one Run to the next: the get of p.Label alone expects "unknown
    // variable p" although earlier cases created a p.
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.script << "\n" << err_.str();
  }
}

// The exit code tells the outcomes apart: 0 for help, 2 for a wrong command line, 1 when the
// command line is well formed but the script or the library can't be loaded.
TEST_F(HostTest, CommandLine) {
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string_view> help{"--help"};
  EXPECT_EQ(HostMain("/x/vorta", help, out, err), 0);
  EXPECT_NE(out.str().find("Usage: vorta [options] SCRIPT.json"), std::string::npos);

  // In order: no script, an unknown option, an option without its value, and two scripts.
  const std::vector<std::vector<std::string_view>> usage = {{}, {"--bogus"}, {"--library"}, {"a.json", "b.json"}};
  for (const auto& args : usage) EXPECT_EQ(HostMain("/x/vorta", args, out, err), 2);

  // A script it cannot read is named with the reason.
  const std::string missing = (dir_ / "missing.json").string();
  const std::string folder = dir_.string();
  for (const auto& [path, reason] : {std::pair{missing, "No such file or directory"}, std::pair{folder, "it is a folder"}}) {
    // The check below compares the whole text, so anything the usage cases or the previous pass
    // wrote has to go first.
    err.str({});
    const std::vector<std::string_view> unreadable{path};
    EXPECT_EQ(HostMain("/x/vorta", unreadable, out, err), 1);
    EXPECT_EQ(err.str(), "vorta: cannot read " + path + ": " + reason + "\n");
  }

  // Without --library the program looks beside itself and in its parent.
  const std::string script = (dir_ / "s.json").string();
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before HostMain reads it.
  std::ofstream(script) << R"([{"create": "RtProbe"}])";
  err.str({});
  const std::vector<std::string_view> run{script};
  // The program path need not exist. Nothing here creates bin or puts a library into dir_, so the
  // search beside the program and in the parent finds none.
  EXPECT_EQ(HostMain((dir_ / "bin" / "vorta").string(), run, out, err), 1);
  EXPECT_NE(err.str().find("libvorta.so not found beside"), std::string::npos) << err.str();
  const std::vector<std::string_view> withLibrary{"--library", "/nonexistent/libvorta.so", script};
  EXPECT_EQ(HostMain("/x/vorta", withLibrary, out, err), 1);
  EXPECT_NE(err.str().find("cannot load the library"), std::string::npos) << err.str();
}

TEST_F(HostTest, DocumentsAreCreatedSavedReopenedAndPassedAsHandles) {
  // The id that save returns is what reopens the note, so this script proves the round trip
  // through the database and not just the creation.
  ASSERT_EQ(Run(R"([
    {"document": {"db": "t.rzd", "create": true, "items": {"Subject": "Hi", "Size": 3, "Tags": ["a", "b"]}}, "as": "doc"},
    {"save": "doc", "as": "id"},
    {"document": {"db": "t.rzd", "note": "$id"}, "as": "again"},
    {"create": "RtProbe", "as": "p"},
    {"call": "p.Echo", "args": ["$again"], "as": "handle"},
    {"print": ["saved", "$handle"]}
  ])"),
            0)
      << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "data" / "t.rzd"));
  // Only the start is compared, since the text of the handle is not fixed.
  EXPECT_EQ(out_.str().rfind("saved ", 0), 0u) << out_.str();

  // This run relies on the t.rzd that the first script left behind, so the failure is about the
  // note and not about a missing database.
  EXPECT_EQ(Run(R"([{"document": {"db": "t.rzd", "note": 999999}, "as": "d"}])"), 1);
  EXPECT_NE(err_.str().find("step 1 (document): cannot open note 999999"), std::string::npos) << err_.str();
  EXPECT_EQ(Run(R"([{"document": {"db": "t.rzd"}}])"), 1);
  EXPECT_NE(err_.str().find("give either \"create\": true or \"note\": ID"), std::string::npos);
}

}  // namespace
}  // namespace vorta
