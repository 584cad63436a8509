// The picture cases of FixupGraphics and VerifyGraphics: every graphic
// record, or the BEGIN that opens a picture, hands its picture to the
// check; fix mode also drops the picture parts that stand outside a picture.
#include "richtext/engine/pictures/graphic_repair.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/pictures/picture_cases.h"

namespace vorta {

namespace {

bool OpensPicture(const ProcessorFrame& frame) {
  return frame.signature == SigPicture ||
         (frame.signature == SigBegin && GroupSignatureOf(frame.record, frame.length) == SigPicture);
}

constexpr bool IsPicturePart(std::uint16_t s) {
  return s == SigMetafileHeader || s == SigMetafileSegment || s == SigGraphic || s == SigBitmapSegment ||
         s == SigColorTable || s == SigPatternTable || s == SigImageHeader || s == SigImageSegment;
}

// Whether a picture part stands where its previous node says it cannot.
bool IsStray(std::uint16_t s, const RecordNode* previous) {
  const std::uint16_t p = previous != nullptr ? previous->signature : 0;
  switch (s) {
    case SigImageHeader:
    case SigMetafileHeader: return previous != nullptr && p != SigPicture;
    case SigMetafileSegment:
    case SigGraphic: return p != SigPicture && p != SigMetafileHeader && p != SigMetafileSegment;
    case SigBitmapSegment: return p != SigPicture && p != SigGraphic && p != SigMetafileSegment;
    case SigColorTable: return p != SigBitmapSegment && p != SigGraphic;
    case SigPatternTable: return p != SigGraphic && p != SigBitmapSegment && p != SigColorTable;
    default: return false;
  }
}

}  // namespace

// chunk_member::kFixupGraphics: the engine writes each picture's records itself; a picture given
// up goes on with the next record, a writer's failure ends the run.
Status CaseFixupGraphics(ProcessorFrame& frame, OperationState* state) {
  if (OpensPicture(frame)) {
    const Status status = RepairFaultyGraphics(frame.record, frame.signature, frame.length, state);
    frame.length = 0;
    return status == kPictureUnfixable ? 0 : status;
  }
  RecordNode* current = state->current;
  if (current == nullptr || !IsStray(frame.signature, current->previous)) return 0;
  frame.length = 0;
  CountGraphicDefect(state);
  // The run of parts after a stray part goes with it.
  for (const RecordNode* n = current->next; n != nullptr; n = n->next) {
    const bool part = frame.signature == SigMetafileSegment ? n->signature == SigMetafileSegment : IsPicturePart(n->signature);
    if (!part || n->recordNumber <= state->skipThrough) break;
    state->skipThrough = n->recordNumber;
  }
  return 0;
}

// chunk_member::kVerifyGraphics: a failing check ends the run with its status.
Status CaseVerifyGraphics(ProcessorFrame& frame, OperationState* state) {
  if (!OpensPicture(frame)) return 0;
  return RepairFaultyGraphics(frame.record, frame.signature, frame.length, state);
}

}  // namespace vorta
