// The digest of a picture's inline image data, segment by segment.
#include "richtext/engine/pictures/picture_digest.h"

#include "files/attach/md5.h"
#include "richtext/engine/pictures/picture_records.h"

namespace vorta {

// Computes an MD5 over the data of the image segments directly after the header, past one optional
// extension record, stopping at the first other record.
Status Md5OfPictureSegments(const RecordNode* header, char* out) {
  if (header == nullptr || out == nullptr) return lib::kInvalid;
  Md5Context context{};
  Md5Init(&context);
  const RecordNode* n = header->next;
  if (n != nullptr && n->signature == SigImageHeaderExtension) n = n->next;
  for (; n != nullptr && n->signature == SigImageSegment; n = n->next) {
    if (n->length <= kSegmentData) continue;
    std::uint32_t size = WordAt(n->data, n->length, kSegmentDataSize);
    // Caps the declared size at what the record holds: 120 declared over 100 present hashes 100.
    if (size > n->length - kSegmentData) size = n->length - kSegmentData;
    Md5Update(&context, n->data + kSegmentData, size);
  }
  return Md5Final(&context, out);
}

}  // namespace vorta
