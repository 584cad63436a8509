// The picture checks of VerifyGraphics: every graphic record, or the BEGIN
// that opens a picture, hands its picture to the check.
#include "richtext/engine/graphic_repair.h"
#include "richtext/engine/op_cases.h"
#include "richtext/engine/picture_records.h"

namespace vorta {

// 2823: a failing check ends the run with its status.
Status CaseVerifyGraphics(ProcessorFrame& frame, OperationState* state) {
  const bool opensPicture = frame.signature == SigPicture ||
                            (frame.signature == SigBegin && GroupSignatureOf(frame.record, frame.length) == SigPicture);
  if (!opensPicture) return 0;
  return RepairFaultyGraphics(frame.record, frame.signature, frame.length, state);
}

}  // namespace vorta
