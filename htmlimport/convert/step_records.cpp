/*
 * Reads and changes the current font and paragraph definition, writes paragraph records, edits the
 * record chain in place, and decides from the HTML tree whether a block shares a list item's
 * paragraph. Font and definition are kept as serialized bytes reached through the operation state,
 * so a change means read, alter, write back. The context holds several pointers into the chain,
 * which have to be moved off a record before it is freed. The list tests climb from a node through
 * its parents, and EndsWithinListItem combines them.
 */
#include "htmlimport/convert/step_records.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/node_queries.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint16_t kCellOffset = 1440;

}  // namespace

FontId CurrentTextFont(OperationState* state, ImportHtmlContext* context) {
  // The font id starts four bytes into the text template; SetCurrentTextFont must write at the
  // same offset.
  return ReadFontId(CurrentTextTemplate(state, context) + 4);
}

void SetCurrentTextFont(OperationState* state, ImportHtmlContext* context, const FontId& font) {
  WriteFontId(CurrentTextTemplate(state, context) + 4, font);
}

void ApplyFontSpecText(OperationState* state, ImportHtmlContext* context, const char* spec) {
  if (spec == nullptr || spec[0] == '\0') return;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  ParseFontSpec(spec, nullptr, nullptr, specs, masks);
  FontId font = CurrentTextFont(state, context);
  std::uint32_t rgb = 0;
  // Only the first spec and mask of each pair are applied, on top of the current font. What
  // arrives in rgb is not kept.
  ApplyFontSpec(font, &rgb, nullptr, specs[0], masks[0]);
  SetCurrentTextFont(state, context, font);
}

PabDefinition CurrentPab(OperationState* state) { return PabFromBytes(CurrentPabBytes(state), kPabMemorySize); }

void SetCurrentPab(OperationState* state, const PabDefinition& pab) { PabToBytes(pab, CurrentPabBytes(state)); }

void ResetParagraphOptionWords(OperationState* state, std::uint16_t flagsSet) {
  ParagraphSettings& s = state->paragraphSettings;
  s.flagsSet = flagsSet;
  s.flagsClear = 0;
  s.flags2Set = 0;
  s.flags2Clear = 0;
  // The one word that may start non-zero besides flagsSet: LayerUsesRm is asked for again at each
  // reset.
  s.flags3Set = pab_flag3::LayerUsesRm;
  s.flags3Clear = 0;
  s.Definitions[0].Flags = 0;
  s.Definitions[1].Flags = 0;
}

void ApplyParsedOptions(OperationState* state, PabDefinition* pab, bool fresh) {
  PabApplySettings(pab, &state->paragraphSettings, true, fresh);
}

bool MatchesParsedOptions(const OperationState* state, const PabDefinition& pab) {
  const ParagraphSettings& s = state->paragraphSettings;
  // The reading order is a flag word the criteria leave out: a definition
  // of the other order is no match.
  const bool rightToLeft = (pab.Flags2 & pab_flag2::Rtl) != 0;
  // Options that name Rtl in neither word skip this test. If they set it and the definition runs
  // left to right, or clear it and the definition runs right to left, the answer is no.
  if (((s.flags2Set & pab_flag2::Rtl) != 0 && !rightToLeft) || ((s.flags2Clear & pab_flag2::Rtl) != 0 && rightToLeft))
    return false;
  return PabMatchesCriteria(pab, s.Definitions[0], s.ListSet[0], s.ListClear[0], s.FieldMasks[0]);
}

void WritePab(ConvertFrame& frame, const PabDefinition& pab) {
  std::uint8_t bytes[kPabMemorySize];
  PabToBytes(pab, bytes);
  WritePabDefinitionRecord(frame, bytes);
}

void WriteParagraphUnderCurrentPab(ConvertFrame& frame) {
  WriteParagraphRecord(frame);
  WritePabReferenceRecord(frame);
  WriteEmptyTextRun(frame);
}

void DropCellOffsetInch(PabDefinition* pab) {
  if (pab->Length <= kPabLengthFixed) return;
  // Each margin is tested by itself, so the subtraction cannot go below zero: 1,800 becomes 360,
  // 1,440 becomes 0, and 1,000 stays.
  if (pab->LeftMarginOffset >= kCellOffset) pab->LeftMarginOffset -= kCellOffset;
  if (pab->FirstLeftMarginOffset >= kCellOffset) pab->FirstLeftMarginOffset -= kCellOffset;
}

bool IsPabDefinition(const RecordNode* node) {
  // Six bytes are the least that PabIdOf needs, as it reads a 16-bit id at offset 4.
  return node != nullptr && node->signature == SigPabDefinition && node->data != nullptr && node->length >= 6;
}

bool IsEmptyTextRun(const RecordNode* node) {
  // A run whose length equals its header has no text bytes behind it.
  return node != nullptr && IsTextRunSignature(node->signature) && node->length == kTextRunHeader;
}

std::uint16_t PabIdOf(const RecordNode* node) { return IsPabDefinition(node) ? GetU16(node->data, 4) : 0; }

// Reads the data without a check, so the caller must already know that the node is a paragraph
// definition. The size is capped by the record's own length.
PabDefinition PabOf(const RecordNode* node) {
  return PabFromBytes(node->data, std::min<std::uint32_t>(node->length, kPabMemorySize));
}

void StorePab(ImportHtmlContext* context, RecordNode* node, const PabDefinition& pab) {
  ForgetPabNode(context, node);
  std::uint8_t bytes[kPabMemorySize];
  PabToBytes(pab, bytes);
  // The record's word at offset 2 is saved and put back, since the copy overwrites it. The copy
  // stops at the record's length, so the record never grows and a shorter one receives only the
  // leading bytes.
  const std::uint16_t keep = GetU16(node->data, 2);
  std::memcpy(node->data, bytes, std::min<std::uint32_t>(node->length, kPabMemorySize));
  PutU16(node->data, 2, keep);
}

RecordNode* InsertionRecord(ImportHtmlContext* context) {
  if (context->insertPoint != nullptr) return context->insertPoint;
  // The stored tail may lag behind the chain, so the walk goes on to the real end. The result is
  // null only when there is no tail either.
  RecordNode* last = context->chainTail;
  while (last != nullptr && last->next != nullptr) last = last->next;
  return last;
}

void RemoveChainRecord(ImportHtmlContext* context, RecordNode* node) {
  RecordNode* before = node->previous;
  // These pointers step back to the previous record, whereas the head moves on to the next.
  // Removing the only record leaves them all null. All of this must precede FreeRecordNode, or the
  // context would keep pointers to freed memory.
  for (RecordNode** p : {&context->insertPoint, &context->lastAppended, &context->chainTail})
    if (*p == node) *p = before;
  if (context->chainHead == node) context->chainHead = node->next;
  for (RecordNode*& entry : context->listPabAtLevel)
    if (entry == node) entry = nullptr;
  MoveTablePointersOff(context, node, before);
  context->insertPoint = before;
  ForgetPabNode(context, node);
  FreeRecordNode(context->session, node);
}

bool IsHeadingName(const HtmlNode* node) {
  if (node == nullptr || node->element == nullptr) return false;
  const char* name = node->element;
  // The terminator test rules out longer names: "h1" and "H6" match, "hr" and "h10" do not.
  // Evaluation stops at the first mismatch, so an empty name is not read past its end.
  return (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' && name[1] <= '6' && name[2] == '\0';
}

bool IsFirstChildOfCell(const HtmlNode* node) {
  const HtmlNode* parent = node->parent;
  return parent != nullptr && parent->content == node && (IsTag(parent, gTags.td) || IsTag(parent, gTags.th));
}

namespace {

// Whether an element writes no paragraph of its own: a div or p, or an
// element the converter has no paragraph step for (section, form, ...).
bool WritesNoOwnParagraph(const HtmlNode* n) {
  const TagDef* t = n->tag;
  if (t == gTags.div || t == gTags.p) return true;
  // A node without a tag definition answers false, which ends the climbs in the list tests below.
  return t != nullptr && t != gTags.pre && t != gTags.blockquote && t != gTags.center && t != gTags.table &&
         t != gTags.ul && t != gTags.ol && t != gTags.dl && t != gTags.td && t != gTags.th && t != gTags.tr &&
         !HasModel(n, ModelHeading) && t != gTags.body;
}

bool IsParagraphBlock(const HtmlNode* node) {
  return IsTag(node, gTags.div) || IsTag(node, gTags.p) || IsTag(node, gTags.pre) || HasModel(node, ModelHeading);
}

bool OpensOwnParagraphs(const HtmlNode* node) {
  return IsTag(node, gTags.ul) || IsTag(node, gTags.ol) || IsTag(node, gTags.dl) || IsTag(node, gTags.table);
}

}  // namespace

bool OpensListItem(const HtmlNode* node) {
  if (!IsParagraphBlock(node)) return false;
  // Climbs only while each node is its parent's first child. A p that comes first in a div that
  // comes first in an li opens the item; with text ahead of the p it does not.
  for (const HtmlNode* n = node; n->parent != nullptr && n->parent->content == n; n = n->parent) {
    if (ElementNamed(n->parent, "li")) return true;
    if (!WritesNoOwnParagraph(n->parent)) return false;
  }
  return false;
}

bool ContinuesListItem(const HtmlNode* node) {
  if (!IsParagraphBlock(node) || OpensListItem(node)) return false;
  for (const HtmlNode* n = node; n->parent != nullptr; n = n->parent) {
    // Earlier siblings are checked at each level of the climb. A p after plain text in an li
    // continues the item, but a p after a nested ul does not, because the list has paragraphs of
    // its own.
    for (const HtmlNode* before = n->prev; before != nullptr; before = before->prev)
      if (OpensOwnParagraphs(before)) return false;
    if (ElementNamed(n->parent, "li")) return true;
    if (!WritesNoOwnParagraph(n->parent)) return false;
  }
  return false;
}

// Does more than answer: when the next sibling is neither a continuing block nor a list or table,
// it also appends a line break. An li holding a p and then bare text is such a case; without the
// break the two would run together.
bool EndsWithinListItem(ConvertFrame& frame) {
  const HtmlNode* node = frame.node;
  if (!OpensListItem(node) && !ContinuesListItem(node)) return false;
  const HtmlNode* next = node->next;
  // No break is added here when nothing follows or when the next sibling is itself a continuing
  // block.
  if (next == nullptr || ContinuesListItem(next)) return true;
  if (OpensOwnParagraphs(next)) return false;
  AppendImportLineBreak(frame);
  return true;
}

bool NoStyleSheets(const ImportHtmlContext* context) {
  const CssRuleStore* store = context->ruleStore;
  // A store whose id, class and element tables are all empty counts the same as no store.
  return store == nullptr || store->byId.count + store->byClass.count + store->byElement.count == 0;
}

}  // namespace vorta
