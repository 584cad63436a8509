// New chunks for the elements a search from a chunk's target finds: by
// kind and name, by text, or the next element. The new chunk names the
// element by its ordinal in the whole item and keeps no tie to the chunk
// it came from.
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/range_search.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kLocateNextChunk = chunk_member::kGetNextChunk;
constexpr std::uint16_t kLocateLastRecord = chunk_member::kLastRecord;
constexpr std::uint32_t kSmallestInsideRange = 3;  // a target with an element inside spans more records

bool PositionChecked(KeldoRTChunk* chunk) {
  if (chunk->side != nullptr && DefinitionNamesOnePosition(chunk->side->compiledDefinition)) return true;
  chunk->errorCode = script_error::kArgumentInvalid;
  return false;
}

// A chunk of the item of `chunk` over the one clause "<kind> <ordinal>";
// null when memory is short or the kind has no name to print. It names
// the element by position only: it is not marked as a single target.
KeldoRTChunk* NewElementChunk(KeldoRTChunk* chunk, ElementKind kind, std::uint32_t ordinal) {
  const std::string_view name = ElementKindName(kind, "");
  if (name.empty()) return nullptr;
  KeldoRTChunk* made = NewItemChunk(chunk->item, (std::string(name) + " " + std::to_string(ordinal)).c_str());
  if (made != nullptr) made->side->singleTarget = 0;
  return made;
}

}  // namespace

KeldoRTChunk* FindNamedChunk(KeldoRTChunk* chunk, std::uint32_t inside, const char* kind, const char* matchText,
                             std::uint16_t matchLength, const char* rules) {
  if (chunk == nullptr || !PositionChecked(chunk)) return nullptr;
  const std::uint16_t found =
      KeldoRTChunk::FindNamedElement(chunk, inside, kind, matchText != nullptr ? matchText : "", matchLength, rules, 0);
  if (found == 0) return nullptr;
  return NewElementChunk(chunk, ElementKindFromPrefix(kind != nullptr ? kind : ""), found);
}

KeldoRTChunk* FindTextChunk(KeldoRTChunk* chunk, std::uint32_t inside, const char* text, std::uint16_t length,
                            const char* rules, const char* matchFont) {
  if (chunk == nullptr || !PositionChecked(chunk)) return nullptr;
  const std::uint16_t found =
      KeldoRTChunk::FindTextElement(chunk, inside, text != nullptr ? text : "", length, rules, matchFont);
  if (found == 0) return nullptr;
  return NewElementChunk(chunk, ElementKind::Text, found);
}

KeldoRTChunk* GetNextChunk(KeldoRTChunk* chunk, std::uint32_t inside) {
  if (chunk == nullptr || !PositionChecked(chunk) || chunk->item == nullptr) return nullptr;
  const ElementSpecClause* chain = chunk->side->compiledDefinition;
  const bool whole = chain == nullptr || (chain->next == nullptr && chain->relation == ClauseRelation::Everything);
  ClearFoundTargets(chunk);
  std::uint32_t first = 0, last = 0;
  if (!whole) {
    RunPropertyOperation(chunk, op::kLocate, kLocateNextChunk);
    first = FoundTarget(chunk, 0);
    last = FoundTarget(chunk, 1);
    if (first == 0) return nullptr;
    if (inside != 0 && last - first < kSmallestInsideRange) return nullptr;
  }
  // The range is read in 16-bit record numbers, as the search takes them.
  first &= 0xFFFF;
  last &= 0xFFFF;
  std::uint32_t startsAt = 0;
  const ElementKind kind = inside != 0 ? GetElementKindInRange(chunk->item, 1, first, last, &startsAt)
                                       : GetElementKindInRange(chunk->item, 0, 0, whole ? 0 : last, &startsAt);
  if (kind == ElementKind::Everything) return nullptr;
  KeldoRTChunk* made = NewElementChunk(chunk, kind, 1);
  if (made == nullptr) return nullptr;
  if (startsAt != 0) {
    // The first occurrence of the kind that ends at or after the element
    // found is the element itself.
    ElementSpecClause* clause = made->side->compiledDefinition;
    for (;;) {
      ClearFoundTargets(made);
      RunPropertyOperation(made, op::kLocate, kLocateLastRecord);
      if (FoundTarget(made, 0) == 0 || FoundTarget(made, 1) >= startsAt || clause->rangeStart[0] == UINT16_MAX) break;
      ++clause->rangeStart[0];
    }
    ReprintChunkDefinition(made);
  }
  made->status = 0;
  return made;
}

}  // namespace vorta
