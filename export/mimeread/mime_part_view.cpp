/*
 * Reads stored MIME part items in place and walks the items of one name. WalkMimeParts locks each
 * value, hands it to the visitor and unlocks it; ReadMimePartView splits such a value into
 * boundary, header and body views that point into the locked bytes. Those views end with the
 * visit, so a visitor must copy what it keeps. PartBodyFiles and DetachPartBodyFiles work as a
 * pair: the names are collected while the part items still exist, and the objects are removed
 * afterwards.
 */
#include "export/mimeread/mime_part_view.h"

#include <algorithm>
#include <cstring>

#include "files/attach/attachments.h"
#include "platform/ods/ods.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

bool MimePartView::hasHeader() const { return (fields.flags & kMimePartHasHeaders) != 0 && !header.empty(); }
bool MimePartView::bodyInFile() const { return (fields.flags & kMimePartBodyInFile) != 0; }

bool ReadMimePartView(std::span<const std::uint8_t> value, MimePartView* part) {
  if (value.size() < 2) return false;
  std::span<const std::uint8_t> stored = value.subspan(2);
  if (OdsReadBounded(stored, ods::kMimePart, &part->fields, 1) != 0) return false;
  const MimePartFields& f = part->fields;
  // Both checks come before any view is made: with boundaryLength 40, headerLength 200 and
  // byteCount 1240 the body gets 1000 bytes, and lengths adding up to more than byteCount would
  // turn that subtraction negative.
  if (f.byteCount > stored.size() || std::uint32_t{f.boundaryLength} + f.headerLength > f.byteCount) return false;
  const char* text = reinterpret_cast<const char*>(stored.data());
  part->boundary = std::string_view(text, f.boundaryLength);
  part->header = std::string_view(text + f.boundaryLength, f.headerLength);
  part->body = std::string_view(text + f.boundaryLength + f.headerLength,
                                f.byteCount - f.boundaryLength - f.headerLength);
  return true;
}

std::vector<std::string> PartBodyFiles(NoteHandle note, const char* itemName) {
  std::vector<std::string> files;
  MimePart part;
  for (std::uint16_t i = 0; itemName != nullptr && MimePartRead(note, itemName, i, &part) == 0; ++i)
    if ((part.flags & kMimePartBodyInFile) != 0 && (part.flags & kMimePartFileIsOwn) == 0 && !part.body.empty())
      files.push_back(part.body);
  return files;
}

void DetachPartBodyFiles(NoteHandle note, const std::vector<std::string>& files) {
  for (std::string name : files) {
    // DetachFileByName takes a writable buffer with its size, so it gets a copy with 256 spare NUL
    // bytes instead of the caller's string.
    name.resize(name.size() + 256, '\0');
    DetachFileByName(note, name.data(), name.size(), false);
  }
}

bool IsAttachmentPart(const MimePartView& part) {
  if (!part.hasHeader()) return false;
  constexpr std::string_view kName = "Content-Disposition:";
  const std::size_t at = AsciiFindNoCase(part.header, kName);
  if (at == std::string_view::npos) return false;
  std::string_view value = part.header.substr(at + kName.size());
  value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t")));
  return AsciiStartsWithNoCase(value, "attachment");
}

Status WalkMimeParts(NoteHandle note, const char* itemName, MimePartVisitor visitor, void* context) {
  if (itemName == nullptr) return st::kItemNotFound;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(itemName));
  MimePartVisit visit;
  visit.note = note;
  BlockId value{};
  std::uint32_t valueLength = 0;
  Status status = ItemInfo(note, itemName, nameLength, &visit.item, &visit.type, &value, &valueLength);
  while (status == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    // A value that cannot be locked is still visited, as an empty span, so index keeps counting
    // items; ReadMimePartView answers false for it.
    visit.value = bytes != nullptr ? std::span<const std::uint8_t>(bytes, valueLength)
                                   : std::span<const std::uint8_t>();
    const bool goOn = visitor(visit, context);
    if (bytes != nullptr) ValueUnlock(value);
    if (!goOn) return 0;
    ++visit.index;
    status = ItemInfoNext(note, visit.item, itemName, nameLength, &visit.item, &visit.type, &value, &valueLength);
  }
  return status;
}

}  // namespace vorta
