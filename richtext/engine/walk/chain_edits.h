// Changes a run makes to the item's own chain ahead of its walk (the
// picture repairs mend records in place, insert records and remove
// others), kept so that a run whose output is dropped takes them back:
// the item's chain then holds what it held before the run, as its note
// does. A run whose output becomes the item's chain lets them stand.
#pragma once

#include <cstdint>
#include <vector>

namespace vorta {

struct OperationState;
struct RecordNode;
struct ParsedItem;

struct ChainEdit {
  enum class Kind : std::uint8_t { Inserted, Removed, Changed };
  Kind kind = Kind::Changed;
  RecordNode* node = nullptr;
  RecordNode* previous = nullptr;  // Removed: the neighbours it had
  RecordNode* next = nullptr;
  std::vector<std::uint8_t> before;  // Changed: the record's bytes before the change
};

struct ChainEdits {
  std::vector<ChainEdit> edits;
  RecordNode* first = nullptr;  // the chain's ends before the first edit
  RecordNode* last = nullptr;
};

// Each is called with the state of the run that makes the edit: after a
// node was linked in, before a node's record is changed, and instead of
// freeing a node (it is unlinked and kept until the run settles).
void NoteInsertedNode(OperationState* state, RecordNode* node);
void NoteChangingNode(OperationState* state, RecordNode* node);
void UnlinkEditedNode(OperationState* state, RecordNode* node);
// A case about to change the record it was handed: noted when that record
// is the current node's own (not a copy the case made).
void NoteChangingRecord(OperationState* state, const std::uint8_t* record);

// The run's output was dropped: every edit is taken back, newest first.
void UndoChainEdits(OperationState* state);
// The edits stand: the nodes removed are freed. Before the chain that
// held them is freed, since their memory may be that chain's.
void SettleChainEdits(OperationState* state);

}  // namespace vorta
