// The MD5 digest of a picture's image data in records.
#pragma once

#include "platform/core/status.h"

namespace vorta {

struct RecordNode;

// The digest (32 lower-case hex digits and a NUL, kMd5TextSize bytes) of
// the image data of `header`: exactly its data size (image_segments.h) over
// the segments, zero bytes past their end. 0; 257 when `header` is not an
// image header followed by its segments.
Status Md5OfImageRecords(const RecordNode* header, char* out);

}  // namespace vorta
