// A MIME item converted in place into rich text, and the HTML of another
// field imported in place of an item's content: the back ends of the item
// class's connect routine and of its ConvertFromHTML method.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// The message's HTML part (else its plain text as HTML), its inline files
// (attached to the note) and images are read; the HTML is checked by a
// trial parse and imported into the item made blank, through its new
// default chunk "Everything". Options "CSID=", "charset=",
// "AllowRemoteImages=" (default yes); the whole string goes to the import.
// 14409 for an unsupported image or HTML the import refuses: the item stays
// MIME and unconnected. Every other failure is logged ("Vorta: Unable to
// convert from named MIME field") and answers 0, its status kept in the
// item's lastStatus; the connect then finds the item still MIME. The note
// handle and the last three arguments are not read (the item's own note
// serves). Attachments of the note are kept, referenced or not; only a
// stored "mime.htm" body is removed.
Status ConvertFromMIMEBackend(KeldoRTItem* item, NoteHandle note, const char* fieldName, const char* options,
                              std::uint32_t flags, const char* text, std::uint32_t textLength);

// The HTML of the field `fieldName` of the item's note in place of the
// item's content, with the style sheet of the file resource that
// "UseStyleSheet=" names. Options of `optionsLength` bytes (0: to the NUL);
// a local resource prefix extends them with "LocalResourcePrefix=". The
// default chunk's error code after the import, or 257 when the source or
// the item cannot be read.
Status ConvertFromHTMLBackend(KeldoRTItem* item, NoteHandle note, const char* fieldName, const char* options,
                              std::uint32_t optionsLength, const char* prefix, std::uint32_t prefixLength);

// Destroys the item's default chunk (the conversions make it anew).
void DeleteDefaultChunk(KeldoRTItem* item);

// The HTML import's callbacks for the attachment references of a message:
// the icon of every attachment, and no icon at all.
const char* DefaultAttachmentIconUrl(KeldoRTItem* item, const char* attachmentName);
Status NoAttachmentIconUrl(KeldoRTItem* item, const char* reference);

}  // namespace vorta
