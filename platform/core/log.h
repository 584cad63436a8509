// The platform log, host services and the user-break check.
//
// Log lines are "text [status n: status text]" (the bracket only when the
// status is not 0). They go to the log file named by the setting "LogFile"
// (none when unset) and to an in-memory sink that tests read
// (platform/core/core_seams.h).
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// printf-style; the text is cut at 4,096 bytes.
void LogMessage(Status status, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogMessageV(Status status, const char* format, va_list args);

// Host message routine (service 3): shows a text to the user. Here it is
// logged and kept in the sink with the prefix "[host] ".
void HostMessage(const char* text);

// User-break check (service 5): true once a break was requested.
bool HostUserBreak();
// Asks for a break (or takes the request back); safe from any thread, as a
// host's signal watcher calls it while the script's thread runs.
void HostRequestUserBreak(bool requested);

// Periodic call: counts calls, so tests can see long loops yield.
void HostPeriodic();

}  // namespace vorta
