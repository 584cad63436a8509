// The spliced tail: a run that inserts an element before an "Everything"
// chunk passes every record after the element through the writer only to
// copy it. The writer's output then depends on nothing but its own state
// and the records, so two runs whose writers reach the same record in the
// same state write the rest of the item alike.
//
// While a run copies records unchanged (one record out per record in, byte
// for byte, no segment change), it keeps checkpoints: the writer's state
// before a record, together with the state after the item's last record.
// A checkpoint stands while every record from it to the item's end went
// through unchanged, and the run's end added nothing. The item keeps them
// for its chain. The next such run, when its writer meets a checkpoint's
// record in the checkpoint's state, links that record and every later one
// into its output as they are and takes the final state; checkpoints from
// there on stay valid for the new chain. Any other run drops them.
//
// The nodes a checkpoint covers are the writer's copies: they own their
// bytes, carry no side block and no mark (only runs set marks, and every
// other run drops the checkpoints), so the spliced ones stand as the
// copies of a full rewrite would.
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

struct TailWatch;

// At the start of the walk: watches the run when it is one that may splice
// (else drops the item's checkpoints).
void BeginTailWatch(OperationState* state);
// Whether the run carries checkpoints it may splice the tail at (the
// walk then numbers the chain only if it gets past them).
bool TailSpliceArmed(const OperationState* state);
// Before the step of an input node: true when the node and every node after
// it went to the output as they are (the walk ends).
bool SpliceTailAt(OperationState* state, RecordNode* node);
// Around the step of an input node that the walk processes.
void BeforeWatchedStep(OperationState* state, RecordNode* node);
void AfterWatchedStep(OperationState* state, RecordNode* node, Status status);
// At the end of the walk, before the run's own end steps.
void EndWatchedWalk(OperationState* state);
// The commit: `committed` true when the output became the item's chain
// (the spliced nodes and the input's arena go to it), false when the output
// is dropped (the input gets its nodes and its arena back). Call before the
// output or the input is freed.
void SettleTailSplice(OperationState* state, bool committed);
// At the commit of a run that spliced: the item's chain was last written
// to `stored`, and the records before the splice went to the output byte
// for byte, so every value stands for the output as well (its starts are
// moved to the output's nodes). False when the run did not splice or wrote
// those records otherwise.
bool SplicedKeepsValues(OperationState* state, StoredValues* stored);
// After the run: the run's checkpoints become the item's when the run
// succeeded and its output ends with the records they cover.
void FinishTailWatch(OperationState* state, Status status);
void FreeTailWatch(OperationState* state);
void DropTailCheckpoints(ItemBase* item);

}  // namespace vorta
