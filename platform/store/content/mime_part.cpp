/*
 * Packs a MIME part into the value of one item and unpacks it again. Appending writes a fixed
 * structure and then the three texts back to back with no separators; reading walks to the wanted
 * item and cuts the texts apart by the lengths in that structure. Both sides spell out the same
 * field order and widths by hand, so a change to one needs the same change in the other.
 */
#include "platform/store/content/mime_part.h"

#include <cstring>

#include "platform/store/base/bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/store_internal.h"

namespace vorta {

namespace {

// The structure keeps the byte count of the three texts in 16 bits.
constexpr std::size_t kMaxPartBytes = 65535;

}  // namespace

Status MimePartAppend(NoteHandle note, std::string_view itemName, const MimePart& part) {
  const std::size_t bytes = part.boundary.size() + part.headers.size() + part.body.size();
  if (bytes > kMaxPartBytes || itemName.empty() || itemName.size() > 65535) return st::kBadArgument;
  // The caller's boundary and header bits are dropped and set again from the texts: flags 0x6 with
  // a boundary but no headers are stored as 0x5.
  std::uint32_t flags = part.flags & ~(kMimePartHasBoundary | kMimePartHasHeaders);
  if (!part.boundary.empty()) flags |= kMimePartHasBoundary;
  if (!part.headers.empty()) flags |= kMimePartHasHeaders;
  store::ByteWriter w;
  w.U16(part.version);
  w.U32(flags);
  w.U8(part.partType);
  w.U8(0);
  w.U16(static_cast<std::uint16_t>(bytes));
  w.U16(static_cast<std::uint16_t>(part.boundary.size()));
  w.U16(static_cast<std::uint16_t>(part.headers.size()));
  w.U16(0);
  w.U32(0);
  w.Text(part.boundary);
  w.Text(part.headers);
  w.Text(part.body);
  // The seal flag stays whether or not the note is marked yet: a note
  // encrypted later seals the part when it is stored.
  return ItemAppend(note, kMimePartItemFlags, itemName.data(), static_cast<std::uint16_t>(itemName.size()),
                    item_type::kMimePart, w.data().data(), static_cast<std::uint32_t>(w.size()));
}

Status MimePartRead(NoteHandle note, std::string_view itemName, std::uint16_t index, MimePart* out) {
  if (out == nullptr || itemName.empty()) return st::kBadArgument;
  const auto nameLength = static_cast<std::uint16_t>(itemName.size());
  BlockId item{};
  std::uint16_t type = 0;
  BlockId value{};
  std::uint32_t valueLength = 0;
  Status s = ItemInfo(note, itemName.data(), nameLength, &item, &type, &value, &valueLength);
  for (std::uint16_t n = 0; s == 0 && n < index; ++n)
    s = ItemInfoNext(note, item, itemName.data(), nameLength, &item, &type, &value, &valueLength);
  if (s != 0) return s;
  if (type != item_type::kMimePart || valueLength < 2 + kMimePartStructSize) return st::kBadArgument;
  const auto* v = static_cast<const std::uint8_t*>(ValueLock(value));
  if (v == nullptr) return st::kBadArgument;
  const std::uint8_t* p = v + 2;
  // Cannot wrap below zero, since shorter values were refused above. A 30-byte value leaves 8
  // bytes for the texts.
  const std::size_t avail = valueLength - 2 - kMimePartStructSize;
  const std::uint16_t bytes = store::GetU16(p + 8);
  const std::uint16_t boundary = store::GetU16(p + 10);
  const std::uint16_t headers = store::GetU16(p + 12);
  Status result = 0;
  // The body's length is not stored but is what remains: bytes 10, boundary 3 and headers 4 give a
  // body of 3. This check keeps that remainder from going negative.
  if (bytes > avail || static_cast<std::size_t>(boundary) + headers > bytes) {
    result = st::kBadArgument;
  } else {
    const char* text = reinterpret_cast<const char*>(p + kMimePartStructSize);
    out->version = store::GetU16(p);
    out->flags = store::GetU32(p + 2);
    out->partType = p[6];
    out->boundary.assign(text, boundary);
    out->headers.assign(text + boundary, headers);
    out->body.assign(text + boundary + headers, bytes - boundary - headers);
  }
  ValueUnlock(value);
  return result;
}

}  // namespace vorta
