// Test support: what tests read and reset of the platform's run state (the
// log sink, the host services, live memory handles, open notes and
// databases, setting overrides and the clock), over the seams the platform
// keeps for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorta {

// The log's in-memory sink (the last 10,000 lines).
std::vector<std::string> LogLines();
void LogClear();
bool LogContains(std::string_view fragment);

// Requests a user break, or takes the request back.
void HostSetUserBreak(bool requested);
// The number of periodic calls so far.
unsigned long HostPeriodicCount();

// The number of live memory handles (for leak checks).
std::size_t MemLiveCount();
// The numbers of open notes and of open database handles (for leak checks).
std::size_t OpenNoteCount();
std::size_t OpenDbCount();

void EnvClearOverrides();

// Has the next read of a view index's entries fail with `status`.
void ViewFailNextRead(std::uint16_t status);

// Freezes the clock at seconds since 1970 UTC; 0 returns to the real clock.
void TimeSetTestClock(std::int64_t unixSeconds);

}  // namespace vorta
