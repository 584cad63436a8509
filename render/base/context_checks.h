// One-line tests of the run's flags and of the record range, shared by the
// handlers so that each test has one definition.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

inline bool HasBit(std::uint32_t word, std::uint32_t bit) { return (word & bit) != 0; }

// The record lies after the last one the run renders.
inline bool PastLast(const RenderContext* c, const RecordNode* r) {
  return c->run.lastRecord != nullptr && r->recordNumber > c->run.lastRecord->recordNumber;
}

inline bool IsMimeRun(const RenderContext* c) { return c->mimeMode != 0; }
inline bool IsEpubRun(const RenderContext* c) { return HasBit(c->flags5, rf5::kEpubPage); }
// A page of a document's package, an EPUB 2 book of XHTML 1.1; a
// collection's package is EPUB 3.
inline bool IsEpub2Page(const RenderContext* c) { return IsEpubRun(c) && c->run.exportCollection == nullptr; }
inline bool IsWaiRun(const RenderContext* c) { return HasBit(c->flags1, rf1::kWaiCompliant); }
inline bool IsMireldaRun(const RenderContext* c) { return HasBit(c->flags2, rf2::kMireldaPreset); }
inline bool WritesToFile(const RenderContext* c) {
  return c->run.outputFile != nullptr || c->run.partFile != nullptr;
}

// Font tags instead of styles, or styles written inline.
inline bool AttributeMode(const RenderContext* c) { return HasBit(c->flags1, rf1::kStandardFontTags); }
inline bool InlineMode(const RenderContext* c) { return !AttributeMode(c) && HasBit(c->flags2, rf2::kStylesInline); }

}  // namespace vorta
