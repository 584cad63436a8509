// The passes for documents saved by a word processor: conditional
// sections, list and code paragraphs, and the attributes it adds.
#include <cstring>
#include <string_view>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/clean/import_passes.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/streams/utf8_chars.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

// This is a prefix test, so "if" also accepts a section that begins "if !vml"; a caller that
// treats the two differently must ask for the longer one first. "endif" does not match "if".
bool IsSectionStarting(const HtmlLexer* lexer, const HtmlNode* node, std::string_view start) {
  return node->type == NodeSection && NodeSpan(lexer, node).starts_with(start);
}

// Case counts and the whole value must match, so a class of "Code extra" is not "Code". An
// attribute without a value equals nothing.
bool AttributeEquals(const HtmlNode* node, std::string_view name, const char* value) {
  const HtmlAttrValue* a = FindNodeAttribute(node, name);
  return a != nullptr && a->value != nullptr && std::strcmp(a->value, value) == 0;
}

// The span's children, cleaned, take its place; the node after it.
HtmlNode* DissolveSpan(HtmlLexer* lexer, HtmlNode* span) {
  // The children are cleaned while the span still holds them. The walk then resumes after the
  // span, so they need no second visit, and the follower is read before the span is discarded.
  CleanWord2000Markup(lexer, span->content);
  HtmlNode* after = span->next;
  DiscardContainerKeepChildren(span);
  return after;
}

// The current list when it is of the tag, else a new inferred one before
// the paragraph; null without memory.
HtmlNode* CurrentList(HtmlLexer* lexer, HtmlNode* paragraph, HtmlNode** list, const TagDef* tag) {
  // A list of the other kind is not reused: a code paragraph after bullets starts a new pre, and
  // the next bullet after that starts a new ul.
  if (IsTag(*list, tag)) return *list;
  HtmlNode* made = tag != nullptr ? MakeImpliedElement(lexer, tag->name) : nullptr;
  if (made == nullptr) return nullptr;
  InsertBeforeSibling(paragraph, made);
  *list = made;
  return made;
}

// Turns a bullet paragraph into an li at the end of the current ul. Without memory for a ul the li
// stays where it was. The walk goes on from the list's next sibling, because the paragraph now
// lies inside the list.
HtmlNode* ListParagraph(HtmlLexer* lexer, HtmlNode* paragraph, HtmlNode** list) {
  RetagNode(lexer, paragraph, gTags.li);
  HtmlNode* ul = CurrentList(lexer, paragraph, list, gTags.ul);
  if (ul == nullptr) return paragraph->next;
  StripWordAttributes(paragraph);
  CleanWord2000Markup(lexer, paragraph->content);
  // The paragraph must leave its old place first, or its former siblings would still link to it
  // after it joins the list.
  UnlinkNode(paragraph);
  AppendChild(ul, paragraph);
  return ul->next;
}

// Moves the content of a code paragraph into the current pre and ends it with a newline node. Two
// such paragraphs holding "a" and "b" give one pre with a, newline, b, newline.
HtmlNode* CodeParagraph(HtmlLexer* lexer, HtmlNode* paragraph, HtmlNode** list) {
  // The newline is made before anything moves, so that a failed allocation leaves the paragraph in
  // place.
  HtmlNode* newline = MakeNewlineNode(lexer);
  NbspToSpace(lexer, paragraph);
  HtmlNode* pre = newline != nullptr ? CurrentList(lexer, paragraph, list, gTags.pre) : nullptr;
  if (pre == nullptr) {
    // Reached with a null newline when that allocation failed, or with an unused one when no pre
    // could be made; FreeNode accepts both.
    FreeNode(newline);
    return paragraph->next;
  }
  UnlinkNode(paragraph);
  AppendChild(pre, paragraph);
  // Only the content belongs in the pre. The paragraph is dissolved after it has been appended, so
  // its children land in the pre and the newline can follow them.
  DissolveSpan(lexer, paragraph);
  AppendChild(pre, newline);
  return pre->next;
}

// "lang" and names beginning "x:" go from whatever element carries them, but height and width only
// from td, tr and th, so an image keeps its size.
bool IsWordAttribute(const HtmlNode* element, const char* name) {
  if (std::strcmp(name, "lang") == 0 || std::strncmp(name, "x:", 2) == 0) return true;
  const bool sized = IsTag(element, gTags.td) || IsTag(element, gTags.tr) || IsTag(element, gTags.th);
  return sized && (std::strcmp(name, "height") == 0 || std::strcmp(name, "width") == 0);
}

// Rewrites the text's bytes in place in the lexer's buffer. The write position never passes the
// read position, because what is written is no longer than what was read. For "a", C2 A0, "b" four
// bytes become three, and the node's end moves back by one.
void TextNbspToSpace(HtmlLexer* lexer, HtmlNode* text) {
  if (lexer->buffer == nullptr || text->end > lexer->bufferSize || text->start >= text->end) return;
  char* bytes = lexer->buffer;
  const char* end = bytes + text->end;
  char* write = bytes + text->start;
  for (const char* read = write; read < end;) {
    const auto byte = static_cast<std::uint8_t>(*read);
    if (byte < 128) {
      *write++ = *read++;
      continue;
    }
    std::uint32_t code = 0;
    // The result counts the bytes after the first, so a two-byte sequence gives 1 and the read
    // position moves on by 2.
    const std::uint32_t following = GetUtf8Char(read, end, &code);
    if (code == 160) {
      *write++ = ' ';
    } else if (following == 0) {
      // A byte that leads no sequence is kept as it is.
      *write++ = *read;
    } else {
      // Never longer than the sequence it was read from.
      write = PutUtf8Char(write, code);
    }
    read += following + 1;
  }
  text->end = static_cast<std::uint32_t>(write - bytes);
}

}  // namespace

// The mark is the "xmlns:o" attribute on the html element; its value is not looked at.
bool IsWord2000Document(HtmlNode* root) {
  const HtmlNode* html = FindHtmlElement(root);
  return html != nullptr && FindNodeAttribute(html, "xmlns:o") != nullptr;
}

// The node passed in must be the opening "if" section, which the count of 1 stands for. With the
// siblings if, if, endif, x, endif, y, all up to the second endif are discarded and y is returned.
// When no matching endif follows, the remaining siblings are discarded too and the result is null.
HtmlNode* PruneConditionalSection(HtmlLexer* lexer, HtmlNode* section) {
  // Nested sections are counted rather than pruned by recursion: they are
  // siblings, and a page may hold any number of them.
  std::uint32_t open = 1;
  HtmlNode* n = DiscardElement(section);
  while (n != nullptr) {
    if (IsSectionStarting(lexer, n, "endif")) {
      n = DiscardElement(n);
      if (--open == 0) return n;
    } else {
      if (IsSectionStarting(lexer, n, "if")) ++open;
      n = DiscardElement(n);
    }
  }
  return nullptr;
}

// "if !vml" is tested before "if", which would match it as well and prune what it encloses. Its
// content stays and is walked like other nodes, while the endif that closes it is discarded by the
// last branch.
void DropConditionalSections(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr;) {
    if (n->type != NodeSection) {
      DropConditionalSections(lexer, n->content);
      n = n->next;
    } else if (IsSectionStarting(lexer, n, "if !vml")) {
      n = n->next;
    } else if (IsSectionStarting(lexer, n, "if")) {
      n = PruneConditionalSection(lexer, n);
    } else {
      n = DiscardElement(n);
    }
  }
}

void StripWordAttributes(HtmlNode* element) {
  for (HtmlAttrValue* a = element->attributes; a != nullptr;) {
    // The successor is read first because dropping the attribute takes it out of the list.
    HtmlAttrValue* next = a->next;
    if (a->name != nullptr && IsWordAttribute(element, a->name)) DropAttribute(element, a);
    a = next;
  }
}

// Covers the node, the siblings after it and all that lies below them.
void NbspToSpace(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    NbspToSpace(lexer, n->content);
    if (n->type == NodeText) TextNbspToSpace(lexer, n);
  }
}

void CleanWord2000Markup(HtmlLexer* lexer, HtmlNode* node) {
  // Joins neighbouring paragraphs into one list. It survives the branches that continue and is
  // cleared by a node that reaches the end of the loop body, so bullet, empty paragraph, bullet
  // gives a single ul, but a heading between two bullets gives two.
  HtmlNode* list = nullptr;
  for (HtmlNode* n = node; n != nullptr;) {
    if (IsTag(n, gTags.style) || IsTag(n, gTags.meta)) {
      n = DiscardElement(n);
      continue;
    }
    if (IsTag(n, gTags.span)) {
      n = DissolveSpan(lexer, n);
      continue;
    }
    if (IsTag(n, gTags.html)) {
      // An html element without the mark ends the walk here, leaving its content as it was.
      if (FindNodeAttribute(n, "xmlns:o") == nullptr) return;
      FreeAttributes(n);
    } else if (IsTag(n, gTags.link) && AttributeEquals(n, "rel", "File-List")) {
      n = DiscardElement(n);
      // Discarding already gave the next node, so the common tail, which would step once more,
      // must be skipped.
      continue;
    } else if (IsTag(n, gTags.p) && n->content == nullptr) {
      n = DiscardElement(n);
      continue;
    } else if (IsTag(n, gTags.p) && AttributeEquals(n, "class", "MsoListBullet")) {
      n = ListParagraph(lexer, n, &list);
      continue;
    } else if (IsTag(n, gTags.p) && AttributeEquals(n, "class", "Code")) {
      n = CodeParagraph(lexer, n, &list);
      continue;
    }
    list = nullptr;
    if (IsElementNode(n)) StripWordAttributes(n);
    CleanWord2000Markup(lexer, n->content);
    n = n->next;
  }
}

}  // namespace vorta
