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

// Each number of `ids` that stands in the code of `text` as a number of its
// own (not in a comment or a text, not part of a name or a longer number,
// hexadecimal or with a fraction): "line: number".
std::vector<std::string> BareIds(const std::string& text, const std::set<long>& ids) {
  const std::string code = CodeOnly(text);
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
    const std::size_t digits = std::min(word.find_first_not_of("0123456789"), word.size());
    const bool number = digits != 0 && digits < 10 && word.find_first_not_of("uUlL", digits) == std::string::npos;
    if (number && ids.count(std::stol(word.substr(0, digits))) != 0)
      found.push_back(std::to_string(line) + ": " + word);
    i = end;
  }
  return found;
}

TEST(SourceTree, NoFileOfTheLibraryWritesAMemberIdAsANumber) {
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
      "richtext/engine/pictures/graphic_repair.cpp: 2400",  // a picture's height
  };
  std::set<fs::path> files;
  for (const std::string& folder : Split(VORTA_FOLDERS))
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
  const std::set<long> ids = {2448, 1701};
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
  };
  for (const Case& c : cases) EXPECT_EQ(BareIds(c.code, ids), c.found) << c.code;
}

}  // namespace
}  // namespace vorta
