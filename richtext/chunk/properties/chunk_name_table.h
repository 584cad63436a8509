// richtext/chunk/properties/:
// Properties: the get and set operations, access by name with its name
// table, and the doclink changes that the link property writes fill.
//
// The chunk's property names for access by name: where a read leaves the
// value, the id or sub-code handed to the engine, and the operations that
// read and write it. Sorted by name without regard to case.
#pragma once

#include <cstdint>
#include <span>

namespace vorta {

// Where a read by name leaves the value.
enum class NamePlace : std::uint8_t {
  Conversion = 0,    // the conversion buffer's text
  Message = 1,       // the message buffer's text
  Third = 3,         // the third buffer's text
  MessageFlag = 11,  // the message buffer reads "TRUE" (any case)
  ThirdFlag = 13,
  FlagWord = 14,     // the engine's flag word
  FirstFound = 15,   // the first found-target word
  LastFound = 16,
  Switch = 17,       // one of the chunk's search switches
  RecordType = 18,
  ThirdNumber = 19,  // the third buffer as a decimal number
  ParagraphId = 20,
  Counted = 21,      // the session's numeric result (lengths and counts)
};

struct ChunkPropertyName {
  const char* name;
  NamePlace place;
  std::uint16_t id;       // a2 of the operations
  std::uint16_t getCode;  // 0 for rows read by the access code itself
  std::uint16_t setCode;  // 0: none
  bool readOnly;
  bool settable;          // written by the access code itself
};

std::span<const ChunkPropertyName> ChunkPropertyNameTable();
// The row of a name (case ignored), or null.
const ChunkPropertyName* FindChunkPropertyName(const char* name);

}  // namespace vorta
