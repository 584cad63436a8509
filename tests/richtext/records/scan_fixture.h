// Stored records for the scans and searches over a note's items.
#pragma once

#include "tests/richtext/records/record_fixture.h"

namespace vorta::testing {

// Payload bytes, zero-filled, with words and dwords set at stored record
// offsets (the header counts: a word record's payload starts at 4, a byte
// record's at 2).
struct Payload {
  Bytes bytes;
  std::size_t header;
  Payload(std::size_t recordLength, std::size_t headerSize) : bytes(recordLength - headerSize, 0), header(headerSize) {}
  Payload& U8(std::size_t at, std::uint8_t v) {
    bytes[at - header] = v;
    return *this;
  }
  Payload& U16(std::size_t at, std::uint16_t v) {
    PutU16(bytes.data(), at - header, v);
    return *this;
  }
  Payload& U32(std::size_t at, std::uint32_t v) {
    PutU32(bytes.data(), at - header, v);
    return *this;
  }
};

inline Payload WordPayload(std::size_t length) { return Payload(length, 4); }
inline Payload BytePayload(std::size_t length) { return Payload(length, 2); }

inline Bytes StoredHotspot(std::uint16_t type, std::uint32_t flags = 0, std::uint16_t sig = 0xFFAD) {
  return WordRecord(sig, WordPayload(14).U16(4, type).U32(6, flags).bytes);
}
inline Bytes StoredTableExt(std::uint8_t rowDisplay, std::uint32_t flags = 0, std::uint16_t minRowHeight = 0) {
  return WordRecord(0xFFFB, WordPayload(48).U32(4, flags).U8(18, rowDisplay).U16(20, minRowHeight).bytes);
}
inline Bytes StoredWord(std::uint16_t sig, std::size_t length = 8) { return WordRecord(sig, Bytes(length - 4, 0)); }
inline Bytes StoredByte(std::uint8_t sig, std::size_t length = 4) { return ByteRecord(sig, Bytes(length - 2, 0)); }
inline Bytes StoredField(std::uint16_t type) { return WordRecord(0xFF8A, WordPayload(40).U16(6, type).bytes); }

}  // namespace vorta::testing
