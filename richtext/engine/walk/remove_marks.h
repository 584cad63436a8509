// The removal mark that the removal cases set on input nodes the walk has
// yet to reach, and its clearing around a removal run.
//
// A mark left on a node after its run would make a later removal drop a
// record outside its own target, so a run of a removal clears every mark
// of the item's chain before its walk and after its commit.
#pragma once

#include <cstdint>

namespace vorta {

struct ParsedItem;

// The six removal operations (Remove, RemoveHotspots, RemoveLinks,
// RemoveNonText, RemoveFields, RemoveSections).
bool IsRemovalOperation(std::uint16_t opCode);
// Clears the removal mark of every node of the chain (null: nothing).
void ClearRemovalMarks(ParsedItem* chain);
// Clears `mark` on every node of the chain (null: nothing).
void ClearNodeMarks(ParsedItem* chain, std::uint16_t mark);

}  // namespace vorta
