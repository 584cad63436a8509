// Whole runs of the `vorta` host: each input is a script that the host's
// runner runs in this process as the program does, loading the library
// (its load message and session), running the steps, closing the
// documents and unloading it (its unload message, what the session kept)
// per input. A status other than the host's own (0, 1), a sanitizer report,
// a platform memory handle left live after the unload or a store hook left
// installed is a finding.
//
// The library stays mapped between inputs (a reference of the harness's
// own), so that its coverage counters stay readable when the fuzzer reads
// them after the input; its load and unload messages still run per input.
//
// Inputs are mutated as scripts (fuzz/script_mutator.h), so that they stay
// JSON the host reads. The examples' inputs and the files of
// fuzz/host_run_inputs/ lie beside the script, so the examples among the
// seeds run whole. At the end the harness prints how many of its inputs
// were valid JSON and how many ran to their end (every step went through).
#include <dlfcn.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/script_mutator.h"
#include "platform/store/core/note.h"
#include "tools/host_script.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
  unsigned long inputs = 0;
  unsigned long json = 0;
  unsigned long ended = 0;  // runs whose every step went through
};

Counts& Seen() {
  static Counts counts;
  return counts;
}

fs::path Scratch(const char* name) { return fs::path(vorta::fuzz::DataDirectory()) / name; }

double Share(unsigned long part, unsigned long whole) {
  return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

void PrintCounts() {
  const Counts& c = Seen();
  std::fprintf(stderr, "host_run: %lu inputs, %lu valid JSON (%.1f%%), %lu ran to their end (%.1f%%)\n", c.inputs,
               c.json, Share(c.json, c.inputs), c.ended, Share(c.ended, c.inputs));
}

bool IsJson(std::string_view text) {
  cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
  cJSON_Delete(root);
  return root != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::create_directories(Scratch("inputs"));
  for (const char* dir : {VORTA_FUZZ_EXAMPLES_DIR, VORTA_FUZZ_INPUTS_DIR}) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      if (e.path().extension() != ".json") fs::copy_file(e.path(), Scratch("inputs") / e.path().filename());
    }
  }
  if (dlopen(VORTA_FUZZ_MODULE, RTLD_NOW | RTLD_LOCAL) == nullptr ||
      !vorta::fuzz::scripts::ReadClasses(VORTA_FUZZ_MODULE)) {
    std::fprintf(stderr, "host_run: cannot load %s\n", VORTA_FUZZ_MODULE);
    std::abort();
  }
  std::atexit(PrintCounts);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  return vorta::fuzz::scripts::Mutate(data, size, maxSize, random);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* first, std::size_t firstSize,
                                                 const std::uint8_t* second, std::size_t secondSize,
                                                 std::uint8_t* out, std::size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  return vorta::fuzz::scripts::CrossOver(first, firstSize, second, secondSize, out, maxSize, random);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vorta::fuzz::InputScope scope;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ++Seen().inputs;
  if (IsJson(text)) ++Seen().json;

  const fs::path run = Scratch("run");
  std::error_code ec;
  fs::remove_all(run, ec);
  fs::create_directories(run);
  vorta::HostOptions options;
  options.library = VORTA_FUZZ_MODULE;
  options.dataDir = run.string();
  options.scriptDir = Scratch("inputs").string();
  const std::size_t live = vorta::MemLiveCount();
  std::ostringstream out, err;
  const int status = vorta::RunHostScript("fuzz.json", text, options, out, err);
  if (status == 0) ++Seen().ended;
  if (status != 0 && status != 1) {
    std::fprintf(stderr, "host_run: the host answered %d; it printed:\n%s\n", status, err.str().c_str());
    __builtin_trap();
  }
  if (const std::size_t left = vorta::MemLiveCount(); left != live) {
    std::fprintf(stderr, "host_run: %zu memory handle(s) live before the run, %zu after the library was unloaded\n%s\n",
                 live, left, err.str().c_str());
    __builtin_trap();
  }
  // A hook the library left in the store would be called after the library
  // is gone, by the next note a process reads or closes.
  if (const vorta::NoteItemsHook hook = vorta::SetNoteItemsHook(nullptr); hook != nullptr) {
    Dl_info where{};
    dladdr(reinterpret_cast<void*>(hook), &where);
    std::fprintf(stderr, "host_run: the store's note-items hook (in %s) is still installed after the library was unloaded\n",
                 where.dli_fname != nullptr ? where.dli_fname : "an unknown object");
    __builtin_trap();
  }
  fs::remove_all(run, ec);
  return 0;
}
