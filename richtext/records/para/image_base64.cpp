/*
 * Turns the image data in a graphic's segment records into base64 text for a buffer, a file, a
 * sink or a named session buffer. EncodeRuns does the shared walk: it reads the data in lines,
 * encodes a run of them at a time and hands the text to a callback, and the encoding functions
 * differ mainly in that callback. Runs before the last must be whole lines, which are multiples of
 * 3 bytes, or padding would appear in the middle of the text.
 */
#include "richtext/records/para/image_base64.h"

#include <cstring>
#include <string>

#include "files/codecs/base64.h"
#include "files/disk/files_status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "richtext/records/para/image_segments.h"

namespace vorta {

namespace {

constexpr std::uint32_t kNamedFlush = 32671;
constexpr std::uint32_t kLinesPerPiece = 256;  // about 20,000 characters

// Bytes per line: 54 for the folded lines of mode 2, 57 otherwise (and
// without line breaks, where any multiple of 3 joins without seams).
std::uint16_t LineBytes(std::uint16_t mode, std::uint32_t lineBreaks) {
  // Every 3 bytes become 4 characters, so 54 bytes give a line of 72 and 57 bytes a line of 76.
  return lineBreaks != 0 && mode == base64_mode::kFolded ? 54 : 57;
}

// Walks the image a run of whole lines at a time (the last run may be
// short) and hands each run's text to `put`, with the continuation space
// of folded lines between runs.
template <class Put>
Status EncodeRuns(const RecordNode* header, std::uint16_t mode, std::uint32_t lineBreaks, std::uint32_t maxRun,
                  Put put) {
  const std::uint16_t line = LineBytes(mode, lineBreaks);
  const RecordNode* segment = FirstImageSegment(header);
  std::uint32_t position = 0;
  std::uint8_t scratch[64];
  std::string text;
  bool first = true;
  while (segment != nullptr) {
    const std::uint8_t* data = nullptr;
    const std::uint32_t got = ReadImageSegmentBytes(line, &segment, &position, &data, scratch);
    if (got == 0) break;
    for (std::uint32_t at = 0; at < got; at += maxRun) {
      const std::uint32_t run = got - at < maxRun ? got - at : maxRun;
      // The buffer is made larger than the encoded text, which leaves room for the leading space
      // of a folded run.
      const std::uint32_t length = Base64EncodedLength(run, mode, lineBreaks) + 2;
      text.resize(length + 1);
      std::uint32_t n = 0;
      if (!first && lineBreaks != 0 && mode == base64_mode::kFolded) text[n++] = ' ';
      n += Base64Encode(text.data() + n, static_cast<std::uint32_t>(text.size()) - n, data + at, run, nullptr, mode,
                        lineBreaks);
      first = false;
      if (Status s = put(text.data(), n); s != 0) return s;
    }
    // Less than a full line means the image has ended.
    if (got < line) break;
  }
  return 0;
}

}  // namespace

std::uint32_t ImageBase64Length(const RecordNode* header, std::uint16_t mode, std::uint32_t lineBreaks) {
  if (FirstImageSegment(header) == nullptr) return 0;
  return Base64EncodedLength(ImageDataSize(header), mode, lineBreaks);
}

Status Base64EncodeImageRecords(char* output, std::uint32_t capacity, const RecordNode* header, std::FILE* file,
                                std::uint16_t mode, std::uint32_t lineBreaks, const ImageTextSink* sink,
                                std::uint32_t* count) {
  std::uint32_t held = 0;
  if (count != nullptr) *count = 0;
  if (FirstImageSegment(header) == nullptr) return files_status::kNotFound;
  // A sink needs the buffer as well, since text is gathered there before it is handed over.
  if (file == nullptr && (output == nullptr || capacity == 0)) return files_status::kBadArgument;
  if (file == nullptr) output[0] = '\0';
  const bool handing = file == nullptr && sink != nullptr && sink->take != nullptr;
  const std::uint32_t line = LineBytes(mode, lineBreaks);
  // With a sink the text grows by one line at a time, so it passes the threshold by at most one
  // encoded line. The capacity must exceed the threshold by more than that line.
  const std::uint32_t maxRun = handing ? line : line * kLinesPerPiece;
  const Status status = EncodeRuns(header, mode, lineBreaks, maxRun, [&](const char* text, std::uint32_t n) -> Status {
    if (file != nullptr) return std::fwrite(text, 1, n, file) == n ? 0 : st::kIoError;
    // Equality fails too, which keeps a byte for the terminator: with a capacity of 100 and 24
    // held, at most 75 characters fit.
    if (n >= capacity - held) return st::kBufferTooSmall;
    std::memcpy(output + held, text, n);
    held += n;
    output[held] = '\0';
    if (handing && held > sink->threshold) {
      if (Status s = sink->take(sink->user, output, held); s != 0) return s;
      held = 0;
      output[0] = '\0';
    }
    return 0;
  });
  if (file != nullptr && status == 0 && std::fflush(file) != 0) return st::kIoError;
  // For a sink this is the tail it has not been given, which the caller must still take from the
  // buffer. For a file it is 0.
  if (count != nullptr) *count = held;
  return status;
}

Status Base64EncodeImageToNamedText(KeldoSession* session, const char* bufferName, const RecordNode* header,
                                    std::uint16_t mode, std::uint32_t lineBreaks, std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  if (session == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  if (FirstImageSegment(header) == nullptr) return files_status::kNotFound;
  // The session's own conversion buffer is borrowed for gathering, so its earlier contents are
  // lost.
  char* gather = session->ConvertText;
  std::memset(gather, 0, kConvertTextSize);
  std::uint32_t held = 0;
  std::uint32_t appended = 0;
  auto flush = [&]() -> Status {
    if (held == 0) return 0;
    const std::uint32_t placed = AppendNamedText(session, held, bufferName, gather, 0);
    // Characters from a short append are counted as well, so the count tells what the named buffer
    // really received even on failure.
    appended += placed;
    const bool whole = placed == held;
    std::memset(gather, 0, held);
    held = 0;
    return whole ? 0 : lib::kNoMemory;
  };
  const std::uint32_t maxRun = LineBytes(mode, lineBreaks) * kLinesPerPiece;
  Status status = EncodeRuns(header, mode, lineBreaks, maxRun, [&](const char* text, std::uint32_t n) -> Status {
    // Makes room before copying; a run is at most 256 lines, so the text gathered so far goes out
    // first when the two don't fit together.
    if (held + n >= kConvertTextSize) {
      if (Status s = flush(); s != 0) return s;
    }
    std::memcpy(gather + held, text, n);
    held += n;
    return held > kNamedFlush ? flush() : 0;
  });
  // The text left below the flush threshold goes out here.
  if (status == 0) status = flush();
  std::memset(gather, 0, held);
  if (count != nullptr) *count = appended;
  return status;
}

}  // namespace vorta
