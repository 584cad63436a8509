// The removal marks of an item's chain: which operations set them, and
// their clearing around a removal run.
#include "richtext/engine/walk/remove_marks.h"

#include "richtext/engine/records/record_kinds.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

bool IsRemovalOperation(std::uint16_t opCode) {
  switch (opCode) {
    case 2366: case 2389: case 2390: case 2836: case 2430: case 2391:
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
