// The attachments shown in a target (dates, sizes, compression, digest)
// and the name of the design resource or subform a target refers to.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/attach/attachments.h"
#include "files/attach/md5.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/fields/formula_eval.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

using chunk_member::kFileCreated;
using chunk_member::kSubformName;
constexpr std::uint32_t kResourceNameSize = 132;

// The attachment services end their search with walk::kEnd when the note
// holds no attachment of the name; for a property that is a failure.
Status MissingAtEnd(Status status) { return status == walk::kEnd ? lib::kMissing : status; }

std::string AttachmentName(const ProcessorFrame& frame) {
  return std::string(HotspotDataText(frame.record, frame.length));
}

// op::kFileSizeGet and op::kCompressedFileSizeGet: the full or stored size added to the running total.
Status AddSize(ProcessorFrame& frame, OperationState* state, bool stored) {
  if (!IsAttachmentHotspot(frame.record, frame.signature, frame.length)) return 0;
  const std::string name = AttachmentName(frame);
  std::uint32_t size = 0;
  const Status status =
      MissingAtEnd(GetAttachmentSize(state->itemDatabase, state->itemNote, name.c_str(), &size, stored));
  if (status != 0) size = 0;
  char* total = ResultText3(state->session);
  const unsigned long sum = std::strtoul(total, nullptr, 10) + size;
  std::snprintf(total, kResultTextSize, "%ld", static_cast<long>(sum));
  return status;
}

// A compiled formula of a hotspot's data, as its text.
void FormulaText(OperationState* state, const std::uint8_t* compiled, std::uint32_t length) {
  char* out = ResultText1(state->session);
  MemOwner text;
  std::uint16_t textLength = 0;
  const bool copied = SetConversionBytes(state->session, compiled, length);
  if (!copied || FormulaDecompile(state->session->ConvertText, static_cast<std::uint16_t>(length), text.out(),
                                  &textLength) != 0) {
    SetResultText(out, "[Formula]");
    return;
  }
  MemLockGuard lock(text.get());
  if (lock.get() == nullptr) {
    SetResultText(out, "[Formula]");
    return;
  }
  std::snprintf(out, kResultTextSize, "Formula: %.*s", static_cast<int>(textLength), lock.as<const char>());
}

}  // namespace

// op::kFileDatesGet: the created or modified time of the first attachment.
Status CaseFileDates(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsAttachmentHotspot(frame.record, frame.signature, frame.length)) return 0;
  state->targetDone = 1;
  ChunkSessionState* answers = ChunkSessionOf(state->session);
  if (answers == nullptr) return lib::kNoMemory;
  const std::string name = AttachmentName(frame);
  TimeDate* date = &answers->fileDate;
  const bool created = state->arg1 == kFileCreated;
  return MissingAtEnd(
      GetAttachmentInfo(state->itemNote, name.c_str(), created ? date : nullptr, created ? nullptr : date, nullptr));
}

Status CaseFileSize(ProcessorFrame& frame, OperationState* state) { return AddSize(frame, state, false); }
Status CaseCompressedFileSize(ProcessorFrame& frame, OperationState* state) { return AddSize(frame, state, true); }

// op::kFileCompressionGet: the compression of the last hotspot of the target; "Unknown" for one
// that is no attachment.
Status CaseFileCompression(ProcessorFrame& frame, OperationState* state) {
  if (!IsHotspotBeginRecord(frame.signature)) return 0;
  char* out = ResultText1(state->session);
  SetResultText(out, "Unknown");
  if (!IsAttachmentHotspot(frame.record, frame.signature, frame.length)) return 0;
  const std::string name = AttachmentName(frame);
  std::uint16_t code = 0xFFFF;
  const Status status =
      MissingAtEnd(GetAttachmentCompression(state->itemDatabase, state->itemNote, name.c_str(), &code));
  constexpr const char* kNames[] = {"None", "Huffman", "LZ1", "Huffman recompressed"};
  if (status == 0 && code < std::size(kNames)) SetResultText(out, kNames[code]);
  return status;
}

// op::kAttachmentDigest: the digest of the first attachment's content.
Status CaseAttachmentMd5(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsAttachmentHotspot(frame.record, frame.signature, frame.length)) return 0;
  const std::string name = AttachmentName(frame);
  if (name.empty()) {
    ResultText1(state->session)[0] = '\0';
    return 0;
  }
  state->targetDone = 1;
  return MissingAtEnd(Md5OfAttachment(state->itemNote, ResultText1(state->session), name.c_str(), nullptr));
}

// op::kResourceNameGet: the first named-element reference's name (for
// ResourceName also the image resource a picture shows), or the first
// hotspot's data (a subform hotspot's for SubformName); a computed name is
// the formula's result against the note being rendered, else its text.
Status CaseResourceName(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  char* out = ResultText1(state->session);
  const bool picture =
      state->arg1 != kSubformName && IsImageResourceRef(state->current) && !ResourceRefIsFormula(state->current);
  if (picture ||
      (frame.signature == SigResourceRef3 && WordAt(frame.record, frame.length, 8) == kResourceTypeNamedElement)) {
    SetResultBytes(out, ResourceRefName(state->current));
    state->targetDone = 1;
    return 0;
  }
  if (!IsHotspotBeginRecord(frame.signature) || frame.length < kHotspotData) return 0;
  if (state->arg1 == kSubformName && GetU16(frame.record, kHotspotType) != kHotspotSubform) return 0;
  std::uint32_t length = GetU16(frame.record, kHotspotDataLength);
  if (length == 0) return 0;
  if (length > frame.length - kHotspotData) length = frame.length - kHotspotData;
  const std::uint8_t* data = frame.record + kHotspotData;
  Status status = 0;
  if ((GetU32(frame.record, kHotspotFlags) & kHotspotDataFormula) != 0) {
    const auto* item = static_cast<const KeldoRTItem*>(StateItem(state));
    const NoteHandle source = item != nullptr ? item->renderNoteHandle : 0;
    if (source != 0) {
      out[0] = '\0';
      status = EvaluateFormula(state->session, source, reinterpret_cast<const char*>(data),
                               static_cast<std::uint16_t>(length), 0, nullptr, out, kResourceNameSize, 0, 0, 1);
    } else {
      FormulaText(state, data, length);
    }
  } else {
    SetResultBytes(out, {reinterpret_cast<const char*>(data), length});
  }
  if (out[0] != '\0') state->targetDone = 1;
  return status;
}

}  // namespace vorta
