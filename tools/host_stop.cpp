#include "tools/host_stop.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/core/log.h"
#include "platform/os/os_file.h"

namespace vorta {
namespace {

std::atomic<int> gStopSignal{0};
std::atomic<bool> gRunEnded{false};

// The process ends here: what it was writing goes first, then the word.
[[noreturn]] void EndNow(int signal) {
  OsRemoveUnfinishedFiles();
  char text[192];
  const int n = std::snprintf(text, sizeof text,
                              "vorta: stopped by %s; the running call did not stop in time, and the files it was "
                              "still writing were removed\n",
                              StopSignalName(signal));
  if (n > 0) (void)!::write(STDERR_FILENO, text, static_cast<std::size_t>(n));
  ::_exit(StoppedExitStatus(signal));
}

void Watch(sigset_t signals) {
  int signal = 0;
  while (sigwait(&signals, &signal) != 0) {
  }
  gStopSignal = signal;
  HostRequestUserBreak(true);
  const timespec grace{kStopGraceSeconds, 0};
  for (;;) {
    const int again = sigtimedwait(&signals, nullptr, &grace);
    if (again < 0 && errno == EINTR) continue;
    if (again < 0 && gRunEnded) return;
    EndNow(again > 0 ? again : signal);
  }
}

}  // namespace

void WatchStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked in every thread, so that only the watcher takes them.
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
  std::thread(Watch, signals).detach();
}

int HostStopSignal() { return gStopSignal; }

const char* StopSignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

int StoppedExitStatus(int signal) { return 128 + signal; }

void HostRunEnded() { gRunEnded = true; }

}  // namespace vorta
