// A program run as a child process, timed by its own processor time (user
// and system), so that the machine's other work does not count.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace vorta::bench {

struct ChildRun {
  double seconds = -1;  // negative: it could not be started or did not exit
  int exitCode = -1;
  long peakKilobytes = 0;  // its peak resident size
};

// Runs `argv` (a program looked up on PATH unless it holds a slash) with
// its output and errors sent to /dev/null.
inline ChildRun RunChild(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  if (failed != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
  run.exitCode = WEXITSTATUS(status);
  run.peakKilobytes = usage.ru_maxrss;
  run.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return run;
}

}  // namespace vorta::bench
