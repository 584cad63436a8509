// One related part of a MIME export's image phase (a picture, an icon, an
// attached image file or an image resource), composed for whichever output
// the export writes: the stream, the caller's buffer, MIME part items, or
// an entry of the JSON description.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "export/mime/mime_state.h"

namespace vorta {

// The header lines each producer writes, in their order.
enum class ImageLayout : std::uint8_t {
  kIcon,           // link, section and checkbox icons, the background
  kCollection,     // navigation bar and contents icon: id before encoding
  kAttached,       // attached image files
  kAttachedLarge,  // an attached image over 21,802 bytes in part items: the attachment itself
  kPicture,        // pictures of the rich text
  kPictureNamed,   // the same, named, for appointments in part items
  kResource,       // image resources
};

// Base64 of attached image files up to this size is copied into the message.
inline constexpr std::uint32_t kInlineAttachedImage = 21802;
// Base64 over this length goes to an attached file in part items.
inline constexpr std::uint32_t kSpillBase64 = 32703;

struct ImagePart {
  std::string contentId;  // with its angle brackets
  std::string type;       // the media type
  ImageLayout layout = ImageLayout::kIcon;
  std::string data;       // the body: base64 in the output's line form (ImageLineMode)
  // Writes the body itself, in the line mode given, into a stream; used
  // on streams (and for spilled bodies) in place of `data` when set.
  std::function<Status(std::FILE*, std::uint16_t mode)> writeData;
  std::uint32_t flags = 3;   // of the part item
  std::string spillName;     // the "$FILE" name of a body too large for a part item
  bool spill = false;        // the body goes to that file in part items
};

// The base64 line mode of data for the output: JSON, LF lines on a
// stream, CR LF lines elsewhere.
std::uint16_t ImageLineMode(const MimeState& s);

// Writes the part; a failure is the export's status and the item's (with
// script error 20014), and the export goes on. A part that does not fit
// the caller's buffer after its hand-over is skipped with 257.
void WriteImagePart(MimeState& s, ImagePart& part);

// Bytes written to an exclusive temporary file and attached to the note
// as "$FILE" `name` (the file is deleted); 0 or the failure.
Status SpillToAttachment(MimeState& s, const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace vorta
