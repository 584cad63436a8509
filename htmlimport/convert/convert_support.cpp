/*
 * Appends the converter's paragraph, border and empty text records and manages the paragraph
 * definitions they refer to. A new definition takes the next free id, is written to the chain and
 * is then indexed by its content, so that a later equal one can be found and referred to instead
 * of written again. The index holds plain node pointers, so a definition that leaves the chain has
 * to be forgotten there too. The definition in force and its id sit in the operation's writer,
 * while the last status, the highest id seen and the reading order sit in the import context,
 * where each step overwrites what the one before it left.
 */
#include "htmlimport/convert/convert_support.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/styles/border_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/para/pab_lookup.h"

namespace vorta {

// The bytes that decide whether two definitions are equal: those of the
// record's length, without the id, the rest zero.
using PabKey = std::array<std::uint8_t, kPabLengthFull>;
// Takes in the whole array, the zero tail included, so a key must be cleared before it is filled.
// The multiplication wraps, as unsigned arithmetic may.
struct PabKeyHash {
  std::size_t operator()(const PabKey& key) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : key) h = (h ^ b) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

// The converter's definitions by content, each list in the order written.
struct PabReuseIndex {
  // The nodes belong to the chain, not to the index. New ones go at the back, which lets
  // FindReusablePab take back() as the latest.
  std::unordered_map<PabKey, std::vector<RecordNode*>, PabKeyHash> byContent;
};

namespace {

constexpr std::uint32_t kSupportPabBytes = kPabLengthFull;
constexpr std::uint16_t kOneInchTwips = 1440;

// The length word is trusted only within 1 to the full size: 0 or 200 gives the full size, 76
// stays 76. Copies that use it therefore stay inside a full-size buffer.
std::uint16_t PabLength(const std::uint8_t* pab) {
  const std::uint16_t length = GetU16(pab, 2);
  return length == 0 || length > kSupportPabBytes ? static_cast<std::uint16_t>(kSupportPabBytes) : length;
}

PabKey ContentKey(const std::uint8_t* pab) {
  PabKey key{};
  std::memcpy(key.data(), pab, PabLength(pab));
  // Bytes 4 and 5 are the id, which would make equal definitions differ. The length word stays in
  // the key, so definitions of different lengths do not match.
  key[4] = key[5] = 0;
  return key;
}

// Made on first use. Until then pabIndex is null, which the lookups below take as nothing indexed.
PabReuseIndex& Index(ImportHtmlContext* context) {
  if (context->pabIndex == nullptr) context->pabIndex = std::make_shared<PabReuseIndex>();
  return *context->pabIndex;
}

// With an operation the record goes through its writer, without one straight into the import's
// chain. The status is both kept and returned, so a caller can stop on a failure.
Status Write(ConvertFrame& f, const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  const Status s = f.op != nullptr ? AppendRecord(record, signature, length, &f.op->writer)
                                   : AppendImportRecord(record, signature, length, f.context);
  SetStepStatus(f.context, s);
  return s;
}

}  // namespace

void SetStepStatus(ImportHtmlContext* context, Status status) { context->lastStatus = static_cast<std::uint16_t>(status); }

// Replaces the definition bytes in force but not the current id: a caller that wants both calls
// SetCurrentPabId as well, as ConvertTableEnd does. `op` must not be null.
std::uint16_t LoadPabIntoCurrent(ImportHtmlContext* context, OperationState* op, std::uint16_t id) {
  std::uint8_t* current = CurrentPabBytes(op);
  SetStepStatus(context, 0);
  // Ids are unique in one import, and a definition in force comes before
  // the place being written: the by-id index names the one a walk back
  // from the insertion point would meet.
  if (const auto found = context->definitionById.find(id); found != context->definitionById.end()) {
    const RecordNode* n = found->second;
    // A stored definition may be shorter than the full form. Clearing first keeps the tail of the
    // previous definition from showing through: after a 72-byte record, bytes 72 and up are zero.
    std::memset(current, 0, kSupportPabBytes);
    std::memcpy(current, n->data, std::min<std::uint32_t>(n->length, kSupportPabBytes));
    return id;
  }
  PabLookup lookup;
  lookup.records = op->records;
  SetStepStatus(context, LoadPabDefinition(id, kPabSearchForward, &lookup));
  PabToBytes(lookup.current, current);
  return lookup.current.Id;
}

bool ShiftOutOfTableMargins(std::uint8_t* pab) {
  if (GetU16(pab, 2) <= 72) return false;
  bool changed = false;
  for (std::size_t at : {std::size_t{72}, std::size_t{76}}) {
    const std::uint16_t v = GetU16(pab, at);
    // Each offset is judged by itself: 2160 becomes 720, while 1000 stays, since the subtraction
    // would wrap round in 16 bits.
    if (v >= kOneInchTwips) {
      PutU16(pab, at, static_cast<std::uint16_t>(v - kOneInchTwips));
      changed = true;
    }
  }
  return changed;
}

void ClearFrameValues(ConvertFrame& f) {
  // The owned marks decide what is freed. attrValue has no such mark and is just dropped. Since
  // pointers and marks are reset below, a second call frees nothing.
  if (f.styleValueOwned && f.styleValue != nullptr) CleanerFree(f.styleValue);
  if (f.optionValueOwned && f.optionValue != nullptr) CleanerFree(f.optionValue);
  if (f.extraValueOwned && f.extraValue != nullptr) CleanerFree(f.extraValue);
  f.styleValue = nullptr;
  f.styleValueOwned = false;
  f.attrValue = nullptr;
  f.optionValue = nullptr;
  f.optionValueOwned = false;
  f.extraValue = nullptr;
  f.extraValueOwned = false;
  f.recordCursor = nullptr;
  f.siblingCursor = nullptr;
  f.attrRecord = nullptr;
  f.count = 0;
  f.index = 0;
}

std::uint8_t* CurrentTextTemplate(OperationState* op, ImportHtmlContext* context) {
  // The item's own default text comes first, the import's template stands in when there is no item
  // or no state. The answer points at the live template, not at a copy.
  ItemBase* item = StateItem(op);
  return item != nullptr && item->state != nullptr ? item->state->defaultText : context->textTemplate;
}

void WriteElementBorder(ConvertFrame& f) {
  std::string options;
  // The border travels as option text: this call writes the drawn sides as options, and
  // ParseBorderOptions below reads them into the record's body.
  CalcBorderSetFromHTML(f.context, f.node, &options, border_mode::kDrawnSides);
  if (options.empty()) return;
  // The options fill the body; the header is the record's own.
  std::uint8_t record[border::kSize] = {};
  PutU16(record, 0, SigBorder);
  PutU16(record, 2, border::kSize);
  ParseBorderOptions(f.context->session, SigBorder, record, options.c_str(), 1);
  Write(f, record, SigBorder, border::kSize);
}

void WriteParagraphRecord(ConvertFrame& f) {
  static constexpr std::uint8_t kParagraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  Write(f, kParagraph, SigParagraph, 2);
}

void WritePabReferenceRecord(ConvertFrame& f) {
  std::uint8_t reference[4] = {static_cast<std::uint8_t>(SigPabReference), 4, 0, 0};
  PutU16(reference, 2, CurrentPabId(f.op));
  // The writer's copy is where CurrentPabId reads from, so it has to match the reference written.
  // Without an operation the id is 0 and nothing is kept.
  if (f.op != nullptr) std::memcpy(f.op->writer.currentPabReference, reference, 4);
  Write(f, reference, SigPabReference, 4);
}

void WriteEmptyTextRun(ConvertFrame& f, bool defaultFont) {
  const std::uint8_t* font = defaultFont ? nullptr : CurrentTextTemplate(f.op, f.context);
  SetStepStatus(f.context, AppendImportText("", 0, font, nullptr, f.context));
  f.context->textSizeCount = 0;
}

// The id is noted before the index checks, so a definition kept out of the index still raises the
// highest id. A failed write notes and indexes nothing.
void WritePabDefinitionRecord(ConvertFrame& f, const std::uint8_t* pab) {
  if (Write(f, pab, SigPabDefinition, PabLength(pab)) != 0) return;
  RecordNode* node = f.context->lastAppended;
  NotePabIdWritten(f.context, GetU16(pab, 4));
  if (node == nullptr || node->signature != SigPabDefinition) return;
  // Definitions with HideIf set are not shared. FindReusablePab turns them away by the same test,
  // and the two must agree.
  if ((GetU16(pab, 62) & pab_flag::HideIf) != 0) return;
  Index(f.context).byContent[ContentKey(pab)].push_back(node);
}

std::uint8_t* CurrentPabBytes(OperationState* op) { return op->writer.currentPab; }

std::uint16_t CurrentPabId(OperationState* op) {
  // The id is the second word of the stored reference record. 0 stands for no operation, and
  // ConvertTableEnd takes a saved 0 as nothing to restore.
  return op != nullptr ? GetU16(op->writer.currentPabReference, 2) : 0;
}

void SetCurrentPabId(OperationState* op, std::uint16_t id) {
  if (op != nullptr) PutU16(op->writer.currentPabReference, 2, id);
}

std::uint16_t HighestPabId(OperationState* op, ImportHtmlContext* context) {
  // The flag is set before the search, so the walk over the item's records happens once per
  // import, even when there is no operation to search.
  if (context->highestPabIdKnown == 0) {
    // The item's own records, once: later definitions raise the figure as
    // they are written.
    context->highestPabIdKnown = 1;
    if (op != nullptr && op->records != nullptr) {
      PabLookup lookup;
      lookup.records = op->records;
      lookup.highestId = context->highestPabIdSeen;
      FindHighestPabId(&lookup);
      context->highestPabIdSeen = std::max(context->highestPabIdSeen, lookup.highestId);
    }
  }
  std::uint16_t highest = context->highestPabIdSeen;
  if (op != nullptr) {
    // The writer may hold ids that the context has not noted, so the largest of all four is taken:
    // 7 seen, 9 in the operation, 4 and 5 in the writer give 9.
    highest = std::max({highest, op->highestPabId, GetU16(op->writer.currentPab, 4), CurrentPabId(op)});
    op->highestPabId = highest;
  }
  return highest;
}

std::uint16_t TakeNextPabId(OperationState* op, ImportHtmlContext* context) {
  const std::uint16_t id = static_cast<std::uint16_t>(HighestPabId(op, context) + 1);
  // Noted at once, not when the definition is written, so two calls in a row give two different
  // ids.
  NotePabIdWritten(context, id);
  if (op != nullptr) op->highestPabId = id;
  return id;
}

void NotePabIdWritten(ImportHtmlContext* context, std::uint16_t id) {
  if (id > context->highestPabIdSeen) context->highestPabIdSeen = id;
}

// The node found may carry another id than `pab`, as the key leaves the id out; a reference to it
// must use the node's own id. Null also when there is no insertion point to measure from.
RecordNode* FindReusablePab(ImportHtmlContext* context, const std::uint8_t* pab) {
  if (context->pabIndex == nullptr || context->insertPoint == nullptr) return nullptr;
  if ((GetU16(pab, 62) & pab_flag::HideIf) != 0) return nullptr;
  const auto found = context->pabIndex->byContent.find(ContentKey(pab));
  if (found == context->pabIndex->byContent.end() || found->second.empty()) return nullptr;
  const std::vector<RecordNode*>& nodes = found->second;
  // Appending at the end of the chain: the latest equal definition is the
  // nearest. Inside the chain (a table's cells), the nearest one before.
  if (context->insertPoint->next == nullptr) return nodes.back();
  // The walk goes backwards from the insertion point, that node included, so an equal definition
  // further on in the chain is not chosen. The signature is compared first to spare the list
  // search for other records.
  for (const RecordNode* n = context->insertPoint; n != nullptr; n = n->previous)
    if (n->signature == SigPabDefinition && std::find(nodes.begin(), nodes.end(), n) != nodes.end())
      return const_cast<RecordNode*>(n);
  return nullptr;
}

void ForgetPabNode(ImportHtmlContext* context, RecordNode* node) {
  // Only definitions are indexed; other records are shorter than a key.
  if (context->pabIndex == nullptr || node == nullptr || node->data == nullptr || node->signature != SigPabDefinition ||
      node->length < PabLength(node->data))
    return;
  // The key is worked out again from the node's data, so this must run while the data still
  // exists, and an indexed definition's bytes, the id apart, must not change in place.
  const auto found = context->pabIndex->byContent.find(ContentKey(node->data));
  if (found == context->pabIndex->byContent.end()) return;
  // The list may be left empty under its key, which is why FindReusablePab tests for that.
  std::erase(found->second, node);
}

void WriteFollowOnParagraph(ConvertFrame& f, bool defaultFont) {
  WriteParagraphRecord(f);
  std::uint8_t copy[kSupportPabBytes];
  std::memcpy(copy, CurrentPabBytes(f.op), kSupportPabBytes);
  // Done on the copy, so the definition in force keeps its own bytes, and before the write, so
  // that the record and its index key carry the final reading order.
  TakeOrderAround(f, copy);
  const std::uint16_t id = TakeNextPabId(f.op, f.context);
  PutU16(copy, 4, id);
  WritePabDefinitionRecord(f, copy);
  // Must come before the reference is written: WritePabReferenceRecord takes its id from the
  // writer.
  SetCurrentPabId(f.op, id);
  WritePabReferenceRecord(f);
  WriteEmptyTextRun(f, defaultFont);
}

void DecideDirection(ConvertFrame& f, HtmlNode* node) {
  ImportHtmlContext* context = f.context;
  if (node == nullptr) node = f.node;
  context->rightToLeft = 0;
  const char* dir = GetNodeAttributeValue(node, "dir");
  // Any dir on the element itself settles it, even one that is not "rtl": dir="auto" gives left to
  // right without a look at the CSS or the parents.
  if (dir == nullptr) {
    const StyleValue direction = NodeStyle(node, "direction", context->ruleStore);
    if (direction.has()) {
      context->rightToLeft = direction.is("rtl") ? 1 : 0;
      return;
    }
    // Around the element only dir attributes count, not CSS direction. The nearest one ends the
    // walk, so an inner "ltr" hides an outer "rtl".
    for (const HtmlNode* n = node->parent; n != nullptr && dir == nullptr; n = n->parent)
      if (n->type == NodeStartTag) dir = GetNodeAttributeValue(n, "dir");
  }
  context->rightToLeft = dir != nullptr && AsciiEqualNoCase(dir, "rtl") ? 1 : 0;
}

bool HasOwnDirection(const ImportHtmlContext* context, HtmlNode* node) {
  // Looks at the element alone and leaves the context's rightToLeft as it is.
  return GetNodeAttributeValue(node, "dir") != nullptr || NodeStyle(node, "direction", context->ruleStore).has();
}

bool TakeOrderAround(ConvertFrame& f, std::uint8_t* pab) {
  // The parent test matters because DecideDirection takes null to mean the frame's own element. A
  // definition shorter than 70 bytes has no second flag word to change.
  if (f.node->parent == nullptr || GetU16(pab, 2) < kPabFlags2At + 2) return false;
  // This leaves the parent's reading order in the context's rightToLeft, also when the answer
  // below is false.
  DecideDirection(f, f.node->parent);
  const std::uint16_t flags2 = GetU16(pab, kPabFlags2At);
  // Sets or clears the one Rtl bit and keeps the other flags of the word.
  const std::uint16_t ordered = f.context->rightToLeft != 0 ? flags2 | pab_flag2::Rtl
                                                            : flags2 & static_cast<std::uint16_t>(~pab_flag2::Rtl);
  if (ordered == flags2) return false;
  PutU16(pab, kPabFlags2At, ordered);
  return true;
}

}  // namespace vorta
