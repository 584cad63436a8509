/*
 * Passes each test call on to state the platform holds and keeps none here, so a frozen clock or a
 * requested user break outlasts the test that set it unless it is reset.
 */
#include "tests/support/platform_seams.h"

#include "platform/core/core_seams.h"
#include "platform/store/core/store_seams.h"
#include "platform/time/time_seams.h"
#include "platform/view/view_seams.h"
#include "tests/support/optimised_build.h"

namespace vorta {

std::vector<std::string> LogLines() {
  // Copied out, so the result stays valid after LogClear or further logging.
  const auto& lines = LogState().lines;
  return {lines.begin(), lines.end()};
}

void LogClear() { LogState().lines.clear(); }

bool LogContains(std::string_view fragment) {
  // A fragment split across two lines is not found; an empty one matches any line.
  for (const std::string& line : LogState().lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void HostSetUserBreak(bool requested) { LogState().userBreak = requested; }

unsigned long HostPeriodicCount() { return LogState().periodic; }

std::size_t MemLiveCount() { return MemLiveHandles(); }

std::size_t OpenNoteCount() { return store::OpenNotes().all().size(); }

std::size_t OpenDbCount() { return store::OpenDatabases().all().size(); }

void EnvClearOverrides() { SettingOverrides().clear(); }

void ViewFailNextRead(std::uint16_t status) { ViewNextReadFailure().store(status); }

void TimeSetTestClock(std::int64_t unixSeconds) { FrozenClockSeconds().store(unixSeconds); }

}  // namespace vorta
