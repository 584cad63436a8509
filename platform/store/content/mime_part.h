// MIME part items (data type 25): one part of a MIME message per item, a
// message being the run of items of one name in note order.
//
// The value after the type word: structure 639 in stored form (20 bytes,
// platform/ods/LAYOUT.md), then the boundary, the header block and the
// body; the structure's byte count covers those three. Items are appended
// with item flags 3, sign and seal; the parts are stored encrypted once
// their note is marked for encryption (platform/store/FORMAT.md, "MIME parts").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// Flags of the part structure.
constexpr std::uint32_t kMimePartHasBoundary = 0x1;
constexpr std::uint32_t kMimePartHasHeaders = 0x2;
constexpr std::uint32_t kMimePartBodyInFile = 0x4;  // the body names an attached "$FILE" object
constexpr std::uint32_t kMimePartFileIsOwn = 0x8;   // that object is the document's own attachment
// Part types.
constexpr std::uint8_t kMimePartProlog = 1;
constexpr std::uint8_t kMimePartBody = 2;
constexpr std::uint8_t kMimePartEpilog = 3;
constexpr std::uint8_t kMimePartRetrieveInfo = 4;
constexpr std::uint8_t kMimePartMessage = 5;
constexpr std::uint16_t kMimePartVersion = 2;
constexpr std::uint16_t kMimePartItemFlags = 3;
constexpr std::size_t kMimePartStructSize = 20;

struct MimePart {
  std::uint16_t version = kMimePartVersion;
  std::uint32_t flags = 0;  // the boundary and header bits follow the texts when appended
  std::uint8_t partType = kMimePartBody;
  std::string boundary;
  std::string headers;
  std::string body;
};

// Appends the part as a new item of the name (after any of that name).
// st::kBadArgument when boundary, headers and body pass 65,535 bytes.
Status MimePartAppend(NoteHandle note, std::string_view itemName, const MimePart& part);
// The part of the index-th item of the name (0 the first). 546 when there
// is no such item; st::kBadArgument for an item that is not a well-formed
// MIME part (another type, a short value, lengths past its end).
Status MimePartRead(NoteHandle note, std::string_view itemName, std::uint16_t index, MimePart* out);

}  // namespace vorta
