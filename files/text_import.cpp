/*
 * Reads a text file piece by piece into the session's conversion buffer and hands each piece to
 * the caller's sink, with a break call after it while more text follows.
 */
#include "files/text_import.h"

#include <cstdio>
#include <cstring>

#include "files/files_status.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"

namespace vorta {

namespace {
// More text follows in the file.
bool MoreFollows(std::FILE* file) {
  const int c = std::fgetc(file);
  if (c == EOF) return false;
  std::ungetc(c, file);
  return true;
}
}  // namespace

Status ReadTextFileLines(KeldoSession* session, const char* path, std::uint32_t lineLength,
                         const TextLineSink& sink) {
  if (session == nullptr || path == nullptr || sink.line == nullptr || sink.lineBreak == nullptr)
    return files_status::kBadArgument;
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "r", &raw) != st::kOk) return files_status::kCannotOpen;
  const OsFilePtr file(raw);
  std::uint32_t size = lineLength < kConvertTextSize ? lineLength : static_cast<std::uint32_t>(kConvertTextSize);
  // With a size of 1, fgets reads nothing yet returns non-null, and the loop would never end; 2
  // takes one byte at a time.
  if (size < 2) size = 2;
  char* line = session->ConvertText;
  while (std::fgets(line, static_cast<int>(size), raw) != nullptr) {
    const auto length = static_cast<std::uint32_t>(std::strcspn(line, "\r\n"));
    // The byte at `length` may still be the CR or LF, and the next fgets overwrites the buffer, so
    // the sink must go by `length` and keep no pointer into the text.
    Status s = sink.line(line, length, sink.context);
    if (s == st::kOk && MoreFollows(raw)) s = sink.lineBreak(sink.context);
    if (s != st::kOk) return s;
  }
  return st::kOk;
}

}  // namespace vorta
