// Copies of windows of the run's own chain: a window index that starts each
// copy at its window, and the paragraph rules of a paragraph sort.
#include "richtext/engine/walk/sort_placement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/elements/properties/record_signatures.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/element_kind_table.h"

namespace vorta {

namespace {

constexpr int kPrefetchedLines = 4;

void BuildWindowIndex(OperationState* state, const ParsedItem* chain) {
  ChainWindowIndex& index = state->windowIndex;
  index.records = chain;
  const bool own = chain == state->records;
  index.firstNumber = own ? FirstRecordNumber(state) : 0;
  index.openBefore = own && state->resumed != 0 ? state->resumedTablesOpen : 0;
  index.nodes.clear();
  index.tablesOpen.clear();
  // Sized ahead: the chain's numbers may not be set, and growing the index
  // as it fills copies it over and over. A sort's last unit ends near the
  // chain's end, and little room past it saves a walk of the chain; other
  // runs count the chain.
  std::size_t count = 0;
  for (std::uint16_t i = 0; i < state->entryCount && state->entries != nullptr; ++i)
    count = std::max<std::size_t>(count, state->entries[i].end);
  if (count != 0) count += count / 4 + 64;
  else
    for (const RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) ++count;
  index.nodes.reserve(count);
  for (RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) index.nodes.push_back(n);
}

// The tables open before each record of the index, counted at the first
// copy that asks: a sort's own windows never do.
const std::vector<std::uint8_t>& TablesOpen(ChainWindowIndex& index) {
  if (index.tablesOpen.size() == index.nodes.size()) return index.tablesOpen;
  index.tablesOpen.clear();
  index.tablesOpen.reserve(index.nodes.size());
  std::uint8_t open = index.openBefore;
  for (const RecordNode* n : index.nodes) {
    index.tablesOpen.push_back(open);
    if (IsTableBeginSignature(n->signature) && open < kMaxCopiedTableDepth) ++open;
    if (IsTableEndSignature(n->signature) && open > 0) --open;
  }
  return index.tablesOpen;
}

// The run's own chain by record number, built once per chain.
inline const ChainWindowIndex& WindowIndexOf(OperationState* state, const ParsedItem* chain) {
  if (state->windowIndex.records != chain) BuildWindowIndex(state, chain);
  return state->windowIndex;
}

// The window's first record apart from paragraph definitions.
const RecordNode* FirstContent(const RecordNode* start, std::uint32_t number, std::uint32_t last) {
  for (const RecordNode* n = start; n != nullptr && ++number <= last; n = n->next)
    if (n->signature != SigPabDefinition) return n;
  return nullptr;
}

// Every paragraph definition of the sorted units, in chain order.
Status WriteUnitDefinitions(OperationState* state, const ChainWindowIndex& index) {
  std::uint32_t first = UINT32_MAX, last = 0;
  for (std::uint16_t i = 0; i < state->entryCount; ++i) {
    first = std::min(first, state->entries[i].position);
    last = std::max(last, state->entries[i].end);
  }
  for (std::uint32_t n = first; n >= 1 && n <= last && n <= index.nodes.size(); ++n) {
    const RecordNode* node = index.nodes[n - 1];
    if (node->signature != SigPabDefinition) continue;
    if (Status s = AppendRecord(node->data, node->signature, node->length, &state->writer); s != 0) return s;
  }
  return 0;
}

// BeginParagraphUnit, inlined into a sort's own copy.
inline Status BeginUnit(OperationState* state, const RecordNode* start, std::uint32_t number, std::uint32_t last,
                        const RecordNode** dropped) {
  *dropped = nullptr;
  const bool firstUnit = state->entryIndex == 0;
  if (firstUnit && state->records != nullptr) {
    if (Status s = WriteUnitDefinitions(state, WindowIndexOf(state, state->records)); s != 0) return s;
  }
  const RecordNode* content = FirstContent(start, number, last);
  if (content == nullptr) return 0;
  const bool atItemStart = firstUnit && state->recordNumber == 1;
  if (content->signature == SigParagraph) {
    if (atItemStart) *dropped = content;
    return 0;
  }
  return atItemStart ? 0 : WriteParagraphStart(state);
}

}  // namespace

// Where the copy starts: a window of the run's own chain at its first
// record, with the records and tables before it counted; else the first
// record. Null when the window lies past the chain's end.
RecordNode* FirstToCopy(const ParsedItem* chain, BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  if (insertion.windowFirst <= 1 || chain != state->records) return chain->firstRecord;
  const ChainWindowIndex& index = WindowIndexOf(state, chain);
  // (A resumed run's chain holds the records after the saved walk's only.)
  if (insertion.windowFirst <= index.firstNumber) return nullptr;
  const std::size_t skipped = insertion.windowFirst - 1 - index.firstNumber;
  if (skipped >= index.nodes.size()) return nullptr;
  insertion.number += insertion.windowFirst - 1;
  insertion.inserted += insertion.windowFirst - 1;
  insertion.tableDepth = TablesOpen(state->windowIndex)[skipped];
  return index.nodes[skipped];
}

void PrefetchSortedUnit(const OperationState* state, std::uint32_t entry) {
  const ChainWindowIndex& index = state->windowIndex;
  if (entry >= state->entryCount || state->entries == nullptr || index.records == nullptr ||
      index.records != state->records)
    return;
  // The index slot of the entry after it, so that the next call finds
  // that slot at hand.
  if (entry + 1u < state->entryCount) {
    const std::uint32_t after = state->entries[entry + 1u].position;
    if (after != 0 && after <= index.nodes.size()) __builtin_prefetch(&index.nodes[after - 1]);
  }
  const std::uint32_t first = state->entries[entry].position;
  if (first == 0 || first > index.nodes.size()) return;
  // Nodes are laid out one after another with their records: the unit's
  // first lines of memory hold its first records.
  const char* at = reinterpret_cast<const char*>(index.nodes[first - 1]);
  for (int line = 0; line < kPrefetchedLines; ++line) __builtin_prefetch(at + 64 * line);
}

bool InsideSortedPlace(const OperationState* state) {
  if (state->opCode != op::kSort || state->entryIndex == 0 || state->entries == nullptr ||
      state->walk.targetActive == 0)
    return false;
  const SortEntry& placed = state->entries[state->entryIndex - 1];
  return state->recordNumber > placed.placeFirst && state->recordNumber <= placed.placeLast;
}

bool SortsParagraphs(const OperationState* state) {
  const ElementSpecClause* target = state->walk.firstClause;
  while (target != nullptr && target->chainNext != nullptr) target = target->chainNext;
  return target != nullptr && IsParagraphKind(target->kind);
}

Status BeginParagraphUnit(OperationState* state, const RecordNode* start, std::uint32_t number, std::uint32_t last,
                          const RecordNode** dropped) {
  return BeginUnit(state, start, number, last, dropped);
}

bool CopySortedWindow(OperationState* state, bool paragraphUnits, Status* status) {
  const std::uint32_t first = state->rangeFirst;
  const std::uint32_t last = state->rangeLast;
  if (first == 0 || state->records == nullptr) return false;
  const ChainWindowIndex& index = WindowIndexOf(state, state->records);
  if (first > index.nodes.size()) return false;
  const RecordNode* node = index.nodes[first - 1];
  const RecordNode* dropped = nullptr;
  if (paragraphUnits) {
    *status = BeginUnit(state, node, first - 1, last, &dropped);
    if (*status != 0) return true;
  }
  *status = 0;
  // Nothing of a sort's own window is changed on the way: each record goes
  // to the writer as it is.
  for (std::uint32_t number = first; node != nullptr && number <= last; ++number, node = node->next) {
    if (paragraphUnits && (node == dropped || node->signature == SigPabDefinition)) continue;
    if (const Status s = AppendRecord(node->data, node->signature, node->length, &state->writer); s != 0) {
      *status = s;
      return true;
    }
  }
  return true;
}

}  // namespace vorta
