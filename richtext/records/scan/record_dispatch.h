// Record-run dispatch: the per-record step of an operation's walk that finds
// the target of a chunk definition. It walks the execution chain forward as
// elements start, waits where a relation needs the record after an element,
// backs the chain off again as elements end, and calls the walk's processors
// at the target's edges:
//   insertBefore  when a target begins (the record is then processed by the
//                 engine unless the dispatcher handled it);
//   process       for records the dispatcher handles itself;
//   insertAfter   when a target ends.
// What the relations select:
//   Contains   the element, first record through last (or up to its
//              terminator for kinds that end before it);
//   Inside     the element's content, after its framing records;
//   Outside    everything but the elements (each element left out whole);
//   Before     from the start of the item up to the element, once;
//   After      from the record after the element to the end;
//   Starts With / Ends With  from the element to the end / from the start
//              through the element; Everything: all records.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "richtext/records/scan/record_walk.h"

namespace vorta {

// One record (memory form) of the walk, after BeginRecordStep. 0, or the
// first non-zero status of a processor, which ends the walk.
Status DispatchRecordByPosition(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                RecordWalk* walk);

// Every clause satisfied and the target open, with nothing behind the last
// clause that an element could end (Everything, After, Starts With only):
// no pass can change the walk, and DispatchRecordByPosition returns 0 at
// once.
bool TargetOpenForGood(const RecordWalk& walk);

// TargetOpenForGood over the records of one walk. The clauses' chain and
// relations stay as they are while a walk runs, so the answer for the last
// satisfied clause is kept until another one is satisfied.
class OpenForGoodMemo {
 public:
  bool Holds(const RecordWalk& walk) {
    if (walk.currentClause != nullptr || walk.targetActive == 0) return false;
    const void* last = walk.lastSatisfiedClause;
    if (last == open_) return true;
    if (last == closed_) return false;
    const bool open = TargetOpenForGood(walk);
    (open ? open_ : closed_) = last;
    return open;
  }

 private:
  // Last satisfied clauses with the target open for good and without; the
  // memo's own address stands for none (a clause is never there).
  const void* open_ = this;
  const void* closed_ = this;
};

// The end of a walk: a target still active is closed with insertAfter on
// `record` (the engine passes the header and font of the last text run).
Status FinishRecordWalk(RecordWalk* walk, const std::uint8_t* record, std::uint16_t signature,
                        std::uint32_t length);

}  // namespace vorta
