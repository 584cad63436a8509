// The element parsers of block, inline, list, definition-list,
// preformatted and form content.
#include "htmlparse/lexer/attribute_reader.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/inline_stack.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/parse_support.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

bool IsCell(const HtmlNode* n) { return IsTag(n, gTags.td) || IsTag(n, gTags.th); }
// Null is allowed. Parsers ask this about the token they pushed back, to learn whether a br ends
// the element, which decides how CloseElement trims.
bool IsBrStart(const HtmlNode* t) { return t != nullptr && IsTag(t, gTags.br) && IsStartOrEmpty(t); }

void AddNoListStyle(HtmlLexer*, HtmlNode* node) { AppendNodeAttribute(node, "style", "list-style: none"); }

// Closing: trimmed (before a break when a br ends it), then dropped when
// empty. The element may be gone afterwards. It takes what the ending token
// said, not the token, which its caller may have freed already.
void CloseElement(HtmlLexer* lexer, HtmlNode* element, bool beforeBreak) {
  // Trimming comes first, as it can take away the last white space and so make the element empty.
  StripEdgeSpaces(lexer, element, beforeBreak);
  DropEmptyElement(lexer, element);
}

// A block whose parser re-opens the inline elements pending when it
// starts: headings and paragraphs, list items and blocks of mixed-less
// content, and lists, whose items do. An empty link met before one goes
// into it, so the block's text keeps the link's target.
bool ReopensInline(const HtmlNode* t) {
  if (t->tag == nullptr || !HasModel(t, ModelBlock | ModelList)) return false;
  if (t->tag->parser == ParseInlineElement || t->tag->parser == ParseListElement) return true;
  // A table re-opens a link in each cell (the button of a mail).
  if (t->tag->parser == ParseTableElement) return true;
  return t->tag->parser == ParseBlockElement && !HasModel(t, ModelMixed);
}

// No children, or only the white space between the start tag and a block.
bool HoldsNothingShown(const HtmlLexer* lexer, const HtmlNode* element) {
  // Two children count as shown content even if both are white space.
  const HtmlNode* child = element->content;
  return child == nullptr || (child->next == nullptr && IsWhiteNode(lexer, child));
}

bool ParentIsList(const HtmlNode* element) {
  return element->parent != nullptr && element->parent->tag != nullptr &&
         element->parent->tag->parser == ParseListElement;
}

// A p end tag read as two line breaks: the tag itself becomes a br, and an
// inferred br follows (handed back to be placed by the caller).
HtmlNode* PEndToBreaks(HtmlLexer* lexer, HtmlNode* element, HtmlNode* token) {
  // Returns null when the second br cannot be made; the first is already in the tree by then.
  RetagNode(lexer, token, gTags.br);
  AppendChild(element, token);
  return MakeImpliedElement(lexer, "br");
}

// The object frame of ParseBlockElement: inline elements opened outside
// stay outside.
struct ObjectFrame {
  // Lives for one ParseBlockElement call. Inside an object inlineBase is raised to the current
  // count, and saved brings the old base back. With a count of 3 on entry and two elements opened
  // inside, Restore(true) pops from 5 down to 3. Clearing active makes a second Restore do
  // nothing.
  HtmlLexer* lexer;
  bool active;
  std::uint32_t saved;
  void Restore(bool pop) {
    if (!active) return;
    if (pop)
      while (lexer->inlineCount > lexer->inlineBase) PopInlineElement(lexer, nullptr);
    lexer->inlineBase = saved;
    active = false;
  }
};

}  // namespace

// Reads content until the element's own end tag, or until a token that ends it early, which is
// pushed back for the parser above. CloseElement may drop the element, so a caller must not use
// the pointer afterwards. mode and check work as in ParseBodyElement, and the mode passed in is
// replaced.
void ParseBlockElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode) {
  if (HasModel(element, ModelEmpty)) return;
  if (IsTag(element, gTags.form) && HasAncestorTag(element, gTags.form))
    ReportWarning(lexer, element, nullptr, kIllegalNesting);
  ObjectFrame frame{lexer, HasModel(element, ModelObject), lexer->inlineBase};
  // Comes after frame has saved the old base. Elements opened outside the object now lie below
  // inlineBase, out of reach of the popping in Restore.
  if (frame.active) lexer->inlineBase = lexer->inlineCount;
  const bool mixed = HasModel(element, ModelMixed);
  const bool optEnd = HasModel(element, ModelOptEnd);
  // An element declared inline sits inside the inline elements open
  // around it: it re-opens none of them in itself.
  const bool declaredInline = HasModel(element, ModelInline) && HasModel(element, ModelNew);
  // Called with null because no token has been read yet; later calls pass the token that must
  // follow the re-opened elements.
  if (!mixed && !declaredInline) ReopenInlineElements(lexer, nullptr);
  mode = ModeIgnoreSpace;
  bool check = !declaredInline;
  for (HtmlNode* t = GetToken(lexer, mode); t != nullptr; t = GetToken(lexer, mode)) {
    if (IsOwnTag(element, t) && IsEndTag(t)) {
      FreeNode(t);
      element->closed = 1;
      frame.Restore(true);
      return CloseElement(lexer, element, false);
    }
    if (IsTag(t, gTags.html) || IsTag(t, gTags.head) || IsTag(t, gTags.body)) {
      DropToken(lexer, element, t, IsStartOrEmpty(t) ? kDiscardingUnexpected : 0);
      continue;
    }
    if (IsEndTag(t)) {
      if (t->tag == nullptr) {
        DropToken(lexer, element, t, kDiscardingUnexpected);
        continue;
      }
      // The order of these tests matters: br and p end tags turn into breaks before the ancestor
      // test, so a p end tag inside a div gives two br even when a p is open around the div.
      if (IsTag(t, gTags.br)) {
        MakeStartTag(t);
      } else if (IsTag(t, gTags.p)) {
        t = PEndToBreaks(lexer, element, t);
        if (t == nullptr) return;
      } else if (IsAncestorEndTag(element, t)) {
        if (!optEnd) ReportWarning(lexer, element, t, kMissingEndTagBefore);
        // The end tag is for an element further out. Pushed back, it closes one level at a time:
        // when a div end tag arrives inside an open li of a ul, the item ends, then the list, and
        // the div takes it.
        PushBackToken(lexer);
        frame.Restore(true);
        return CloseElement(lexer, element, IsBrStart(t));
      } else if (lexer->movingOutOfTable != 0 && HasModel(t, ModelTable)) {
        PushBackToken(lexer);
        return CloseElement(lexer, element, IsBrStart(t));
      }
    }
    if (t->type == NodeText) {
      const bool white = IsWhiteNode(lexer, t);
      if (gCleanerOptions.encloseBlockText != 0 && !white) {
        InferAround(lexer, element, "p", ModeMixed, 0);
        continue;
      }
      if (check) {
        check = false;
        if (!mixed && ReopenInlineElements(lexer, t) > 0) continue;
      }
      AppendChild(element, t);
      mode = ModeMixed;
      lexer->versions &= ~kVersionHtml40Strict;
      continue;
    }
    if (AdoptMiscNode(element, t)) continue;
    if (IsTag(t, gTags.param)) {
      // A param needs ModelParam on the element, and an area needs a map; elsewhere the tag is
      // dropped and the element stays open.
      if (IsStartOrEmpty(t) && HasModel(element, ModelParam)) AppendChild(element, t);
      else DropToken(lexer, element, t, kDiscardingUnexpected);
      continue;
    }
    if (IsTag(t, gTags.area)) {
      if (IsStartOrEmpty(t) && IsTag(element, gTags.map)) AppendChild(element, t);
      else DropToken(lexer, element, t, kDiscardingUnexpected);
      continue;
    }
    if (t->tag == nullptr) {
      DropToken(lexer, element, t, kDiscardingUnexpected);
      continue;
    }
    if (!HasModel(t, ModelInline)) {
      if (!IsStartOrEmpty(t)) {
        DropToken(lexer, element, t, kDiscardingUnexpected);
        continue;
      }
      // A cell takes stray content in: head elements move to the head, and list parts get an
      // inferred list. What is neither of these nor a block, such as the next cell or row, ends
      // the cell and goes back to the parser above.
      if (IsCell(element)) {
        if (HasModel(t, ModelHead)) {
          MoveIntoHead(lexer, element, t);
          continue;
        }
        if (HasModel(t, ModelList)) {
          // With this set, a later block start ends the inferred list instead of becoming part of
          // its last item.
          lexer->blockExclusion = 1;
          InferAround(lexer, element, "ul", ModeIgnoreSpace, kInsertingTag, AddClassNoIndent);
          continue;
        }
        if (HasModel(t, ModelDefList)) {
          lexer->blockExclusion = 1;
          InferAround(lexer, element, "dl", ModeIgnoreSpace, kInsertingTag);
          continue;
        }
        if (!HasModel(t, ModelBlock)) {
          PushBackToken(lexer);
          return CloseElement(lexer, element, IsBrStart(t));
        }
      } else if (!HasModel(t, ModelBlock)) {
        if (!optEnd && element->implicit == 0) ReportWarning(lexer, element, t, kMissingEndTagBefore);
        if (HasModel(t, ModelHead)) {
          MoveIntoHead(lexer, element, t);
          continue;
        }
        if (HasModel(t, ModelList)) {
          // Under a list parent the new item ends this one: when an li is still open and another
          // li starts, the second goes back and becomes a sibling. Elsewhere a list is inferred
          // around it inside this element.
          if (ParentIsList(element)) {
            PushBackToken(lexer);
            return CloseElement(lexer, element, IsBrStart(t));
          }
          InferAround(lexer, element, "ul", ModeIgnoreSpace, kInsertingTag, AddClassNoIndent);
          mode = ModeIgnoreSpace;
          check = true;
          continue;
        }
        if (HasModel(t, ModelDefList)) {
          if (element->parent != nullptr && IsTag(element->parent, gTags.dl)) {
            PushBackToken(lexer);
            return CloseElement(lexer, element, IsBrStart(t));
          }
          InferAround(lexer, element, "dl", ModeIgnoreSpace, kInsertingTag);
          mode = ModeIgnoreSpace;
          check = true;
          continue;
        }
        // Runs before the table branch, so a part dropped here does not cause a table to be
        // inferred.
        if (DropStrayTablePart(lexer, element, t)) continue;
        if (HasModel(t, ModelTable | ModelRow)) {
          InferAround(lexer, element, "table", ModeIgnoreSpace, kInsertingTag);
          mode = ModeIgnoreSpace;
          check = true;
          continue;
        }
        PushBackToken(lexer);
        frame.Restore(true);
        return CloseElement(lexer, element, IsBrStart(t));
      }
      // Set when a list or table was inferred outside, or a pre was split; a block then ends this
      // element and is handed back. Cells are exempt, so blocks inside a table stay where they
      // are.
      if (lexer->blockExclusion != 0 && !IsCell(element)) {
        if (!optEnd) ReportWarning(lexer, element, t, kMissingEndTagBefore);
        PushBackToken(lexer);
        // Passing false leaves inline elements opened inside on the stack, where the block that
        // follows can re-open them.
        frame.Restore(false);
        return CloseElement(lexer, element, IsBrStart(t));
      }
    }
    if (IsEndTag(t)) {
      // Popped before the drop, since t is read here and gone afterwards.
      PopInlineElement(lexer, t);
      DropToken(lexer, element, t, kDiscardingUnexpected);
      continue;
    }
    if (HasModel(t, ModelInline)) {
      // Implied tags are passed over, so that elements the parser made itself do not start another
      // re-opening.
      if (check && t->implicit == 0) {
        check = false;
        if (ReopenInlineElements(lexer, t) > 0) continue;
      }
      mode = ModeMixed;
    } else {
      mode = ModeIgnoreSpace;
      check = true;
    }
    if (IsTag(t, gTags.br)) StripEdgeSpaces(lexer, element, true);
    if (t->implicit != 0) ReportWarning(lexer, element, t, kInsertingTag);
    AppendAndParse(lexer, element, t, ModeIgnoreSpace);
  }
  if (!optEnd) ReportWarning(lexer, element, nullptr, kMissingEndTagFor);
  frame.Restore(true);
  CloseElement(lexer, element, false);
}

// Handles inline elements as well as headings and dt. Blocks and dt re-open the pending inline
// elements; other inline elements except span go on the inline stack, from which a later block can
// re-open them. The local element is replaced by a copy when a heading or dt is split.
void ParseInlineElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode) {
  if (HasModel(element, ModelEmpty)) return;
  // A link without attributes is removed at once, and its content falls to the parent's parser.
  if (IsTag(element, gTags.a) && element->attributes == nullptr) {
    ReportWarning(lexer, element->parent, element, kDiscardingUnexpected);
    DiscardElement(element);
    return;
  }
  if (HasModel(element, ModelBlock) || IsTag(element, gTags.dt)) ReopenInlineElements(lexer, nullptr);
  else if (HasModel(element, ModelInline) && !IsTag(element, gTags.span))
    PushInlineElement(lexer, element);  // a too: the link rules below look for it there
  if (IsTag(element, gTags.nobr)) lexer->layoutProblems |= kLayoutNobr;
  if (IsTag(element, gTags.font)) lexer->layoutProblems |= kLayoutFont;
  // ModePreformatted is kept and handed to nested elements, so text inside a pre keeps its
  // spacing; other modes become ModeMixed.
  if (mode != ModePreformatted) mode = ModeMixed;
  const bool optEnd = HasModel(element, ModelOptEnd);
  // Captures by reference: once element is set to a copy, this closes the copy. A pop that names
  // element must come before it, since the element may be gone afterwards.
  auto close = [&](bool beforeBreak) {
    if (mode != ModePreformatted) StripEdgeSpaces(lexer, element, beforeBreak);
    DropEmptyElement(lexer, element);
  };
  // A block a heading holds ends the inline elements the heading re-opened:
  // its content after the block's start or end re-opens them again, so a
  // link around the heading keeps its target past the block.
  bool reopenAgain = false;
  for (HtmlNode* t = GetToken(lexer, mode); t != nullptr; t = GetToken(lexer, mode)) {
    if (reopenAgain && t->implicit == 0 &&
        (t->type == NodeText ? !IsWhiteNode(lexer, t)
                             : IsStartOrEmpty(t) && HasModel(t, ModelInline) && !IsTag(t, gTags.br))) {
      reopenAgain = false;
      if (ReopenInlineElements(lexer, t) > 0) continue;
    }
    if (IsOwnTag(element, t) && IsEndTag(t)) {
      PopInlineElement(lexer, element);
      FreeNode(t);
      StripEdgeSpaces(lexer, element, false);
      if (mode != ModePreformatted) StripEdgeSpaces(lexer, element, false);
      element->closed = 1;
      return DropEmptyElement(lexer, element);
    }
    // A repeated start tag nests, as HTML reads it: taken for the end tag,
    // it would end the emphasis of the text after its own end tag, which
    // the outer element still covers.
    if (t->type == NodeStartTag && t->tag != nullptr && t->tag == element->tag && IsInlineOpen(lexer, t) &&
        element->implicit == 0 && t->implicit == 0 && HasModel(t, ModelInline) &&
        !(IsTag(t, gTags.a) || IsTag(t, gTags.font) || IsTag(t, gTags.big) || IsTag(t, gTags.small)))
      ReportWarning(lexer, element, t, kNestedEmphasis);
    if (t->type == NodeText) {
      if (t->end <= t->start) {
        FreeNode(t);
        continue;
      }
      // A single space right after a br is dropped when the lexer has just seen white space, as it
      // would start the new line. A text from 10 to 11 holding a space qualifies; one from 10 to
      // 12 does not.
      if (t->end - t->start == 1 && lexer->buffer[t->start] == ' ' && lexer->wasWhite != 0 &&
          element->last != nullptr && IsTag(element->last, gTags.br)) {
        FreeNode(t);
        continue;
      }
      AppendChild(element, t);
      continue;
    }
    if (AdoptMiscNode(element, t)) continue;
    if (IsTag(t, gTags.html)) {
      if (IsStartOrEmpty(t)) {
        DropToken(lexer, element, t, kDiscardingUnexpected);
        continue;
      }
      PushBackToken(lexer);
      return close(IsBrStart(t));
    }
    // In preformatted text or a dt, a paragraph start becomes a br. t is not in the tree yet, so
    // it is freed when the name cannot be stored.
    if (IsTag(t, gTags.p) && t->type == NodeStartTag &&
        (mode == ModePreformatted || IsTag(element, gTags.dt) || HasAncestorTag(element, gTags.dt))) {
      const char* name = StoreName(StoreOf(t), "br");
      if (name == nullptr) return FreeNode(t);
      t->element = name;
      t->tag = gTags.br;
      StripEdgeSpaces(lexer, element, true);
      AppendChild(element, t);
      continue;
    }
    if (t->tag == nullptr || IsTag(t, gTags.param)) {
      DropToken(lexer, element, t, kDiscardingUnexpected);
      continue;
    }
    // Turned before the end tag tests, so that a br end tag is handled as a start tag.
    if (IsEndTag(t) && IsTag(t, gTags.br)) MakeStartTag(t);
    if (IsEndTag(t)) {
      // Without a p around it, the end tag becomes two br, both placed here. With one, it goes on
      // to the ancestor test below.
      if (IsTag(t, gTags.p) && !HasAncestorTag(element, gTags.p)) {
        RetagNode(lexer, t, gTags.br);
        StripEdgeSpaces(lexer, element, true);
        AppendChild(element, t);
        if (HtmlNode* br = MakeImpliedElement(lexer, "br"); br != nullptr) {
          ReportWarning(lexer, element, br, kInsertingTag);
          AppendChild(element, br);
        }
        continue;
      }
      // An inline end tag of another name closes this element: when a b holds x and an i end tag
      // follows, the b ends there, the tag is freed, and later text goes to the parent. A link
      // keeps reading instead, and the tag is dropped.
      if (HasModel(t, ModelInline) && !IsTag(t, gTags.a) && !HasModel(t, ModelObject) &&
          HasModel(element, ModelInline)) {
        PopInlineElement(lexer, element);
        if (IsTag(element, gTags.a)) {
          DropToken(lexer, element, t, kDiscardingUnexpected);
          continue;
        }
        ReportWarning(lexer, element, t, kNonMatchingEndTag);
        FreeNode(t);
        return close(false);
      }
      if (lexer->movingOutOfTable != 0 && HasModel(t, ModelTable)) {
        PushBackToken(lexer);
        return close(IsBrStart(t));
      }
    }
    // The same heading again is taken for an end tag and freed, so an h2 with A followed by
    // another h2 start tag holds A alone. A different heading ends this one and is handed back.
    if (HasModel(t, ModelHeading) && HasModel(element, ModelHeading)) {
      if (t->tag == element->tag) {
        ReportWarning(lexer, element, t, kNonMatchingEndTag);
        FreeNode(t);
      } else {
        ReportWarning(lexer, element, t, kMissingEndTagBefore);
        PushBackToken(lexer);
      }
      return close(false);
    }
    // Links do not nest. A new link with attributes ends this element and is read again outside
    // it. One without attributes is turned into an end tag and handed back, so that it closes the
    // open link.
    if (IsTag(t, gTags.a) && t->type == NodeStartTag && t->implicit == 0 && IsInlineOpen(lexer, t)) {
      if (t->attributes != nullptr) {
        ReportWarning(lexer, element, t, kMissingEndTagBefore);
        PushBackToken(lexer);
        PopInlineElement(lexer, element);
        return close(IsBrStart(t));
      }
      t->type = NodeEndTag;
      ReportWarning(lexer, element, t, kCoerceToEndTag);
      PopInlineElement(lexer, t);
      PushBackToken(lexer);
      continue;
    }
    // The block cannot stay in the heading. An h1 with A, hr, B becomes h1 with A, then hr, then
    // h1 with B; for div or center the copy goes inside the block. An empty heading needs no copy:
    // hr is put before it, a div around it.
    if (HasModel(element, ModelHeading) &&
        (IsTag(t, gTags.center) || IsTag(t, gTags.div) || IsTag(t, gTags.hr))) {
      reopenAgain = true;
      if (!IsStartOrEmpty(t)) {
        DropToken(lexer, element, t, kDiscardingUnexpected);
        continue;
      }
      ReportWarning(lexer, element, t, kTagNotAllowedIn);
      if (element->content != nullptr) {
        InsertAfterSibling(element, t);
        StripEdgeSpaces(lexer, element, false);
        // t is already in the tree, so an early return here leaves it owned.
        HtmlNode* copy = CloneNode(lexer, element);
        if (copy == nullptr) return;
        if (IsTag(t, gTags.hr)) InsertAfterSibling(t, copy);
        else AppendChild(t, copy);
        // The loop goes on filling the copy, and later end tags are matched against it.
        element = copy;
      } else if (IsTag(t, gTags.hr)) {
        InsertBeforeSibling(element, t);
      } else {
        WrapNodeInParent(element, t);
      }
      continue;
    }
    // A rule cannot stand in a dt, so it gets a dd of its own and the dt resumes in a copy: dt
    // with A, hr, B gives dt with A, dd with hr, dt with B. With an empty dt, the dd is put before
    // it.
    if (IsTag(element, gTags.dt) && IsTag(t, gTags.hr)) {
      if (!IsStartOrEmpty(t)) {
        DropToken(lexer, element, t, kDiscardingUnexpected);
        continue;
      }
      ReportWarning(lexer, element, t, kTagNotAllowedIn);
      HtmlNode* dd = MakeImpliedElement(lexer, "dd");
      if (dd == nullptr) return FreeNode(t);
      AppendChild(dd, t);
      if (element->content != nullptr) {
        InsertAfterSibling(element, dd);
        HtmlNode* copy = CloneNode(lexer, element);
        if (copy == nullptr) return;
        InsertAfterSibling(dd, copy);
        element = copy;
      } else {
        InsertBeforeSibling(element, dd);
      }
      continue;
    }
    if (IsAncestorEndTag(element, t)) {
      if (!optEnd && element->implicit == 0) ReportWarning(lexer, element, t, kMissingEndTagBefore);
      // A link the block re-opened stays open past it until its own end
      // tag, as a link around several blocks is.
      if (IsTag(element, gTags.a) && element->implicit == 0) PopInlineElement(lexer, element);
      PushBackToken(lexer);
      return close(IsBrStart(t));
    }
    if (HasModel(t, ModelInline)) {
      if (IsStartOrEmpty(t)) {
        if (t->implicit != 0) ReportWarning(lexer, element, t, kInsertingTag);
        if (IsTag(t, gTags.br)) StripEdgeSpaces(lexer, element, true);
        AppendAndParse(lexer, element, t, mode);
      } else {
        DropToken(lexer, element, t, kDiscardingUnexpected);
      }
      continue;
    }
    if (IsStartOrEmpty(t) && IsElementToken(t)) {
      if (!optEnd) ReportWarning(lexer, element, t, kMissingEndTagBefore);
      if (HasModel(t, ModelHead) && !HasModel(t, ModelBlock)) {
        MoveIntoHead(lexer, element, t);
        continue;
      }
      if (IsTag(element, gTags.a)) {
        // The link stays open for the block, which re-opens it: the
        // block's text keeps the target. An empty link goes.
        if (ReopensInline(t) && HoldsNothingShown(lexer, element)) {
          PushBackToken(lexer);
          DiscardElement(element);
          return;
        }
        if (!ReopensInline(t)) PopInlineElement(lexer, element);
      }
      // Inline elements other than links keep their stack entry here, so the block can re-open
      // them: a b with x, broken by a p with y, gives b with x, then p holding a new b with y.
      PushBackToken(lexer);
      return close(IsBrStart(t));
    }
    DropToken(lexer, element, t, kDiscardingUnexpected);
  }
  if (!optEnd) ReportWarning(lexer, element, nullptr, kMissingEndTagFor);
  DropEmptyElement(lexer, element);
}

// Accepts li directly and finds a place for other content. It ends at its own or an ancestor's end
// tag, or at a block while blockExclusion is set. DropEmptyElement may remove the list, so the
// pointer must not be used afterwards.
void ParseListElement(HtmlLexer* lexer, HtmlNode* list, std::uint32_t) {
  if (HasModel(list, ModelEmpty)) return;
  // Nothing pending is to be placed straight into the list; its items re-open inline elements
  // themselves.
  lexer->pendingInline = nullptr;
  auto retagObsolete = [&] {
    // Done at the end rather than at the start, because the list's end tag must still match the
    // tag it was opened with.
    if (HasModel(list, ModelObsolete)) RetagNode(lexer, list, gTags.ul);
  };
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(list, t) && IsEndTag(t)) {
      FreeNode(t);
      retagObsolete();
      list->closed = 1;
      return DropEmptyElement(lexer, list);
    }
    if (AdoptMiscNode(list, t)) continue;
    if (IsElementToken(t) && t->tag == nullptr) {
      DropToken(lexer, list, t, kDiscardingUnexpected);
      continue;
    }
    if (IsEndTag(t)) {
      if (IsTag(t, gTags.form)) {
        lexer->badForm = 1;
        DropToken(lexer, list, t, kDiscardingUnexpected);
      } else if (HasModel(t, ModelInline)) {
        PopInlineElement(lexer, t);
        DropToken(lexer, list, t, kDiscardingUnexpected);
      } else if (IsAncestorEndTag(list, t)) {
        ReportWarning(lexer, list, t, kMissingEndTagBefore);
        PushBackToken(lexer);
        retagObsolete();
        return DropEmptyElement(lexer, list);
      } else {
        DropToken(lexer, list, t, kDiscardingUnexpected);
      }
      continue;
    }
    if (IsTag(t, gTags.li) && IsStartOrEmpty(t)) {
      AppendAndParse(lexer, list, t, ModeIgnoreSpace);
      continue;
    }
    // A list directly in a list goes into the item before it: when an li with A has been closed
    // and a ul follows, that ul joins A's item. With no item or an empty one, it falls through and
    // gets an li of its own.
    if ((IsTag(t, gTags.ol) || IsTag(t, gTags.ul)) && t->type == NodeStartTag && list->last != nullptr &&
        IsTag(list->last, gTags.li) && list->last->content != nullptr) {
      AppendAndParse(lexer, list->last, t, ModeIgnoreSpace);
      continue;
    }
    // Leaves the block to the parser outside, so an inferred list does not swallow what follows
    // it.
    if (HasModel(t, ModelBlock) && lexer->blockExclusion != 0) {
      ReportWarning(lexer, list, t, kMissingEndTagBefore);
      PushBackToken(lexer);
      return DropEmptyElement(lexer, list);
    }
    // Stray content needs an li around it; the style keeps that item from showing a marker.
    InferAround(lexer, list, "li", ModeIgnoreSpace, kMissingStartTag, AddNoListStyle);
  }
  retagObsolete();
  ReportWarning(lexer, list, nullptr, kMissingEndTagFor);
  DropEmptyElement(lexer, list);
}

// Holds dt and dd. Bare text is given a dt, other block or inline content a dd, and a known tag
// that is neither ends the list. A center splits the list, after which dl stands for the second
// half.
void ParseDefinitionList(HtmlLexer* lexer, HtmlNode* dl, std::uint32_t mode) {
  if (HasModel(dl, ModelEmpty)) return;
  lexer->pendingInline = nullptr;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(dl, t) && IsEndTag(t)) {
      FreeNode(t);
      dl->closed = 1;
      return DropEmptyElement(lexer, dl);
    }
    if (AdoptMiscNode(dl, t)) continue;
    if (t->type == NodeText) {
      InferAround(lexer, dl, "dt", ModeIgnoreSpace, kMissingStartTag);
      continue;
    }
    if (t->tag == nullptr) {
      DropToken(lexer, dl, t, kDiscardingUnexpected);
      continue;
    }
    if (IsEndTag(t) && IsTag(t, gTags.form)) {
      lexer->badForm = 1;
      DropToken(lexer, dl, t, kDiscardingUnexpected);
      continue;
    }
    if (IsAncestorEndTag(dl, t)) {
      ReportWarning(lexer, dl, t, kMissingEndTagBefore);
      PushBackToken(lexer);
      return DropEmptyElement(lexer, dl);
    }
    if (IsTag(t, gTags.center) && IsStartOrEmpty(t)) {
      // Tested before the split, because at the limit the center's content could not be parsed.
      if (AtDepthLimit(lexer)) {
        DropToken(lexer, dl, t, kDiscardingUnexpected);
        continue;
      }
      // The list that goes on is placed before the center is parsed, which
      // drops the center when it stays empty.
      HtmlNode* next = MakeImpliedElement(lexer, "dl");
      if (next == nullptr) return FreeNode(t);
      // A dl with dt A, center X and dd B becomes dl with A, center with X, dl with B. An empty dl
      // is not kept: center is put before it and it is removed, the insert coming first because dl
      // marks the place.
      if (dl->content != nullptr) {
        InsertAfterSibling(dl, t);
      } else {
        InsertBeforeSibling(dl, t);
        DiscardElement(dl);
      }
      InsertAfterSibling(t, next);
      ParseElementContent(lexer, t, mode);
      // From here on, items and the original end tag go to the second list.
      dl = next;
      continue;
    }
    if (!IsTag(t, gTags.dt) && !IsTag(t, gTags.dd)) {
      if (!HasModel(t, ModelBlock | ModelInline)) {
        ReportWarning(lexer, dl, t, kTagNotAllowedIn);
        PushBackToken(lexer);
        return DropEmptyElement(lexer, dl);
      }
      if (HasModel(t, ModelBlock) && lexer->blockExclusion != 0) {
        PushBackToken(lexer);
        return DropEmptyElement(lexer, dl);
      }
      InferAround(lexer, dl, "dd", ModeIgnoreSpace, kMissingStartTag);
      continue;
    }
    if (IsEndTag(t)) {
      DropToken(lexer, dl, t, kDiscardingUnexpected);
      continue;
    }
    AppendAndParse(lexer, dl, t, ModeIgnoreSpace);
  }
  ReportWarning(lexer, dl, nullptr, kMissingEndTagFor);
  DropEmptyElement(lexer, dl);
}

// Keeps white space as it stands by reading with ModePreformatted. A block inside splits the
// element, after which pre stands for the part that goes on.
void ParsePreformatted(HtmlLexer* lexer, HtmlNode* pre, std::uint32_t) {
  if (HasModel(pre, ModelEmpty)) return;
  // HTML reads the content of xmp up to its end tag, and of plaintext up
  // to the input's end, as text: markup and comments in it included.
  const bool xmp = pre->element != nullptr && AsciiEqualNoCase(pre->element, "xmp");
  const bool plaintext = pre->element != nullptr && AsciiEqualNoCase(pre->element, "plaintext");
  if (xmp || plaintext) {
    // Read before the retag, as the end tag to look for is that of the original element.
    HtmlNode* text = ReadRawText(lexer, pre, plaintext ? RawText::kToEndOfInput : RawText::kToEndTag);
    RetagNode(lexer, pre, gTags.pre);
    if (text != nullptr) AppendChild(pre, text);
    pre->closed = 1;
    return;
  }
  if (HasModel(pre, ModelObsolete)) RetagNode(lexer, pre, gTags.pre);
  ReopenInlineElements(lexer, nullptr);
  for (HtmlNode* t = GetToken(lexer, ModePreformatted); t != nullptr; t = GetToken(lexer, ModePreformatted)) {
    if (IsOwnTag(pre, t) && IsEndTag(t)) {
      FreeNode(t);
      StripEdgeSpaces(lexer, pre, false);
      pre->closed = 1;
      return DropEmptyElement(lexer, pre);
    }
    if (IsTag(t, gTags.html)) {
      DropToken(lexer, pre, t, IsStartOrEmpty(t) ? kDiscardingUnexpected : 0);
      continue;
    }
    if (t->type == NodeText) {
      if (pre->content == nullptr) {
        // HTML ignores a line break right after the start tag. The start index moves past it, and
        // a text that held nothing else is freed.
        if (t->end > t->start && lexer->buffer[t->start] == '\n') ++t->start;
        if (t->end <= t->start) {
          FreeNode(t);
          continue;
        }
      }
      AppendChild(pre, t);
      continue;
    }
    if (AdoptMiscNode(pre, t)) continue;
    if (t->tag == nullptr || IsTag(t, gTags.param)) {
      DropToken(lexer, pre, t, kDiscardingUnexpected);
      continue;
    }
    if (IsTag(t, gTags.p)) {
      if (t->type != NodeStartTag) {
        DropToken(lexer, pre, t, kDiscardingUnexpected);
        continue;
      }
      // A p cannot be nested in a pre, so its start becomes a line break; its end tag was dropped
      // above.
      ReportWarning(lexer, pre, t, kUsingBr);
      StripEdgeSpaces(lexer, pre, false);
      RetagNode(lexer, t, gTags.br);
      AppendChild(pre, t);
      continue;
    }
    if (HasModel(t, ModelHead) && !HasModel(t, ModelBlock)) {
      MoveIntoHead(lexer, pre, t);
      continue;
    }
    if (IsEndTag(t)) {
      if (IsTag(t, gTags.form)) {
        lexer->badForm = 1;
        DropToken(lexer, pre, t, kDiscardingUnexpected);
        continue;
      }
      if (IsAncestorEndTag(pre, t)) {
        ReportWarning(lexer, pre, t, kMissingEndTagBefore);
        PushBackToken(lexer);
        return CloseElement(lexer, pre, IsBrStart(t));
      }
    }
    if (HasModel(t, ModelInline)) {
      if (IsStartOrEmpty(t)) {
        if (IsTag(t, gTags.br)) StripEdgeSpaces(lexer, pre, true);
        AppendAndParse(lexer, pre, t, ModePreformatted);
      } else {
        DropToken(lexer, pre, t, kDiscardingUnexpected);
      }
      continue;
    }
    if (IsStartOrEmpty(t)) {
      if (DropStrayTablePart(lexer, pre, t)) continue;
      // A block splits the pre: the block, then a new pre for the rest.
      ReportWarning(lexer, pre, t, kMissingEndTagBefore);
      // At the limit the block's content could not be parsed, so the pre is left whole.
      if (AtDepthLimit(lexer)) {
        DropToken(lexer, pre, t, kDiscardingUnexpected);
        continue;
      }
      // The split works on siblings: a pre with a, a div with b, then c becomes pre with a, div
      // with b, pre with c. The flag makes a later block end a list inferred here, and it is
      // cleared once the block is parsed.
      lexer->blockExclusion = 1;
      HtmlNode* block = t;
      std::uint64_t serial = 0;
      // A list item, definition part or table part cannot stand alone, so the matching container
      // is inferred and t goes back to be read as its content.
      const char* inferred = HasModel(t, ModelList)                            ? "ul"
                             : HasModel(t, ModelDefList)                       ? "dl"
                             : HasModel(t, ModelTable | ModelRowGroup | ModelRow) ? "table"
                                                                               : nullptr;
      if (inferred != nullptr) {
        PushBackToken(lexer);
        // Taken after the push back, so DropIfStalled can tell whether the container's parser took
        // the token; otherwise the loop could meet it for ever.
        serial = lexer->tokenCount;
        block = MakeImpliedElement(lexer, inferred);
        if (block == nullptr) return;
        if (HasModel(t, ModelList)) AddClassName(block, "noindent");
      }
      // Made before either element is linked, so a failure leaves the tree as it was. An inferred
      // block is not in the tree yet and has to be freed here.
      HtmlNode* next = MakeImpliedElement(lexer, "pre");
      if (next == nullptr) {
        if (block != t) FreeNode(block);
        return;
      }
      InsertAfterSibling(pre, block);
      InsertAfterSibling(block, next);
      ParseElementContent(lexer, block, ModeIgnoreSpace);
      if (inferred != nullptr) DropIfStalled(lexer, pre, serial);
      lexer->blockExclusion = 0;
      pre = next;
      continue;
    }
    DropToken(lexer, pre, t, kDiscardingUnexpected);
  }
  ReportWarning(lexer, pre, nullptr, kMissingEndTagFor);
  DropEmptyElement(lexer, pre);
}

namespace {

bool IsTablePart(const HtmlNode* t) {
  return IsTag(t, gTags.caption) || IsTag(t, gTags.table) || IsTag(t, gTags.tbody) || IsTag(t, gTags.tfoot) ||
         IsTag(t, gTags.thead) || IsTag(t, gTags.tr) || IsCell(t);
}

// Tags that end a select left open, as HTML reads them: a field that
// cannot sit in one, another select (which goes), and in a table the
// table's own parts (an end tag only of a part the select is in).
bool EndsSelect(const HtmlNode* select, const HtmlNode* t) {
  if (t->type == NodeStartTag || t->type == NodeStartEndTag) {
    if (IsTag(t, gTags.input) || IsTag(t, gTags.textarea) || IsOwnTag(select, t) ||
        (t->tag != nullptr && AsciiEqualNoCase(t->tag->name, "keygen")))
      return true;
    return IsTablePart(t) && HasAncestorTag(select, gTags.table);
  }
  return IsTablePart(t) && IsAncestorEndTag(select, t);
}

// Text in a select belongs to the option still open at its end, else to
// the select itself.
void AppendSelectText(HtmlNode* select, HtmlNode* text) {
  // Text can arrive here after a dropped tag has interrupted an option: with an option holding a,
  // then an i tag, then b, the option is still open and gets b too. Once the option is closed, the
  // text goes to the select.
  HtmlNode* at = select->last;
  if (IsTag(at, gTags.optgroup) && at->closed == 0) at = at->last;
  AppendChild(IsTag(at, gTags.option) && at->closed == 0 ? at : select, text);
}

}  // namespace

// Takes option, optgroup and script. Other markup is dropped while its text is kept. EndsSelect is
// asked before the drop, so that a select without an end tag does not swallow the fields or table
// parts after it.
void ParseSelectElement(HtmlLexer* lexer, HtmlNode* select, std::uint32_t) {
  lexer->pendingInline = nullptr;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(select, t) && IsEndTag(t)) {
      FreeNode(t);
      select->closed = 1;
      return StripEdgeSpaces(lexer, select, false);
    }
    if (AdoptMiscNode(select, t)) continue;
    if (t->type == NodeStartTag &&
        (IsTag(t, gTags.option) || IsTag(t, gTags.optgroup) || IsTag(t, gTags.script))) {
      AppendAndParse(lexer, select, t, ModeIgnoreSpace);
      continue;
    }
    if (t->type == NodeText) {
      AppendSelectText(select, t);
      continue;
    }
    if (EndsSelect(select, t)) {
      ReportWarning(lexer, select, t, kMissingEndTagBefore);
      // A second select tag serves as the end tag and is consumed; the other tags are handed back
      // to be placed outside.
      if (IsOwnTag(select, t)) FreeNode(t);
      else PushBackToken(lexer);
      return StripEdgeSpaces(lexer, select, false);
    }
    DropToken(lexer, select, t, kDiscardingUnexpected);
  }
  ReportWarning(lexer, select, nullptr, kMissingEndTagFor);
}

void ParseOptionGroup(HtmlLexer* lexer, HtmlNode* group, std::uint32_t) {
  lexer->pendingInline = nullptr;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(group, t) && IsEndTag(t)) {
      FreeNode(t);
      group->closed = 1;
      return StripEdgeSpaces(lexer, group, false);
    }
    if (AdoptMiscNode(group, t)) continue;
    if (t->type == NodeStartTag && (IsTag(t, gTags.option) || IsTag(t, gTags.optgroup))) {
      // A nested group is reported but still placed and parsed.
      if (IsTag(t, gTags.optgroup)) ReportWarning(lexer, group, t, kCantBeNested);
      AppendAndParse(lexer, group, t, ModeMixed);
      continue;
    }
    DropToken(lexer, group, t, kDiscardingUnexpected);
  }
}

// A textarea is read as one raw text. Other elements take text until a tag ends them, and that tag
// is left to the parser around them.
void ParseTextContent(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode) {
  lexer->pendingInline = nullptr;
  // A text area holds text up to its end tag, references read: what
  // looks like markup or a comment there is text.
  if (IsTag(element, gTags.textarea)) {
    HtmlNode* text = ReadRawText(lexer, element, RawText::kToEndTagWithReferences);
    // A line break right after the start tag is not the text's.
    if (text != nullptr && text->end > text->start && lexer->buffer[text->start] == '\n') ++text->start;
    if (text != nullptr && text->end > text->start) AppendChild(element, text);
    else if (text != nullptr) FreeNode(text);
    element->closed = 1;
    return;
  }
  if (IsTag(element, gTags.textarea)) mode = ModePreformatted;
  const bool optEnd = HasModel(element, ModelOptEnd);
  for (HtmlNode* t = GetToken(lexer, mode); t != nullptr; t = GetToken(lexer, mode)) {
    if (IsOwnTag(element, t) && IsEndTag(t)) {
      FreeNode(t);
      element->closed = 1;
      return StripEdgeSpaces(lexer, element, false);
    }
    if (AdoptMiscNode(element, t)) continue;
    if (t->type == NodeText) {
      if (t->end > t->start) AppendChild(element, t);
      else FreeNode(t);
      continue;
    }
    // A font tag is dropped without ending the element, so the text after it stays inside.
    if (IsTag(t, gTags.font)) {
      DropToken(lexer, element, t, kDiscardingUnexpected);
      continue;
    }
    if (!optEnd) ReportWarning(lexer, element, t, kMissingEndTagBefore);
    PushBackToken(lexer);
    return StripEdgeSpaces(lexer, element, IsBrStart(t));
  }
  if (!optEnd) ReportWarning(lexer, element, nullptr, kMissingEndTagFor);
}

}  // namespace vorta
