// Structure reads by type code: the first two bytes name the type, the
// rest is stored data. Reading a count of them never runs past the data;
// what was read writes back to the same stored bytes.
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/ods/ods.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 3) return 0;
  const auto type = static_cast<std::uint16_t>(data[0] | (data[1] & 0x03) << 8);
  const std::uint16_t stored = OdsLength(type);
  const std::uint16_t memSize = OdsMemSize(type);
  if (stored == 0 || memSize == 0) return 0;
  const auto bytes = fuzz::Exact(data + 2, size - 2);
  std::span<const std::uint8_t> input(bytes.get(), size - 2);
  const auto count = static_cast<std::uint16_t>(1 + (data[1] >> 2) % 4);
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(memSize) * count);
  std::span<const std::uint8_t> cursor = input;
  if (OdsReadBounded(cursor, type, memory.data(), count) != 0) {
    if (cursor.data() != input.data()) __builtin_trap();  // a failed read keeps the span
    return 0;
  }
  const std::size_t taken = static_cast<std::size_t>(stored) * count;
  if (cursor.data() != input.data() + taken) __builtin_trap();
  std::vector<std::uint8_t> out(taken);
  std::span<std::uint8_t> target(out);
  if (OdsWriteBounded(type, target, memory.data(), count) != 0) __builtin_trap();
  // A second read of the written bytes gives the same memory form.
  std::vector<std::uint8_t> again(memory.size());
  std::span<const std::uint8_t> reread(out);
  if (OdsReadBounded(reread, type, again.data(), count) != 0 || again != memory) __builtin_trap();
  return 0;
}
