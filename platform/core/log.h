// The platform log, host services and the user-break check.
//
// Log lines are "text [status n: status text]" (the bracket only when the
// status is not 0). They go to the log file named by the setting "LogFile"
// (none when unset) and to an in-memory sink that tests read.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

// printf-style; the text is cut at 4,096 bytes.
void LogMessage(Status status, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogMessageV(Status status, const char* format, va_list args);

// In-memory sink (bounded to the last 10,000 lines).
std::vector<std::string> LogLines();
void LogClear();
bool LogContains(std::string_view fragment);

// Host message routine (service 3): shows a text to the user. Here it is
// logged and kept in the sink with the prefix "[host] ".
void HostMessage(const char* text);

// User-break check (service 5): true once a break was requested.
bool HostUserBreak();
void HostSetUserBreak(bool requested);

// Periodic call: counts calls, so tests can see long loops yield.
void HostPeriodic();
unsigned long HostPeriodicCount();

}  // namespace vorta
