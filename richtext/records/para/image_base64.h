// The image data of an item's picture records as base64 text, in the line
// layouts of files/codecs/base64.h: the text is the same as Base64Encode of the
// joined segment data, whichever way the segments split it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct RecordNode;

// Base64 length of the image whose header is `header` (image_segments.h);
// 0 when it is not an image header or no segment follows it.
std::uint32_t ImageBase64Length(const RecordNode* header, std::uint16_t mode, std::uint32_t lineBreaks);

// Where a renderer takes the text over: whenever the text gathered in the
// output buffer passes `threshold` characters after a line, `take` gets it
// and the buffer starts again. A failing `take` ends the encoding.
struct ImageTextSink {
  void* user = nullptr;
  Status (*take)(void* user, const char* text, std::uint32_t length) = nullptr;
  std::uint32_t threshold = 0;
};

// Encodes the image of `header` into the file when one is given, else into
// `output` (capacity bytes, kept NUL-terminated), handing full stretches
// to the sink when one is given. *count gets the characters still in the
// output buffer (0 with a file). 1028 when the records are not an image;
// st::kBufferTooSmall when the buffer is full (it keeps the whole lines
// that fit); st::kIoError for a failed file write; a sink's status.
Status Base64EncodeImageRecords(char* output, std::uint32_t capacity, const RecordNode* header, std::FILE* file,
                                std::uint16_t mode, std::uint32_t lineBreaks, const ImageTextSink* sink,
                                std::uint32_t* count);

// Appends the text to the session's named text buffer, in pieces gathered
// in the session's conversion buffer. *count gets the characters
// appended. 1028 when the records are not an image; lib::kNoMemory when
// the buffer takes less than it was given.
Status Base64EncodeImageToNamedText(KeldoSession* session, const char* bufferName, const RecordNode* header,
                                    std::uint16_t mode, std::uint32_t lineBreaks, std::uint32_t* count);

}  // namespace vorta
