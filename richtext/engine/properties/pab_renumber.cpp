// Shared pieces of the paragraph-definition renumbering.
#include "richtext/engine/properties/pab_renumber.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

bool ChunkIsPartOfItem(const OperationState* state) {
  return state->chunk != nullptr && state->chunk->targetType != static_cast<std::uint16_t>(ElementKind::Everything);
}

int WriterTableLevel(const RecordWriter& writer) {
  if (writer.tableDepth < 0) return 0;
  return writer.tableDepth >= kWriterDepths ? kWriterDepths - 1 : writer.tableDepth;
}

std::uint32_t ObsoletedPabCount(KeldoSession* session) {
  const RecordSessionState* records = RecordSessionOf(session);
  return records != nullptr ? records->pending.count : 0;
}

Status SaveObsoletedPab(OperationState* state, const std::uint8_t* pab) {
  if (ObsoletedPabCount(state->session) >= kMaxPendingPabs) {
    LogMessage("VORTA: Unable to save additional obsoleted PAB definitions.");
    return lib::kRefused;
  }
  return AddPendingPabDefinition(state->session, pab);
}

bool FindPabBefore(OperationState* state, std::uint16_t id, std::uint8_t* out) {
  for (const RecordNode* n = state->current; n != nullptr; n = PreviousRecord(state->records, n)) {
    if (n->signature != SigPabDefinition || n->length < 6 || GetU16(n->data, 4) != id) continue;
    const std::uint32_t taken = n->length < kPabMemorySize ? n->length : kPabMemorySize;
    std::memset(out, 0, kPabMemorySize);
    std::memcpy(out, n->data, taken);
    PutU16(out, 2, static_cast<std::uint16_t>(taken));
    return true;
  }
  return false;
}

bool CopyColumnPab(const RecordWriter& writer, std::uint8_t* out) {
  const int level = WriterTableLevel(writer);
  if (writer.inTable[level] == 0) return false;
  const std::uint16_t column = writer.currentColumn[level];
  if (column >= kColumnDefinitions) return false;
  const std::uint8_t* held = writer.columnDefinitions.At(level, column);
  if (GetU16(held, 0) != SigPabDefinition) return false;
  std::memcpy(out, held, kPabMemorySize);
  return true;
}

bool ApplyParagraphChange(std::uint8_t* pab, OperationState* state) {
  const std::uint16_t length = GetU16(pab, 2);
  PabDefinition definition = PabFromBytes(pab, length < kPabMemorySize ? length : kPabMemorySize);
  ParagraphSettings& settings = state->paragraphSettings;
  if (!PabMatchesCriteria(definition, settings.Definitions[1], settings.ListSet[1], settings.ListClear[1],
                          settings.FieldMasks[1]))
    return false;
  PabApplySettings(&definition, &settings, state->impliedProperties != 0, false);
  definition.Length = kPabLengthFull;
  PabToBytes(definition, pab);
  return true;
}

}  // namespace vorta
