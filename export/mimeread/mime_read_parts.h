// The images and inline files of a MIME message stored as part items:
// images become a list the HTML import uses in place of the message's
// image references; inline files become files in a directory or
// attachments of the note.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/codecs/mime_images.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// What the decoders share over one walk: the list being built, the target
// directory (null or empty: attachments of the note) and the file names
// this message already wrote, which later parts do not take again.
struct MimeWalkContext {
  KeldoSession* session = nullptr;
  MimeImageNode* head = nullptr;
  const char* directory = nullptr;
  std::vector<std::string> written;
};

// One part item's value (type word first). 546 (walk::kEnd) when the part
// is not for the decoder; 14409 for an image of an unsupported kind (SVG,
// TIFF, BMP ...), logged and shown; 263 without memory; else the status of
// the last attachment read or written (0 when none).
Status DecodeMimeImageParts(NoteHandle note, std::span<const std::uint8_t> value, MimeWalkContext* context);
Status DecodeMimeAttachmentParts(NoteHandle note, std::span<const std::uint8_t> value, MimeWalkContext* context);

// The walks over the message item `itemName`: the first part's result ends
// the walk unless it is 546; after it only 14409 does. The image list is
// the caller's (FreeMimeImageList); *status gets the walk's status.
MimeImageNode* ReadMimeImageParts(NoteHandle note, const char* itemName, const char* directory, Status* status,
                                  KeldoSession* session);
Status ReadMimeAttachmentParts(NoteHandle note, const char* itemName, const char* directory,
                               KeldoSession* session);

}  // namespace vorta
