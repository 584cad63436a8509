// Where a chain's records went in its note's items at the last write-back
// that kept track of them, so that the next one after appends writes again
// only the last value and what follows it. A value is packed from its first
// record on alone, so one whose records are as written packs to the bytes
// the note holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorta {

struct RecordNode;

struct StoredValues {
  std::vector<RecordNode*> starts;  // each value's first node, in the note's order
  std::uint64_t noteStamp = 0;      // the note's change stamp right after the write
};

}  // namespace vorta
