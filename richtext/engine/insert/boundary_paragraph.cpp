// Boundary work on paragraphs: the changed definition of ChangeParagraph,
// the hide-formula definition of the HideFormula write, and the paragraph
// context that a removal must re-establish after the removed records.
#include <cstring>

#include "foundation/elements/names/element_kinds.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

// Writes the paragraph definitions, references and starts that are needed next to a boundary
// record. ChangeParagraphBefore and HideFormulaBefore alter the writer's currentPab in place, give
// it a new id and write it as a definition; RemoveAfter only restores context with references and
// paragraph starts. New ids come from the state's highestPabId plus the number of definitions
// pending in the session, so both counters must stay in step. Row, column and held definitions are
// kept per table level, where a negative depth counts as level 0 and one too deep as the last
// level.
int WriterLevel(const RecordWriter& writer) {
  if (writer.tableDepth < 0) return 0;
  return writer.tableDepth >= kWriterDepths ? kWriterDepths - 1 : writer.tableDepth;
}

// A cell as boundary record fixes the writer's row and column at its level.
void TakeCellPosition(const BoundaryAt& at, OperationState* state) {
  // The row is byte 2 and the column byte 3, so at least 4 bytes are needed.
  if (!IsTableCellSignature(at.signature) || at.length < 4) return;
  RecordWriter& writer = state->writer;
  const int level = WriterLevel(writer);
  writer.currentRow[level] = at.record[2];
  writer.currentColumn[level] = at.record[3];
}

bool HoldsLevelDefinitions(const RecordWriter& writer) { return writer.inTable[WriterLevel(writer)] != 0; }

std::uint16_t CurrentPabLength(const RecordWriter& writer) {
  // A stored length of 0 or beyond kPabMemorySize is replaced by the full size, so a write never
  // runs past the definition's memory.
  const std::uint16_t length = GetU16(writer.currentPab, 2);
  return length == 0 || length > kPabMemorySize ? static_cast<std::uint16_t>(kPabMemorySize) : length;
}

std::uint32_t ObsoletedCount(KeldoSession* session) {
  const RecordSessionState* records = RecordSessionOf(session);
  return records != nullptr ? records->pending.count : 0;
}

Status WriteWriterPab(OperationState* state) {
  return WriteRecord(state, state->writer.currentPab, SigPabDefinition, CurrentPabLength(state->writer));
}

ParsedItem* OutputOf(const OperationState* state) {
  const ItemBase* item = state->writer.item;
  return item != nullptr && item->state != nullptr ? item->state->outputRecords : nullptr;
}

// The last record of the output, taken back when it is the one named.
void TakeBackLastOutput(OperationState* state, std::uint16_t signature, std::uint32_t length) {
  ParsedItem* output = OutputOf(state);
  RecordNode* last = output != nullptr ? output->lastRecord : nullptr;
  // Both signature and length must match; otherwise the output stays as it is. That lets callers
  // ask for a removal without first checking what was written last.
  if (last == nullptr || last->signature != signature || last->length != length) return;
  // Read before the node is freed, since it becomes the new end of the list.
  RecordNode* previous = last->previous;
  if (output->firstRecord == last) output->firstRecord = nullptr;
  FreeRecordNode(state->session, last);
  output->lastRecord = previous;
}

// Bytes the output holds so far (records padded to even).
std::uint32_t WrittenBytes(const OperationState* state) {
  const ParsedItem* output = OutputOf(state);
  std::uint32_t total = 0;
  // A record of 7 bytes counts as 8.
  for (const RecordNode* n = output != nullptr ? output->firstRecord : nullptr; n != nullptr; n = n->next)
    total += n->length + (n->length & 1u);
  return total;
}

std::uint16_t LastOutputSignature(const OperationState* state) {
  const ParsedItem* output = OutputOf(state);
  return output != nullptr && output->lastRecord != nullptr ? output->lastRecord->signature : 0;
}

}  // namespace

Status ChangeParagraphBefore(const BoundaryAt& at, OperationState* state) {
  // Taken before the early returns, so the writer's position is kept current even when no
  // definition is written.
  TakeCellPosition(at, state);
  if (state->chunk == nullptr || state->chunk->targetType == static_cast<std::uint16_t>(ElementKind::Everything))
    return 0;
  const std::uint16_t sig = at.signature;
  if (sig == SigPabDefinition || sig == SigPabReference || sig == SigParagraph || IsTableCellSignature(sig)) return 0;
  RecordWriter& writer = state->writer;
  std::uint8_t* pab = writer.currentPab;
  std::uint16_t id = 0;
  // Inside a table the id is worked out without moving the counter: a highest id of 7 and 3 at the
  // table's begin give 11. Outside, the counter's old value is used and then raised: 7 is taken
  // and 8 remains.
  if (HoldsLevelDefinitions(writer)) {
    id = static_cast<std::uint16_t>(writer.highestPabId + writer.pabIdAtTableBegin[WriterLevel(writer)] + 1);
  } else {
    id = writer.highestPabId++;
  }
  PutU16(pab, kPabIdOffset, id);
  // Counted before the definition is added below, so the new id further down does not include this
  // one.
  const std::uint32_t before = ObsoletedCount(state->session);
  if (before >= kMaxPendingPabs) {
    // Changing the definition under its old id would change every paragraph
    // outside the target that uses it as well: the operation stops instead.
    LogMessage("VORTA: Unable to save additional obsoleted PAB definitions.");
    return lib::kRefused;
  }
  // The pending list receives the definition under the first id and with its old settings. The new
  // id and the changed settings may only be put into currentPab after this call.
  const Status added = AddPendingPabDefinition(state->session, pab);
  if (added != 0) return added;
  // With a highestPabId of 10 and two definitions already pending, the new id is 14.
  id = static_cast<std::uint16_t>(state->highestPabId + before + 2);
  PutU16(pab, kPabIdOffset, id);
  state->changedPabId = id;
  PabDefinition definition = PabFromBytes(pab, CurrentPabLength(writer));
  ParagraphSettings& settings = state->paragraphSettings;
  // A definition that does not match the criteria is still written and referenced under the new
  // id, only with its settings unchanged.
  if (PabMatchesCriteria(definition, settings.Definitions[1], settings.ListSet[1], settings.ListClear[1],
                         settings.FieldMasks[1])) {
    PabApplySettings(&definition, &settings, state->impliedProperties != 0, false);
    PabToBytes(definition, pab);
  }
  // The definition goes out before the reference that names it, and the item is marked modified
  // only if both succeed.
  Status status = WriteWriterPab(state);
  if (status == 0) status = WritePabReference(state, id);
  if (status == 0) MarkItemModified(state);
  return status;
}

namespace {

// The definition with the hide flag (and formula) for a boundary record
// past the first checks.
Status WriteHideDefinition(const BoundaryAt& at, OperationState* state, bool formula) {
  const std::uint16_t sig = at.signature;
  TakeCellPosition(at, state);
  if (sig == SigPabDefinition || IsTableCellSignature(sig)) return 0;
  RecordWriter& writer = state->writer;
  if (sig == SigTableBegin) {
    // A paragraph record directly before the table is taken back, but only if other output
    // precedes it: alone it makes a total of 2 and stays.
    if (WrittenBytes(state) > 2 && LastOutputSignature(state) == SigParagraph)
      TakeBackLastOutput(state, SigParagraph, 2);
  } else if (sig == SigHotspotBegin || sig == SigHotspotBeginOld) {
    // The text run of 8 bytes and the reference of 4 make 12, so they are taken back only when
    // more than these was written. The run must go first, because only the last record can be
    // removed.
    if (WrittenBytes(state) > 12) {
      TakeBackLastOutput(state, SigTextRun, 8);
      TakeBackLastOutput(state, SigPabReference, 4);
    }
  }
  const int level = WriterLevel(writer);
  // In a table the definition held for the current column replaces currentPab, provided the slot
  // really begins with a definition signature.
  if (HoldsLevelDefinitions(writer)) {
    const std::uint16_t column = writer.currentColumn[level];
    const std::uint8_t* held = column < kColumnDefinitions ? writer.columnDefinitions.At(level, column) : nullptr;
    if (held != nullptr && GetU16(held, 0) == SigPabDefinition) std::memcpy(writer.currentPab, held, kPabMemorySize);
  }
  std::uint8_t* pab = writer.currentPab;
  PutU16(pab, kPabFlagsOffset, static_cast<std::uint16_t>(GetU16(pab, kPabFlagsOffset) | pab_flag::HideIf));
  if (writer.highestPabId == 0) writer.highestPabId = 1;
  state->hideOldRefId = writer.highestPabId;
  if (state->highestPabId == 0) state->highestPabId = 2;
  // The same sum as in ChangeParagraphBefore: a highestPabId of 0 is first raised to 2, so with
  // nothing pending the id becomes 4.
  state->hidePabId = static_cast<std::uint16_t>(state->highestPabId + ObsoletedCount(state->session) + 2);
  PutU16(pab, kPabIdOffset, state->hidePabId);
  Status status = WriteWriterPab(state);
  if (status != 0) return status;
  // A reference at the boundary names the id really in use there, which replaces the writer's
  // highest id taken above.
  if (sig == SigPabReference && at.length >= 4) state->hideOldRefId = GetU16(at.record, 2);
  if (formula) {
    status = WriteHideFormulaRecord(state, state->hidePabId);
    if (status != 0) return status;
    state->hidePabSet = 1;
  }
  // At a reference record no second reference is written; the new id stays available in hidePabId.
  if (sig != SigPabReference) {
    status = WritePabReference(state, state->hidePabId);
    if (status == 0) status = WriteEmptyTextRun(state);
    if (status != 0) return status;
    MarkItemModified(state);
  }
  return 0;
}

}  // namespace

Status HideFormulaBefore(const BoundaryAt& at, OperationState* state) {
  const std::uint16_t sig = at.signature;
  const bool formula = !ConversionBytes(state->session).empty();
  if (sig == SigParagraph) return 0;
  if ((sig == SigPabFormulaRef || sig == SigPabHideFormula) && !formula) return 0;
  if (sig == SigPabDefinition && !formula) {
    // The input definition loses its hide flag in place.
    auto* record = const_cast<std::uint8_t*>(at.record);
    // The record must reach past both flag bytes before they are changed.
    if (record != nullptr && at.length >= kPabFlagsOffset + 2)
      PutU16(record, kPabFlagsOffset,
             static_cast<std::uint16_t>(GetU16(record, kPabFlagsOffset) & ~pab_flag::HideIf));
    return 0;
  }
  const Status status = WriteHideDefinition(at, state, formula);
  // Raised even when the call failed or wrote nothing, so the next hide definition gets another
  // id: after 12 comes 13 if the pending count is unchanged.
  ++state->highestPabId;
  return status;
}

Status RemoveAfter(const BoundaryAt& at, OperationState* state) {
  const std::uint16_t sig = at.signature;
  if (sig == SigTableBegin || sig == SigHotspotBeginOld) {
    // Here the reference comes before the paragraph start; for the table ends further down the
    // order is reversed.
    const Status status = WritePabReference(state);
    return status != 0 ? status : WriteParagraphStart(state);
  }
  bool plainHotspotEnd = false;
  if (sig == SigHotspotEnd2) {
    // Searches backwards from the record before the current one. Meeting a section first makes
    // this a plain end that needs new context; meeting a hotspot begin, or the start of the list,
    // means nothing is written.
    for (const RecordNode* node = state->current != nullptr ? state->current->previous : nullptr; node != nullptr;
         node = node->previous) {
      if (node->signature == SigSection) {
        plainHotspotEnd = true;
        break;
      }
      if (node->signature == SigHotspotBeginOld || node->signature == SigHotspotBegin ||
          node->signature == SigHotspotBegin3)
        break;
    }
    if (!plainHotspotEnd) return 0;
  }
  if (sig == SigTableEnd || sig == SigTableEnd2 || sig == SigTableBegin2 || plainHotspotEnd) {
    const Status status = WriteParagraphStart(state);
    if (status != 0) return status;
  }
  // Cells and pictures get no reference; all other records that come this far do.
  if (IsTableCellSignature(sig) || sig == SigPicture) return 0;
  return WritePabReference(state);
}

}  // namespace vorta
