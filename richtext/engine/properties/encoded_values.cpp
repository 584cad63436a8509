// The bytes a target's first picture or attachment carries, handed to the
// caller in the conversion buffer as base64 text or, for a picture, raw.
// A value over the caller's limit (or over the buffer) is left empty
// rather than cut.
#include <string>

#include "files/attach/attach_base64.h"
#include "files/codecs/base64.h"
#include "foundation/base/session_channels.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_base64.h"
#include "richtext/records/para/image_segments.h"

namespace vorta {

namespace {

constexpr std::uint32_t kRawImage = 2;
constexpr std::uint32_t kImageLineBreaks = 1;
// The CR LF lines of 76 the caller asks for with 3; the encoder's own mode
// 3 is JSON string content, which is not base64 text.
constexpr std::uint32_t kAttachmentCrLfLines = 3;

Status ImageValue(KeldoSession* session, const RecordNode* header, std::uint32_t limit, std::uint32_t form) {
  auto* buffer = reinterpret_cast<std::uint8_t*>(session->ConvertText);
  // An image kept outside the records (a resource) has no segments here.
  if (FirstImageSegment(header) == nullptr) return lib::kMissing;
  const std::uint32_t size = ImageDataSize(header);
  if (form == kRawImage && limit > size && size < kConvertTextSize) {
    session->resultLength = static_cast<std::uint16_t>(CopyImageSegments(header, buffer, size));
    return 0;
  }
  const std::uint32_t lineBreaks = form == kImageLineBreaks ? 1 : 0;
  const std::uint32_t length = ImageBase64Length(header, base64_mode::kLf, lineBreaks);
  if (limit <= length || length >= kConvertTextSize) return 0;
  std::uint32_t count = 0;
  const Status status = Base64EncodeImageRecords(session->ConvertText, kConvertTextSize, header, nullptr,
                                                 base64_mode::kLf, lineBreaks, nullptr, &count);
  if (status != 0) {
    ClearConversionBytes(session);
    return status;
  }
  session->resultLength = static_cast<std::uint16_t>(count);
  return 0;
}

Status AttachmentValue(ProcessorFrame& frame, OperationState* state) {
  KeldoSession* session = state->session;
  const std::string name(HotspotDataText(frame.record, frame.length));
  const std::uint16_t mode = state->arg3 == kAttachmentCrLfLines ? base64_mode::kCrLf
                                                                 : static_cast<std::uint16_t>(state->arg3);
  std::uint32_t count = 0;
  const Status status = AttachmentToBase64(session, state->itemNote, session->ConvertText, kConvertTextSize,
                                           name.c_str(), nullptr, nullptr, mode, &count);
  if (status == st::kBufferTooSmall) {
    // Longer than the buffer: over a smaller limit it is simply too long.
    ClearConversionBytes(session);
    return state->arg1 < kConvertTextSize ? 0 : status;
  }
  if (status != 0 || state->arg1 < count) {
    ClearConversionBytes(session);
    return status;
  }
  session->resultLength = static_cast<std::uint16_t>(count);
  return 0;
}

}  // namespace

// chunk_member::kGetEncodedValue: arg1 the largest result accepted, arg2 0 picture / 1 attachment,
// arg3 the form (picture) or the line layout (attachment).
Status CaseGetEncodedValue(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const bool image = state->arg2 == 0;
  if (image ? frame.signature != SigImageHeader || state->current == nullptr
            : !IsHotspotBeginRecord(frame.signature))
    return 0;
  state->targetDone = 1;
  ClearConversionBytes(state->session);
  return image ? ImageValue(state->session, state->current, state->arg1, state->arg3) : AttachmentValue(frame, state);
}

}  // namespace vorta
