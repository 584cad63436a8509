#include "htmlparse/clean/clean_rules.h"

#include <cstring>
#include <string>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

bool IsList(const HtmlNode* node) { return IsTag(node, gTags.ul) || IsTag(node, gTags.ol); }

bool IsTextChild(const HtmlNode* element) {
  return HasSingleChild(element) && element->content->type == NodeText;
}

// Equal position by position, and as long: a span with attributes the
// other lacks would lose them, or lend them to the other's text.
bool SameAttributes(const HtmlAttrValue* a, const HtmlAttrValue* b) {
  auto same = [](const char* x, const char* y) {
    if (x == nullptr || y == nullptr) return x == y;
    return std::strcmp(x, y) == 0;
  };
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
    if (!same(a->name, b->name) || !same(a->value, b->value)) return false;
  return a == nullptr && b == nullptr;
}

// The styling of an only b, i or font child moves into the element, which
// takes the child's children.
bool StyleFromOnlyChild(HtmlNode* element, bool emphasis) {
  if (!HasSingleChild(element)) return false;
  HtmlNode* child = element->content;
  const bool bold = emphasis && IsTag(child, gTags.b);
  const bool italic = emphasis && IsTag(child, gTags.i);
  const bool font = IsTag(child, gTags.font);
  if (!bold && !italic && !font) return false;
  MergeChildStyle(element, child);
  if (bold) AddStyleDeclaration(element, "font-weight: bold");
  else if (italic) AddStyleDeclaration(element, "font-style: italic");
  else FontAttributesToStyle(element, child->attributes);
  HoistOnlyChild(element);
  return true;
}

// Every li but the last drops a trailing br and takes in the lists that
// follow it.
void TakeFollowingLists(HtmlNode* list) {
  for (HtmlNode* item = list->content; item != nullptr && item->next != nullptr; item = item->next) {
    if (!IsTag(item, gTags.li)) continue;
    if (IsTag(item->last, gTags.br) && item->content != item->last) DiscardElement(item->last);
    while (item->next != nullptr && IsList(item->next)) {
      HtmlNode* inner = item->next;
      UnlinkNode(inner);
      AppendChild(item, inner);
    }
  }
}

}  // namespace

bool JoinTextRange(HtmlLexer* lexer, HtmlNode* text, std::uint32_t start, std::uint32_t end) {
  if (text->end == start) {
    text->end = end;
    return true;
  }
  const std::string joined = std::string(NodeSpan(lexer, text)) +
                             std::string(lexer->buffer != nullptr && end <= lexer->bufferSize && start < end
                                             ? std::string_view(lexer->buffer + start, end - start)
                                             : std::string_view());
  const std::uint32_t at = lexer->bufferSize;
  for (char c : joined) AppendByte(lexer, static_cast<unsigned char>(c));
  if (lexer->bufferSize - at != joined.size()) {
    TruncateBuffer(lexer, at);
    return false;
  }
  text->start = at;
  text->end = lexer->bufferSize;
  return true;
}

RuleResult SingleItemListToDiv(HtmlLexer*, HtmlNode* element, HtmlNode**) {
  if (!IsList(element) && !IsTag(element, gTags.dir)) return RuleResult::NotApplied;
  const HtmlNode* item = OnlyChildTagged(element, gTags.li);
  if (item == nullptr || item->implicit == 0) return RuleResult::NotApplied;
  if (!RenameElement(element, gTags.div)) return RuleResult::NotApplied;
  AddStyleDeclaration(element, "margin-left: 2em");
  HoistOnlyChild(element);
  return RuleResult::Applied;
}

RuleResult FixNestedLists(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation) {
  if (!IsList(element) || element->content == nullptr) return RuleResult::NotApplied;
  if (!HasSingleChild(element)) {
    TakeFollowingLists(element);
    return RuleResult::NotApplied;
  }
  // Only an item holding nothing but the inner list goes: other content
  // of the item would be lost with it.
  HtmlNode* item = element->content;
  HtmlNode* inner = item->content;
  if (inner == nullptr || inner->tag != element->tag || inner->next != nullptr) return RuleResult::NotApplied;
  *continuation = element->next;
  UnlinkNode(inner);
  InsertBeforeSibling(element, inner);
  DiscardElement(element);
  const bool moved = IsList(inner->prev) && inner->prev->last != nullptr;
  if (moved) {
    HtmlNode* into = inner->prev->last;
    UnlinkNode(inner);
    AppendChild(into, inner);
  }
  if (inner->prev == nullptr) return RuleResult::Applied;
  // Left in place, the inner walk goes along the same chain and may free
  // what followed: this walk goes on from where that one ended.
  HtmlNode* ended = CleanNodeChain(lexer, inner);
  if (!moved) *continuation = ended;
  return RuleResult::Applied;
}

RuleResult CenterToDiv(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation) {
  if (!IsTag(element, gTags.center)) return RuleResult::NotApplied;
  if (gCleanerOptions.dropFontTags == 0) {
    if (!RenameElement(element, gTags.div)) return RuleResult::NotApplied;
    AddStyleDeclaration(element, "text-align: center");
    return RuleResult::Applied;
  }
  HtmlNode* br = MakeImpliedElement(lexer, "br");
  if (br == nullptr) return RuleResult::NotApplied;
  if (element->last != nullptr) InsertAfterSibling(element->last, br);
  else InsertBeforeSibling(element, br);
  UnwrapElement(element, continuation);
  return RuleResult::Applied;
}

RuleResult MergeNestedDivs(HtmlLexer*, HtmlNode* element, HtmlNode**) {
  if (!IsTag(element, gTags.div)) return RuleResult::NotApplied;
  const HtmlNode* child = OnlyChildTagged(element, gTags.div);
  if (child == nullptr) return RuleResult::NotApplied;
  MergeChildStyle(element, child);
  HoistOnlyChild(element);
  return RuleResult::Applied;
}

RuleResult MergeAdjacentSpans(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation) {
  if (!IsTag(element, gTags.span) || !IsTextChild(element)) return RuleResult::NotApplied;
  HtmlNode* second = element->next;
  if (!IsTag(second, gTags.span) || !IsTextChild(second)) return RuleResult::NotApplied;
  if (!SameAttributes(element->attributes, second->attributes)) return RuleResult::NotApplied;
  if (!JoinTextRange(lexer, element->content, second->content->start, second->content->end))
    return RuleResult::NotApplied;
  DiscardElement(second);
  *continuation = element;
  return RuleResult::Applied;
}

RuleResult BlockStyleFromChild(HtmlLexer*, HtmlNode* element, HtmlNode**) {
  if (!HasModel(element, ModelBlock | ModelList | ModelDefList | ModelTable)) return RuleResult::NotApplied;
  if (IsTag(element, gTags.table) || IsTag(element, gTags.tr) || IsTag(element, gTags.li)) return RuleResult::NotApplied;
  if (!IsTag(element, gTags.caption)) AlignAttributeToStyle(element);
  return StyleFromOnlyChild(element, true) ? RuleResult::Applied : RuleResult::NotApplied;
}

RuleResult InlineStyleFromChild(HtmlLexer*, HtmlNode* element, HtmlNode**) {
  if (IsTag(element, gTags.font) || !HasModel(element, ModelInline | ModelRow)) return RuleResult::NotApplied;
  return StyleFromOnlyChild(element, gCleanerOptions.logicalEmphasis != 0) ? RuleResult::Applied
                                                                            : RuleResult::NotApplied;
}

RuleResult FontToSpan(HtmlLexer*, HtmlNode* element, HtmlNode** continuation) {
  if (!IsTag(element, gTags.font)) return RuleResult::NotApplied;
  if (gCleanerOptions.dropFontTags != 0) {
    UnwrapElement(element, continuation);
    return RuleResult::EndWalk;
  }
  if (element->parent != nullptr && HasSingleChild(element->parent)) return RuleResult::NotApplied;
  FontAttributesToStyle(element, element->attributes);
  HtmlAttrValue* keep = nullptr;
  for (HtmlAttrValue* a = element->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && std::strcmp(a->name, "style") == 0) keep = a;
  for (HtmlAttrValue* a = element->attributes; a != nullptr;) {
    HtmlAttrValue* next = a->next;
    if (a != keep) DropAttribute(element, a);
    a = next;
  }
  RenameElement(element, gTags.span);
  return RuleResult::Applied;
}

RuleResult AbsorbFollowingSpace(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation) {
  if (!IsTag(element, gTags.span) && !IsTag(element, gTags.font)) return RuleResult::NotApplied;
  HtmlNode* space = element->next;
  HtmlNode* text = element->content;
  if (space == nullptr || space->type != NodeText || NodeSpan(lexer, space) != " ") return RuleResult::Applied;
  // The space joins the text only when nothing stands between them.
  if (text == nullptr || text->type != NodeText || text->end <= text->start || text != element->last)
    return RuleResult::Applied;
  const bool elementEndBeyond = element->end > text->end;
  if (!JoinTextRange(lexer, text, space->start, space->end)) return RuleResult::Applied;
  if (elementEndBeyond) ++element->end;
  *continuation = DiscardElement(space);
  return RuleResult::Applied;
}

namespace {

constexpr CleanRule kRules[] = {SingleItemListToDiv, FixNestedLists,       CenterToDiv,
                                MergeNestedDivs,     MergeAdjacentSpans,   BlockStyleFromChild,
                                InlineStyleFromChild, FontToSpan,          AbsorbFollowingSpace};

RuleResult ApplyFirstRule(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation) {
  for (CleanRule rule : kRules)
    if (const RuleResult result = rule(lexer, element, continuation); result != RuleResult::NotApplied)
      return result;
  return RuleResult::NotApplied;
}

bool StartsDeclaration(const std::string& value, std::size_t at) {
  return at == 0 || value[at - 1] == ' ' || value[at - 1] == ';';
}

}  // namespace

void StripMozDeclarations(HtmlNode* element) {
  HtmlAttrValue* style = nullptr;
  for (HtmlAttrValue* a = element->attributes; a != nullptr && style == nullptr; a = a->next)
    if (a->name != nullptr && std::strcmp(a->name, "style") == 0 && a->value != nullptr &&
        std::strstr(a->value, "-moz") != nullptr)
      style = a;
  if (style == nullptr) return;
  std::string value = style->value;
  for (std::size_t at = value.find("-moz"); at != std::string::npos; at = value.find("-moz", at)) {
    if (!StartsDeclaration(value, at)) {
      ++at;
      continue;
    }
    const std::size_t semicolon = value.find(';', at);
    if (semicolon == std::string::npos) {
      value.resize(at);
      break;
    }
    value.erase(at, semicolon + 1 - at);
  }
  if (char* edited = CleanerStrDup(value.c_str()); edited != nullptr) SetAttributeValue(style, edited);
}

HtmlNode* CleanNodeChain(HtmlLexer* lexer, HtmlNode* node) {
  HtmlNode* continuation = node;
  HtmlNode* current = node;
  while (IsElementNode(current)) {
    StripMozDeclarations(current);
    HtmlNode* before = current->prev;
    const RuleResult result = ApplyFirstRule(lexer, current, &continuation);
    if (result != RuleResult::Applied) break;
    if (continuation == current) current = current->next;
    else if (continuation == before) break;
    else current = continuation;
  }
  return continuation;
}

}  // namespace vorta
