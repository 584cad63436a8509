/*
 * Builds log lines and passes each one through emit to an optional file and to the in-memory sink
 * in LogState. The text of a non-zero status comes from StatusTextView, and the file name is
 * looked up in the settings for each line, so a changed setting takes effect at the next line.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/core_seams.h"
#include "platform/core/settings.h"

namespace vorta {
namespace {

constexpr std::size_t kSinkLines = 10000;

void emit(std::string line) {
  std::string file = EnvString("LogFile");
  if (!file.empty()) {
    // A file that does not open is passed over; the line still reaches the sink below.
    if (FILE* f = std::fopen(file.c_str(), "a"); f != nullptr) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
  LogRunState& s = LogState();
  s.lines.push_back(std::move(line));
  if (s.lines.size() > kSinkLines) s.lines.pop_front();
}

}  // namespace

LogRunState& LogState() {
  static LogRunState s;
  return s;
}

void LogMessageV(Status status, const char* format, va_list args) {
  char text[4096];
  if (format == nullptr) format = "";
  std::vsnprintf(text, sizeof text, format, args);
  std::string line(text);
  // Status 0x1002 with the text "x" gives "x [status 4098: Insufficient memory]". The number is
  // masked just as the text lookup masks it.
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

void HostMessage(const char* text) { emit(std::string("[host] ") + (text ? text : "")); }

bool HostUserBreak() { return LogState().userBreak; }

void HostRequestUserBreak(bool requested) { LogState().userBreak = requested; }

void HostPeriodic() { ++LogState().periodic; }

}  // namespace vorta
