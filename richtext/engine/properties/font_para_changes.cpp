// ChangeParagraph: the paragraph definitions of a target changed by the
// parsed settings. Over the whole item they change in place; over part of
// it every changed definition is written under a new id and the old one is
// kept for the paragraphs after the target.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "richtext/engine/properties/pab_renumber.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

std::uint16_t NewPabId(const OperationState* state, std::uint32_t slot) {
  return static_cast<std::uint16_t>(state->highestPabId + slot + 2);
}

// Saves the buffer under its old id and gives it the next new id.
Status Renumber(std::uint8_t* pab, OperationState* state) {
  const std::uint32_t slot = ObsoletedPabCount(state->session);
  if (state->highestPabId + slot + 2 > UINT16_MAX) return lib::kRefused;
  const Status status = SaveObsoletedPab(state, pab);
  if (status != 0) return status;
  const std::uint16_t id = NewPabId(state, slot);
  PutU16(pab, kPabIdOffset, id);
  state->changedPabId = id;
  return 0;
}

Status ChangeDefinition(ProcessorFrame& frame, OperationState* state) {
  std::uint8_t* pab = state->writer.currentPab;
  const std::uint32_t taken = frame.length < kPabMemorySize ? frame.length : kPabMemorySize;
  std::memset(pab, 0, kPabMemorySize);
  std::memcpy(pab, frame.record, taken);
  PutU16(pab, 2, static_cast<std::uint16_t>(taken));
  // A definition that does not meet the criteria goes out as it came.
  ReplaceFrameRecord(frame, pab, taken);
  std::uint8_t probe[kPabMemorySize];
  std::memcpy(probe, pab, kPabMemorySize);
  if (!ApplyParagraphChange(probe, state)) return 0;
  if (ChunkIsPartOfItem(state)) {
    const Status status = Renumber(pab, state);
    if (status != 0) return status;
    PutU16(probe, kPabIdOffset, GetU16(pab, kPabIdOffset));
  }
  std::memcpy(pab, probe, kPabMemorySize);
  frame.length = kPabLengthFull;
  state->currentParaPabId = GetU16(pab, kPabIdOffset);
  MarkItemModified(state);
  return 0;
}

// A reference inside part of the item: redirected to a definition this
// run renumbered, or given a fresh copy of its definition of its own.
Status ChangeReference(ProcessorFrame& frame, OperationState* state) {
  if (!ChunkIsPartOfItem(state) || frame.length < 4) return 0;
  std::uint8_t* reference = ScratchRecord(state);
  if (reference == nullptr) return lib::kNoMemory;
  std::memcpy(reference, frame.record, 4);
  ReplaceFrameRecord(frame, reference, 4);
  const std::uint16_t old = GetU16(reference, 2);
  const RecordSessionState* records = RecordSessionOf(state->session);
  const int slot = records != nullptr ? FindPendingPabDefinition(records->pending, old) : -1;
  if (slot >= 0) {
    state->currentParaPabId = NewPabId(state, static_cast<std::uint32_t>(slot));
    PutU16(reference, 2, state->currentParaPabId);
  }
  if (state->currentParaPabId != 0) return 0;

  std::uint8_t* pab = state->writer.currentPab;
  // The reference's own definition, not merely the last one read: another
  // paragraph's look would otherwise be copied onto this one.
  if (!CopyColumnPab(state->writer, pab)) FindPabBefore(state, old, pab);
  Status status = Renumber(pab, state);
  if (status != 0) return status;
  PutU16(reference, 2, GetU16(pab, kPabIdOffset));
  if (ApplyParagraphChange(pab, state)) {
    MarkItemModified(state);
    state->currentParaPabId = GetU16(pab, kPabIdOffset);
  }
  const std::uint16_t length = GetU16(pab, 2);
  status = AppendRecord(pab, SigPabDefinition, length <= kPabMemorySize ? length : kPabMemorySize, &state->writer);
  MarkItemModified(state);
  return status;
}

}  // namespace

// chunk_member::kChangeParagraph: ChangeParagraph.
Status CaseChangeParagraph(ProcessorFrame& frame, OperationState* state) {
  RecordWriter& writer = state->writer;
  if (IsTableCellSignature(frame.signature) && frame.length >= 4) {
    const int level = WriterTableLevel(writer);
    writer.currentRow[level] = frame.record[2];
    writer.currentColumn[level] = frame.record[3];
    state->currentParaPabId = 0;
    return 0;
  }
  // Each paragraph of the target gets its own look: a reference to a
  // definition not yet copied in this run is changed too.
  if (frame.signature == SigParagraph) {
    state->currentParaPabId = 0;
    return 0;
  }
  if (frame.signature == SigPabDefinition && frame.length >= 6) return ChangeDefinition(frame, state);
  if (frame.signature == SigPabReference) return ChangeReference(frame, state);
  return 0;
}

}  // namespace vorta
