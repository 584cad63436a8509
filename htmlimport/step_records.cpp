/*
 * Gives the import steps one way to read and change the state they share: the font in the item's
 * text header, the definition and reference bytes held by the writer, the highest definition id,
 * and the record chain. Definitions are decoded from bytes into a PabDefinition, changed there and
 * encoded back, so a changed copy has no effect until SetCurrentPab, StorePab or a record write
 * takes it. A new paragraph is written as paragraph record, definition reference and text run, in
 * that order.
 */
#include "htmlimport/step_records.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "htmlimport/css_rules.h"
#include "htmlimport/import_chain.h"
#include "htmlimport/import_context.h"
#include "htmlparse/html_node.h"
#include "htmlparse/tag_dictionary.h"
#include "richtext/engine/insert_steps.h"
#include "richtext/engine/op_resume.h"
#include "richtext/engine/op_state.h"
#include "richtext/item/rtitem.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/chain/record_chain.h"
#include "richtext/records/chain/record_writer.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t kLayerKeepsRightMargin = 4;
constexpr std::uint16_t kCellOffset = 1440;

}  // namespace

std::uint8_t* CurrentTextHeader(OperationState* state) {
  ItemBase* item = state != nullptr ? StateItem(state) : nullptr;
  return item != nullptr && item->state != nullptr ? item->state->defaultText : nullptr;
}

FontId CurrentTextFont(OperationState* state, const ImportHtmlContext* context) {
  // The font id starts 4 bytes into the header. Without a header the size is the context's base
  // size, or 10 when there is no context either.
  if (const std::uint8_t* header = CurrentTextHeader(state)) return ReadFontId(header + 4);
  return FontId{1, 0, 0, context != nullptr ? context->basePtSize : std::uint8_t{10}};
}

void SetCurrentTextFont(OperationState* state, const FontId& font) {
  if (std::uint8_t* header = CurrentTextHeader(state)) WriteFontId(header + 4, font);
}

void ApplyFontSpecText(OperationState* state, const char* spec) {
  if (state == nullptr || spec == nullptr || spec[0] == '\0') return;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  ParseFontSpec(spec, nullptr, nullptr, specs, masks);
  // Only the font is stored back; a colour in the text goes to rgb and is dropped. With no item
  // the merge runs on the default font and SetCurrentTextFont then writes nothing.
  FontId font = CurrentTextFont(state, nullptr);
  std::uint32_t rgb = 0;
  ApplyFontSpec(font, &rgb, nullptr, specs[0], masks[0]);
  SetCurrentTextFont(state, font);
}

PabDefinition CurrentPab(const OperationState* state) {
  return PabFromBytes(state->writer.currentPab, kPabMemorySize);
}

void SetCurrentPab(OperationState* state, const PabDefinition& pab) { PabToBytes(pab, state->writer.currentPab); }

std::uint16_t CurrentPabId(const OperationState* state) { return GetU16(state->writer.currentPabReference, 2); }

void SetCurrentPabId(OperationState* state, std::uint16_t id) {
  // Builds the whole 4-byte reference: signature, length 4, then the id at offset 2, where
  // CurrentPabId reads it.
  std::uint8_t* reference = state->writer.currentPabReference;
  reference[0] = static_cast<std::uint8_t>(SigPabReference);
  reference[1] = 4;
  PutU16(reference, 2, id);
}

std::uint16_t RefreshHighestPabId(OperationState* state, ImportHtmlContext* context) {
  // The item's records do not change while the import writes its own
  // chain: one count serves the whole import.
  if (context->itemPabIdsCounted == 0) {
    context->itemPabIdsCounted = 1;
    // The larger value wins, so ids the import has already reached are kept: 12 in the item and 15
    // in the state give 15.
    state->highestPabId = std::max(state->highestPabId, RunDefinitionIds(state, false).highest);
  }
  return state->highestPabId;
}

std::uint16_t NextImportPabId(OperationState* state, ImportHtmlContext* context) {
  RefreshHighestPabId(state, context);
  // The id stops at 65535 rather than wrapping to 0. With 12 as the highest id, the first call
  // gives 13 and the next 14.
  if (state->highestPabId != UINT16_MAX) ++state->highestPabId;
  return state->highestPabId;
}

void ResetParagraphOptionWords(OperationState* state, std::uint16_t flagsSet) {
  ParagraphSettings& s = state->paragraphSettings;
  s.flagsSet = flagsSet;
  s.flagsClear = 0;
  s.flags2Set = 0;
  s.flags2Clear = 0;
  s.flags3Set = kLayerKeepsRightMargin;
  s.flags3Clear = 0;
  s.Definitions[0].Flags = 0;
  s.Definitions[1].Flags = 0;
}

void ApplyParsedOptions(OperationState* state, PabDefinition* pab, bool fresh) {
  PabApplyParagraphSettings(pab, &state->paragraphSettings, true, fresh);
}

bool MatchesParsedOptions(const OperationState* state, const PabDefinition& pab) {
  const ParagraphSettings& s = state->paragraphSettings;
  // Only the first definition and the first set, clear and mask entries take part in the
  // comparison.
  return PabMatchesCriteria(pab, s.Definitions[0], s.ListSet[0], s.ListClear[0], s.FieldMasks[0]);
}

Status WriteParagraphRecord(OperationState* state) { return WriteParagraphStart(state); }

Status WritePabReferenceRecord(OperationState* state, std::uint16_t id) {
  SetCurrentPabId(state, id);
  return WritePabReference(state, 0);
}

Status WritePabDefinitionRecord(OperationState* state, const PabDefinition& pab) {
  std::uint8_t bytes[kPabMemorySize];
  PabToBytes(pab, bytes);
  // At least 6 bytes go out, so the id at bytes 4 and 5 is present, and at most the buffer's size,
  // so the append stays inside it. A Length of 0 gives 6.
  const std::uint32_t length = std::min<std::uint32_t>(std::max<std::uint16_t>(pab.Length, 6), kPabMemorySize);
  return AppendRecord(bytes, SigPabDefinition, length, &state->writer);
}

Status WriteEmptyTextRun(OperationState* state, ImportHtmlContext* context) {
  return AppendImportText("", 0, CurrentTextHeader(state), nullptr, context);
}

void WriteFollowOnParagraph(OperationState* state, ImportHtmlContext* context) {
  // A failure does not stop the later records: all three are tried, and the context gets 0 only
  // when each one succeeded.
  Status status = WriteParagraphRecord(state);
  if (Status s = WritePabReferenceRecord(state, CurrentPabId(state)); s != 0) status = s;
  if (Status s = WriteEmptyTextRun(state, context); s != 0) status = s;
  context->lastStatus = status;
  context->textSizeCount = 0;
}

void DropCellOffsetInch(PabDefinition* pab) {
  // A definition no longer than the fixed part is left alone. Otherwise an offset of 2160 becomes
  // 720, 1440 becomes 0 and 1000 stays, so the subtraction does not go below 0.
  if (pab->Length <= kPabLengthFixed) return;
  if (pab->LeftMarginOffset >= kCellOffset) pab->LeftMarginOffset -= kCellOffset;
  if (pab->FirstLeftMarginOffset >= kCellOffset) pab->FirstLeftMarginOffset -= kCellOffset;
}

bool IsPabDefinition(const RecordNode* node) {
  // Six bytes are the least that hold the id PabIdOf reads at offset 4.
  return node != nullptr && node->signature == SigPabDefinition && node->data != nullptr && node->length >= 6;
}

bool IsEmptyTextRun(const RecordNode* node) {
  return node != nullptr && IsTextRunSignature(node->signature) && node->length == kTextRunHeader;
}

std::uint16_t PabIdOf(const RecordNode* node) { return IsPabDefinition(node) ? GetU16(node->data, 4) : 0; }

PabDefinition PabOf(const RecordNode* node) {
  // Reads the data without a test, so the caller must already know that IsPabDefinition holds for
  // the node.
  return PabFromBytes(node->data, std::min<std::uint32_t>(node->length, kPabMemorySize));
}

void StorePab(RecordNode* node, const PabDefinition& pab) {
  std::uint8_t bytes[kPabMemorySize];
  PabToBytes(pab, bytes);
  // The encoded bytes bring the length of `pab`, but the node keeps its own size, so its old
  // length word is put back after the copy. Bytes beyond the node's length are not stored.
  const std::uint16_t keep = GetU16(node->data, 2);
  std::memcpy(node->data, bytes, std::min<std::uint32_t>(node->length, kPabMemorySize));
  PutU16(node->data, 2, keep);
}

RecordNode* InsertionRecord(ImportHtmlContext* context) {
  if (context->insertPoint != nullptr) return context->insertPoint;
  // chainTail may have records after it, so the walk goes on to the real end. An empty chain gives
  // null.
  RecordNode* last = context->chainTail;
  while (last != nullptr && last->next != nullptr) last = last->next;
  return last;
}

void RemoveChainRecord(ImportHtmlContext* context, RecordNode* node) {
  // Every pointer must leave the node before it is freed. A list level that used it becomes null,
  // since the record before it need not be a definition. For the first record `before` is null,
  // and InsertionRecord then falls back to the chain tail.
  RecordNode* before = node->previous;
  for (RecordNode** p : {&context->insertPoint, &context->lastAppended, &context->chainTail})
    if (*p == node) *p = before;
  if (context->chainHead == node) context->chainHead = node->next;
  for (RecordNode*& entry : context->listPabAtLevel)
    if (entry == node) entry = nullptr;
  context->insertPoint = before;
  FreeRecordNode(context->session, node);
}

bool IsHeadingName(const HtmlNode* node) {
  if (node == nullptr || node->element == nullptr) return false;
  const char* name = node->element;
  // The tests stop at the terminator, so a bare "h" is not read past its end. "H3" passes; "hr"
  // and "h10" do not.
  return (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' && name[1] <= '6' && name[2] == '\0';
}

bool IsFirstChildOfCell(const HtmlNode* node) {
  const HtmlNode* parent = node->parent;
  // `content` is the parent's first child, so any node ahead of this one makes the answer false.
  return parent != nullptr && parent->content == node && (IsTag(parent, gTags.td) || IsTag(parent, gTags.th));
}

bool NoStyleSheets(const ImportHtmlContext* context) {
  const CssRuleStore* store = context->ruleStore;
  return store == nullptr || store->byId.count + store->byClass.count + store->byElement.count == 0;
}

}  // namespace vorta
