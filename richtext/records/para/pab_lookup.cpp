/*
 * Walks an item's record chain for paragraph definitions and leaves the chosen one in the caller's
 * PabLookup. LoadPabDefinition stores the wanted id, puts the default in `current` unless told to
 * keep it, and lets Search replace it with qualifying records. Because `current` is both the
 * result and the lower limit for ids, a second search builds on the first. The id counting at the
 * end reads ids straight from the record bytes and leaves `current` alone.
 */
#include "richtext/records/para/pab_lookup.h"

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

// One direction of the search.
void Search(PabLookup& s, RecordNode* start, bool forward, bool firstMatch) {
  for (RecordNode* node = start; node != nullptr; node = forward ? node->next : node->previous) {
    if (node->signature != SigPabDefinition || node->data == nullptr) continue;
    const PabDefinition found = PabFromBytes(node->data, node->length);
    // With any id wanted, ids met as 3, 7, 5 leave 7 in force; an equal id met later replaces the
    // one held.
    if ((found.Id != s.wantedId && s.wantedId != kPabAnyId) || found.Id < s.current.Id) continue;
    s.current = found;
    if (firstMatch) return;
  }
}

RecordNode* FirstNode(ParsedItem* records) { return records != nullptr ? records->firstRecord : nullptr; }

RecordNode* LastNode(ParsedItem* records) {
  if (records == nullptr) return nullptr;
  RecordNode* node = records->firstRecord;
  while (node != nullptr && node->next != nullptr) node = node->next;
  return node;
}

}  // namespace

Status LoadPabDefinition(std::uint16_t id, std::uint16_t flags, PabLookup* state) {
  if (state == nullptr) return 0;
  PabLookup& s = *state;
  s.wantedId = id;
  PabDefinition& d = s.current;
  const bool fromCurrent = (flags & kPabFromCurrent) != 0;
  const bool firstMatch = (flags & kPabFirstMatch) != 0;
  // Only a forward search is made in this mode; the backward flag has no effect.
  if (flags & kPabKeepCurrent) {
    if (flags & kPabSearchForward) Search(s, fromCurrent ? s.currentRecord : FirstNode(s.records), true, firstMatch);
    return 0;
  }
  d.Signature = kPabSignature;
  // The memory form of the stored fixed part.
  d.Length = kPabLengthFixed;
  // Id 0 is the lowest limit, so the first record with the wanted id qualifies.
  d.Id = d.Justify = d.InterLine = d.Above = d.Below = 0;
  d.LeftMargin = kDefaultMargin;
  d.RightMargin = 0;
  d.LeftMarginFirst = kDefaultMargin;
  d.TabCount = 0;
  d.Tabs[0] = kDefaultTabInterval;
  d.Flags = 0;
  if (flags & kPabSearchBackward)
    Search(s, fromCurrent ? s.currentRecord : LastNode(s.records), false, firstMatch);
  // An Id still 0 after the backward search counts as nothing found. Without kPabFirstMatch both
  // searches run, and the second replaces only with an id at least as high.
  if ((flags & kPabSearchForward) && !(firstMatch && d.Id != 0))
    Search(s, fromCurrent ? s.currentRecord : FirstNode(s.records), true, firstMatch);
  return 0;
}

void FindHighestPabId(PabLookup* state) {
  if (state == nullptr || state->records == nullptr) return;
  DefinitionIds ids;
  CountDefinitionIds(state->records->firstRecord, &ids);
  if (ids.highest > state->highestId) state->highestId = ids.highest;
}

void CountDefinitionIds(const RecordNode* first, DefinitionIds* ids) {
  for (const RecordNode* node = first; node != nullptr; node = node->next) {
    // The id fills bytes 4 and 5, hence the minimum of 6.
    if (node->signature != SigPabDefinition || node->data == nullptr || node->length < 6) continue;
    const std::uint16_t id = GetU16(node->data, 4);
    if (id > ids->highest) ids->highest = id;
    // 0xFFFF is passed over because adding one would wrap to 0: ids 3 and 0xFFFF give highest
    // 0xFFFF and pastHighest 4.
    if (id < 0xFFFF && id >= ids->pastHighest) ids->pastHighest = static_cast<std::uint16_t>(id + 1);
  }
}

}  // namespace vorta
