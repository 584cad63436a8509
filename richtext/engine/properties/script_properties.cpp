// The scripts of a target (client and web), read, and the paragraph hide
// formula, read and written.
//
// The hide-formula write sets or removes a compiled formula on every
// paragraph of the target. Over part of the item each paragraph gets its
// definition under a new id, so that paragraphs outside the target keep
// their look; the writer puts a renumbered definition back, under its old
// id, before the first later reference to it.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "richtext/engine/properties/pab_renumber.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

constexpr std::uint32_t kBlobPartData = 18;

// Joins the data of every part of the target's first script; the parts
// stand together after the record they belong to.
Status ReadScript(ProcessorFrame& frame, OperationState* state, std::uint16_t partSignature,
                  std::uint16_t owner) {
  if (state->targetDone != 0) return 0;
  const bool part = frame.signature == partSignature && frame.length >= kBlobPartData &&
                    GetU16(frame.record, 4) == owner;
  KeldoSession* session = state->session;
  if (!part) {
    // The first script has ended at the first other record after it.
    if (state->scriptPartsRead != 0) state->targetDone = 1;
    return 0;
  }
  if (state->scriptPartsRead++ == 0) ClearConversionBytes(session);
  std::uint32_t length = GetU16(frame.record, 6);
  if (kBlobPartData + length > frame.length) length = frame.length - kBlobPartData;
  const std::uint32_t held = session->resultLength;
  // The buffer keeps room for its terminator.
  if (held + length >= kConvertTextSize) length = static_cast<std::uint32_t>(kConvertTextSize - 1 - held);
  std::memcpy(session->ConvertText + held, frame.record + kBlobPartData, length);
  // The stored script ends in its terminator and the part's pad byte: the
  // text is what comes before them (in the platform's set a zero byte
  // reads as a line break).
  while (length > 0 && session->ConvertText[held + length - 1] == '\0') --length;
  session->resultLength = static_cast<std::uint16_t>(held + length);
  session->ConvertText[held + length] = '\0';
  return 0;
}

std::uint32_t FormulaLength(const OperationState* state) {
  return static_cast<std::uint32_t>(ConversionBytes(state->session).size());
}

void SetHideFlag(std::uint8_t* pab, bool on) {
  const std::uint16_t flags = GetU16(pab, kPabFlagsOffset);
  PutU16(pab, kPabFlagsOffset,
         static_cast<std::uint16_t>(on ? flags | pab_flag::HideIf : flags & ~pab_flag::HideIf));
}

// The id this run gave the definition `old`, or 0.
std::uint16_t RenumberedId(const OperationState* state, std::uint16_t old) {
  if (state->familyBlocks == nullptr) return 0;  // none given yet
  const RenumberedPabs& list = state->familyBlocks->renumberedPabs;
  for (std::uint32_t i = list.count; i > 0; --i)
    if (list.from[i - 1] == old) return list.to[i - 1];
  return 0;
}

// A new id above every id of the item and every id given so far, noted
// as the one `old` now has; lib::kRefused when no more can be given (the
// run stops rather than change paragraphs outside the target).
Status GiveNewId(OperationState* state, std::uint16_t old, std::uint16_t* given) {
  FamilyBlocks* blocks = FamilyBlocksOf(state);
  if (blocks == nullptr) return lib::kNoMemory;
  RenumberedPabs& list = blocks->renumberedPabs;
  std::uint32_t id = state->highestPabId + 1u;
  if (state->hidePabId > id) id = state->hidePabId;
  if (list.lastId > id) id = list.lastId;
  ++id;
  if (list.count >= kMaxRenumberedPabs || id > UINT16_MAX) return lib::kRefused;
  list.from[list.count] = old;
  list.to[list.count] = static_cast<std::uint16_t>(id);
  ++list.count;
  list.lastId = static_cast<std::uint16_t>(id);
  state->changedPabId = list.lastId;
  *given = list.lastId;
  return 0;
}

// The formula record for the definition `id`, once per run.
Status WriteFormulaOnce(OperationState* state, std::uint16_t id) {
  if (FormulaLength(state) == 0 || state->hidePabSet != 0) return 0;
  const Status status = WriteHideFormulaRecord(state, id);
  if (status != 0) return status;
  state->hidePabId = id;
  state->hidePabSet = 1;
  return 0;
}

Status WritePabDefinition(OperationState* state, std::uint8_t* pab) {
  const std::uint16_t length = GetU16(pab, 2);
  const Status status = WriteRecord(state, pab, SigPabDefinition, length <= kPabMemorySize ? length : kPabMemorySize);
  if (status == 0) MarkItemModified(state);
  return status;
}

Status HideDefinition(ProcessorFrame& frame, OperationState* state) {
  std::uint8_t pab[kPabMemorySize] = {};
  const std::uint32_t taken = frame.length < kPabMemorySize ? frame.length : kPabMemorySize;
  std::memcpy(pab, frame.record, taken);
  PutU16(pab, 2, static_cast<std::uint16_t>(taken));
  if (ChunkIsPartOfItem(state)) {
    const std::uint16_t old = GetU16(pab, kPabIdOffset);
    Status status = SaveObsoletedPab(state, pab);
    if (status != 0) return status;
    std::uint16_t id = 0;
    status = GiveNewId(state, old, &id);
    if (status != 0) return status;
    PutU16(pab, kPabIdOffset, id);
  }
  SetHideFlag(pab, FormulaLength(state) > 0);
  frame.length = 0;
  const Status status = WritePabDefinition(state, pab);
  if (status != 0) return status;
  return WriteFormulaOnce(state, GetU16(pab, kPabIdOffset));
}

// Over part of the item: the id a reference of the target takes. A
// definition not yet given a new id is copied under one, with the hide
// flag as wanted, and written before the reference.
Status TargetReferenceId(OperationState* state, std::uint16_t old, std::uint16_t* id) {
  *id = RenumberedId(state, old);
  if (*id != 0) return 0;
  if (state->hidePabSet != 0 && old == state->hideOldRefId && state->hidePabId != 0) {
    // The definition written before the target stands for this one.
    *id = state->hidePabId;
    return 0;
  }
  std::uint8_t pab[kPabMemorySize] = {};
  if (!CopyColumnPab(state->writer, pab) && !FindPabBefore(state, old, pab))
    std::memcpy(pab, state->writer.currentPab, kPabMemorySize);
  Status status = GiveNewId(state, old, id);
  if (status != 0) return status;
  PutU16(pab, kPabIdOffset, *id);
  SetHideFlag(pab, FormulaLength(state) > 0);
  status = WritePabDefinition(state, pab);
  if (status == 0 && state->hidePabSet == 0) {
    state->hideOldRefId = old;
    status = WriteFormulaOnce(state, *id);
  }
  return status;
}

Status HideReference(ProcessorFrame& frame, OperationState* state) {
  if (frame.length < 4) return 0;
  std::uint16_t id = GetU16(frame.record, 2);
  if (ChunkIsPartOfItem(state)) {
    const Status status = TargetReferenceId(state, id, &id);
    if (status != 0) return status;
  } else if (state->hidePabSet == 0) {
    return 0;  // before the formula's definition: nothing refers to it yet
  }
  std::uint8_t reference[4];
  std::memcpy(reference, frame.record, 4);
  PutU16(reference, 2, id);
  frame.length = 0;
  Status status = WriteRecord(state, reference, SigPabReference, 4);
  if (status != 0) return status;
  MarkItemModified(state);
  if (FormulaLength(state) == 0 || state->hidePabSet == 0 || id == state->hidePabId) return 0;
  std::uint8_t formulaRef[6] = {static_cast<std::uint8_t>(SigPabFormulaRef), 6};
  PutU16(formulaRef, 2, state->hidePabId);
  PutU16(formulaRef, 4, id);
  return WriteRecord(state, formulaRef, SigPabFormulaRef, 6);
}

}  // namespace

// op::kClientJavaScriptGet: the first client script of the target, every part joined.
Status CaseClientJavaScriptGet(ProcessorFrame& frame, OperationState* state) {
  return ReadScript(frame, state, SigClientBlobPart, SigCommonJavaScript);
}

// op::kWebJavaScriptGet: the first web script of the target, every part joined.
Status CaseWebJavaScriptGet(ProcessorFrame& frame, OperationState* state) {
  return ReadScript(frame, state, SigBlobPart, SigEvent);
}

// op::kClientJavaScriptSet, op::kWebJavaScriptSet: scripts cannot be written; the write says so instead of
// reporting a change that never happens.
Status CaseScriptSet(ProcessorFrame&, OperationState*) { return lib::kNotSupported; }

// op::kHideFormulaGet: the compiled formula of the target's first hide-formula record.
Status CaseHideFormulaGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigPabHideFormula || frame.length < kHideFormulaFixed) return 0;
  std::uint32_t word = GetU16(frame.record, 2);
  if (word > frame.length) word = frame.length;
  const std::uint32_t length = word > kHideFormulaFixed ? word - kHideFormulaFixed : 0;
  if (!SetConversionBytes(state->session, frame.record + kHideFormulaFixed, length)) return lib::kRefused;
  state->targetDone = 1;
  return 0;
}

// op::kHideFormulaSet: the hide formula of every paragraph of the target set (the compiled
// formula in the conversion buffer) or removed (an empty one).
Status CaseHideFormulaSet(ProcessorFrame& frame, OperationState* state) {
  switch (frame.signature) {
    case SigPabHideFormula:
    case SigPabFormulaRef:
      // Over the whole item the old formulas go. Over part of it they
      // stay: they name the old definitions, which the target's paragraphs
      // leave for new ids and paragraphs outside it may still use.
      if (!ChunkIsPartOfItem(state)) frame.length = 0;
      return 0;
    case SigPabDefinition:
      return frame.length >= 6 ? HideDefinition(frame, state) : 0;
    case SigPabReference:
      return HideReference(frame, state);
    default:
      return 0;
  }
}

}  // namespace vorta
