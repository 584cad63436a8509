/*
 * Keeps copies of the open inline elements and hands them out again as implied start tags. The
 * parser's pushes and pops maintain the array; ReopenInlineElements sets pendingInline to the
 * first entry to repeat and pendingNode to the token that must wait. GetToken then calls
 * NextReopenedInline until both are clear. Since pendingInline points into the array, code that
 * moves or shortens the array has to adjust it.
 */
#include "htmlparse/lexer/inline_stack.h"

#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

// The copy is a new node over the same span of the lexer's buffer; the text itself is not
// duplicated.
HtmlNode* CopyBlock(const HtmlNode* block) {
  if (block == nullptr) return nullptr;
  return NewTextNodeAt(StoreOf(block), block->type, block->start, block->end);
}

// FreeAttributes works on a node, so a temporary one carries the list. Resetting the entry leaves
// no pointer to the freed attributes in the slot.
void FreeEntry(InlineEntry& entry) {
  HtmlNode holder;
  holder.attributes = entry.attributes;
  FreeAttributes(&holder);
  entry = InlineEntry{};
}

bool GrowStack(HtmlLexer* lexer) {
  if (lexer->inlineCount < lexer->inlineCapacity) return true;
  if (lexer->inlineCapacity >= kMaxInlineEntries) return false;
  // The capacity goes 12, 24, 48 and so on up to kMaxInlineEntries. At that limit, or when memory
  // is short, the caller gives up its push and the existing entries remain.
  const std::uint32_t capacity = lexer->inlineCapacity == 0 ? 12 : lexer->inlineCapacity * 2;
  const std::uint32_t bounded = capacity > kMaxInlineEntries ? kMaxInlineEntries : capacity;
  auto* grown = static_cast<InlineEntry*>(CleanerRealloc(lexer->inlineStack, bounded * sizeof(InlineEntry)));
  if (grown == nullptr) return false;
  // A pending re-open points into the array.
  if (lexer->pendingInline != nullptr) lexer->pendingInline = grown + (lexer->pendingInline - lexer->inlineStack);
  lexer->inlineStack = grown;
  lexer->inlineCapacity = bounded;
  return true;
}

void PopTop(HtmlLexer* lexer) {
  if (lexer->inlineCount == 0) return;
  --lexer->inlineCount;
  InlineEntry* top = lexer->inlineStack + lexer->inlineCount;
  // A re-open still to hand out this entry stops there.
  if (lexer->pendingInline != nullptr && lexer->pendingInline >= top) lexer->pendingInline = nullptr;
  FreeEntry(*top);
}

}  // namespace

HtmlAttrValue* CopyAttributes(NodeStore* store, const HtmlAttrValue* list) {
  HtmlAttrValue* head = nullptr;
  HtmlAttrValue** tail = &head;
  for (const HtmlAttrValue* a = list; a != nullptr; a = a->next) {
    HtmlAttrValue* copy = NewAttribute(store, a->name, a->value);
    if (copy == nullptr) break;
    *tail = copy;
    tail = &copy->next;
    copy->quote = a->quote;
    copy->aspBlock = CopyBlock(a->aspBlock);
    copy->phpBlock = CopyBlock(a->phpBlock);
    copy->definition = FindAttributeDef(copy);
    if (CleanerFailed()) break;
  }
  // After a failure the partial list is freed, so a caller does not get a list with attributes
  // missing for that reason.
  if (CleanerFailed()) {
    HtmlNode holder;
    holder.attributes = head;
    FreeAttributes(&holder);
    return nullptr;
  }
  return head;
}

void PushInlineElement(HtmlLexer* lexer, const HtmlNode* node) {
  // Elements made by NextReopenedInline are implicit and still have their entry here; pushing them
  // would double it.
  if (node->implicit != 0 || node->tag == nullptr) return;
  if (!HasModel(node, ModelInline) || HasModel(node, ModelObject)) return;
  // Font elements may nest, each with its own attributes; a second open b adds no entry.
  if (node->tag != gTags.font && IsInlineOpen(lexer, node)) return;
  if (!GrowStack(lexer)) return;
  InlineEntry& entry = lexer->inlineStack[lexer->inlineCount];
  entry.tag = node->tag;
  entry.element = node->element != nullptr ? StoreName(lexer->nodes, node->element) : nullptr;
  entry.attributes = CopyAttributes(lexer->nodes, node->attributes);
  // The count has not been raised yet, so clearing the slot is enough to undo the push.
  if (entry.element == nullptr) {
    FreeEntry(entry);
    return;
  }
  ++lexer->inlineCount;
}

void PopInlineElement(HtmlLexer* lexer, const HtmlNode* node) {
  if (node == nullptr) return PopTop(lexer);
  if (node->tag == nullptr || !HasModel(node, ModelInline) || HasModel(node, ModelObject)) return;
  // A span is never pushed: its end leaves the elements open around it.
  if (node->tag == gTags.span) return;
  if (node->tag == gTags.a) {
    // Everything above the nearest link goes with it: with a and then b open, the end of a removes
    // both. When no link is on the stack, this empties it.
    while (lexer->inlineCount > 0) {
      const bool wasAnchor = lexer->inlineStack[lexer->inlineCount - 1].tag == gTags.a;
      PopTop(lexer);
      if (wasAnchor) break;
    }
    return;
  }
  PopTop(lexer);
}

// The added one keeps index 0 apart from "none": with b, a, i on the stack and from 0 the result
// is 2, with from 2 it is 0.
std::uint32_t OpenLinkAbove(const HtmlLexer* lexer, std::uint32_t from) {
  for (std::uint32_t i = lexer->inlineCount; i-- > from;)
    if (lexer->inlineStack[i].tag == gTags.a) return i + 1;
  return 0;
}

void PushInlineCopy(HtmlLexer* lexer, std::uint32_t index) {
  if (index >= lexer->inlineCount || !GrowStack(lexer)) return;
  // This reference must be taken after GrowStack, which may move the array. IsInlineOpen is not
  // asked here, so the copy is added although its original is still open.
  const InlineEntry& from = lexer->inlineStack[index];
  InlineEntry& entry = lexer->inlineStack[lexer->inlineCount];
  entry.tag = from.tag;
  entry.element = from.element != nullptr ? StoreName(lexer->nodes, from.element) : nullptr;
  entry.attributes = CopyAttributes(lexer->nodes, from.attributes);
  if (entry.element == nullptr) {
    FreeEntry(entry);
    return;
  }
  ++lexer->inlineCount;
}

bool IsInlineOpen(const HtmlLexer* lexer, const HtmlNode* node) {
  for (std::uint32_t i = lexer->inlineCount; i-- > 0;)
    if (lexer->inlineStack[i].tag == node->tag) return true;
  return false;
}

// Entries below inlineBase stay untouched: with 5 entries and a base of 3 it returns 2 and starts
// at index 3. When it returns 0 the node is not stored, and the caller still has to deal with it.
std::uint32_t ReopenInlineElements(HtmlLexer* lexer, HtmlNode* node) {
  const std::uint32_t n = lexer->inlineCount > lexer->inlineBase ? lexer->inlineCount - lexer->inlineBase : 0;
  if (n > 0) {
    lexer->pendingInline = lexer->inlineStack + lexer->inlineBase;
    lexer->pendingNode = node;
  }
  return n;
}

void CancelPendingReopen(HtmlLexer* lexer) {
  lexer->pendingInline = nullptr;
  lexer->pendingNode = nullptr;
}

HtmlNode* NextReopenedInline(HtmlLexer* lexer) {
  if (lexer->pendingInline == nullptr) {
    HtmlNode* node = lexer->pendingNode;
    lexer->pendingNode = nullptr;
    return node;
  }
  // With no token waiting, the new element is placed where the input stands now; otherwise the
  // lexer's current place is kept.
  if (lexer->pendingNode == nullptr && lexer->input != nullptr) {
    lexer->line = lexer->input->line;
    lexer->column = lexer->input->column;
  }
  const InlineEntry* entry = lexer->pendingInline;
  HtmlNode* node = NewNode(lexer->nodes);
  if (node == nullptr) return nullptr;
  node->type = NodeStartTag;
  node->implicit = 1;
  node->start = node->end = lexer->textStart;
  node->element = entry->element;
  node->tag = entry->tag;
  // The node gets its own attributes because popping the entry frees the entry's list.
  node->attributes = CopyAttributes(lexer->nodes, entry->attributes);
  const InlineEntry* top = lexer->inlineStack + lexer->inlineCount - 1;
  // After the top entry this becomes null, so the next call hands out the waiting node.
  lexer->pendingInline = entry < top ? lexer->pendingInline + 1 : nullptr;
  if (CleanerFailed()) {
    FreeNode(node);
    return nullptr;
  }
  return node;
}

}  // namespace vorta
