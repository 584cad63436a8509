// The run state of the log, the host services, handle memory and settings
// overrides, kept by their modules for the whole process. Tests read and
// reset it through tests/support/platform_seams.h; the library only keeps it.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "platform/text/ascii_case.h"

namespace vorta {

// The log's in-memory sink (the last 10,000 lines), the user-break request
// and the number of periodic calls.
struct LogRunState {
  std::deque<std::string> lines;
  std::atomic<bool> userBreak{false};  // set from the host's signal watcher
  unsigned long periodic = 0;
};
LogRunState& LogState();

// The number of live memory handles.
std::size_t& MemLiveHandles();

// Setting overrides by name (without regard to case); they win over the file.
struct SettingNameLess {
  bool operator()(const std::string& a, const std::string& b) const { return AsciiCompareNoCase(a, b) < 0; }
};
using SettingMap = std::map<std::string, std::string, SettingNameLess>;
SettingMap& SettingOverrides();

}  // namespace vorta
