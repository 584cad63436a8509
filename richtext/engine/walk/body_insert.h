// Insertion of another body into a run's output: the source note and item
// an operation names, and the copying of each source record so that it
// means the same in the target (paragraph-definition ids, font faces, links
// into the source's link table, attachments and OLE objects, fields, and the
// row and image options of AppendRow and AppendResource).
//
// InsertBodyFromNote makes one BodyInsertion per call
// and hands every source record to InsertElementRecord (body_records.h,
// through InsertBodyRecord); nothing of it outlives the call.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

class KeldoRTChunk;
struct RecordNode;
struct ParsedItem;

// Tables of a source counted open while its records are copied.
constexpr std::uint32_t kMaxCopiedTableDepth = 9;

struct BodyInsertion {
  OperationState* state = nullptr;
  KeldoRTChunk* chunk = nullptr;
  DbHandle sourceDatabase = 0;
  NoteHandle sourceNote = 0;
  const ParsedItem* source = nullptr;
  RecordNode* current = nullptr;     // the source record being copied
  std::uint32_t number = 0;          // its record number, 1 for the first
  std::uint32_t inserted = 0;        // records handed over so far
  std::uint16_t offset = 0;          // added to source ids without an equal; 0: no renumbering
  std::uint32_t windowFirst = 0;     // 0: every record
  std::uint32_t windowLast = 0;
  // Source paragraph-definition ids and the ids they got. Not capped: a
  // source id kept unmapped could name a different target definition.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pabMap;
  std::uint16_t lastBegin = 0;       // construct of the last BEGIN copied
  const RecordNode* takenHtml = nullptr;  // a field's attributes, written with the field
  bool fieldDrawn = false;           // the field of the BEGIN copied last is drawn already
  std::uint32_t tableDepth = 0;      // tables of the source open here, 0 to 9
  // AppendRow without copy-contents rebuilds the row from its cells.
  bool rebuildRow = false;
  std::uint32_t rowNesting = 0;      // tables nested in the row's cells
  bool paragraphPending = false;
  bool referencePending = false;
  bool textPending = false;
  std::uint16_t column = 0;
  // Sorted paragraphs: definitions are written ahead of the units, and
  // each unit opens its own paragraph (richtext/engine/walk/sort_placement.h).
  bool paragraphUnits = false;
};

// The operations that copy another body record by record.
bool IsCopyingOperation(const OperationState* state);
// Whether an AppendRTItem run copies the item's own records (its source is
// the item the run writes).
bool BodyFromOwnRecords(const OperationState* state);

// The body of another chunk, item, design element or document at the
// current point of the run, for the body operations (other codes insert
// nothing); `highest` is the target's highest paragraph-definition id, 0
// for no renumbering. lib::kMissing without a chunk.
Status InsertBodyFromNote(KeldoRTChunk* chunk, OperationState* state, std::uint32_t highest);

}  // namespace vorta
