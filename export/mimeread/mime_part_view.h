// export/mimeread/:
// MIME part items read: a part item's structure in place and the walk over
// the parts of a name, the message's text, images and inline files, the
// parts written out again as message text, mbox files read into MIME part
// items, a MIME item converted into rich text and another field's HTML
// imported in its place, and a MIME body readied for the HTML export.
//
// One MIME part item's value read in place, and the walk over the part
// items of a name, for the readers of a message's text, images and files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/mimeread/mime_part_fields.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"

namespace vorta {

struct MimePartView {
  MimePartFields fields;
  std::string_view boundary, header, body;
  bool hasHeader() const;
  bool bodyInFile() const;
};

// The structure and the three texts of a value (type word first); false
// when the value is shorter than its structure says.
bool ReadMimePartView(std::span<const std::uint8_t> value, MimePartView* part);

// The file objects that the part items of the name keep their bodies in,
// not counting the document's own attachments: they go with the parts.
std::vector<std::string> PartBodyFiles(NoteHandle note, const char* itemName);
// Removes those objects from the note.
void DetachPartBodyFiles(NoteHandle note, const std::vector<std::string>& files);

// A part sent as a file: its Content-Disposition is "attachment".
bool IsAttachmentPart(const MimePartView& part);


// Visits the items of the name in order (their type in the visit) until the
// visitor answers false.
struct MimePartVisit {
  NoteHandle note = 0;
  BlockId item{};
  std::span<const std::uint8_t> value;
  std::uint32_t index = 0;  // 0 for the name's first item
  std::uint16_t type = 0;   // of the item: the first of a name may be another one
};
using MimePartVisitor = bool (*)(const MimePartVisit& visit, void* context);
// 0 when the visitor stopped, else the status that ended the walk: 546
// after the last item (or when there is none), or the lookup's failure.
Status WalkMimeParts(NoteHandle note, const char* itemName, MimePartVisitor visitor, void* context);

}  // namespace vorta
