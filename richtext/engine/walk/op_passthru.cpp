// Pass-through marker cleanup over the item's chain before internal
// operation 49 (which runs after text was inserted).
#include "richtext/engine/walk/op_run.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/scan/scan_signatures.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kEmptyRunLength = 8;

bool IsRun(const RecordNode* n) { return n != nullptr && n->signature == SigTextRun; }
bool IsEmptyRun(const RecordNode* n) { return IsRun(n) && n->length == kEmptyRunLength; }
bool IsGroupEdge(const RecordNode* n, std::uint16_t edge) {
  return n != nullptr && n->signature == edge && GroupSignatureOf(n->data, n->length) == SigTextRun;
}

// Unlinks and frees a node, keeping the chain's ends right; the next node.
RecordNode* Remove(KeldoSession* session, ParsedItem* chain, RecordNode* node) {
  if (chain->firstRecord == node) chain->firstRecord = node->next;
  if (chain->lastRecord == node) chain->lastRecord = node->previous;
  return FreeRecordNode(session, node);
}

// An empty text-run group that merging text makes useless.
bool IsDroppableGroup(const RecordNode* begin) {
  const RecordNode* run = begin->next;
  if (!IsEmptyRun(run) || run->next == nullptr || IsRun(run->next)) return false;
  const RecordNode* before = begin->previous;
  if (IsRun(before) || IsGroupEdge(before, SigEnd)) return true;
  const RecordNode* fourth = run->next->next;
  fourth = fourth != nullptr ? fourth->next : nullptr;
  return IsRun(fourth) || IsGroupEdge(fourth, SigBegin);
}

}  // namespace

void CleanPassThroughMarkers(OperationState* state) {
  ParsedItem* chain = state->records;
  if (chain == nullptr) return;
  KeldoSession* session = state->session;
  ItemBase* item = StateItem(state);
  const bool mergeText = item != nullptr && item->autoMergeText != 0;
  std::uint32_t& inside = state->writer.passThroughHtmlOpen;
  inside = 0;

  RecordNode* node = chain->firstRecord;
  while (node != nullptr) {
    RecordNode* next = node->next;
    if (node->signature == SigHtmlEnd) {
      const bool stray = inside == 0;
      inside = 0;
      node = stray ? Remove(session, chain, node) : next;
      continue;
    }
    if (node->signature == SigHtmlBegin) {
      if (inside != 0 || next == nullptr) {
        node = Remove(session, chain, node);
      } else if (next->signature == SigHtmlEnd) {
        Remove(session, chain, node);
        node = Remove(session, chain, next);
      } else if (IsEmptyRun(next) && next->next != nullptr && next->next->signature == SigHtmlEnd) {
        Remove(session, chain, next->next);
        Remove(session, chain, node);
        node = next;
      } else if (IsEmptyRun(next) && next->next == nullptr) {
        Remove(session, chain, node);
        node = next;
      } else {
        inside = 1;
        node = next;
      }
      continue;
    }
    if (IsRun(node) && IsRun(next)) {
      if (node->length == kEmptyRunLength) {
        Remove(session, chain, node);
        node = next;  // the second run may pair with the one after it
        continue;
      }
      if (next->length == kEmptyRunLength) {
        Remove(session, chain, next);
        continue;  // the first run may pair with the new next
      }
    }
    if (mergeText && IsGroupEdge(node, SigBegin) && IsDroppableGroup(node)) {
      RecordNode* n = node;
      bool ended = false;
      while (n != nullptr && !ended) {
        ended = n != node && n->signature == SigEnd;
        n = Remove(session, chain, n);
      }
      node = n;
      continue;
    }
    node = next;
  }
  inside = 0;
}

}  // namespace vorta
