#include "htmlparse/streams/cleaner_output.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "platform/os/os_file.h"

namespace vorta {

std::string gTempDirectory;

namespace {

std::string SpillDirectory() {
  if (!gTempDirectory.empty()) return gTempDirectory;
  char path[512];
  if (OsTempPath(path, sizeof path) != 0) return "/tmp/";
  return path;
}

// Moves the full buffer into the first spill name that can be created
// (exclusively: a name that is taken moves on and the file stays).
void Spill(PrinterSink* sink) {
  std::string dir = SpillDirectory();
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir.push_back('/');
  Status last = 0;
  for (std::uint32_t n = 0; n < kSpillNames; ++n) {
    char name[64];
    if (n == 0) std::snprintf(name, sizeof name, "$MIME_PART");
    else std::snprintf(name, sizeof name, "$MIME_PART_%u", n);
    const std::string path = dir + name;
    if (path.size() >= sizeof sink->tempPath) return void(sink->status = st::kBadArgument);
    std::FILE* file = nullptr;
    last = OsCreateNewTextFile(path, &file);
    if (last != 0 || file == nullptr) continue;
    if (sink->written > 0 && std::fwrite(sink->buffer, 1, sink->written, file) != sink->written) {
      std::fclose(file);
      sink->status = st::kOsFailed;
      return;
    }
    sink->file = file;
    std::snprintf(sink->fileName, sizeof sink->fileName, "%s", name);
    std::snprintf(sink->tempPath, sizeof sink->tempPath, "%s", path.c_str());
    const std::size_t length = std::strlen(name) < sink->capacity ? std::strlen(name) : sink->capacity - 1;
    std::memset(sink->buffer, 0, sink->capacity);
    std::memcpy(sink->buffer, name, length);
    sink->written = static_cast<std::uint32_t>(length);
    return;
  }
  // No name could be taken: the sink says so instead of dropping bytes.
  sink->status = last != 0 ? last : st::kOsExists;
}

}  // namespace

PrinterSink* OpenCleanerOutput(PrinterSink* sink, char* buffer, std::uint32_t capacity) {
  if (sink == nullptr || buffer == nullptr || capacity == 0) return sink;
  sink->buffer = buffer;
  sink->capacity = capacity;
  sink->written = 0;
  return sink;
}

void OutputByte(std::uint32_t byte, PrinterSink* sink) {
  if (sink->status != 0) return;
  if (sink->file != nullptr) {
    if (std::fputc(static_cast<int>(byte & 0xFF), sink->file) == EOF) sink->status = st::kOsFailed;
    return;
  }
  if (sink->buffer == nullptr || sink->capacity == 0) return;
  if (sink->written + 1 < sink->capacity) {
    sink->buffer[sink->written++] = static_cast<char>(byte);
    return;
  }
  sink->buffer[sink->capacity - 1] = static_cast<char>(byte);
  sink->written = sink->capacity;
  Spill(sink);
}

void OutputChar(std::uint32_t code, PrinterSink* sink) {
  switch (sink->outputEncoding) {
    case kEncodingUtf8: {
      if (code < 0x80) return OutputByte(code, sink);
      std::uint8_t bytes[6];
      int n = 0;
      if (code <= 0x7FF) {
        bytes[n++] = static_cast<std::uint8_t>(0xC0 | (code >> 6));
      } else if (code <= 0xFFFF) {
        bytes[n++] = static_cast<std::uint8_t>(0xE0 | (code >> 12));
        bytes[n++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      } else if (code <= 0x1FFFFF) {
        bytes[n++] = static_cast<std::uint8_t>(0xF0 | (code >> 18));
        bytes[n++] = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
        bytes[n++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      } else {
        bytes[n++] = static_cast<std::uint8_t>(0xF8 | ((code >> 24) & 0x03));
        bytes[n++] = static_cast<std::uint8_t>(0x80 | ((code >> 18) & 0x3F));
        bytes[n++] = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
        bytes[n++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      }
      bytes[n++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
      for (int i = 0; i < n; ++i) OutputByte(bytes[i], sink);
      return;
    }
    case kEncodingIso2022: {
      if (code == 27) {
        sink->isoState = 1;
      } else {
        switch (sink->isoState) {
          case 1: sink->isoState = code == '$' ? 2 : code == '(' ? 4 : 0; break;
          case 2: sink->isoState = code == '(' ? 3 : 5; break;
          case 3: sink->isoState = 5; break;
          case 4: sink->isoState = 0; break;
          case 5: code %= 128; break;
          default: break;
        }
      }
      return OutputByte(code, sink);
    }
    default: return OutputByte(code, sink);
  }
}

}  // namespace vorta
