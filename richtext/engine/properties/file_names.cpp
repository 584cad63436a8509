// The file name an element carries: of an OLE object, of an attachment
// hotspot (stored or original name) or of a linked picture. The first
// element of the target that has one answers; names are cut at 4,095 bytes.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

using chunk_member::kOLEFileName;
using chunk_member::kOriginalFileName;
constexpr std::uint32_t kNameMaximum = 4095;
constexpr std::uint16_t kAttachmentKinds[] = {4, 10};

// `n` bytes at `at` of the record (cut to the record and the maximum).
void SetName(ProcessorFrame& frame, OperationState* state, std::uint32_t at, std::uint32_t n) {
  char* out = ResultText1(state->session);
  if (at > frame.length) at = frame.length;
  if (at + n > frame.length) n = frame.length - at;
  if (n > kNameMaximum) n = kNameMaximum;
  std::memcpy(out, frame.record + at, n);
  out[n] = '\0';
}

bool IsAttachmentHotspotFrame(const ProcessorFrame& frame) {
  if ((frame.signature != SigHotspotBegin && frame.signature != SigHotspotBeginOld) || frame.length < 16) return false;
  const std::uint16_t kind = GetU16(frame.record, 4);
  return kind == kAttachmentKinds[0] || kind == kAttachmentKinds[1];
}

}  // namespace

// op::kFileNameGet: OLEFileName, FileName or OriginalFileName (arg1) into ResultText1.
Status CaseFileNameGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  ResultText1(state->session)[0] = '\0';
  if (state->arg1 == kOLEFileName) {
    if (frame.signature != SigOleObject || frame.length < 20) return 0;
    const std::uint32_t n = GetU16(frame.record, 14);
    if (n == 0) return 0;
    SetName(frame, state, 20, n);
    state->targetDone = 1;
    return 0;
  }
  if (IsAttachmentHotspotFrame(frame)) {
    std::uint32_t data = GetU16(frame.record, 12);
    if (16 + data > frame.length) data = frame.length - 16;
    if (data == 0) return 0;
    std::uint32_t first = 0;
    while (first < data && frame.record[16 + first] != 0) ++first;
    if (state->arg1 == kOriginalFileName && data > first + 1) {
      std::uint32_t second = 0;
      while (first + 1 + second < data && frame.record[16 + first + 1 + second] != 0) ++second;
      SetName(frame, state, 16 + first + 1, second);
    } else {
      SetName(frame, state, 16, first);
    }
    state->targetDone = 1;
    return 0;
  }
  if (frame.signature == SigStorageLink && frame.length >= 24) {
    const std::uint16_t kind = GetU16(frame.record, 4);
    const std::uint32_t n = GetU16(frame.record, 10);
    if ((kind != 1 && kind != 6) || n == 0) return 0;
    SetName(frame, state, 24, n);
    state->targetDone = 1;
  }
  return 0;
}

}  // namespace vorta
