// Little-endian field access for records held as byte buffers.
//
// Records in memory form are byte buffers; their fields are read and written
// here one byte at a time, so no buffer is ever cast to a struct.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vorta {

inline std::uint8_t GetU8(const std::uint8_t* p, std::size_t off) { return p[off]; }
inline std::uint16_t GetU16(const std::uint8_t* p, std::size_t off) {
  return static_cast<std::uint16_t>(p[off] | (p[off + 1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* p, std::size_t off) {
  return static_cast<std::uint32_t>(p[off]) | (static_cast<std::uint32_t>(p[off + 1]) << 8) |
         (static_cast<std::uint32_t>(p[off + 2]) << 16) |
         (static_cast<std::uint32_t>(p[off + 3]) << 24);
}
inline std::int32_t GetI32(const std::uint8_t* p, std::size_t off) {
  return static_cast<std::int32_t>(GetU32(p, off));
}
inline std::uint64_t GetU64(const std::uint8_t* p, std::size_t off) {
  return static_cast<std::uint64_t>(GetU32(p, off)) |
         (static_cast<std::uint64_t>(GetU32(p, off + 4)) << 32);
}
inline double GetF64(const std::uint8_t* p, std::size_t off) {
  return std::bit_cast<double>(GetU64(p, off));
}

inline void PutU8(std::uint8_t* p, std::size_t off, std::uint8_t v) { p[off] = v; }
inline void PutU16(std::uint8_t* p, std::size_t off, std::uint16_t v) {
  p[off] = static_cast<std::uint8_t>(v);
  p[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::size_t off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutI32(std::uint8_t* p, std::size_t off, std::int32_t v) {
  PutU32(p, off, static_cast<std::uint32_t>(v));
}
inline void PutU64(std::uint8_t* p, std::size_t off, std::uint64_t v) {
  PutU32(p, off, static_cast<std::uint32_t>(v));
  PutU32(p, off + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void PutF64(std::uint8_t* p, std::size_t off, double v) {
  PutU64(p, off, std::bit_cast<std::uint64_t>(v));
}

}  // namespace vorta
