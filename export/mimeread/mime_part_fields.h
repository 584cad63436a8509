// The fields of a MIME part item's structure in memory form, as the
// platform's structure services read and write it (structure 639). A part
// item's value is the type word, the structure in stored form, then the
// boundary, the header block and the body.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

struct MimePartFields {
  std::uint16_t version = 0;
  std::uint32_t flags = 0;  // kMimePartHasBoundary, kMimePartHasHeaders, kMimePartBodyInFile
  std::uint8_t partType = 0;
  std::uint8_t reserved1 = 0;
  std::uint16_t byteCount = 0;  // boundary, header block and body together
  std::uint16_t boundaryLength = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t reserved2 = 0;
  std::uint32_t reserved3 = 0;
};
static_assert(sizeof(MimePartFields) == 24 && offsetof(MimePartFields, byteCount) == 10 &&
              offsetof(MimePartFields, headerLength) == 14);

}  // namespace vorta
