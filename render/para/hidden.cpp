/*
 * Decides which paragraph definitions are hidden and moves the current record past paragraphs that
 * refer to them. DecideHiddenPab collects ids in the work area's hiddenIds, and
 * SkipHiddenParagraphs reads that list, so a definition has to be decided before its references
 * are reached. The ids in the list have gone through RemapPabId, and lookups must use remapped ids
 * too. References to hide formulas are found through an index of the whole record chain that is
 * kept between calls.
 */
#include "render/para/hidden.h"

#include <deque>
#include <unordered_map>

#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/pab_tables.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigColor = 210;

bool HiddenByFlags(const RenderContext* c, const RecordNode* d) {
  const std::uint16_t f = RecordWord(d, pab::kFlags);
  const std::uint16_t f2 = RecordWord(d, pab::kFlags2);
  // Preview mode chooses between the read and print flags, web mode between the notes and web
  // flags. One matching flag from either pair hides the paragraph.
  const bool preview = (c->flags3 & rf3::kPreviewMode) != 0;
  const bool web = (c->flags3 & rf3::kWebMode) != 0;
  return (!preview && (f & pab::kHideRead) != 0) || (preview && (f & pab::kHidePrint) != 0) ||
         (!web && (f & pab::kHideNotes) != 0) || (web && (f2 & pab::kHideWeb) != 0);
}

// The first record after `d` that is not part of the definition's own
// paragraphs (null at the chain's end).
const RecordNode* EndOfOwnParagraphs(const RecordNode* d) {
  // Both ids are compared here as stored in the records, without RemapPabId.
  const std::uint16_t id = RecordWord(d, pab::kId);
  const RecordNode* r = d->next;
  for (; r != nullptr; r = r->next) {
    const std::uint16_t s = r->signature;
    if (s == SigPabReference && RecordWord(r, 2) == id) continue;
    if (IsTextRunSignature(s)) continue;
    // A begin or end record is passed over only if the construct it encloses is itself a text run.
    if ((s == SigBegin || s == SigEnd) && IsTextRunSignature(ConstructOf(r))) continue;
    if (s == SigFontOverride || s == 0xFFE5 || s == kSigTextPropertyBegin || s == kSigTextPropertyEnd ||
        s == kSigColor || s == SigParagraph || s == SigSpan)
      continue;
    break;
  }
  return r;
}

// A definition's hide-formula reference is the nearest one before the
// third record after it (or the chain's last) whose target is the
// definition's id. One forward pass finds it for every definition: the
// newest reference per target so far, read for each definition once the
// pass is three records beyond it.
void BuildFormulaReferences(RenderContext* c, const RecordNode* from, HideFormulaRefs& refs) {
  struct Waiting {
    const RecordNode* definition;
    std::uint16_t id;
    std::uint32_t due;
  };
  refs.built = true;
  // The index is tied to the current record at the time it is built; FormulaReference rebuilds it
  // once that has moved.
  refs.from = c->run.currentRecord;
  refs.byDefinition.clear();
  const RecordNode* head = from;
  while (head->previous != nullptr) head = head->previous;
  std::unordered_map<std::uint16_t, const RecordNode*> newest;
  std::deque<Waiting> waiting;
  const auto settle = [&](const Waiting& wait) {
    const auto found = newest.find(wait.id);
    // A definition without a reference gets no entry, which FormulaReference reports as null.
    if (found != newest.end()) refs.byDefinition.emplace(wait.definition, found->second);
  };
  std::uint32_t position = 0;
  for (const RecordNode* r = head; r != nullptr; r = r->next, ++position) {
    // A later reference to the same target replaces the earlier one, which makes the newest also
    // the nearest.
    if (r->signature == SigHideFormulaRef) newest[RemapPabId(c, RecordWord(r, 4))] = r;
    if (r->signature == SigPabDefinition)
      waiting.push_back(Waiting{r, RemapPabId(c, RecordWord(r, pab::kId)), position + 3});
    // Definitions queue up in chain order, so the front one is always due first. One at position
    // 10 is settled when the pass stands on 13, after that record's own reference was noted.
    for (; !waiting.empty() && waiting.front().due <= position; waiting.pop_front()) settle(waiting.front());
  }
  // The chain ended before these definitions were due, so they take the newest reference found up
  // to the end.
  for (const Waiting& wait : waiting) settle(wait);
}

// The hide-formula reference that applies to the definition `d`.
const RecordNode* FormulaReference(RenderContext* c, const RecordNode* d) {
  // Relies on the caller having checked that the work area exists, as DecideHiddenPab does.
  HideFormulaRefs& refs = RunWork(c)->para.hideFormulaRefs;
  if (!refs.built || refs.from != c->run.currentRecord)
    BuildFormulaReferences(c, c->run.currentRecord != nullptr ? c->run.currentRecord : d, refs);
  const auto found = refs.byDefinition.find(d);
  return found != refs.byDefinition.end() ? found->second : nullptr;
}

bool FormulaTrue(RenderContext* c, std::uint16_t id) {
  std::uint16_t index = 0;
  if (FindListedPabId(c, id, &index) == 0) return false;
  const RenderWork* w = c->run.work;
  // The results run parallel to the listed ids; an id without a result yet counts as false, so its
  // paragraph stays visible.
  return index < w->para.hideFormulaResults.size() && w->para.hideFormulaResults[index] != 0;
}

bool IsParagraphStop(const RecordNode* r, const RecordNode* from) {
  const std::uint16_t s = r->signature;
  // The reference where the scan began is no stop, or the skip would never leave it.
  return (s == SigPabReference && r != from) || s == SigParagraph || IsTableCellSignature(s) ||
         IsTableEndSignature(s) || s == SigTableExtension || s == SigTableBegin ||
         (s == SigBegin && ConstructOf(r) == SigTableExtension);
}

}  // namespace

HiddenDecision DecideHiddenPab(RenderContext* c, const RecordNode* d) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || d == nullptr) return {};
  std::vector<std::uint16_t>& hidden = w->para.hiddenIds;
  const std::uint16_t id = RemapPabId(c, RecordWord(d, pab::kId));
  if (HiddenByFlags(c, d)) {
    const RecordNode* stop = EndOfOwnParagraphs(d);
    // A second definition of an id already hidden is shown, as before.
    if (IsPabIdHidden(c, id) != 0) return {};
    hidden.push_back(id);
    // Only a definition hidden by its flags hands back the record after its own paragraphs; the
    // other hidden cases return null there.
    return {true, stop != nullptr && stop->previous != nullptr ? stop : nullptr};
  }
  if (IsPabIdHidden(c, id) != 0) return {true, nullptr};
  // Stays the definition's own id unless a reference names another formula. That replacement also
  // holds for the kHideIf test further down.
  std::uint16_t formulaId = id;
  if (const RecordNode* x = FormulaReference(c, d)) {
    formulaId = RemapPabId(c, RecordWord(x, 2));
    const std::uint16_t target = RemapPabId(c, RecordWord(x, 4));
    // The target is hidden if it already was, or if it is a hide-if id and the referenced formula
    // came out true.
    if (IsPabIdHidden(c, target) != 0 || (IsHideIfPabId(c, target) != 0 && FormulaTrue(c, formulaId))) {
      hidden.push_back(target);
      return {true, nullptr};
    }
  }
  if ((RecordWord(d, pab::kFlags) & pab::kHideIf) != 0 && FormulaTrue(c, formulaId)) {
    hidden.push_back(formulaId);
    return {true, nullptr};
  }
  return {};
}

bool SkipHiddenParagraphs(RenderContext* c) {
  RenderWork* w = RunWork(c);
  // With nothing to skip the answer is true, whatever the current record is.
  if (w == nullptr || (c->flags2 & rf2::kRespectHideWhen) == 0 || w->para.hiddenIds.empty()) return true;
  // A reference to the run's own pointer: assigning to it moves the renderer's position.
  RecordNode*& cur = c->run.currentRecord;
  while (cur != nullptr && cur->signature == SigPabReference && IsPabIdHidden(c, w->para.paragraphId) != 0) {
    const RecordNode* from = cur;
    RecordNode* r = cur->next;
    while (r != nullptr && !IsParagraphStop(r, from)) r = r->next;
    cur = r;
    // The loop tests paragraphId, so it must follow the new reference; this way several hidden
    // paragraphs in a row are skipped in one call.
    if (cur != nullptr && cur->signature == SigPabReference) w->para.paragraphId = RemapPabId(c, RecordWord(cur, 2));
  }
  if (IsTagOpen(c, 0, "</div>", false) != 0 && IsTagOpenInScope(c, 0, "</div>", "</p>", "</ol>", "</ul>") != 0)
    CloseOpenTags(c, 0, "</div>", kCloseInList);
  else if ((c->flags4 & rf4::kUsePTags) != 0 && IsTagOpen(c, 0, "</p>", false) != 0 &&
           IsTagOpenInScope(c, 0, "</p>", "</div>", "</ol>", "</ul>") != 0)
    CloseOpenTags(c, 0, "</p>", kCloseInList);
  // False means that the skip ended at a table record, another stop or the chain's end, so there
  // is no paragraph reference to go on with.
  return cur != nullptr && cur->signature == SigPabReference;
}

}  // namespace vorta
