// A picture's records stored as a shared image resource of the database:
// a design note of class 4 with its fixed items and the records, in stored
// form, in "$ImageData" items of at most 49,022 bytes.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct RecordNode;

constexpr std::uint32_t kImageDataItemMax = 49022;
constexpr std::uint16_t kImageResourceClass = 4;
constexpr char kImageResourceFlags[] = "34CiQP";

// `first` must be a picture record (153) followed by an image header and
// an image segment; the picture, header and segments are stored, the
// picture's displayed size and resize flag cleared. An existing resource
// of the name is left alone (result 0) unless `replace`; then it is
// deleted only once the new note is saved, so a failure keeps it. 0;
// 1028 when the records are not a picture; else the failing status.
Status CreateImageResourceNote(const char* name, const RecordNode* first, DbHandle db, bool replace);

}  // namespace vorta
