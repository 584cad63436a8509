#include "foundation/base/sinks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vorta {

namespace {

struct Sink {
  char* start;
  char** pos;
  std::uint32_t capacity;
  bool main;
};

bool Select(OutputSinks& s, std::uint16_t number, Sink* out) {
  switch (number) {
    case sink::kAttributes:
      *out = {s.attributes, &s.attributePos, kSinkSize, false};
      return true;
    case sink::kStyle:
      *out = {s.style, &s.stylePos, kSinkSize, false};
      return true;
    case sink::kMain:
      if (s.mainBuffer == nullptr || s.mainPos == nullptr) return false;
      *out = {s.mainBuffer, &s.mainPos, s.outputCapacity, true};
      return true;
    default:
      return false;
  }
}

// Room at the write position, the NUL included; 0 for a position outside.
std::uint32_t SinkRoom(const Sink& k) {
  if (*k.pos < k.start || *k.pos >= k.start + k.capacity) return 0;
  return k.capacity - static_cast<std::uint32_t>(*k.pos - k.start);
}

bool FlushForRoom(OutputSinks& s, const Sink& k) {
  if (!k.main || s.flush == nullptr || *k.pos == k.start) return false;
  return s.flush(&s, s.flushContext) == 0 && *k.pos == k.start;
}

// Writes `n` bytes at the write position and moves it to their end.
Status Put(OutputSinks& s, std::uint16_t number, const char* text, std::size_t n) {
  Sink k;
  if (!Select(s, number, &k)) return 0;
  if (n + 1 > SinkRoom(k) && !(FlushForRoom(s, k) && n + 1 <= SinkRoom(k))) return st::kBufferTooSmall;
  std::memcpy(*k.pos, text, n);
  *k.pos += n;
  **k.pos = '\0';
  return 0;
}

Status FormatV(OutputSinks& s, std::uint16_t number, const char* format, va_list args) {
  Sink k;
  if (!Select(s, number, &k) || format == nullptr) return 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint32_t room = SinkRoom(k);
    if (room > 0) {
      va_list copy;
      va_copy(copy, args);
      const int n = std::vsnprintf(*k.pos, room, format, copy);
      va_end(copy);
      if (n < 0) {
        **k.pos = '\0';
        return st::kBadArgument;
      }
      if (static_cast<std::uint32_t>(n) < room) {
        *k.pos += n;
        return 0;
      }
      **k.pos = '\0';  // undo the cut text
    }
    if (attempt == 0 && !FlushForRoom(s, k)) break;
  }
  return st::kBufferTooSmall;
}

}  // namespace

void SetMainOutput(OutputSinks& sinks, char* buffer, std::uint32_t capacity) {
  sinks.mainBuffer = buffer;
  sinks.mainPos = buffer;
  sinks.outputCapacity = buffer != nullptr ? capacity : 0;
  if (buffer != nullptr && capacity > 0) *buffer = '\0';
}

void ResetOutputSink(OutputSinks& sinks, std::uint16_t sinkNumber, std::uint32_t clearCount) {
  Sink k;
  if (!Select(sinks, sinkNumber, &k) || k.capacity == 0) return;
  *k.pos = k.start;
  const std::uint32_t bound = k.main ? (k.capacity < kMainOutputMax ? k.capacity : kMainOutputMax)
                                     : kSinkSize;
  if (clearCount > 0 && clearCount <= bound) std::memset(k.start, 0, clearCount);
  else k.start[0] = '\0';
}

Status SinkPrintf(OutputSinks& sinks, std::uint16_t sinkNumber, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const Status st = FormatV(sinks, sinkNumber, format, args);
  va_end(args);
  return st;
}

Status SinkAppendText(OutputSinks& sinks, std::uint16_t sinkNumber, const char* text) {
  Sink k;
  if (text == nullptr || !Select(sinks, sinkNumber, &k)) return 0;
  const std::uint32_t room = SinkRoom(k);
  if (room == 0) return st::kBufferTooSmall;
  // The text already found at the position stays and is passed over.
  const std::size_t existing = strnlen(*k.pos, room);
  if (existing == room) return st::kBufferTooSmall;
  *k.pos += existing;
  return Put(sinks, sinkNumber, text, std::strlen(text));
}

Status SinkCopyText(OutputSinks& sinks, std::uint16_t sinkNumber, const char* text) {
  if (text == nullptr) return 0;
  return Put(sinks, sinkNumber, text, std::strlen(text));
}

Status WriteStartTagWithStyle(OutputSinks& sinks, const char* tag, const char* attributes,
                              const char* style, std::uint32_t selfClosing) {
  if (tag == nullptr || *tag == '\0') return 0;
  const bool hasAttributes = attributes != nullptr && *attributes != '\0';
  const bool hasStyle = style != nullptr && *style != '\0';
  const bool close = selfClosing != 0 && sinks.markupDialect != dialect::kHtml;
  return SinkPrintf(sinks, sink::kMain, "<%s%s%s%s%s%s%s>", tag, hasAttributes ? " " : "",
                    hasAttributes ? attributes : "", hasStyle ? " style=\"" : "",
                    hasStyle ? style : "", hasStyle ? "\"" : "", close ? "/" : "");
}

Status WriteEndTag(OutputSinks& sinks, const char* tag) {
  if (tag == nullptr || *tag == '\0') return 0;
  return SinkPrintf(sinks, sink::kMain, "</%s>", tag);
}

}  // namespace vorta
