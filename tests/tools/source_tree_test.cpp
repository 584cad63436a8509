// Checks over the source tree itself: file access only through the
// platform's file services, and the set-up a new user meets (the run and
// test scripts, the fuzz script's answers, the examples and the README's
// list of them, the recipes of docs/recipes/ and the files they lead to),
// folders whose modules include one another in one order, the engine's
// folders, each a library that declares only what it defines, and member
// ids written only by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "foundation/base/member_ids.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = VORTA_SOURCE_DIR;

// A direct open: a C stream, a C++ file stream, or a system open with its
// O_ flags.
const std::regex kDirectOpen(R"((\bfopen\b|\bfreopen\b|\bstd::[io]?fstream\b|\bopen(at)?\s*\([^;]*\bO_[A-Z]+))");

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, '|');)
    if (!part.empty()) out.push_back(part);
  return out;
}

// The text with comments and string literals blanked, so that a word in
// either is no call.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  enum { Code, Line, Block, Text, Char } state = Code;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i], next = i + 1 < out.size() ? out[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line;
        else if (c == '/' && next == '*') state = Block;
        else if (c == '"') state = Text;
        else if (c == '\'') state = Char;
        continue;
      case Line:
        if (c == '\n') state = Code;
        break;
      case Block:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = Code;
          continue;
        }
        break;
      case Text:
      case Char:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size()) out[++i] = ' ';
          continue;
        }
        if (c == (state == Text ? '"' : '\'')) {
          state = Code;
          continue;
        }
        break;
    }
    if (c != '\n') out[i] = ' ';
  }
  return out;
}

// Every file of the library (each folder of the layer list but the
// platform's own) opens files through platform/os: no C or C++ stream and
// no system open (a call with O_ flags) of its own.
TEST(SourceTree, TheLibraryOpensFilesOnlyThroughThePlatform) {
  std::vector<std::string> found;
  std::size_t files = 0;
  for (const std::string& folder : Split(VORTA_FOLDERS)) {
    // The platform is where the file services live; the host reads the
    // script named on its command line as the user's own file.
    if (folder == "platform" || folder == "tools") continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      const std::string code = CodeOnly(ReadFile(entry.path()));
      std::istringstream lines(code);
      std::size_t number = 0;
      for (std::string line; std::getline(lines, line);) {
        ++number;
        if (std::regex_search(line, kDirectOpen))
          found.push_back(fs::relative(entry.path(), kRoot).string() + ":" + std::to_string(number));
      }
    }
  }
  EXPECT_GT(files, 100u);
  EXPECT_TRUE(found.empty()) << [&] {
    std::string all;
    for (const auto& f : found) all += f + "\n";
    return all;
  }();
}

// The checker finds what it is for.
TEST(SourceTree, TheCheckerSeesDirectOpensAndNotTheirMentions) {
  struct Case {
    const char* code;
    bool direct;
  };
  const Case cases[] = {
      {"std::FILE* f = std::fopen(p, \"rb\");", true},
      {"std::ifstream in(path);", true},
      {"int fd = ::open(p, O_RDONLY);", true},
      {"int fd = open(p, O_RDONLY);", true},
      {"// fopen is not used here", false},
      {"const char* t = \"fopen(\";", false},
      {"if (report.open()) return;", false},
      {"const std::string_view open(w_.open, 2);", false},
      {"OsOpenFile(p, \"rb\", &f);", false},
  };
  for (const Case& c : cases) EXPECT_EQ(std::regex_search(CodeOnly(c.code), kDirectOpen), c.direct) << c.code;
}

TEST(SourceTree, TheReadmeListsEveryExample) {
  const std::string readme = ReadFile(kRoot / "README.md");
  ASSERT_FALSE(readme.empty());
  std::size_t examples = 0;
  for (const auto& entry : fs::directory_iterator(kRoot / "examples")) {
    if (entry.path().extension() != ".json") continue;
    ++examples;
    const std::string name = "examples/" + entry.path().filename().string();
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " is not in the README";
  }
  EXPECT_GT(examples, 10u);
}

// scripts/run builds the host's targets alone, in the directory and with
// the compiler cache of scripts/test; the scripts that run the tests take
// CTEST_PARALLEL_LEVEL when it is set.
TEST(SourceTree, TheRunScriptBuildsOnlyTheHostAndSharesTheTestBuild) {
  const std::string run = ReadFile(kRoot / "scripts/run");
  const std::string test = ReadFile(kRoot / "scripts/test");
  ASSERT_FALSE(run.empty());
  ASSERT_FALSE(test.empty());
  EXPECT_NE(run.find("--target vorta_host"), std::string::npos);
  const std::regex build(R"(cmake --build "\$build"([^\n]*))");
  for (auto it = std::sregex_iterator(run.begin(), run.end(), build); it != std::sregex_iterator(); ++it)
    EXPECT_NE((*it)[1].str().find("--target"), std::string::npos) << "scripts/run builds everything: " << (*it)[0];
  for (const std::string* script : {&run, &test}) {
    EXPECT_NE(script->find("source scripts/build-cache"), std::string::npos);
    EXPECT_NE(script->find("build=${VORTA_BUILD_DIR:-build}"), std::string::npos);
    EXPECT_NE(script->find("\"${cache_flags[@]}\""), std::string::npos);
  }
  for (const char* name : {"scripts/run", "scripts/test", "scripts/fuzz"}) {
    const std::string text = ReadFile(kRoot / name);
    for (std::size_t at = text.find("ctest "); at != std::string::npos; at = text.find("ctest ", at + 1)) {
      const std::string line = text.substr(at, text.find('\n', at) - at);
      if (line.find(" -j") != std::string::npos) {
        EXPECT_NE(line.find("CTEST_PARALLEL_LEVEL"), std::string::npos) << name << ": " << line;
      }
    }
  }
}

// The fuzz script's --help answers without building anything, and a run
// length that is no number is refused before the build starts.
TEST(SourceTree, TheFuzzScriptAnswersHelpAndRefusesAWrongLength) {
  const std::string script = (kRoot / "scripts/fuzz").string();
  std::string help;
  const int helped = test_support::RunCommand("'" + script + "' --help", &help);
  ASSERT_TRUE(WIFEXITED(helped)) << help;
  EXPECT_EQ(WEXITSTATUS(helped), 0) << help;
  for (const char* word : {"SECONDS", "VORTA_FUZZ_JOBS", "VORTA_FUZZ_SKIP", "VORTA_FUZZ_RUNS", "VORTA_FUZZ_BUDGET"})
    EXPECT_NE(help.find(word), std::string::npos) << word << " missing from:\n" << help;
  EXPECT_EQ(help.find("set -euo"), std::string::npos) << help;
  std::string wrong;
  const int refused = test_support::RunCommand("'" + script + "' 10s", &wrong);
  ASSERT_TRUE(WIFEXITED(refused)) << wrong;
  EXPECT_EQ(WEXITSTATUS(refused), 2) << wrong;
  EXPECT_NE(wrong.find("'10s'"), std::string::npos) << wrong;
}

// A script that is not there fails scripts/run before it builds anything
// or empties the output folder an earlier run filled.
TEST(SourceTree, TheRunScriptKeepsTheOutputFolderWhenAScriptIsMissing) {
  const fs::path out = fs::temp_directory_path() / ("run-out-" + std::to_string(::getpid()));
  fs::create_directories(out);
  { std::ofstream(out / ".vorta-run"); }
  { std::ofstream(out / "Ελλάδα.html") << "<p>kept</p>"; }
  std::string said;
  const int status =
      test_support::RunCommand("'" + (kRoot / "scripts/run").string() + "' examples/nosuch.json '" + out.string() + "'", &said);
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 1) << said;
  EXPECT_NE(said.find("nosuch.json"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(out / "Ελλάδα.html")) << said;
  std::error_code ec;
  fs::remove_all(out, ec);
}

// The option harnesses' dictionary: the committed file is what its script
// writes from today's sources, so an option word added or dropped cannot
// leave it stale.
TEST(SourceTree, TheOptionsDictionaryIsWhatItsScriptWrites) {
  const fs::path out = fs::temp_directory_path() / ("options-" + std::to_string(::getpid()) + ".dict");
  std::string said;
  const int status = test_support::RunCommand(
      "'" + (kRoot / "scripts/make-options-dict").string() + "' '" + out.string() + "' '" + kRoot.string() + "'", &said);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_EQ(ReadFile(out), ReadFile(kRoot / "fuzz/dict/options.dict"))
      << "fuzz/dict/options.dict is stale: run scripts/make-options-dict";
  fs::remove(out);
}

// Option words are the whole literals the code reads: not a comment's
// mention, nor the "="-ended last line of a base64 picture.
TEST(SourceTree, TheOptionsDictionaryTakesOptionWordsAndNotDataOrComments) {
  const fs::path root = fs::temp_directory_path() / ("options-src-" + std::to_string(::getpid()));
  fs::create_directories(root / "export");
  std::ofstream(root / "export/fixture.cpp")
      << "// \"InComment=\" is a mention.\n"
         "/* \"InBlock=\" too */\n"
         "constexpr char kPicture[] =\n"
         "    \"R0lGODlhBwAHAKUP\"\n"
         "    \"cyx1wnRyxTvHyMAqT87PUAsJADs=\";\n"
         "const char k[] = R\"(RawWord=)\";\n"
         "bool Read(const char* o) { return GetOption(o, \"Überschrift\") && GetOption(o, \"TitleFont=\") && q == '\"'"
         " && GetOption(o, \"Font2=\"); }\n";
  const fs::path out = root / "options.dict";
  std::string said;
  const int status = test_support::RunCommand(
      "'" + (kRoot / "scripts/make-options-dict").string() + "' '" + out.string() + "' '" + root.string() + "'", &said);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  const std::string dict = ReadFile(out);
  const std::string words = dict.substr(dict.find('\n') + 1, dict.find("\"'\"") - dict.find('\n') - 1);
  EXPECT_EQ(words, "\"Font2=\"\n\"RawWord=\"\n\"TitleFont=\"\n") << dict;
  std::error_code ec;
  fs::remove_all(root, ec);
}

// scripts/install-deps on a machine where every package is there but no
// npm command (a stock Debian's nodejs): it installs Debian's npm package,
// which the Nu checker's install needs; where a Node.js build brings npm
// (and conflicts with that package) it asks for nothing. The package tools
// are stand-ins that log what they are asked.
TEST(SourceTree, TheDependencyScriptInstallsNpmOnlyWhereNoNodejsBringsIt) {
  const fs::path root = fs::temp_directory_path() / ("deps-" + std::to_string(::getpid()));
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  fs::create_directories(root / "scripts");
  fs::create_directories(root / ".validators");
  fs::copy_file(kRoot / "scripts/install-deps", root / "scripts/install-deps");
  for (const char* tool : {"env", "bash", "grep", "id", "cat", "dirname", "chmod"}) {
    std::string where = test_support::CommandOutput(std::string("command -v ") + tool);
    while (!where.empty() && where.back() == '\n') where.pop_back();
    ASSERT_FALSE(where.empty()) << tool;
    fs::create_symlink(where, bin / tool);
  }
  const std::string shebang = "#!" + (bin / "bash").string() + "\n";
  auto stub = [&](const char* name, const std::string& body) {
    std::ofstream(bin / name) << shebang << body;
    fs::permissions(bin / name, fs::perms::owner_all);
  };
  // Every package is installed but npm, until it is.
  stub("dpkg-query", "[ \"$3\" = npm ] && [ ! -e '" + (bin / "npm").string() + "' ] && exit 1\n"
                     "printf 'install ok installed'\n");
  stub("sudo", "\"$@\"\n");
  // Installing npm makes the command (an npm that installs nothing).
  stub("apt-get", "echo \"$*\" >> '" + (root / "asked").string() + "'\n"
                  "case \" $* \" in *' npm '*) printf '#!%s\\n' '" + (bin / "bash").string() + "' > '" +
                      (bin / "npm").string() + "'; chmod +x '" + (bin / "npm").string() + "';; esac\n");
  const std::string run = "PATH='" + bin.string() + "' '" + (root / "scripts/install-deps").string() + "'";
  for (const char* machine : {"stock Debian", "Node.js with its own npm", "stock Debian, npm installed"}) {
    SCOPED_TRACE(machine);
    if (std::string_view(machine) == "Node.js with its own npm") {
      fs::remove(bin / "npm");
      stub("npm", "true\n");
    }
    std::error_code ec;
    fs::remove(root / "asked", ec);
    fs::remove(root / ".validators/vnu-version", ec);
    std::string said;
    const int status = test_support::RunCommand(run, &said);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    const std::string asked = ReadFile(root / "asked");
    if (std::string_view(machine) == "stock Debian") {
      EXPECT_NE(asked.find("install"), std::string::npos) << asked;
      EXPECT_NE((" " + asked).find(" npm\n"), std::string::npos) << asked;
    } else {
      EXPECT_EQ(asked, "") << said;
    }
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

// --- recipes ------------------------------------------------------------

// A recipe's steps: a line "N. " begins one, the indented lines after it
// go on with it.
struct RecipeStep {
  int number = 0;
  std::string text;
};

std::vector<RecipeStep> StepsOf(const std::string& recipe) {
  std::vector<RecipeStep> steps;
  const std::regex begins(R"(^(\d+)\. (.*)$)");
  std::stringstream in(recipe);
  bool inStep = false;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, begins)) {
      steps.push_back({std::stoi(m[1]), m[2]});
      inStep = true;
    } else if (inStep && line.rfind("  ", 0) == 0) {
      steps.back().text += " " + line;
    } else {
      inStep = false;
    }
  }
  return steps;
}

// The texts between backticks.
std::vector<std::string> Quoted(std::string_view text) {
  std::vector<std::string> spans;
  for (std::size_t at = text.find('`'); at != std::string_view::npos;) {
    const std::size_t end = text.find('`', at + 1);
    if (end == std::string_view::npos) break;
    spans.emplace_back(text.substr(at + 1, end - at - 1));
    at = text.find('`', end + 1);
  }
  return spans;
}

// Runs of white space as one space: a quoted text may be wrapped in either
// file.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!space) out += c;
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

// The place of a file's folder in the build's order; -1 for a folder of
// no layer (tests/, docs/, fuzz/, the top).
int LayerOf(const std::string& file, const std::vector<std::string>& folders) {
  const std::string folder = fs::path(file).parent_path().string();
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (folders[i] == folder) return static_cast<int>(i);
  return -1;
}

// What a recipe says that the tree does not hold: steps out of their
// numbers, a step that names no file, a file or folder that is not there,
// a text a step quotes from its file that the file lacks, a step in a
// layer before the one of the step ahead of it, and no test to add.
std::vector<std::string> RecipeFaults(const std::string& recipe, const fs::path& root,
                                      const std::vector<std::string>& folders) {
  std::vector<std::string> faults;
  const std::vector<RecipeStep> steps = StepsOf(recipe);
  if (steps.empty()) faults.push_back("no steps");
  int expected = 1, layer = -1;
  bool test = false;
  for (const RecipeStep& step : steps) {
    const std::string label = "step " + std::to_string(step.number);
    if (step.number != expected) faults.push_back(label + " comes where step " + std::to_string(expected) + " belongs");
    expected = step.number + 1;
    const std::size_t followed = step.text.find("Followed:");
    const std::vector<std::string> named = Quoted(std::string_view(step.text).substr(0, followed));
    if (named.empty() || !fs::is_regular_file(root / named.front())) {
      faults.push_back(label + " names no file of the tree" + (named.empty() ? "" : ": " + named.front()));
      continue;
    }
    const std::string& file = named.front();
    for (const std::string& path : named)
      if (path.find('/') != std::string::npos && path.find(' ') == std::string::npos && path[0] != '/' &&
          !fs::exists(root / path))
        faults.push_back(label + " names " + path + ", which is not there");
    test = test || file.rfind("tests/", 0) == 0;
    if (const int at = LayerOf(file, folders); at >= 0) {
      if (at < layer) faults.push_back(label + " (" + file + ") goes back to an earlier layer");
      layer = at;
    }
    if (followed == std::string::npos) {
      faults.push_back(label + " shows nothing of " + file);
      continue;
    }
    const std::string text = Squeezed(ReadFile(root / file));
    const std::vector<std::string> shown = Quoted(std::string_view(step.text).substr(followed));
    if (shown.empty()) faults.push_back(label + " shows nothing of " + file);
    for (const std::string& quote : shown)
      if (text.find(Squeezed(quote)) == std::string::npos) faults.push_back(label + ": " + file + " lacks " + quote);
  }
  if (!test) faults.push_back("no test to add");
  return faults;
}

// Each recipe was followed once, for a member, an option word, an element
// and a format that exist: its files are there, in the layers' order, and
// hold what its steps quote of them. The README leads to each.
TEST(SourceTree, EveryRecipeLeadsToFilesThatHoldWhatItsStepsSay) {
  const std::string readme = ReadFile(kRoot / "README.md");
  const std::vector<std::string> folders = Split(VORTA_FOLDERS);
  for (const char* name : {"docs/recipes/script-member.md", "docs/recipes/option-word.md",
                           "docs/recipes/imported-element.md", "docs/recipes/export-format.md"}) {
    SCOPED_TRACE(name);
    const std::string recipe = ReadFile(kRoot / name);
    ASSERT_FALSE(recipe.empty());
    EXPECT_NE(readme.find(std::string("(") + name + ")"), std::string::npos) << "the README does not link it";
    for (const std::string& fault : RecipeFaults(recipe, kRoot, folders)) ADD_FAILURE() << fault;
  }
}

TEST(SourceTree, TheRecipeCheckSeesStepsThatNoLongerHold) {
  const std::string recipe =
      "# Ελληνικά\n"
      "1. `collection/core/object/coll.h`: the entry.\n"
      "   Followed: `static void AddByFormula(KeldoCollection* c,\n"
      "   RsxMethodCall* call);`\n"
      "2. `script/classes/member_ids_table.cpp`: the id. Followed: `{collection_member::kAddByFormula, \"AddByFormula\"}`\n"
      "4. `script/classes/member_ids_table.cpp`: Followed: `{collection_member::kAddByFormula, \"Добавить\"}`\n"
      "5. `script/classes/gone_table.cpp`: Followed: `{1}`\n"
      "6. `tools/reference_notes.cpp` after `docs/recipes/nowhere.md`. Followed: `AddByFormula`\n";
  const std::vector<std::string> faults = RecipeFaults(recipe, kRoot, Split(VORTA_FOLDERS));
  const std::vector<std::string> expected = {
      "step 2 (script/classes/member_ids_table.cpp) goes back to an earlier layer",
      "step 4 comes where step 3 belongs",
      "step 4: script/classes/member_ids_table.cpp lacks {collection_member::kAddByFormula, \"Добавить\"}",
      "step 5 names no file of the tree: script/classes/gone_table.cpp",
      "step 6 names docs/recipes/nowhere.md, which is not there",
      "no test to add",
  };
  EXPECT_EQ(faults, expected);
}

// --- folders of a layered area ------------------------------------------

// What keeps the sub-folders of `area` from holding the layer order: a
// sub-folder with sources that the order does not name (the layer check
// would count its files as the area's own), or the area named before one
// of its sub-folders (they could then include the area's top files, which
// use them all).
std::vector<std::string> LayerOrderFaults(const fs::path& root, const std::string& area,
                                          const std::vector<std::string>& folders) {
  std::vector<std::string> faults;
  std::map<std::string, int> places;
  for (const std::string& folder : folders) places.emplace(folder, static_cast<int>(places.size()));
  const auto place = [&](const std::string& folder) {
    const auto found = places.find(folder);
    return found == places.end() ? -1 : found->second;
  };
  const int own = place(area);
  std::set<std::string> withSources;
  for (const auto& entry : fs::recursive_directory_iterator(root / area)) {
    const fs::path& file = entry.path();
    if (file.extension() == ".h" || file.extension() == ".cpp") {
      const std::string folder = fs::relative(file.parent_path(), root).generic_string();
      if (folder != area) withSources.insert(folder);
    }
  }
  for (const std::string& folder : withSources) {
    const int at = place(folder);
    if (at < 0) faults.push_back(folder + " holds sources but is no folder of the layer order");
    else if (own >= 0 && at > own) faults.push_back(area + " comes before its sub-folder " + folder);
  }
  return faults;
}

// Each sub-folder of the renderer is a layer of its own, its top folder
// last: the layer check then holds that no include runs back up inside it.
TEST(SourceTree, EachSubFolderOfTheRendererIsALayerOfItsOwn) {
  for (const std::string& fault : LayerOrderFaults(kRoot, "render", Split(VORTA_FOLDERS))) ADD_FAILURE() << fault;
}

// So is each sub-folder of the engine (the engine has no top files).
TEST(SourceTree, EachSubFolderOfTheEngineIsALayerOfItsOwn) {
  for (const std::string& fault : LayerOrderFaults(kRoot, "richtext/engine", Split(VORTA_FOLDERS)))
    ADD_FAILURE() << fault;
}

TEST(SourceTree, TheLayerOrderCheckSeesAnUnnamedSubFolderAndATopNamedFirst) {
  // The order without render/table, and render/ named before render/loop.
  std::vector<std::string> folders;
  for (const std::string& folder : Split(VORTA_FOLDERS)) {
    if (folder == "render/loop") folders.push_back("render");
    if (folder != "render/table" && folder != "render") folders.push_back(folder);
  }
  const std::vector<std::string> expected = {"render comes before its sub-folder render/loop",
                                             "render/table holds sources but is no folder of the layer order"};
  EXPECT_EQ(LayerOrderFaults(kRoot, "render", folders), expected);
}

// --- include knots ------------------------------------------------------

// A folder's modules (a header with its source) and the modules of the
// same folder each one's files include.
std::map<std::string, std::set<std::string>> ModuleIncludes(const fs::path& root, const std::string& folder) {
  std::map<std::string, std::set<std::string>> includes;
  for (const auto& entry : fs::directory_iterator(root / folder)) {
    const fs::path& file = entry.path();
    if (file.extension() == ".h" || file.extension() == ".cpp") includes[file.stem().string()];
  }
  const std::regex local("#include \"" + folder + "/([A-Za-z0-9_]+)\\.h\"");
  for (const auto& entry : fs::directory_iterator(root / folder)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".h" && file.extension() != ".cpp") continue;
    const std::string text = ReadFile(file), module = file.stem().string();
    for (std::sregex_iterator it(text.begin(), text.end(), local), end; it != end; ++it)
      if ((*it)[1] != module && includes.contains((*it)[1])) includes[module].insert((*it)[1]);
  }
  return includes;
}

// The modules that reach back to themselves through what they include,
// each with the way round.
std::vector<std::string> IncludeKnots(const std::map<std::string, std::set<std::string>>& includes) {
  std::vector<std::string> knots;
  for (const auto& [module, _] : includes) {
    // The shortest way from `module` back to it, by a walk in breadth.
    std::map<std::string, std::string> from;
    std::vector<std::string> next{module};
    std::string back;
    for (std::size_t at = 0; at < next.size() && back.empty(); ++at) {
      for (const std::string& to : includes.at(next[at])) {
        if (to == module) {
          back = next[at];
          break;
        }
        if (from.emplace(to, next[at]).second) next.push_back(to);
      }
    }
    if (back.empty()) continue;
    std::string way = module;
    for (std::string m = back; m != module; m = from.at(m)) way.insert(0, m + " -> ");
    knots.push_back(module + " -> " + way);
  }
  return knots;
}

// A folder whose modules include one another in one order: its state
// header includes no driver, and a reader starts at the modules nothing
// else includes.
TEST(SourceTree, TheMimeExportsModulesIncludeOneAnotherWithoutAKnot) {
  for (const std::string& knot : IncludeKnots(ModuleIncludes(kRoot, "export/mime"))) ADD_FAILURE() << knot;
}

TEST(SourceTree, TheCollectionObjectsModulesIncludeOneAnotherWithoutAKnot) {
  for (const std::string& knot : IncludeKnots(ModuleIncludes(kRoot, "collection/core/object"))) ADD_FAILURE() << knot;
}

TEST(SourceTree, TheKnotCheckFindsTheWayRound) {
  const std::map<std::string, std::set<std::string>> includes = {
      {"driver", {"state", "step"}}, {"step", {"state"}}, {"state", {"driver"}}, {"alone", {}}};
  const std::vector<std::string> expected = {"driver -> state -> driver", "state -> driver -> state",
                                             "step -> state -> driver -> step"};
  EXPECT_EQ(IncludeKnots(includes), expected);
}

// --- engine test lists --------------------------------------------------

struct TestFolder {
  std::set<std::string> sources;  // the test sources that lie in it
  std::string list;               // its tests.cmake
};

// What keeps each sub-folder's tests.cmake from listing exactly the test
// sources beside it: a reader finds a test's build entry next to the test.
std::vector<std::string> TestListFaults(const std::map<std::string, TestFolder>& folders) {
  static const std::regex listed(R"(\$\{CMAKE_CURRENT_LIST_DIR\}/([^\s)]+\.cpp))");
  std::vector<std::string> faults;
  for (const auto& [name, folder] : folders) {
    std::set<std::string> entries;
    for (std::sregex_iterator it(folder.list.begin(), folder.list.end(), listed), end; it != end; ++it)
      entries.insert((*it)[1].str());
    for (const std::string& source : folder.sources)
      if (entries.count(source) == 0)
        faults.push_back(name + "/" + source + " is not listed in " + name + "/tests.cmake");
    for (const std::string& entry : entries)
      if (folder.sources.count(entry) == 0)
        faults.push_back(name + "/tests.cmake lists " + entry + ", which does not lie beside it");
  }
  return faults;
}

const char kEngineTests[] = "tests/richtext/engine";

std::map<std::string, TestFolder> EngineTestFolders() {
  std::map<std::string, TestFolder> folders;
  for (const auto& entry : fs::directory_iterator(kRoot / kEngineTests)) {
    if (!entry.is_directory()) continue;
    TestFolder& folder = folders[entry.path().filename().string()];
    folder.list = ReadFile(entry.path() / "tests.cmake");
    for (const auto& file : fs::directory_iterator(entry.path()))
      if (file.path().extension() == ".cpp") folder.sources.insert(file.path().filename().string());
  }
  return folders;
}

TEST(SourceTree, EachSubFolderOfTheEngineTestsListsItsOwnTests) {
  const std::map<std::string, TestFolder> folders = EngineTestFolders();
  EXPECT_GE(folders.size(), 10u);
  for (const std::string& fault : TestListFaults(folders)) ADD_FAILURE() << fault;
  // The top list takes every sub-folder's.
  const std::string top = ReadFile(kRoot / kEngineTests / "CMakeLists.txt");
  std::smatch areas;
  ASSERT_TRUE(std::regex_search(top, areas, std::regex(R"(foreach\(area ([^)]*)\))")));
  std::set<std::string> included;
  std::stringstream words(areas[1].str());
  for (std::string word; words >> word;) included.insert(word);
  for (const auto& [name, folder] : folders)
    EXPECT_TRUE(included.count(name) != 0) << name << "/tests.cmake is not included";
}

TEST(SourceTree, TheTestListCheckSeesASourceUnlistedAndOneListedFromElsewhere) {
  const std::map<std::string, TestFolder> folders = {
      {"walk",
       {{"a_test.cpp", "b_test.cpp"},
        "SOURCES ${CMAKE_CURRENT_LIST_DIR}/../builder_fixture.h ${CMAKE_CURRENT_LIST_DIR}/a_test.cpp\n"
        "target_sources(x PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../text/c_test.cpp)\n"}},
      {"text", {{"c_test.cpp"}, "SOURCES ${CMAKE_CURRENT_LIST_DIR}/c_test.cpp"}},
  };
  const std::vector<std::string> expected = {"walk/b_test.cpp is not listed in walk/tests.cmake",
                                             "walk/tests.cmake lists ../text/c_test.cpp, which does not lie beside it"};
  EXPECT_EQ(TestListFaults(folders), expected);
}

// --- engine folders -----------------------------------------------------

// The lines of a text, each with the lines it goes on into up to the
// first ';' or '{' when it starts at the first column: the heads of what
// a file declares or defines at namespace level (a class's members are
// indented and not read).
std::vector<std::string> NamespaceHeads(const std::string& text) {
  std::vector<std::string> heads;
  const std::string code = CodeOnly(text);
  for (std::size_t at = 0; at < code.size();) {
    const std::size_t end = code.find('\n', at);
    const std::size_t next = end == std::string::npos ? code.size() : end + 1;
    if (std::isalpha(static_cast<unsigned char>(code[at])) != 0 || code.compare(at, 2, "[[") == 0) {
      const std::size_t stop = code.find_first_of(";{", at);
      heads.push_back(code.substr(at, stop == std::string::npos ? std::string::npos : stop - at + 1));
    }
    at = next;
  }
  return heads;
}

// The function a head names (the word before its first '('), or "" for a
// head of no function: a type, a variable, an alias, a template.
std::string FunctionOf(const std::string& head) {
  static const std::regex kNoFunction(R"(^(namespace|using|typedef|template|struct|class|enum|union|extern|static_assert|constexpr [^(]*=)\b)");
  if (std::regex_search(head, kNoFunction)) return "";
  const std::size_t open = head.find('(');
  if (open == std::string::npos || head.find('=') < open) return "";
  std::size_t begin = open;
  while (begin > 0 && (std::isalnum(static_cast<unsigned char>(head[begin - 1])) != 0 || head[begin - 1] == '_')) --begin;
  return head.substr(begin, open - begin);
}

// The functions a header declares without defining them in place, and
// the functions a file defines.
std::set<std::string> DeclaredFunctions(const std::string& header) {
  std::set<std::string> names;
  for (const std::string& head : NamespaceHeads(header))
    if (head.back() == ';' && !head.starts_with("inline ") && !head.starts_with("constexpr "))
      if (std::string name = FunctionOf(head); !name.empty() && name != "operator") names.insert(name);
  return names;
}

std::set<std::string> DefinedFunctions(const std::string& text) {
  std::set<std::string> names;
  for (const std::string& head : NamespaceHeads(text))
    if (head.back() == '{')
      if (std::string name = FunctionOf(head); !name.empty()) names.insert(name);
  return names;
}

const char kEngine[] = "richtext/engine";

// What an engine folder's headers declare that none of its files defines:
// a function of another folder, declared out of its place.
std::vector<std::string> DeclaredElsewhere(const fs::path& folder) {
  std::set<std::string> defined;
  std::map<std::string, std::string> declared;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".h" && file.extension() != ".cpp") continue;
    const std::string text = ReadFile(file);
    for (const std::string& name : DefinedFunctions(text)) defined.insert(name);
    if (file.extension() == ".h")
      for (const std::string& name : DeclaredFunctions(text)) declared.emplace(name, file.filename().string());
  }
  std::vector<std::string> elsewhere;
  for (const auto& [name, header] : declared)
    if (!defined.contains(name)) elsewhere.push_back(header + ": " + name);
  return elsewhere;
}

// Each folder of the engine is a library of its own, linked in the
// build's order (the layer check holds the order of its links and
// includes), and its headers declare only what the folder defines: the
// cases and steps of a folder are declared by the folder, and an earlier
// folder reaches a later one only through what the last folder installs.
TEST(SourceTree, EachEngineFolderIsALibraryThatDeclaresOnlyWhatItDefines) {
  std::size_t folders = 0;
  for (const auto& entry : fs::directory_iterator(kRoot / kEngine)) {
    if (!entry.is_directory()) continue;
    ++folders;
    const fs::path& folder = entry.path();
    const std::string lists = ReadFile(folder / "CMakeLists.txt");
    EXPECT_NE(lists.find("vorta_module(vorta_engine_" + folder.filename().string()), std::string::npos)
        << folder << " builds no library of its own";
    EXPECT_EQ(lists.find("target_sources("), std::string::npos) << folder << " adds its sources to another library";
    for (const std::string& stray : DeclaredElsewhere(folder)) ADD_FAILURE() << folder.filename() << "/" << stray;
  }
  EXPECT_GT(folders, 1u);
}

// Each sub-folder of the renderer declares in its headers only what its
// own files define, so that a folder's header leads to the folder's code.
TEST(SourceTree, EachSubFolderOfTheRendererDeclaresOnlyWhatItDefines) {
  for (const auto& entry : fs::directory_iterator(kRoot / "render")) {
    if (!entry.is_directory()) continue;
    for (const std::string& stray : DeclaredElsewhere(entry.path()))
      ADD_FAILURE() << "render/" << entry.path().filename().string() << "/" << stray;
  }
}

TEST(SourceTree, TheDeclarationCheckTellsDeclarationsFromDefinitions) {
  const std::string header =
      "// Reads(a) in a comment is none.\n"
      "Status Reads(const char* name);\n"
      "const Row* FindRow(std::uint16_t code,\n"
      "                   bool exact);\n"
      "inline bool Small(int n) { return n < 2; }\n"
      "constexpr int kLimit = Limit(3);\n"
      "struct Frame {\n"
      "  Status Member(int);\n"
      "};\n"
      "using Step = Status (*)(int);\n";
  EXPECT_EQ(DeclaredFunctions(header), (std::set<std::string>{"FindRow", "Reads"}));
  const std::string source =
      "Status Reads(const char* name) {\n"
      "  return Look(name);\n"
      "}\n"
      "const Row* FindRow(std::uint16_t code,\n"
      "                   bool exact) {\n"
      "  return nullptr;\n"
      "}\n"
      "Status Declared(int);\n";
  EXPECT_EQ(DefinedFunctions(source), (std::set<std::string>{"FindRow", "Reads"}));
  EXPECT_EQ(DefinedFunctions(header + "[[gnu::always_inline]] inline Status Fast(int n) {\n}\n"),
            (std::set<std::string>{"Fast", "Small"}));
}

// The member ids by name: each number is written once, in the header that
// names it, and every other file of the library says the name.
const fs::path kMemberIdHeader = "foundation/base/member_ids.h";

// The numbers the header names.
std::set<long> NamedMemberIds(const std::string& header) {
  static const std::regex definition(R"(constexpr std::uint16_t k\w+ = (\d+);)");
  std::set<long> ids;
  for (std::sregex_iterator it(header.begin(), header.end(), definition), end; it != end; ++it)
    ids.insert(std::stol((*it)[1].str()));
  return ids;
}

bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.'; }

// A decimal literal, with or without its suffix (2448, 2448u).
bool IsDecimalLiteral(std::string_view word) {
  const std::size_t digits = std::min(word.find_first_not_of("0123456789"), word.size());
  return digits != 0 && digits < 10 && word.find_first_not_of("uUlL", digits) == std::string_view::npos;
}

// `code` with each number blanked that stands alone as an argument of an
// assertion (EXPECT_EQ(id, 2451u)): the value a test expects may stay a
// number, to check the value behind the name; a number inside a call
// within the assertion is still a call's.
std::string WithoutExpectedNumbers(std::string code) {
  const auto blank = [&code](std::size_t from, std::size_t to) {
    const std::size_t first = code.find_first_not_of(" \n", from);
    const std::size_t last = code.find_last_not_of(" \n", to - 1);
    if (first < to && last >= first && IsDecimalLiteral(std::string_view(code).substr(first, last + 1 - first)))
      std::fill(code.begin() + static_cast<std::ptrdiff_t>(first), code.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                ' ');
  };
  const auto macroChar = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  for (std::size_t i = 0; (i = code.find('(', i)) != std::string::npos; ++i) {
    std::size_t head = i;
    while (head > 0 && macroChar(code[head - 1])) --head;
    const std::string_view macro = std::string_view(code).substr(head, i - head);
    if (!macro.starts_with("EXPECT_") && !macro.starts_with("ASSERT_")) continue;
    if (head > 0 && WordChar(code[head - 1])) continue;
    std::size_t cell = i + 1;
    for (std::size_t at = cell, depth = 0; at < code.size(); ++at) {
      const char c = code[at];
      if (c == '(' || c == '{' || c == '[') {
        ++depth;
      } else if ((c == ')' || c == '}' || c == ']') && depth-- == 0) {
        blank(cell, at);
        break;
      } else if (c == ',' && depth == 0) {
        blank(cell, at);
        cell = at + 1;
      }
    }
  }
  return code;
}

// Each number of `ids` that stands in the code of `text` as a number of its
// own (not in a comment or a text, not part of a name or a longer number,
// hexadecimal or with a fraction, not an assertion's expected value):
// "line: number".
std::vector<std::string> BareIds(const std::string& text, const std::set<long>& ids) {
  const std::string code = WithoutExpectedNumbers(CodeOnly(text));
  std::vector<std::string> found;
  std::size_t line = 1;
  for (std::size_t i = 0; i < code.size();) {
    const char c = code[i];
    if (c == '\n') ++line;
    if (!WordChar(c)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < code.size() && WordChar(code[end])) ++end;
    const std::string word = code.substr(i, end - i);
    // A literal's own suffix (2448u) keeps it a number.
    if (IsDecimalLiteral(word) && ids.count(std::stol(word)) != 0) found.push_back(std::to_string(line) + ": " + word);
    i = end;
  }
  return found;
}

// The library, its tests, benchmarks and fuzz harnesses say each member id
// by its name.
TEST(SourceTree, NoFileWritesAMemberIdAsANumber) {
  const std::set<long> ids = NamedMemberIds(ReadFile(kRoot / kMemberIdHeader));
  ASSERT_GT(ids.size(), 400u);
  // Numbers that are no member ids where they stand.
  const std::set<std::string> others = {
      // Character set numbers.
      "foundation/base/charset_table.cpp: 2816",
      "foundation/base/charset_table.cpp: 2817",
      "foundation/base/charset_table.cpp: 2832",
      "platform/text/charset_ids.cpp: 2816",
      "platform/text/charset_ids.cpp: 2817",
      "platform/text/charset_ids.cpp: 2832",
      "tests/platform/text/converter_test.cpp: 2816",
      // Sizes, places and dates.
      "richtext/engine/pictures/graphic_repair.cpp: 2400",          // a picture's height
      "tests/files/file_times_test.cpp: 2107",                      // a year
      "tests/htmlimport/convert_structure_test.cpp: 1803",          // an indent
      "tests/platform/graphic/bmp_header_test.cpp: 2817",           // a bitmap's width
      "tests/render/paragraph_test.cpp: 1728",                      // an indent
      "tests/richtext/engine/tables/table_builder_test.cpp: 2440",  // a cell's edge
  };
  std::vector<std::string> roots = Split(VORTA_FOLDERS);
  roots.insert(roots.end(), {"tests", "bench", "fuzz"});
  std::set<fs::path> files;
  for (const std::string& folder : roots)
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".cpp" || ext == ".h") files.insert(fs::relative(entry.path(), kRoot));
    }
  EXPECT_TRUE(files.count(kMemberIdHeader) != 0);
  for (const fs::path& file : files) {
    if (file == kMemberIdHeader) continue;
    for (const std::string& at : BareIds(ReadFile(kRoot / file), ids)) {
      const std::string number = at.substr(at.find(": ") + 2);
      if (others.count(file.string() + ": " + number) == 0) ADD_FAILURE() << file.string() << ":" << at;
    }
  }
}

TEST(SourceTree, TheBareIdCheckSeesNumbersAndNotTheirMentions) {
  const std::set<long> ids = {chunk_member::kAppendHTML, session_member::kSystemDefinedFaces};
  struct Case {
    const char* code;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"{2448, &FaceHTML, Mode::kAppend},", {"1: 2448"}},
      {"x = 1;\ncase 2448u: return 1701;", {"2: 2448u", "2: 1701"}},
      {"{chunk_member::kAppendHTML, &FaceHTML},  // 2448", {}},
      {"const char* t = \"2448\"; char c = '2';", {}},
      {"kMTypes2448, 0x2448, 2448.5, 24480, 12448", {}},
      // An assertion's expected value may stay a number; its calls' may not.
      {"EXPECT_EQ(id, 2448u);\nASSERT_EQ(\n    gRuns[0].op, 2448) << 1701;", {"3: 1701"}},
      {"EXPECT_EQ(Run(2448), 0);\nEXPECT_EQ(ids, (std::vector<int>{1701}));\nMY_EXPECT_EQ(x, 2448);",
       {"1: 2448", "2: 1701", "3: 2448"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BareIds(c.code, ids), c.found) << c.code;
}


// The operation codes by name: the catalogue's rows, the cases' headers,
// the tables of codes and every call that passes a code say its name; the
// number stands only in the header that names it.
const fs::path kOpCodeHeader = "richtext/chunk/runner/chunk_opcodes.h";

// The number a cell writes, or -1 (a cast of a number is still one:
// static_cast<std::uint16_t>(22), std::uint16_t{22}, 22u).
long NumberIn(std::string_view cell) {
  if (cell.starts_with("static_cast<") && cell.ends_with(")")) {
    const std::size_t open = cell.find(">(");
    if (open == std::string_view::npos) return -1;
    cell = cell.substr(open + 2, cell.size() - open - 3);
  }
  if (cell.starts_with("std::uint16_t{") && cell.ends_with("}")) cell = cell.substr(14, cell.size() - 15);
  while (!cell.empty() && std::string_view("uUlL").find(cell.back()) != std::string_view::npos) cell.remove_suffix(1);
  if (cell.empty() || cell.size() > 9 ||
      !std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stol(std::string(cell));
}

// Every code that has a name: the internal codes and the member ids.
const std::set<long>& NamedCodes() {
  static const std::set<long> codes = [] {
    std::set<long> all = NamedMemberIds(ReadFile(kRoot / kMemberIdHeader));
    const std::set<long> internal = NamedMemberIds(ReadFile(kRoot / kOpCodeHeader));
    all.insert(internal.begin(), internal.end());
    return all;
  }();
  return codes;
}

// A cell that writes a named code as a number (a number no code has, such
// as a test's unknown code, is left alone).
bool IsBareCode(std::string_view cell) { return NamedCodes().count(NumberIn(cell)) != 0; }

// The cells of the list that opens at `at` (just after its '(' or '{'),
// each trimmed, split at the commas of its own level.
std::vector<std::string> CellsAt(const std::string& code, std::size_t at) {
  std::vector<std::string> cells(1);
  for (int depth = 0; at < code.size(); ++at) {
    const char c = code[at];
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  for (std::string& cell : cells) {
    cell.erase(0, cell.find_first_not_of(" \n"));
    cell.erase(cell.find_last_not_of(" \n") + 1);
  }
  return cells;
}

std::size_t LineAt(const std::string& text, std::size_t at) {
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// The calls that hand the engine a code, and which argument the code is.
const std::map<std::string, std::size_t> kCodeCalls = {
    {"ExecuteChunkOperation", 1}, {"ExecuteChunkOperationForItem", 1}, {"RunPropertyOperation", 1},
    {"RunChunkOperation", 2},     {"RunOperationOverItem", 2},
};

// "line: call number" for each call of `calls` that passes its code as a number.
std::vector<std::string> BareCodeCalls(const std::string& text, const std::map<std::string, std::size_t>& calls) {
  const std::string code = CodeOnly(text);
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  std::vector<std::string> found;
  // A word scan, not a regular expression: the tree is large.
  for (std::size_t i = 0; i < code.size();) {
    if (!word(code[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < code.size() && word(code[end])) ++end;
    const auto named = end < code.size() && code[end] == '(' ? calls.find(code.substr(i, end - i)) : calls.end();
    if (named != calls.end()) {
      const std::vector<std::string> args = CellsAt(code, end + 1);
      if (named->second < args.size() && IsBareCode(args[named->second]))
        found.push_back(std::to_string(LineAt(code, i)) + ": " + named->first + " " + args[named->second]);
    }
    i = end;
  }
  return found;
}

// The rows of the table `name` (an array of rows or of codes), as cells.
std::vector<std::vector<std::string>> TableRows(const std::string& code, const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t head = code.find(" " + name + "[] = {");
  if (head == std::string::npos) return rows;
  const std::size_t open = code.find('{', head) + 1;
  for (const std::string& cell : CellsAt(code, open)) {
    if (cell.empty()) continue;
    if (cell.front() == '{')
      rows.push_back(CellsAt(cell, 1));
    else
      rows.push_back({cell});
  }
  return rows;
}

struct CodeTable {
  const char* file;
  const char* table;
  std::vector<std::size_t> columns;  // the cells that hold codes; none: every cell
};

// "table row: number" for each code of the table written as a number.
std::vector<std::string> BareTableCodes(const std::string& text, const CodeTable& table) {
  std::vector<std::string> found;
  const std::vector<std::vector<std::string>> rows = TableRows(CodeOnly(text), table.table);
  if (rows.empty()) found.push_back(std::string(table.table) + " is not there");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    // A table property's index stands where the read code of other rows does.
    const bool tableProperty = row.size() > 2 && row[2] == "chunk_member::kGetTableProperties";
    for (std::size_t c = 0; c < row.size(); ++c) {
      const bool listed =
          table.columns.empty() || std::find(table.columns.begin(), table.columns.end(), c) != table.columns.end();
      if (!listed || (tableProperty && c == 3) || !IsBareCode(row[c])) continue;
      found.push_back(std::string(table.table) + " row " + std::to_string(r + 1) + ": " + row[c]);
    }
  }
  return found;
}

// "line: number" for each case declared with its code beside it.
std::vector<std::string> CodeComments(const std::string& header) {
  static const std::regex declared(R"(Status Case\w+\([^;]*\);\s*//\s*([0-9][0-9, ]*)\n)");
  std::vector<std::string> found;
  for (std::sregex_iterator it(header.begin(), header.end(), declared), end; it != end; ++it)
    found.push_back(std::to_string(LineAt(header, static_cast<std::size_t>(it->position()))) + ": " + (*it)[1].str());
  return found;
}

// "line: number" for each case defined under a comment that opens with
// its code's number instead of its name.
std::vector<std::string> CodeCommentsAboveCases(const std::string& source) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= source.size();) {
    const std::size_t end = std::min(source.find('\n', at), source.size());
    lines.emplace_back(std::string_view(source).substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("Status Case")) continue;
    std::size_t first = i;
    while (first > 0 && lines[first - 1].starts_with("//")) --first;
    while (first < i && lines[first].find_first_not_of("/ ") == std::string_view::npos) ++first;
    if (first == i) continue;
    const std::string_view head = lines[first].substr(lines[first].find_first_not_of("/ "));
    const std::size_t digits = std::min(head.find_first_not_of("0123456789"), head.size());
    if (digits != 0) found.push_back(std::to_string(first + 1) + ": " + std::string(head.substr(0, digits)));
  }
  return found;
}

// The tests' own helpers that hand a code on: each function of `text`
// with a code parameter (std::uint16_t op or code), and which argument it
// is. A name whose overloads disagree is left out.
std::map<std::string, std::size_t> CodeHelpers(const std::string& text) {
  if (text.find("std::uint16_t op") == std::string::npos && text.find("std::uint16_t code") == std::string::npos)
    return {};
  static const std::regex declared(R"(\b(?:Status|void|std::string|bool|int)\s+(\w+)\(([^)]*)\)\s*(?:const\s*)?\{)");
  static const std::regex codeParameter(R"(^std::uint16_t (op|code|opCode)\b)");
  const std::string code = CodeOnly(text);
  std::map<std::string, std::set<long>> places;
  for (std::sregex_iterator it(code.begin(), code.end(), declared), end; it != end; ++it) {
    const std::string parameters = (*it)[2].str();
    const std::vector<std::string> cells = CellsAt(parameters + ")", 0);
    long at = -1;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (std::regex_search(cells[i], codeParameter)) at = static_cast<long>(i);
    if (at >= 0 || places.count((*it)[1].str()) != 0) places[(*it)[1].str()].insert(at);
  }
  std::map<std::string, std::size_t> helpers;
  for (const auto& [name, at] : places)
    if (at.size() == 1 && *at.begin() >= 0) helpers.emplace(name, static_cast<std::size_t>(*at.begin()));
  return helpers;
}

// The helpers a test file may call: its own and those of the test headers
// it includes, and theirs.
void GatherCodeHelpers(const fs::path& file, std::set<fs::path>& seen,
                       std::map<std::string, std::set<std::size_t>>& out) {
  if (!seen.insert(file).second || !fs::exists(kRoot / file)) return;
  const std::string text = ReadFile(kRoot / file);
  static const std::regex included("#include \"(tests/[^\"]+)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), included), end; it != end; ++it)
    GatherCodeHelpers((*it)[1].str(), seen, out);
  for (const auto& [name, at] : CodeHelpers(text)) out[name].insert(at);
}

const CodeTable kCodeTables[] = {
    {"richtext/engine/install/op_catalogue.cpp", "kCatalogue", {0}},
    {"richtext/chunk/runner/operation_runner.cpp", "kModifyingInternal", {}},
    {"richtext/chunk/runner/operation_runner.cpp", "kReadingMembers", {}},
    {"richtext/chunk/properties/chunk_get.cpp", "kReads", {2}},
    {"richtext/chunk/properties/chunk_set.cpp", "kElementWrites", {1}},
    {"richtext/chunk/properties/chunk_name_table.cpp", "kPropertyNames", {3, 4}},
};

TEST(SourceTree, NoTableCaseOrCallWritesAnOperationCodeAsANumber) {
  for (const CodeTable& table : kCodeTables)
    for (const std::string& at : BareTableCodes(ReadFile(kRoot / table.file), table))
      ADD_FAILURE() << table.file << ": " << at;
  std::vector<std::string> roots = Split(VORTA_FOLDERS);
  roots.insert(roots.end(), {"tests", "bench", "fuzz"});
  for (const std::string& folder : roots)
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      const std::string file = fs::relative(path, kRoot).generic_string();
      const std::string text = ReadFile(path);
      std::map<std::string, std::size_t> calls = kCodeCalls;
      if (folder == "tests") {
        std::set<fs::path> seen;
        std::map<std::string, std::set<std::size_t>> helpers;
        GatherCodeHelpers(file, seen, helpers);
        for (const auto& [name, at] : helpers)
          if (at.size() == 1) calls.emplace(name, *at.begin());
      }
      for (const std::string& at : BareCodeCalls(text, calls)) ADD_FAILURE() << file << ":" << at;
      if (file.starts_with("richtext/engine/") && file.ends_with("_cases.h"))
        for (const std::string& at : CodeComments(text)) ADD_FAILURE() << file << ":" << at << " beside a case";
      if (file.starts_with("richtext/engine/") && file.ends_with(".cpp"))
        for (const std::string& at : CodeCommentsAboveCases(text))
          ADD_FAILURE() << file << ":" << at << " above a case";
    }
}

TEST(SourceTree, TheBareCodeCheckSeesNumbersAndNotNames) {
  EXPECT_EQ(BareCodeCalls("RunPropertyOperation(chunk, 38, chunk_member::kCellColor);\n"
                          "RunPropertyOperation(chunk, op::kCellColorGet, 2);\n"
                          "RunOperationOverItem(c, note,\n    static_cast<std::uint16_t>(11), 0);\n"
                          "ExecuteChunkOperation(Pick(chunk, 2), op::kLocate);  // ExecuteChunkOperation(c, 9)\n"
                          "RunOperationOverItem(c, note, 9999, 0);  // a code nothing has\n",
                          kCodeCalls),
            (std::vector<std::string>{"1: RunPropertyOperation 38",
                                      "3: RunOperationOverItem static_cast<std::uint16_t>(11)"}));
  const std::map<std::string, std::size_t> helpers = CodeHelpers(
      "Status Run(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t arg1 = 0) {\n}\n"
      "std::string Read(std::uint16_t code) const {\n}\n"
      "Status Both(std::uint16_t op) {\n}\nStatus Both(KeldoRTChunk* chunk, std::uint16_t op) {\n}\n"
      "Status Plain(int n) {\n}\n");
  EXPECT_EQ(helpers, (std::map<std::string, std::size_t>{{"Read", 0}, {"Run", 1}}));
  EXPECT_EQ(BareCodeCalls("Run(Chunk(\"x\"), 22, 2311);\nRead(op::kTextGet);\nRead(9);\n", helpers),
            (std::vector<std::string>{"1: Run 22", "3: Read 9"}));
  const std::string table =
      "constexpr Row kRows[] = {\n"
      "    {\"Text\", NamePlace::Conversion, chunk_member::kText, 9, op::kTextSet},\n"
      "    {\"TableFit\", NamePlace::Conversion, chunk_member::kGetTableProperties, 3, 0},\n"
      "    {\"Words\", NamePlace::FirstFound, 3, op::kTextStatistics, 0},\n"
      "};\n"
      "constexpr std::uint16_t kCodes[] = {4, op::kPopupTextSet};\n";
  EXPECT_EQ(BareTableCodes(table, {"", "kRows", {3, 4}}), (std::vector<std::string>{"kRows row 1: 9"}));
  EXPECT_EQ(BareTableCodes(table, {"", "kCodes", {}}), (std::vector<std::string>{"kCodes row 1: 4"}));
  EXPECT_EQ(BareTableCodes(table, {"", "kGone", {}}), (std::vector<std::string>{"kGone is not there"}));
  EXPECT_EQ(CodeComments("Status CaseTextGet(ProcessorFrame& frame, OperationState* state);  // 9\n"
                         "Status CaseScriptSet(ProcessorFrame& frame, OperationState* state);  // 62, 64\n"
                         "Status CaseSort(ProcessorFrame& frame, OperationState* state);\n"
                         "// The cases of 2396\n"),
            (std::vector<std::string>{"1: 9", "2: 62, 64"}));
  EXPECT_EQ(CodeCommentsAboveCases("// 9: the first run's text.\n"
                                   "Status CaseTextGet(ProcessorFrame& frame, OperationState* state) {\n}\n"
                                   "// op::kTextSet: the first run, then\n// 10 more.\n"
                                   "Status CaseTextSet(ProcessorFrame& frame, OperationState* state) {\n}\n"
                                   "// 3 is JSON text.\nconstexpr int kJson = 3;\n"
                                   "Status CaseJson(ProcessorFrame& frame, OperationState* state) {\n}\n"
                                   "//\n// 62, 64: scripts cannot be written.\n"
                                   "Status CaseScriptSet(ProcessorFrame& frame, OperationState* state);\n"),
            (std::vector<std::string>{"1: 9", "13: 62"}));
}

}  // namespace
}  // namespace vorta
