// The removal marks of an item's chain: which operations set them, and
// their clearing around a removal run.
#include "richtext/engine/walk/remove_marks.h"

#include "foundation/base/member_ids.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

bool IsRemovalOperation(std::uint16_t opCode) {
  switch (opCode) {
    case chunk_member::kRemove:
    case chunk_member::kRemoveHotspots:
    case chunk_member::kRemoveLinks:
    case chunk_member::kRemoveNonText:
    case chunk_member::kRemoveFields:
    case chunk_member::kRemoveSections:
      return true;
    default:
      return false;
  }
}

void ClearRemovalMarks(ParsedItem* chain) { ClearNodeMarks(chain, kNodeRemovalMark); }

void ClearNodeMarks(ParsedItem* chain, std::uint16_t mark) {
  for (RecordNode* n = chain != nullptr ? chain->firstRecord : nullptr; n != nullptr; n = n->next)
    n->flags = static_cast<std::uint16_t>(n->flags & ~mark);
}

}  // namespace vorta
