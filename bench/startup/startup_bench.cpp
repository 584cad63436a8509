// The host's start-up: `vorta --help` against a process that only loads the
// platform layer, each started 100 times. The host should take at most 1.5
// times as long. The ratio is a counter of the children's processor time.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kStarts = 100;

// The processor time of one run of the program (output to /dev/null), or a
// negative value when it could not be run.
double ChildSeconds(const char* program, const char* argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_HostStartAgainstPlatformOnly(benchmark::State& state) {
  double host = 0;
  double platform = 0;
  for (auto _ : state) {
    for (int i = 0; i < kStarts; ++i) {
      const double a = ChildSeconds(VORTA_HOST_PROGRAM, "--help");
      const double b = ChildSeconds(VORTA_PLATFORM_ONLY, nullptr);
      if (a < 0 || b < 0) {
        state.SkipWithError("a program could not be started");
        return;
      }
      host += a;
      platform += b;
    }
  }
  state.counters["host_over_platform_ratio"] = platform > 0 ? host / platform : 0;
  state.counters["host_ms"] = host * 1e3 / (kStarts * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HostStartAgainstPlatformOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
