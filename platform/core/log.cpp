#include "platform/core/log.h"

#include <cstdio>
#include <deque>

#include "platform/core/settings.h"

namespace vorta {
namespace {

constexpr std::size_t kSinkLines = 10000;

struct LogState {
  std::deque<std::string> lines;
  bool userBreak = false;
  unsigned long periodic = 0;
};

LogState& state() {
  static LogState s;
  return s;
}

void emit(std::string line) {
  std::string file = EnvString("LogFile");
  if (!file.empty()) {
    if (FILE* f = std::fopen(file.c_str(), "a"); f != nullptr) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
  LogState& s = state();
  s.lines.push_back(std::move(line));
  if (s.lines.size() > kSinkLines) s.lines.pop_front();
}

}  // namespace

void LogMessageV(Status status, const char* format, va_list args) {
  char text[4096];
  if (format == nullptr) format = "";
  std::vsnprintf(text, sizeof text, format, args);
  std::string line(text);
  if (status != st::kOk) {
    line += " [status " + std::to_string(status & kStatusMask) + ": ";
    line += StatusTextView(status);
    line += "]";
  }
  emit(std::move(line));
}

void LogMessage(Status status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogMessageV(status, format, args);
  va_end(args);
}

std::vector<std::string> LogLines() {
  const auto& l = state().lines;
  return {l.begin(), l.end()};
}

void LogClear() { state().lines.clear(); }

bool LogContains(std::string_view fragment) {
  for (const auto& l : state().lines) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void HostMessage(const char* text) { emit(std::string("[host] ") + (text ? text : "")); }

bool HostUserBreak() { return state().userBreak; }
void HostSetUserBreak(bool requested) { state().userBreak = requested; }

void HostPeriodic() { ++state().periodic; }
unsigned long HostPeriodicCount() { return state().periodic; }

}  // namespace vorta
