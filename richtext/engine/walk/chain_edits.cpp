// The record of a run's edits to its item's chain, and their undoing.
#include "richtext/engine/walk/chain_edits.h"

#include <algorithm>
#include <utility>

#include "richtext/engine/walk/op_state.h"

namespace vorta {

namespace {

// Keeps a journal of a run's edits to the item's chain in state->chainEdits. Recording an edit
// goes through Begin, which saves the chain's ends only while the journal is empty, and then adds
// one entry. Afterwards either UndoChainEdits plays the entries backwards and restores the ends,
// or SettleChainEdits frees the removed nodes. Both leave the journal empty.
void Begin(OperationState* state) {
  ChainEdits& e = state->chainEdits;
  if (!e.edits.empty() || state->records == nullptr) return;
  e.first = state->records->firstRecord;
  e.last = state->records->lastRecord;
}

}  // namespace

void NoteInsertedNode(OperationState* state, RecordNode* node) {
  Begin(state);
  ChainEdit edit;
  edit.kind = ChainEdit::Kind::Inserted;
  edit.node = node;
  state->chainEdits.edits.push_back(std::move(edit));
}

void NoteChangingNode(OperationState* state, RecordNode* node) {
  Begin(state);
  ChainEdit edit;
  edit.node = node;
  // The bytes are copied here, so the call must come before the change. The kind keeps its
  // default, Changed.
  edit.before.assign(node->data, node->data + node->length);
  state->chainEdits.edits.push_back(std::move(edit));
}

void NoteChangingRecord(OperationState* state, const std::uint8_t* record) {
  RecordNode* node = state->current;
  // Compares addresses, not contents: a copy with equal bytes is not noted.
  if (node != nullptr && node->data == record) NoteChangingNode(state, node);
}

void UnlinkEditedNode(OperationState* state, RecordNode* node) {
  Begin(state);
  if (ParsedItem* chain = state->records) {
    if (chain->firstRecord == node) chain->firstRecord = node->next;
    if (chain->lastRecord == node) chain->lastRecord = node->previous;
  }
  ChainEdit edit;
  edit.kind = ChainEdit::Kind::Removed;
  edit.node = node;
  // The neighbours are saved before the node's own links are cleared below; the undo relinks from
  // them.
  edit.previous = node->previous;
  edit.next = node->next;
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  node->previous = node->next = nullptr;
  state->chainEdits.edits.push_back(std::move(edit));
}

void UndoChainEdits(OperationState* state) {
  ChainEdits& e = state->chainEdits;
  if (e.edits.empty()) return;
  // Take A B C D with B removed, then C: B was saved with neighbours A and C, C with A and D.
  // Backwards, C returns between A and D, and B then fits between A and C.
  for (auto it = e.edits.rbegin(); it != e.edits.rend(); ++it) {
    RecordNode* node = it->node;
    switch (it->kind) {
      case ChainEdit::Kind::Inserted:
        FreeRecordNode(state->session, node);
        break;
      case ChainEdit::Kind::Removed:
        node->previous = it->previous;
        node->next = it->next;
        if (it->previous != nullptr) it->previous->next = node;
        if (it->next != nullptr) it->next->previous = node;
        break;
      case ChainEdit::Kind::Changed:
        std::copy(it->before.begin(), it->before.end(), node->data);
        break;
    }
  }
  if (state->records != nullptr) {
    state->records->firstRecord = e.first;
    state->records->lastRecord = e.last;
  }
  e.edits.clear();
}

void SettleChainEdits(OperationState* state) {
  ChainEdits& e = state->chainEdits;
  // Inserted and changed nodes are left to the chain; only unlinked ones are freed.
  for (const ChainEdit& edit : e.edits)
    if (edit.kind == ChainEdit::Kind::Removed) FreeRecordNode(state->session, edit.node);
  e.edits.clear();
}

}  // namespace vorta
