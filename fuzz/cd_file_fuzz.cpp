// CD files: every record handed to the callback lies inside the file.
#include <cstdint>
#include <vector>

#include "platform/ods/cd_file.h"

using namespace vorta;

namespace {
struct Bounds {
  const std::uint8_t* begin;
  const std::uint8_t* end;
};

Status Check(const std::uint8_t* record, std::uint16_t, std::uint32_t length, void* state) {
  const auto* b = static_cast<const Bounds*>(state);
  if (record < b->begin || length > static_cast<std::uint32_t>(b->end - record)) __builtin_trap();
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact heap copy, so that a read past the bytes shows.
  std::vector<std::uint8_t> file(data, data + size);
  Bounds bounds{file.data(), file.data() + file.size()};
  EnumerateCdRecords(file, &Check, &bounds);
  return 0;
}
