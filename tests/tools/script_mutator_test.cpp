// The whole-run fuzz harness's script mutator, over the examples: whatever
// it changes, every variable a step uses is one an earlier step set (so
// that a mutated script runs past its first steps), and what it makes runs
// through the host.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/script_mutator.h"
#include "tests/tools/host_fixture.h"

// The byte mutations are libFuzzer's; here a text argument stays as it is.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t*, std::size_t size, std::size_t) { return size; }

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The first variable a step uses that no earlier step set, "" when none:
// read here as the host reads a script, apart from the mutator's own code.
std::string FirstUnsetVariable(const std::string& script, std::string* step) {
  cJSON* root = cJSON_Parse(script.c_str());
  if (root == nullptr) return "(not JSON)";
  const cJSON* steps = cJSON_IsArray(root) ? root : cJSON_GetObjectItemCaseSensitive(root, "steps");
  std::set<std::string> set;
  std::string unset;
  auto use = [&](const std::string& name) {
    if (unset.empty() && !set.contains(name)) unset = name;
  };
  auto values = [&](auto& self, const cJSON* node) -> void {
    if (cJSON_IsString(node) && node->valuestring[0] == '$' && node->valuestring[1] != '$' &&
        node->valuestring[1] != '\0')
      use(node->valuestring + 1);
    for (const cJSON* c = node->child; c != nullptr; c = c->next) self(self, c);
  };
  for (const cJSON* s = steps != nullptr ? steps->child : nullptr; s != nullptr && unset.empty(); s = s->next) {
    for (const cJSON* m = s->child; m != nullptr; m = m->next) {
      const std::string key = m->string != nullptr ? m->string : "";
      if ((key == "call" || key == "get" || key == "set") && cJSON_IsString(m)) {
        const std::string target = m->valuestring;
        if (target.find('.') != std::string::npos) use(target.substr(0, target.find('.')));
      } else if (key == "save" && cJSON_IsString(m)) {
        use(m->valuestring);
      } else if (key != "as" && key != "create") {
        values(values, m);
      }
    }
    if (!unset.empty()) {
      char* printed = cJSON_PrintUnformatted(s);
      *step = printed;
      cJSON_free(printed);
    }
    if (const cJSON* as = cJSON_GetObjectItemCaseSensitive(s, "as"); cJSON_IsString(as)) set.insert(as->valuestring);
  }
  cJSON_Delete(root);
  return unset;
}

class ScriptMutatorTest : public HostRunTest {};

TEST_F(ScriptMutatorTest, EveryVariableAStepUsesIsSetBeforeIt) {
  ASSERT_TRUE(fuzz::scripts::ReadClasses(VORTA_MODULE_PATH));
  std::vector<std::string> made;
  std::size_t mutated = 0, examples = 0;
  for (const auto& e : fs::directory_iterator(VORTA_EXAMPLES_DIR)) {
    if (e.path().extension() != ".json") continue;
    ++examples;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    for (unsigned seed = 0; seed < 24; ++seed) {
      std::minstd_rand random(seed + 1);
      std::string buffer = text.str();
      const std::size_t room = buffer.size() * 2 + 4096;
      buffer.resize(room);
      std::size_t size = text.str().size();
      // A few rounds in a row, as the fuzzer mutates what it mutated.
      for (int round = 0; round < 3; ++round) {
        size = fuzz::scripts::Mutate(reinterpret_cast<std::uint8_t*>(buffer.data()), size, room, random);
        const std::string script = buffer.substr(0, size);
        std::string step;
        const std::string unset = FirstUnsetVariable(script, &step);
        ++mutated;
        EXPECT_EQ(unset, "") << e.path().filename() << " seed " << seed << " round " << round << ": " << step;
      }
      // A run of every third example's first mutation keeps the test short.
      if (seed == 0 && examples % 3 == 0) made.push_back(buffer.substr(0, size));
    }
  }
  EXPECT_GT(mutated, 1000u);
  // What it made runs through the host: a step may fail, never the run.
  std::size_t ended = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    std::error_code ec;
    fs::remove_all(dir_ / "data", ec);
    const int status = Run("mutated.json", made[i]);
    EXPECT_TRUE(status == 0 || status == 1) << made[i] << err_.str();
    if (status == 0) ++ended;
  }
  std::printf("%zu of %zu mutated scripts ran to their end\n", ended, made.size());
}

}  // namespace
}  // namespace vorta
