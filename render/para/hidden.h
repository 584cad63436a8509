// Hidden paragraphs (RespectHiddenFormulas=): the pre-scan decides which
// definitions hide their paragraphs, and the record loop skips those
// paragraphs at their references.
#pragma once

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct HiddenDecision {
  bool hidden = false;
  const RecordNode* resume = nullptr;  // where the pre-scan goes on; null: after the definition
};

HiddenDecision DecideHiddenPab(RenderContext* c, const RecordNode* d);

// At a paragraph-definition reference (the current record): skips every
// hidden paragraph from there. True when the current record is still a
// reference whose paragraph is shown; false when the loop is to go on with
// the current record (another record, or null).
bool SkipHiddenParagraphs(RenderContext* c);

}  // namespace vorta
