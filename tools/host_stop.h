// Stopping a run: SIGINT and SIGTERM ask the running script to stop. The
// library's long loops (the exports among them) stop at their next break
// test, the running call returns, and the host ends the run after that
// step. A call that does not return within the grace time, or a second
// signal, ends the process at once, removing first the files it was still
// writing (each output's temporary ".part" file and the temporary files not
// deleted yet), so that a stop leaves no half-written file behind.
#pragma once

namespace vorta {

// The grace time a running call has to stop after the first signal.
constexpr int kStopGraceSeconds = 3;

// Makes SIGINT and SIGTERM requests to stop, watched by a thread of their
// own; the program calls it first, before any other thread starts.
void WatchStopSignals();

// The signal that asked the run to stop; 0 while none has.
int HostStopSignal();
// "SIGINT", "SIGTERM".
const char* StopSignalName(int signal);
// The program's exit status after a stop by that signal (128 + its number).
int StoppedExitStatus(int signal);
// The run has ended (the watcher no longer ends the process itself).
void HostRunEnded();

}  // namespace vorta
