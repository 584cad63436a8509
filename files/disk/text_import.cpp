#include "files/disk/text_import.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "files/disk/files_status.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/text/converter.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool ReadWhole(std::FILE* file, std::string* out) {
  char chunk[16384];
  for (std::size_t n = std::fread(chunk, 1, sizeof chunk, file); n > 0; n = std::fread(chunk, 1, sizeof chunk, file))
    out->append(chunk, n);
  return std::ferror(file) == 0;
}

// A file that marks itself as UTF-8, or whose text beyond ASCII is
// well-formed UTF-8, is UTF-8; any other is in the platform's set.
bool IsUtf8Text(std::string_view* text) {
  if (text->starts_with(kUtf8Mark)) {
    text->remove_prefix(kUtf8Mark.size());
    return true;
  }
  const bool ascii = std::all_of(text->begin(), text->end(), [](char c) { return (c & 0x80) == 0; });
  return !ascii && WellFormedUtf8(*text);
}

// At most `limit` bytes of `text` cut between two UTF-8 characters; the
// first character whole when it alone is longer.
std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  std::size_t n = limit;
  while (n > 0 && continuation(n)) --n;
  if (n == 0)
    for (n = 1; n < text.size() && continuation(n);) ++n;
  return n;
}

}  // namespace

Status ReadTextFileLines(KeldoSession* session, const char* path, std::uint32_t lineLength,
                         const TextLineSink& sink) {
  if (session == nullptr || path == nullptr || sink.line == nullptr || sink.lineBreak == nullptr)
    return files_status::kBadArgument;
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "r", &raw) != st::kOk) return files_status::kCannotOpen;
  const OsFilePtr file(raw);
  std::string whole;
  if (!ReadWhole(raw, &whole)) return files_status::kBadArgument;
  std::uint32_t size = lineLength < kConvertTextSize ? lineLength : static_cast<std::uint32_t>(kConvertTextSize);
  if (size < 2) size = 2;
  std::string_view rest(whole);
  const bool utf8 = IsUtf8Text(&rest);
  while (!rest.empty()) {
    // A line and its end, or the next size - 1 bytes of a longer one.
    std::size_t take = std::min<std::size_t>(size - 1, rest.size());
    const std::size_t end = rest.substr(0, take).find('\n');
    if (end != std::string_view::npos) take = end + 1;
    else if (utf8) take = WholeCharacters(rest, take);
    std::string_view line = rest.substr(0, take);
    rest.remove_prefix(take);
    line = line.substr(0, std::min(line.find_first_of("\r\n"), line.find('\0')));
    const std::string platform = utf8 ? ToPlatform(line) : std::string(line);
    Status s = sink.line(platform.data(), static_cast<std::uint32_t>(platform.size()), sink.context);
    if (s == st::kOk && !rest.empty()) s = sink.lineBreak(sink.context);
    if (s != st::kOk) return s;
  }
  return st::kOk;
}

}  // namespace vorta
