// GIF, JPEG and PNG pictures turned into the records of an inline picture:
// from a file, from bytes in memory and from a note's attachment.
//
// The records, in order: BEGIN (when the run is wrapped), the picture 153,
// the image header 125 (type, size, data size, segment count), for PNG
// the record 82 (data size and segment count), the image segments 124 of
// up to 10,240 bytes each, then the alternate text 0xFFCA, the border
// 0xFFFC, the HTML attributes 0xFF7A (hspace and vspace), the alignment
// (224 for left and right, 223 for top, middle and bottom) and END.
//
// An element is appended whole or not at all: the first failing append
// ends it and the writer is rolled back to where the element began.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

struct RecordWriter;

constexpr std::uint32_t kImageSegmentBytes = 10240;
constexpr std::uint32_t kImageSegmentFixed = 12;  // header, data size, segment size
constexpr std::uint16_t SigPngInfo = SigTwoValue;  // 82: PNG data size and segment count

constexpr std::uint32_t ImageSegmentCount(std::uint32_t size) {
  return size / kImageSegmentBytes + (size % kImageSegmentBytes != 0 ? 1 : 0);
}

// The layout a caller asks for; null or empty texts are not given.
struct ImageRecordOptions {
  std::uint16_t width = 0;  // 0: the size read from the image
  std::uint16_t height = 0;
  const char* altText = nullptr;
  const char* alignment = nullptr;      // left, right; or a text with top, middle or bottom
  const char* hspace = nullptr;
  const char* vspace = nullptr;
  const char* borderWidth = nullptr;    // a number of pixels
  const char* borderOptions = nullptr;  // the border option keys (file form only)
};

// Image types: 1 GIF, 2 JPEG, 3 PNG (image_size.h). Each returns 0, or:
//   lib::kBadTarget (259) the file cannot be opened (logged);
//   lib::kInvalid (257) an unreadable header: a JPEG without a frame
//     header, a PNG without its signature (file form) or whose first chunk
//     is not its image header, another type;
//   lib::kNoMemory (263) a short read, or fewer than 10 bytes in memory;
//   lib::kRefused a text longer than its record holds;
//   lib::kMissing (1028) no attachment of the name;
//   or the writer's or the platform's failing status.
// An empty file writes nothing and gives 0.
//
// File: wrapped when alternate text, alignment, hspace, vspace or border
// options are given; the option records are written only when wrapped.
// The caller's width and height replace the ones read.
Status ConvertImageFileToRecords(const char* path, std::uint16_t type, RecordWriter* writer,
                                 const ImageRecordOptions& options);
// Memory: wrapped when an alignment is given and `noWrap` is false; the
// option records are written whenever given; a PNG without its signature
// keeps 100 by 100.
Status ImageBufferToRecords(const std::uint8_t* data, std::uint32_t length, std::uint16_t type,
                            RecordWriter* writer, const ImageRecordOptions& options, bool noWrap);
// Attachment (name compared without regard to case): wrapped when
// alternate text, alignment, hspace or vspace is given; the caller's size
// is the picture's displayed size, the image header keeps the size read.
Status AttachmentToImageRecords(NoteHandle note, const char* name, std::uint16_t type, RecordWriter* writer,
                                const ImageRecordOptions& options);

// The picture 153 (flags 1 pixels, 2 spans lines; resize 1 when the size
// is the caller's), the image header 125 and the segments of `size` bytes
// (also for the GIF that a native bitmap converts to).
Status AppendPicture(RecordWriter* writer, std::uint8_t flags, std::uint16_t width, std::uint16_t height,
                     std::uint16_t resize);
Status AppendImageHeaderRecord(RecordWriter* writer, std::uint16_t type, std::uint16_t width, std::uint16_t height,
                               std::uint32_t dataSize, std::uint32_t segments);
Status AppendImageSegments(RecordWriter* writer, const std::uint8_t* data, std::uint32_t size);

}  // namespace vorta
