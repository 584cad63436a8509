// Text files read line by line for the text filter: the first byte gives
// the line length, the rest is the file. No line may keep a line end, and
// the reading must stop where a sink stops it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/disk/text_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/os_file.h"

using namespace vorta;

namespace {

struct Seen {
  std::uint32_t lines = 0;
  std::uint32_t stopAt = 0;
};

Status Line(const char* text, std::uint32_t length, void* context) {
  auto* seen = static_cast<Seen*>(context);
  const std::string_view line(text, length);
  if (line.find('\n') != std::string_view::npos) std::abort();
  return ++seen->lines == seen->stopAt ? 1 : 0;
}

Status Break(void*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1 || size > 200000) return 0;
  if (OsWriteFile("input.txt", {data + 1, size - 1}) != 0) return 0;
  Seen seen;
  seen.stopAt = data[0] & 7u;
  const Status s = ReadTextFileLines(fuzz::Session(), "input.txt", data[0], TextLineSink{Line, Break, &seen});
  if (seen.stopAt != 0 && seen.lines >= seen.stopAt && s != 1) std::abort();
  return 0;
}
