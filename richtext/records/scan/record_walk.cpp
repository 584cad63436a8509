// The record walk's bookkeeping: execution chain, depths, processor calls.
#include "richtext/records/scan/record_walk.h"

#include "foundation/base/le_bytes.h"
#include "richtext/records/scan/element_kind_table.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

// Stops at zero, so an end record with no counted begin before it cannot push a depth negative and
// make the next real begin come out as 0 instead of 1.
void Lower(std::int32_t& depth) {
  if (depth > 0) --depth;
}

void ResetWalkFields(ElementSpecClause& c) {
  c.occurrenceCount = 0;
  c.done = 0;
  c.insideOpen = 0;
  c.resumeAt = 0;
  c.hotspotDepthAtMatch = 0;
  c.layerDepthAtMatch = 0;
  c.tableDepthAtMatch = 0;
  c.groupDepthAtMatch = 0;
  c.runFontId = FontId{};
  c.elementOpen = 0;
}

// Does nothing for clauses of other match modes or without a text. Only the first specification
// and mask of the parsed pair are kept; when the parse returns non-zero, fontSpec and fontMask
// stay as they were.
void FillFontSpec(ElementSpecClause& c, const FontTable* fonts) {
  if ((c.matchMode != TextMatchMode::Font && c.matchMode != TextMatchMode::NotFont) || c.text == nullptr ||
      c.text[0] == '\0')
    return;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  if (ParseFontSpec(c.text, nullptr, fonts, specs, masks) == 0) {
    c.fontSpec = specs[0];
    c.fontMask = masks[0];
  }
}

}  // namespace

ElementSpecClause* BuildExecutionChain(ElementSpecClause* chunkList, ElementSpecClause* subList,
                                       const FontTable* fonts) {
  ElementSpecClause* first = nullptr;
  ElementSpecClause* previous = nullptr;
  // Clears chainNext on every clause it appends, so links left by an earlier chain cannot lead
  // past the new end. `previous` carries over from the chunk's list to the sub-definition's, which
  // joins the two; with an empty chunk list the first sub clause becomes the head.
  auto link = [&](ElementSpecClause* c) {
    c->chainPrev = previous;
    c->chainNext = nullptr;
    if (previous != nullptr) previous->chainNext = c;
    else first = c;
    previous = c;
  };
  for (ElementSpecClause* c = chunkList; c != nullptr; c = c->next) {
    ResetWalkFields(*c);
    FillFontSpec(*c, fonts);
    link(c);
  }
  // A sub-definition's font clauses need their specification as much as
  // the chunk's own do.
  for (ElementSpecClause* c = subList; c != nullptr; c = c->next) {
    c->occurrenceCount = 0;
    c->elementOpen = 0;
    FillFontSpec(*c, fonts);
    link(c);
  }
  return first;
}

void BeginRecordWalk(RecordWalk* walk, ElementSpecClause* first) {
  walk->firstClause = first;
  walk->currentClause = first;
  walk->lastSatisfiedClause = nullptr;
  // The last clause is found over chainNext, so it may be one of the sub-definition's. An empty
  // chain leaves it null, and with it paragraphClause.
  ElementSpecClause* last = first;
  while (last != nullptr && last->chainNext != nullptr) last = last->chainNext;
  const bool paragraphs =
      last != nullptr && last->relation == ClauseRelation::Contains && EndsLikeParagraph(last->kind);
  walk->paragraphClause = paragraphs ? last : nullptr;
  walk->recordOrdinal = 0;
  walk->targetsBegun = 0;
  walk->previousSignature = 0;
  walk->currentSignature = 0;
  walk->currentNode = nullptr;
  walk->hotspotDepth = walk->layerDepth = walk->tableDepth = walk->groupDepth = 0;
  for (std::uint16_t& s : walk->groupStack) s = 0;
  walk->spanOpen = 0;
  walk->tableStartPending = 0;
  walk->targetActive = walk->recordHandled = walk->stopDispatch = walk->startKnown = 0;
}

void StepRecordNesting(RecordWalk* walk, RecordNode* node) {
  const std::uint16_t s = node->signature;
  const std::uint16_t top = GroupTop(*walk);
  if (s == SigBegin) {
    const std::uint16_t begun = GroupSignatureOf(node->data, node->length);
    ++walk->groupDepth;
    // Depth goes on counting past the stack's 100 entries while the signature is dropped, so
    // begins and ends still pair up. At depth 101 GroupTop answers 0; back at depth 100 it finds
    // the entry stored earlier.
    if (walk->groupDepth <= static_cast<std::int32_t>(kGroupStackSize)) walk->groupStack[walk->groupDepth - 1] = begun;
    if (begun == SigHotspotBegin || begun == SigHotspotBeginOld || begun == SigHotspotBegin3) ++walk->hotspotDepth;
    if (begun == SigLayer) ++walk->layerDepth;
    if (begun == SigTableExtension) {
      ++walk->tableDepth;
      walk->tableStartPending = 1;
    }
    return;
  }
  if (s == SigEnd) {
    const std::uint16_t ended = GroupSignatureOf(node->data, node->length);
    Lower(walk->groupDepth);
    if (ended == SigHotspotEnd3 || ended == SigHotspotEnd2 || ended == SigHotspotEnd) Lower(walk->hotspotDepth);
    if (ended == SigLayer) Lower(walk->layerDepth);
    return;
  }

  // An old-style begin directly after SigHotspotBegin belongs to the same hotspot, so the pair
  // raises the depth once. Inside a BEGIN group of SigHotspotBegin the group has already counted
  // it, hence the test of `top` here and for the ends.
  const bool hotspotBegin =
      s == SigHotspotBegin || (s == SigHotspotBeginOld && walk->previousSignature != SigHotspotBegin);
  if (hotspotBegin && top != SigHotspotBegin) ++walk->hotspotDepth;
  if ((s == SigHotspotEnd2 || s == SigHotspotEnd3) && top != SigHotspotBegin) Lower(walk->hotspotDepth);

  if (s == SigTableExtension) {
    // A table counts at its first announcement: the extension record takes the depth from 0 to 1
    // and sets the flag, and the table begin that follows sees the flag and leaves it at 1. A
    // table begin without an announcement raises the depth itself.
    if (walk->tableStartPending == 0) ++walk->tableDepth;
    walk->tableStartPending = 1;
  } else if (IsTableBeginSignature(s)) {
    if (walk->tableStartPending == 0) ++walk->tableDepth;
  } else if (IsTableEndSignature(s)) {
    Lower(walk->tableDepth);
  }

  // The flags are two bytes at offset 6, so the data must hold at least 8.
  if (s == SigSpan && node->data != nullptr && node->length >= 8) {
    const std::uint16_t flags = GetU16(node->data, 6);
    // A span opens only while no target is active, but closes in either case. With both bits set
    // the close comes second and wins.
    if ((flags & 0x1) != 0 && walk->targetActive == 0) walk->spanOpen = 1;
    if ((flags & 0x2) != 0) walk->spanOpen = 0;
  }
}

// A walk that was given no processors has nothing to hand its targets to:
// the engine always sets its own, so this is a caller's fault, not a success.
Status NoProcessor(const std::uint8_t*, std::uint16_t, std::uint32_t, RecordWalk*) { return lib::kNotBuilt; }

}  // namespace vorta
