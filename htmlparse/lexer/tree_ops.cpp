/*
 * Edits the document tree in place by rewriting parent, prev, next, content and last together, so
 * that a child list reads the same from both ends. The linking functions overwrite a node's old
 * links without detaching it, so a node that is still in a tree goes through UnlinkNode first.
 * Above them sit the repairs that discard, retag or move elements, and the space trimming, which
 * shifts the start and end offsets of text nodes and leaves the lexer's buffer alone. Several
 * functions free the node they are given, so callers must not use it afterwards.
 */
#include "htmlparse/lexer/tree_ops.h"

#include <cstring>

#include "htmlparse/lexer/reporter.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// One pass over an element's child list.
bool ChildListIsSound(const HtmlNode* element) {
  const HtmlNode* previous = nullptr;
  for (const HtmlNode* child = element->content; child != nullptr; child = child->next) {
    if (child->parent != element || child->prev != previous) return false;
    previous = child;
  }
  // After the loop, previous is the final child, or null for an empty list, so an element without
  // children must have a null last too.
  return element->last == previous;
}

}  // namespace

// Measures one character at most: text ending in two spaces gives 1, and a UTF-8 text ending in C2
// A0 gives 2.
std::uint32_t TrailingSpaceBytes(const HtmlLexer* lexer, std::string_view text) {
  if (text.empty()) return 0;
  const auto last = static_cast<std::uint8_t>(text.back());
  if (last == ' ') return 1;
  // A raw buffer holds one byte a character; otherwise the buffer is UTF-8
  // and 0xA0 ends a no-break space only after 0xC2 (it also ends à, 章, ...).
  const std::uint32_t encoding = lexer->input != nullptr ? lexer->input->encoding : lexer->inputEncoding;
  if (encoding == kEncodingRaw) return last == 160 ? 1 : 0;
  return last == 0xA0 && text.size() >= 2 && static_cast<std::uint8_t>(text[text.size() - 2]) == 0xC2 ? 2 : 0;
}

// Depth first, each child checked as it is reached, so that a long child
// list is read once; a finished element's place in its parent's list is
// its own parent link, checked when the walk came down it.
bool VerifyTreeLinks(const HtmlNode* node) {
  if (node == nullptr) return true;
  if (node->prev != nullptr && node->prev->next != node) return false;
  if (node->next != nullptr && node->next->prev != node) return false;
  if (node->parent != nullptr && !ChildListIsSound(node->parent)) return false;
  const HtmlNode* element = node;
  const HtmlNode* previous = nullptr;
  const HtmlNode* child = node->content;
  for (;;) {
    if (child != nullptr) {
      if (child->parent != element || child->prev != previous) return false;
      // A child with null content but a non-null last is entered as well, so that the mismatch is
      // caught when its empty list ends.
      if (child->content != nullptr || child->last != nullptr) {
        element = child;
        previous = nullptr;
        child = child->content;
      } else {
        previous = child;
        child = child->next;
      }
      continue;
    }
    if (element->last != previous) return false;
    if (element == node) return true;
    // Climbing back, the finished element becomes the previous sibling that its own next must
    // point to. Its parent link can be followed because it was compared on the way down.
    previous = element;
    child = element->next;
    element = element->parent;
  }
}

void PrependChild(HtmlNode* element, HtmlNode* node) {
  node->parent = element;
  node->prev = nullptr;
  node->next = element->content;
  if (element->content != nullptr) element->content->prev = node;
  else element->last = node;
  element->content = node;
}

// The node's next is not written here, so it must already be null; otherwise the list would run on
// past last.
void AppendChild(HtmlNode* element, HtmlNode* node) {
  node->parent = element;
  node->prev = element->last;
  if (element->last != nullptr) element->last->next = node;
  else element->content = node;
  element->last = node;
}

void InsertBeforeSibling(HtmlNode* element, HtmlNode* node) {
  node->parent = element->parent;
  node->next = element;
  node->prev = element->prev;
  element->prev = node;
  if (node->prev != nullptr) node->prev->next = node;
  // Only content can need moving: the new node always has element after it, so the parent's last
  // stays right.
  if (node->parent != nullptr && node->parent->content == element) node->parent->content = node;
}

void InsertAfterSibling(HtmlNode* element, HtmlNode* node) {
  node->parent = element->parent;
  if (node->parent != nullptr && node->parent->last == element) {
    node->parent->last = node;
    node->next = nullptr;
  } else {
    // Also taken when there is no parent; next may then be null, hence the test below.
    node->next = element->next;
    if (node->next != nullptr) node->next->prev = node;
  }
  element->next = node;
  node->prev = element;
}

// The wrapper takes over element's place among its siblings, and element becomes its only child.
// Content the wrapper had before is overwritten, so it must come in childless. Element keeps its
// own children.
void WrapNodeInParent(HtmlNode* element, HtmlNode* node) {
  node->parent = element->parent;
  node->prev = element->prev;
  node->next = element->next;
  if (node->prev != nullptr) node->prev->next = node;
  if (node->next != nullptr) node->next->prev = node;
  if (node->parent != nullptr) {
    if (node->parent->content == element) node->parent->content = node;
    if (node->parent->last == element) node->parent->last = node;
  }
  node->content = node->last = element;
  element->parent = node;
  // Cleared last, because the wrapper copied these links above.
  element->prev = element->next = nullptr;
}

// The node keeps its children. For an only child both parent tests hold, which leaves content and
// last null. On a node that is already detached nothing changes.
void UnlinkNode(HtmlNode* node) {
  if (node->prev != nullptr) node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  if (node->parent != nullptr) {
    if (node->parent->content == node) node->parent->content = node->next;
    if (node->parent->last == node) node->parent->last = node->prev;
  }
  node->parent = node->prev = node->next = nullptr;
}

HtmlNode* DiscardElement(HtmlNode* node) {
  if (node == nullptr) return nullptr;
  // Read before UnlinkNode clears it; the return value lets a caller carry on its walk over the
  // siblings.
  HtmlNode* next = node->next;
  UnlinkNode(node);
  FreeNode(node);
  return next;
}

// Splices the children into the container's place and returns where to go on: in A, box(x, y), B
// the list becomes A, x, y, B and x is returned; with an empty box the result is B.
HtmlNode* DiscardContainerKeepChildren(HtmlNode* node) {
  HtmlNode* result = nullptr;
  if (node->content != nullptr) {
    HtmlNode* first = node->content;
    HtmlNode* last = node->last;
    for (HtmlNode* c = first; c != nullptr; c = c->next) c->parent = node->parent;
    first->prev = node->prev;
    last->next = node->next;
    if (node->prev != nullptr) node->prev->next = first;
    if (node->next != nullptr) node->next->prev = last;
    if (node->parent != nullptr) {
      if (node->parent->content == node) node->parent->content = first;
      if (node->parent->last == node) node->parent->last = last;
    }
    // The container lets go of the children before it is freed, since they now belong to the
    // surrounding list.
    node->content = node->last = nullptr;
    node->parent = node->prev = node->next = nullptr;
    result = first;
  } else {
    result = node->next;
    UnlinkNode(node);
  }
  FreeNode(node);
  return result;
}

// Children and attributes stay as they are; only the tag, type and name change. The warning comes
// first, while the node still has its old tag, and uses a throwaway element to stand for the new
// one. If that element cannot be made, the warning is skipped and the retagging still goes ahead.
void RetagNode(HtmlLexer* lexer, HtmlNode* node, const TagDef* tag) {
  if (tag == nullptr) return;
  if (HtmlNode* inferred = MakeImpliedElement(lexer, tag->name); inferred != nullptr) {
    ReportWarning(lexer, node, inferred, kObsoleteElement);
    FreeNode(inferred);
  }
  const char* name = StoreName(StoreOf(node), tag->name);
  // Nothing in the node has been changed yet, so a failed name copy leaves it whole under its old
  // tag.
  if (name == nullptr) return;
  node->oldTag = node->tag;
  node->tag = tag;
  node->type = NodeStartTag;
  node->implicit = 1;
  node->element = name;
}

// True means the node is now linked under element; false leaves it untouched and still the
// caller's to place or free.
bool AdoptMiscNode(HtmlNode* element, HtmlNode* node) {
  switch (node->type) {
    case NodeComment:
    case NodeProcIns:
    case NodeCData:
    case NodeSection:
    case NodeAsp:
    case NodeJste:
    case NodePhp: AppendChild(element, node); return true;
    default: return false;
  }
}

bool AtDepthLimit(const HtmlLexer* lexer) { return lexer->depth >= kMaxParseDepth || CleanerFailed(); }

// Runs the content parser found through the node's tag. The depth is counted here but not compared
// with the bound, so callers ask AtDepthLimit beforehand, as MoveIntoHead does. The early returns
// come before the increment, which keeps the count balanced.
void ParseElementContent(HtmlLexer* lexer, HtmlNode* node, std::uint32_t mode) {
  if (HasModel(node, ModelEmpty)) {
    lexer->wasWhite = 0;
    return;
  }
  // A space still pending from earlier text is not carried into an element that is not inline.
  if (!HasModel(node, ModelInline)) lexer->insertSpace = 0;
  if (node->tag == nullptr || node->tag->parser == nullptr || node->type == NodeStartEndTag) return;
  if (CleanerFailed()) return;
  ++lexer->depth;
  node->tag->parser(lexer, node, mode);
  --lexer->depth;
}

// Takes over the node: on return it is either linked under head or freed. The reports come before
// the frees because they are handed the node.
void MoveIntoHead(HtmlLexer* lexer, HtmlNode* element, HtmlNode* node) {
  if (node->type != NodeStartTag && node->type != NodeStartEndTag) {
    ReportWarning(lexer, element, node, kDiscardingUnexpected);
    FreeNode(node);
    return;
  }
  ReportWarning(lexer, element, node, kTagNotAllowedIn);
  HtmlNode* html = element;
  while (html != nullptr && !IsTag(html, gTags.html)) html = html->parent;
  HtmlNode* head = nullptr;
  if (html != nullptr)
    for (HtmlNode* c = html->content; c != nullptr && head == nullptr; c = c->next)
      if (IsTag(c, gTags.head)) head = c;
  if (head == nullptr || AtDepthLimit(lexer)) {
    // Nowhere to put it: it goes rather than being lost unlinked.
    FreeNode(node);
    return;
  }
  // Linked before its content is parsed, so the parser meets a node that already has its parents.
  AppendChild(head, node);
  if (node->tag != nullptr && node->tag->parser != nullptr) ParseElementContent(lexer, node, ModeIgnoreSpace);
}

// The doctype ends up directly before the html element, or is freed when no html is found above.
// Two late ones keep their order: the first gives D1, html and the second D1, D2, html.
void PlaceDocTypeNode(HtmlLexer* lexer, HtmlNode* element, HtmlNode* doctype) {
  ReportWarning(lexer, element, doctype, kDocTypeAfterTags);
  HtmlNode* html = element;
  while (html != nullptr && !IsTag(html, gTags.html)) html = html->parent;
  if (html == nullptr) {
    FreeNode(doctype);
    return;
  }
  InsertBeforeSibling(html, doctype);
}

// The node itself is not tested. A null tag never matches, although an ancestor with an unknown
// name has a null tag as well.
bool HasAncestorTag(const HtmlNode* node, const TagDef* tag) {
  for (const HtmlNode* p = node->parent; p != nullptr; p = p->parent)
    if (p->tag == tag && tag != nullptr) return true;
  return false;
}

// Text is prunable whatever its length, so callers must ask only about text they have emptied. For
// elements the tests run from special cases to the general rule, and an element with children is
// always kept.
bool IsPrunable(const HtmlNode* element) {
  if (element->type == NodeText) return true;
  if (element->content != nullptr) return false;
  if (IsTag(element, gTags.a) && element->attributes != nullptr) return false;
  if (IsTag(element, gTags.p) && gCleanerOptions.dropEmptyParas == 0) return false;
  // A span or font that is the sole child of a div or p stays, even though it is empty.
  if ((IsTag(element, gTags.span) || IsTag(element, gTags.font)) && element->parent != nullptr &&
      (IsTag(element->parent, gTags.div) || IsTag(element->parent, gTags.p)) && element->prev == nullptr &&
      element->next == nullptr)
    return false;
  if (element->tag == nullptr) return false;
  if (HasModel(element, ModelRow)) return false;
  if (IsTag(element, gTags.applet) || IsTag(element, gTags.object)) return false;
  if (element->attributes == nullptr) return true;
  // Only id or name saves what is left, as either can be the target of a reference; an empty
  // element with just a class is still dropped.
  if (FindNodeAttribute(element, "id") != nullptr || FindNodeAttribute(element, "name") != nullptr) return false;
  return true;
}

// Ends in one of three ways: the element is freed, an empty paragraph that must stay turns into
// two br elements, or nothing changes. The caller cannot tell which, so it must not touch the
// element afterwards.
void DropEmptyElement(HtmlLexer* lexer, HtmlNode* element) {
  if (IsPrunable(element)) {
    if (element->type != NodeText) ReportWarning(lexer, element, nullptr, kTrimEmptyElement);
    DiscardElement(element);
    return;
  }
  if (IsTag(element, gTags.p) && element->content == nullptr) {
    // Made before the paragraph is retagged, so that a failure here leaves the paragraph as it
    // was.
    HtmlNode* br = MakeImpliedElement(lexer, "br");
    if (br == nullptr) return;
    RetagNode(lexer, element, gTags.br);
    InsertAfterSibling(element, br);
  }
}

// Cuts one trailing space by moving end back: a UTF-8 text of 5 bytes ending in a no-break space
// keeps 3. The cell test comes before the beforeBreak test, so a cell's text is trimmed even
// before a break.
void StripTrailingSpace(HtmlLexer* lexer, HtmlNode* element, HtmlNode* text, bool beforeBreak) {
  if (text == nullptr || text->type != NodeText || text->end <= text->start) return;
  const std::uint32_t space =
      TrailingSpaceBytes(lexer, std::string_view(lexer->buffer + text->start, text->end - text->start));
  if (space == 0) return;
  // A cell holding a lone space or no-break space keeps it.
  if (IsTag(element, gTags.td) || IsTag(element, gTags.th)) {
    if (text->end - text->start > space) text->end -= space;
    return;
  }
  if (beforeBreak) return;
  text->end -= space;
  // Remembers that a space was cut here; ParseElementContent clears the flag when it enters an
  // element that is not inline.
  lexer->insertSpace = 1;
  // This frees the text node once it is empty.
  if (text->end == text->start) DropEmptyElement(lexer, text);
}

// Removes one plain space; a no-break space is left. In an inline element the space is moved in
// front of the element, so that the words on either side do not run together, unless the element
// opens a block, where the space is simply dropped.
void StripLeadingSpace(HtmlLexer* lexer, HtmlNode* element, HtmlNode* text) {
  if (text == nullptr || text->type != NodeText || text->end <= text->start || lexer->buffer[text->start] != ' ')
    return;
  // A cell holding a lone space keeps it, as at its end.
  if ((IsTag(element, gTags.td) || IsTag(element, gTags.th)) && text->end - text->start < 2) return;
  if (HasModel(element, ModelInline) && !HasModel(element, ModelField)) {
    const HtmlNode* parent = element->parent;
    const bool parentInline = parent != nullptr && HasModel(parent, ModelInline) && !HasModel(parent, ModelField);
    const bool firstOfBlock = element->prev == nullptr && !parentInline;
    if (!firstOfBlock) {
      HtmlNode* prev = element->prev;
      if (prev != nullptr && prev->type == NodeText) {
        // A previous text that already ends in a space needs no second one.
        if (prev->end == prev->start || lexer->buffer[prev->end - 1] != ' ') {
          // The text's own space travels: the buffer is not shifted.
          if (prev->end < lexer->bufferSize && prev->end == text->start) {
            // Possible only when both texts touch in the buffer: with prev at 0 to 5 and text at 5
            // to 9, prev becomes 0 to 6 and text 6 to 9. Otherwise a new node covers just that one
            // byte.
            ++prev->end;
          } else if (HtmlNode* space = NewTextNodeAt(lexer->nodes, NodeText, text->start, text->start + 1);
                     space != nullptr) {
            InsertBeforeSibling(element, space);
          }
        }
      } else if (HtmlNode* space = NewTextNodeAt(lexer->nodes, NodeText, text->start, text->start + 1);
                 space != nullptr) {
        InsertBeforeSibling(element, space);
      }
      // The guard keeps start from passing end when the element's own span is empty.
      if (element->start < element->end) ++element->start;
    }
  }
  ++text->start;
}

void StripEdgeSpaces(HtmlLexer* lexer, HtmlNode* element, bool beforeBreak) {
  HtmlNode* first = element->content;
  // A span or font that starts with text is left alone at both ends when its face is monospace or
  // its style mentions monospace or background, since spaces can be visible there. The face is
  // compared whole and without regard to case, the style by a case-sensitive search.
  if (first != nullptr && first->type == NodeText && (IsTag(element, gTags.span) || IsTag(element, gTags.font))) {
    if (const HtmlAttrValue* face = FindNodeAttribute(element, "face");
        face != nullptr && face->value != nullptr && AsciiEqualNoCase(face->value, "monospace"))
      return;
    if (const HtmlAttrValue* style = FindNodeAttribute(element, "style");
        style != nullptr && style->value != nullptr &&
        (std::strstr(style->value, "monospace") != nullptr || std::strstr(style->value, "background") != nullptr))
      return;
    StripLeadingSpace(lexer, element, first);
    // The last child may be the same node as the first, already shortened; StripTrailingSpace
    // returns at once if nothing is left of it.
    if (element->last != nullptr && element->last->type == NodeText)
      StripTrailingSpace(lexer, element, element->last, beforeBreak);
    return;
  }
  // The exception for pre covers only its leading space.
  if (first != nullptr && first->type == NodeText && !IsTag(element, gTags.pre)) StripLeadingSpace(lexer, element, first);
  if (element->last != nullptr && element->last->type == NodeText)
    StripTrailingSpace(lexer, element, element->last, beforeBreak);
}

// When both attributes exist they are only compared, with case and with a missing value read as
// empty, and a difference is reported without changing either. A missing id is copied from name
// just for XML output.
void FixAnchorNameId(HtmlLexer* lexer, HtmlNode* node) {
  const HtmlAttrValue* name = FindNodeAttribute(node, "name");
  if (name == nullptr) return;
  const HtmlAttrValue* id = FindNodeAttribute(node, "id");
  if (id != nullptr) {
    const char* a = name->value != nullptr ? name->value : "";
    const char* b = id->value != nullptr ? id->value : "";
    if (std::strcmp(a, b) != 0) ReportAttributeProblem(lexer, node, nullptr, kIdNameMismatch);
    return;
  }
  if (gCleanerOptions.outputXml != 0) AppendNodeAttribute(node, "id", name->value);
}

// A null node or one without a dictionary entry counts as added too.
bool IsAddedElement(const HtmlNode* node) {
  if (node == nullptr || node->tag == nullptr) return true;
  return (node->tag->model & ModelNew) != 0;
}

// Appends without looking for duplicates, so adding x twice gives "x x".
void AddClassName(HtmlNode* element, const char* name) {
  HtmlAttrValue* cls = FindNodeAttribute(element, "class");
  if (cls == nullptr) {
    AppendNodeAttribute(element, "class", name);
    return;
  }
  const std::size_t old = CleanerStrLen(cls->value);
  // Room for the old value, one space, the name and the terminator: "ab" plus "c" takes 5 bytes.
  char* joined = static_cast<char*>(CleanerAlloc(old + 1 + std::strlen(name) + 1));
  if (joined == nullptr) return;
  joined[0] = '\0';
  if (cls->value != nullptr) std::strcpy(joined, cls->value);
  std::strcat(joined, " ");
  std::strcat(joined, name);
  SetAttributeValue(cls, joined);
}

// The new node is not linked anywhere, so the caller must link it or free it; null means that the
// node or its name could not be allocated.
HtmlNode* MakeImpliedElement(HtmlLexer* lexer, const char* name) {
  HtmlNode* node = NewNode(lexer->nodes);
  if (node == nullptr) return nullptr;
  node->element = StoreName(lexer->nodes, name);
  if (node->element == nullptr) {
    FreeNode(node);
    return nullptr;
  }
  node->type = NodeStartTag;
  node->implicit = 1;
  // An empty span at the buffer's current end: the element has no source text of its own.
  node->start = node->end = lexer->bufferSize;
  // Comes after the name is set, as the lookup gets nothing but the node.
  FindTag(node);
  return node;
}

}  // namespace vorta
