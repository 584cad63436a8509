// A stored graphic's file digested as it streams: the first byte picks a
// piece size; the outcome must not depend on how the file is cut.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/attach/md5.h"

using namespace vorta;

namespace {
Status Digest(const std::vector<std::uint8_t>& file, std::size_t piece, char* out) {
  Md5RecordStream stream;
  for (std::size_t at = 0; at < file.size(); at += piece) {
    // Each piece an exact heap copy, so that a read past it shows.
    const std::size_t n = std::min(piece, file.size() - at);
    std::vector<std::uint8_t> copy(file.begin() + static_cast<std::ptrdiff_t>(at),
                                   file.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (const Status s = Md5CdRecordCallback(copy.data(), static_cast<std::uint32_t>(n), &stream); s != 0) return s;
  }
  return Md5RecordStreamFinal(&stream, out);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::vector<std::uint8_t> file(data + 1, data + size);
  char whole[kMd5TextSize] = {}, cut[kMd5TextSize] = {};
  const Status a = Digest(file, file.size() + 1, whole);
  const Status b = Digest(file, piece, cut);
  if (a != b || std::memcmp(whole, cut, sizeof whole) != 0) __builtin_trap();
  return 0;
}
