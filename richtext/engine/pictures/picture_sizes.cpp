// The display size, unit and data length of the pictures in a target, and
// the reset of their display size to the natural size of their image.
#include <cstdio>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/pictures/picture_cases.h"

namespace vorta {

namespace {

constexpr std::uint16_t kHeightPixelsRead = 92;
constexpr std::uint16_t kWidthPixelsRead = 93;
constexpr std::uint16_t kUnitAbbrevRead = 94;
constexpr std::uint32_t kTwipsPerPixel = 15;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPixelsPerInch = 96.0;

void SetThird(OperationState* state, const char* format, auto value) {
  std::snprintf(ResultText3(state->session), kResultTextSize, format, value);
}

bool IsPicture(const ProcessorFrame& frame) {
  return frame.signature == SigPicture && frame.length >= kPictureFixed;
}

// The first picture, bitmap, image or image data of the target that gives
// a height (`height`) or a width.
Status ReadSize(ProcessorFrame& frame, OperationState* state, bool height) {
  if (state->targetDone != 0) return 0;
  const bool inPixels = state->opCode == kHeightPixelsRead || state->opCode == kWidthPixelsRead;
  const std::uint8_t* r = frame.record;
  switch (frame.signature) {
    case SigPicture: {
      if (!IsPicture(frame) || GetU16(r, kPictureResize) == 0) return 0;
      const std::uint16_t v = GetU16(r, height ? kPictureHeight : kPictureWidth);
      if ((r[kPictureFlags] & kPicturePixels) != 0) SetThird(state, "%ld", static_cast<long>(v));
      else if (inPixels) SetThird(state, "%ld", static_cast<long>(v / kTwipsPerPixel));
      else SetThird(state, "%5.3f", v / kTwipsPerInch);
      if (v > 0) state->targetDone = 1;
      return 0;
    }
    case SigGraphic: {
      const std::uint16_t v = WordAt(r, frame.length, height ? kBitmapHeight : kBitmapWidth);
      if (v == 0) return 0;
      SetThird(state, "%ld", static_cast<long>(v));
      state->targetDone = 1;
      return 0;
    }
    case SigImageHeader: {
      const std::uint16_t v = WordAt(r, frame.length, height ? kImageHeight : kImageWidth);
      if (v == 0) return 0;
      SetThird(state, "%ld", static_cast<long>(v));
      state->targetDone = 1;
      return 0;
    }
    case SigImageSegment: {
      std::uint16_t w = 0;
      std::uint16_t h = 0;
      SegmentImageSize(r, frame.length, &w, &h);
      SetThird(state, "%ld", static_cast<long>(height ? h : w));
      state->targetDone = 1;
      return 0;
    }
    default: return 0;
  }
}

// The new display height or width of every picture; 0 gives the natural size.
Status WriteSize(ProcessorFrame& frame, OperationState* state, bool height) {
  if (!IsPicture(frame)) return 0;
  std::uint8_t* r = frame.record;
  const std::uint16_t value = static_cast<std::uint16_t>(state->arg2);
  PutU16(r, height ? kPictureHeight : kPictureWidth, value);
  if (value == 0) {
    r[kPictureFlags] = 0;
    PutU16(r, kPictureResize, 0);
  } else {
    const bool pixels = state->chunk != nullptr && state->chunk->side != nullptr && state->chunk->side->imageInPixels != 0;
    r[kPictureFlags] = pixels ? static_cast<std::uint8_t>(r[kPictureFlags] | kPicturePixels) : 0;
    PutU16(r, kPictureResize, 1);
  }
  r[kPictureVersion] = kPictureSizedVersion;
  MarkItemModified(state);
  return 0;
}

// A display size in pixels, held in 16 bits: out-of-range values are
// clamped rather than wrapped.
std::uint16_t ClampSide(double value) {
  if (!(value > 0)) return 0;
  if (value >= 65535.0) return 65535;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

// op::kGraphicHeightGet, op::kGraphicHeightPixelsGet: the height of the first picture.
Status CaseGraphicHeightGet(ProcessorFrame& frame, OperationState* state) { return ReadSize(frame, state, true); }
// op::kGraphicWidthGet, op::kGraphicWidthPixelsGet: its width.
Status CaseGraphicWidthGet(ProcessorFrame& frame, OperationState* state) { return ReadSize(frame, state, false); }
// op::kGraphicHeightSet, op::kGraphicWidthSet: the display height or width of every picture.
Status CaseGraphicHeightSet(ProcessorFrame& frame, OperationState* state) { return WriteSize(frame, state, true); }
Status CaseGraphicWidthSet(ProcessorFrame& frame, OperationState* state) { return WriteSize(frame, state, false); }

// op::kImageInPixelsGet: whether the first picture gives its size in pixels.
Status CaseImageInPixelsGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsPicture(frame)) return 0;
  SetResultText(ResultText1(state->session), (frame.record[kPictureFlags] & kPicturePixels) != 0 ? "TRUE" : "FALSE");
  state->targetDone = 1;
  return 0;
}

// op::kImageInPixelsSet: the pixel flag of every picture; the stored sizes stay as they are.
Status CaseImageInPixelsSet(ProcessorFrame& frame, OperationState* state) {
  if (!IsPicture(frame)) return 0;
  std::uint8_t& flags = frame.record[kPictureFlags];
  flags = state->arg2 != 0 ? static_cast<std::uint8_t>(flags | kPicturePixels)
                           : static_cast<std::uint8_t>(flags & ~kPicturePixels);
  MarkItemModified(state);
  return 0;
}

// op::kGraphicRatioGet: width over height of the first bitmap or image; 0 for an image
// without height.
Status CaseGraphicRatio(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const std::uint8_t* r = frame.record;
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  if (frame.signature == SigGraphic) {
    w = WordAt(r, frame.length, kBitmapWidth);
    h = WordAt(r, frame.length, kBitmapHeight);
    if (w == 0 || h == 0) return 0;
  } else if (frame.signature == SigImageHeader) {
    w = WordAt(r, frame.length, kImageWidth);
    h = WordAt(r, frame.length, kImageHeight);
    if (w == 0 || h == 0) return 0;
  } else if (frame.signature == SigImageSegment) {
    SegmentImageSize(r, frame.length, &w, &h);
  } else {
    return 0;
  }
  const float ratio = h != 0 ? static_cast<float>(static_cast<double>(w) / h) : 0.0f;
  SetThird(state, "%5.4f", static_cast<double>(ratio));
  state->targetDone = 1;
  return 0;
}

// op::kGraphicUnitGet, op::kGraphicUnitAbbrevGet: the unit of the first sized picture or of its image.
Status CaseGraphicUnit(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const bool abbrev = state->opCode == kUnitAbbrevRead;
  const std::uint8_t* r = frame.record;
  bool pixels = true;
  switch (frame.signature) {
    case SigPicture:
      if (!IsPicture(frame) || GetU16(r, kPictureResize) == 0 || GetU16(r, kPictureHeight) == 0) return 0;
      pixels = (r[kPictureFlags] & kPicturePixels) != 0;
      break;
    case SigGraphic:
      if (WordAt(r, frame.length, kBitmapHeight) == 0) return 0;
      break;
    case SigImageHeader:
      if (WordAt(r, frame.length, kImageHeight) == 0) return 0;
      break;
    case SigImageSegment: break;
    default: return 0;
  }
  SetResultText(ResultText3(state->session), pixels ? (abbrev ? "px" : "pixels") : (abbrev ? "in" : "inches"));
  state->targetDone = 1;
  return 0;
}

// op::kGraphicLength: the image data bytes of every image and bitmap of the target.
Status CaseGraphicLen(ProcessorFrame& frame, OperationState* state) {
  ChunkSessionState* answers = ChunkSessionOf(state->session);
  if (answers == nullptr) return 0;
  const std::uint8_t* r = frame.record;
  if (frame.signature == SigImageHeader) answers->numericResult += LongAt(r, frame.length, kImageDataSize);
  else if (frame.signature == SigImageHeaderExtension) answers->numericResult += LongAt(r, frame.length, kExtensionDataSize);
  else if (frame.signature == SigBitmapSegment) answers->numericResult += WordAt(r, frame.length, kBitmapSegmentDataSize);
  return 0;
}

// chunk_member::kResetGraphicDimensions: every picture shown at the natural size of the image after it, in
// pixels; a bitmap given one display side keeps it and its aspect.
Status CaseResetGraphicDimensions(ProcessorFrame& frame, OperationState* state) {
  if (!IsPicture(frame)) return 0;
  std::uint8_t* r = frame.record;
  MarkItemModified(state);
  PutU16(r, kPictureResize, 0);
  const RecordNode* next = NextNode(state);
  if (next == nullptr) return 0;
  std::uint16_t naturalW = 0;
  std::uint16_t naturalH = 0;
  double factor = 1.0;
  if (next->signature == SigImageHeader) {
    naturalW = WordAt(next->data, next->length, kImageWidth);
    naturalH = WordAt(next->data, next->length, kImageHeight);
  } else if (next->signature == SigGraphic) {
    naturalW = WordAt(next->data, next->length, kBitmapWidth);
    naturalH = WordAt(next->data, next->length, kBitmapHeight);
    const std::uint16_t shownW = GetU16(r, kPictureWidth);
    const std::uint16_t shownH = GetU16(r, kPictureHeight);
    if ((shownW != 0) != (shownH != 0)) {
      const bool inPixels = r[kPictureVersion] >= kPictureSizedVersion && (r[kPictureFlags] & kPicturePixels) != 0;
      const double shown = shownW != 0 ? shownW : shownH;
      const double pixels = inPixels ? shown : shown * kPixelsPerInch / kTwipsPerInch;
      const std::uint16_t natural = shownW != 0 ? naturalW : naturalH;
      if (natural != 0) factor = pixels / natural;
    }
  } else {
    return 0;
  }
  PutU16(r, kPictureWidth, ClampSide(naturalW * factor));
  PutU16(r, kPictureHeight, ClampSide(naturalH * factor));
  PutU16(r, kPictureResize, 1);
  r[kPictureVersion] = kPictureSizedVersion;
  r[kPictureFlags] = static_cast<std::uint8_t>(r[kPictureFlags] | kPicturePixels);
  return 0;
}

}  // namespace vorta
