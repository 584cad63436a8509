// The merge of equal paragraph definitions before a changed item is
// rendered: definitions that would give the same paragraph style share one
// id, every reference in the chain is rewritten to it, and the run keeps
// the remap table (paragraphIdsFrom/To) that RemapPabId reads.
#pragma once

#include "platform/core/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// At most this many referenced definitions are considered; later ones keep
// their ids.
constexpr std::uint16_t kMergedPabLimit = 2048;

// Merges over the chain that starts at `first`. 0, or 263 when the tables
// cannot be allocated (no remap table is left then). A definition that a
// hide-when formula names is never merged.
Status MergePabDefinitionsOf(KeldoSession* session, RecordNode* first, RenderContext* c);

// True when the two definitions differ by the merge rules (`respectHidden`:
// RespectHiddenFormulas=, the hide flags count too).
bool PabDefinitionsDiffer(const RecordNode* c, const RecordNode* b, bool respectHidden);

}  // namespace vorta
