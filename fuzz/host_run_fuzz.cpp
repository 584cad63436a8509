// Whole runs of the `vorta` host: each input is a script run by the built
// program in a process of its own, which loads the library, runs the steps,
// closes its documents and unloads the library as a user's run does. A run
// that ends in a signal, a sanitizer report or an exit status other than
// the host's own (0, 1) is a finding, so faults in the order of ending show
// that a harness keeping the library mapped cannot see. The examples'
// inputs lie beside the script, so the examples among the seeds run whole.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// The exit status the sanitizers end a child with, told apart from the
// host's own statuses.
constexpr char kSanitizerExit[] = "86";

fs::path Scratch(const char* name) { return fs::path(vorta::fuzz::DataDirectory()) / name; }

// The host on `script` with `data` as its data directory; what it prints to
// standard error goes to a log, shown when the run is a finding.
int RunHost(const fs::path& script, const fs::path& data, const fs::path& log) {
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    const int errors = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    if (errors >= 0) dup2(errors, STDERR_FILENO);
    execl(VORTA_FUZZ_HOST_PROGRAM, "vorta", "--library", VORTA_FUZZ_MODULE, "--data", data.c_str(), script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::create_directories(Scratch("scripts"));
  for (const fs::directory_entry& e : fs::directory_iterator(VORTA_FUZZ_EXAMPLES_DIR)) {
    if (e.path().extension() != ".json") fs::copy_file(e.path(), Scratch("scripts") / e.path().filename());
  }
  // The child's sanitizers report with a status of their own; leaks count.
  setenv("ASAN_OPTIONS", (std::string("exitcode=") + kSanitizerExit + ":detect_leaks=1").c_str(), 1);
  setenv("UBSAN_OPTIONS", (std::string("exitcode=") + kSanitizerExit + ":halt_on_error=1:print_stacktrace=1").c_str(),
         1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path script = Scratch("scripts") / "fuzz.json";
  std::ofstream(script, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
  const fs::path run = Scratch("run");
  std::error_code ec;
  fs::remove_all(run, ec);
  fs::create_directories(run);
  const int status = RunHost(script, run, Scratch("host-errors.log"));
  const bool hostStatus = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
  if (!hostStatus) {
    std::ifstream log(Scratch("host-errors.log"));
    std::fprintf(stderr, "host_run: the host ended with %s %d; it printed:\n%s\n",
                 WIFSIGNALED(status) ? "signal" : "status", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status),
                 std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    __builtin_trap();
  }
  fs::remove_all(run, ec);
  return 0;
}
