// The digest of a picture's inline image data.
#pragma once

#include "platform/core/status.h"

namespace vorta {

struct RecordNode;

// MD5 text (33 bytes) of the data of the image segments that follow the
// image header `header` (its extension record, when there is one, is
// passed over). 257 without a header or an out.
Status Md5OfPictureSegments(const RecordNode* header, char* out);

}  // namespace vorta
