// The image phase of a MIME export: the related parts of the pictures,
// icons, background, attached image files and image resources the HTML
// part refers to.
#pragma once

#include "export/mime/mime_state.h"

namespace vorta {

struct RecordNode;

// The phase, after the alternative level: the collection's icons, then one
// or two passes over the item's records. Failures of single parts are the
// item's status (script error 20014); the phase itself answers 0.
Status WriteMimeImageParts(MimeState& s);

// Pass 1, before the walk: one part per attached picture of the image list.
void WriteAttachedImageParts(MimeState& s);
// Pass 1, in the walk: the part of the image resource a reference names.
void WriteResourcePart(MimeState& s, const RecordNode* reference);

// A picture's Content-ID: kind, stored item, offset, the source note's id
// (its last 16 digits) and in the JSON form the host word, upper-cased.
std::string PictureContentId(const MimeState& s, std::uint16_t kind, std::uint16_t segment, std::uint32_t offset);
// Upper-cases (ASCII) a text of at most 63 characters in place and answers
// it; a text not ended within 64 bytes is emptied and null answered.
char* UppercaseShortText(char* text);

}  // namespace vorta
