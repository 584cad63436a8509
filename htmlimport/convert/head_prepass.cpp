/*
 * Walks the parsed page depth first, feeding style text to the CSS parser, storing the title and
 * meta values when options ask, and working out a font for text outside the head. PrepareHtmlTree
 * recurses over the nodes and hands them to HandleText and HandleElement, which talk to each other
 * through flags in the shared context. Tree order therefore matters: a style element raises
 * inStyleBlock, and its text child, reached next by the recursion, reads it. The walk ends at the
 * first head or body it finishes on a level.
 */
#include "htmlimport/convert/head_prepass.h"

#include <string_view>

#include "foundation/base/copy_cut.h"
#include "foundation/base/options.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/linked_sheets.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/styles/css_parse.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

constexpr std::uint32_t kTitleMax = 1024;
constexpr std::size_t kItemNameMax = 255;

ItemBase* ChunkItem(OperationState* state) {
  if (state == nullptr) return nullptr;
  // The chunk's own item wins; the state's item serves when there is no chunk or the chunk carries
  // none.
  if (state->chunk != nullptr && state->chunk->item != nullptr) return state->chunk->item;
  return state->item;
}

// 0 stands for no note, and both callers test for it before they write an item.
NoteHandle TargetNote(OperationState* state) {
  ItemBase* item = ChunkItem(state);
  return item != nullptr ? item->noteHandle : 0;
}

// A name the page may give an item.
bool StorableName(std::string_view name) {
  // The empty test must come first, because front() on an empty view is undefined. A name of 255
  // characters passes and one of 256 does not.
  return !name.empty() && name.size() <= kItemNameMax && name.front() != '$';
}

const HtmlAttrValue* Attribute(const HtmlNode* node, const char* name) {
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && AsciiEqualNoCase(a->name, name)) return a;
  return nullptr;
}

bool IsCssStyle(const HtmlNode* style) {
  const HtmlAttrValue* type = Attribute(style, "type");
  // A style element without a type, or with an empty one, counts as CSS.
  return type == nullptr || type->value == nullptr || type->value[0] == '\0' ||
         AsciiEqualNoCase(type->value, "text/css");
}

void StoreTitle(OperationState* state, ImportHtmlContext* context, const HtmlNode* title) {
  char name[kOptionValueMax + 1] = {};
  const char* options = context->options.get();
  // The option's value is the name of the item to write, so a missing or empty value means the
  // title is not stored.
  if (options == nullptr || GetOption(options, "TitleField=", name) == 0 || name[0] == '\0') return;
  const NoteHandle note = TargetNote(state);
  if (note == 0 || !StorableName(name)) return;
  char text[kTitleMax];
  std::uint32_t length = 0;
  const HtmlNode* child = title->content;
  // Only a first child that is text with a non-empty span supplies the title. Otherwise length
  // stays 0 and the item is written with empty text.
  if (child != nullptr && child->type == NodeText && child->end > child->start) {
    const std::string_view source = NodeSpan(context->lexer, child);
    length = ConvertDocumentText(0, source, text, kTitleMax);
    if (length == 0) length = static_cast<std::uint16_t>(CopyCut(text, kTitleMax + 1, source));
    if (length > kTitleMax) length = kTitleMax;
  }
  (void)ItemSetText(note, name, std::string_view(text, length));
}

void StoreMeta(OperationState* state, ImportHtmlContext* context, HtmlNode* meta) {
  const HtmlAttrValue* name = Attribute(meta, "name");
  // The cursor is left on the attribute looked up last, null when the element lacks it, even on
  // the early returns below.
  context->attributeCursor = const_cast<HtmlAttrValue*>(name);
  if (name == nullptr || name->value == nullptr) return;
  char yes[kOptionShortMax + 1] = {};
  const char* options = context->options.get();
  if (options == nullptr || GetOptionYesNo(options, "StoreMetaData=", yes, 0) == 0) return;
  const HtmlAttrValue* content = Attribute(meta, "content");
  context->attributeCursor = const_cast<HtmlAttrValue*>(content);
  // A missing content attribute writes nothing, while one that is present but empty is stored as
  // empty text.
  if (content == nullptr || content->value == nullptr) return;
  const NoteHandle note = TargetNote(state);
  if (note == 0 || !StorableName(name->value)) return;
  (void)ItemSetText(note, name->value, content->value);
}

void HandleText(OperationState* state, ImportHtmlContext* context, HtmlNode* node) {
  // Head text counts only inside a style block, so the title's own text child, for example, never
  // reaches the font step.
  if (node->end == 0 || (context->inHead != 0 && context->inStyleBlock == 0)) return;
  if (context->inStyleBlock != 0) {
    const std::string_view css = NodeSpan(context->lexer, node);
    context->lastStatus =
        static_cast<std::uint16_t>(ParseCssText(context, nullptr, css.data(), static_cast<std::uint32_t>(css.size())));
    return;
  }
  context->lastStatus = static_cast<std::uint16_t>(CalcFontFromHTML(state, context, node));
  // A text node with an empty span leaves the insertion point where it was.
  if (node->start < node->end) context->insertPoint = context->lastAppended;
}

void HandleElement(OperationState* state, ImportHtmlContext* context, HtmlNode* node) {
  // Each element clears the flag, so text is taken as CSS only until the next element is met.
  context->inStyleBlock = 0;
  if (IsTag(node, gTags.style)) {
    if (IsCssStyle(node)) context->inStyleBlock = 1;
  } else if (IsTag(node, gTags.link)) {
    context->lastStatus = static_cast<std::uint16_t>(LoadLinkedStyleSheet(context, node));
  } else if (IsTag(node, gTags.head)) {
    // An empty head needs no flag, since it has no text below it to keep out.
    if (node->content != nullptr) context->inHead = 1;
  } else if (IsTag(node, gTags.script)) {
    // Keeps the script's source from being visited as page text.
    context->skipChildren = 1;
  } else if (IsTag(node, gTags.title)) {
    StoreTitle(state, context, node);
  } else if (IsTag(node, gTags.meta)) {
    StoreMeta(state, context, node);
  }
}

}  // namespace

void ParseChunkStyleText(OperationState* state, ImportHtmlContext* context) {
  if (context == nullptr || state == nullptr || state->chunk == nullptr) return;
  const ChunkSideRecord* side = state->chunk->side;
  if (side == nullptr || side->styleText == nullptr || side->styleTextLength == 0) return;
  if (context->chunkStyleParsed == 0) (void)ParseCssText(context, nullptr, side->styleText, side->styleTextLength);
  context->chunkStyleParsed = 1;
  context->lastStatus = 0;
}

void PrepareHtmlTree(OperationState* state, ImportHtmlContext* context, HtmlNode* first, std::uint16_t level) {
  if (context == nullptr) return;
  // Chunk style text goes to the parser ahead of the page's own sheets. The recursion passes level
  // + 1, so nested calls do not start it again.
  if (level == 1) ParseChunkStyleText(state, context);
  for (HtmlNode* node = first; node != nullptr;) {
    // Reset for each node, because the recursion into an earlier sibling's children leaves its own
    // value in the shared context.
    context->skipChildren = 0;
    switch (node->type) {
      case NodeComment:
      case NodeProcIns:
        context->skipChildren = 1;
        break;
      case NodeText:
        HandleText(state, context, node);
        break;
      case NodeStartTag:
      case NodeStartEndTag:
        if (node->element != nullptr && node->tag != nullptr) HandleElement(state, context, node);
        break;
      default: break;
    }
    if (node->content != nullptr && context->skipChildren == 0)
      PrepareHtmlTree(state, context, node->content, static_cast<std::uint16_t>(level + 1));
    if (node->element != nullptr && IsTag(node, gTags.head)) context->inHead = 0;
    // Siblings after a head or body are not visited. With a head followed by a body, the loop
    // returns here once the head is done, and the body is never walked.
    if (IsTag(node, gTags.head) || IsTag(node, gTags.body)) {
      context->inHead = 0;
      return;
    }
    node = node->next;
    // Covers a page whose body follows something other than a head: the loop stops before entering
    // it.
    if (node != nullptr && IsTag(node, gTags.body)) {
      context->inHead = 0;
      return;
    }
  }
}

std::uint16_t NoChangeForOperation(void*, OperationState*, void*, std::uint16_t) { return 0; }

std::uint16_t NoChangeForOperation2(void*, OperationState*, void*, std::uint16_t) { return 0; }

std::uint16_t MarkItemModifiedOnAppendText(void*, OperationState* state, void*, std::uint16_t) {
  if (state == nullptr || state->opCode != op::kAppendText || state->chunk == nullptr) return 0;
  KeldoRTChunk* chunk = state->chunk;
  if (chunk->appendMode == kInsertBefore && chunk->item != nullptr) chunk->item->modified = 1;
  return 0;
}

}  // namespace vorta
