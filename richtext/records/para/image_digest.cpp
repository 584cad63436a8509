/*
 * Hashes exactly the number of image bytes the header declares, pulled in blocks across segment
 * boundaries, so the way segments split the data does not change the digest.
 */
#include "richtext/records/para/image_digest.h"

#include "files/attach/md5.h"
#include "files/disk/files_status.h"
#include "richtext/records/para/image_segments.h"

namespace vorta {

Status Md5OfImageRecords(const RecordNode* header, char* out) {
  if (out == nullptr) return files_status::kBadArgument;
  const RecordNode* segment = FirstImageSegment(header);
  if (segment == nullptr) return files_status::kBadArgument;
  std::uint32_t left = ImageDataSize(header);
  Md5Context context;
  Md5Init(&context);
  std::uint32_t position = 0;
  std::uint8_t block[64];
  while (left > 0) {
    const std::uint8_t* data = nullptr;
    const std::uint32_t got = ReadImageSegmentBlock64(&segment, &position, &data, block);
    // The final block is cut to the declared size: 100 bytes arriving in blocks of 64 are hashed
    // as 64 and then 36.
    const std::uint32_t take = got < left ? got : left;
    Md5Update(&context, data, take);
    left -= take;
  }
  return Md5Final(&context, out);
}

}  // namespace vorta
