// The document parser (html, head, title, script content, body, frameset
// and noframes) and the XML parser.
#include <cstring>

#include "htmlparse/lexer/attribute_reader.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/inline_stack.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/parse_support.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {


HtmlNode* NewRoot(HtmlLexer* lexer) {
  HtmlNode* root = NewNode(lexer->nodes);
  if (root != nullptr) root->type = NodeRoot;
  return root;
}

// Parses an element's content one level deeper.
void ParseDeeper(HtmlLexer* lexer, HtmlNode* node, std::uint32_t mode, ElementParser parser) {
  // At the limit the element stays in the tree without content and its tokens are left for the
  // caller, so a caller that has just pushed a token back will read the same one again.
  if (AtDepthLimit(lexer)) return;
  ++lexer->depth;
  parser(lexer, node, mode);
  --lexer->depth;
}

// Gives html its head, read or implied. A token that cannot stand before the head is pushed back
// before the head is implied, so ParseHeadElement sees it first and hands it back in turn if it
// belongs to the body.
void AppendHead(HtmlLexer* lexer, HtmlNode* html) {
  HtmlNode* head = nullptr;
  while (head == nullptr) {
    HtmlNode* t = GetToken(lexer, ModeIgnoreSpace);
    if (t == nullptr) {
      head = MakeImpliedElement(lexer, "head");
      break;
    }
    if (IsTag(t, gTags.head) && IsStartOrEmpty(t)) {
      head = t;
      break;
    }
    if (IsTag(t, gTags.html) && IsEndTag(t)) {
      DropToken(lexer, html, t, kDiscardingUnexpected);
      continue;
    }
    if (AdoptMiscNode(html, t)) continue;
    PushBackToken(lexer);
    head = MakeImpliedElement(lexer, "head");
  }
  if (head == nullptr) return;
  AppendChild(html, head);
  ParseDeeper(lexer, head, ModeIgnoreSpace, ParseHeadElement);
}

HtmlNode* LastNoFramesChild(HtmlNode* frameset) {
  HtmlNode* found = nullptr;
  for (HtmlNode* c = frameset != nullptr ? frameset->content : nullptr; c != nullptr; c = c->next)
    if (IsTag(c, gTags.noframes)) found = c;
  return found;
}

// Content after a frameset goes into its noframes element.
void ParseIntoNoFrames(HtmlLexer* lexer, HtmlNode* frameset, HtmlNode*& noframes, std::uint32_t mode,
                       std::uint32_t warningWhenNew) {
  // Taken after the caller's push back and before parsing, so DropIfStalled can tell whether this
  // round read anything. At the depth limit ParseDeeper reads nothing, and the loop in
  // ParseHtmlElement would otherwise meet the same token for ever.
  const std::uint64_t serial = lexer->tokenCount;
  if (noframes == nullptr) {
    // noframes refers to the caller's variable, so the element made here also receives the content
    // of later rounds.
    noframes = MakeImpliedElement(lexer, "noframes");
    if (noframes == nullptr) return;
    if (warningWhenNew != 0) ReportWarning(lexer, frameset, noframes, warningWhenNew);
    AppendChild(frameset, noframes);
  }
  ParseDeeper(lexer, noframes, mode, ParseNoFramesElement);
  DropIfStalled(lexer, frameset, serial);
}

// Accepts null, since callers hand in the result of MakeImpliedElement unchecked. They return
// right after this call, which leaves the rest of the input to ParseBodyElement.
void ParseHtmlBody(HtmlLexer* lexer, HtmlNode* html, HtmlNode* body, std::uint32_t mode) {
  if (body == nullptr) return;
  AppendChild(html, body);
  ParseDeeper(lexer, body, mode, ParseBodyElement);
}

bool HasNoFramesParent(const HtmlNode* body) { return body->parent != nullptr && IsTag(body->parent, gTags.noframes); }

bool IsFrameTag(const HtmlNode* t) { return IsTag(t, gTags.frame) || IsTag(t, gTags.frameset); }

}  // namespace

// Works in two stages: the loop collects what may precede the html element, then one html, read or
// implied, takes the rest. Null comes back for a failed root alone; a later shortage still returns
// the partial root, and ParseMarkup finds the failure through CleanerFailed.
HtmlNode* ParseDocument(HtmlLexer* lexer) {
  HtmlNode* root = NewRoot(lexer);
  if (root == nullptr) return nullptr;
  bool doctype = false;
  HtmlNode* t = nullptr;
  for (t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (AdoptMiscNode(root, t)) continue;
    if (t->type == NodeDocType) {
      if (!doctype) AppendChild(root, t);
      else DropToken(lexer, nullptr, t, kDiscardingUnexpected);
      doctype = true;
      continue;
    }
    if (IsEndTag(t)) {
      DropToken(lexer, nullptr, t, kDiscardingUnexpected);
      continue;
    }
    break;
  }
  if (t == nullptr) return root;
  HtmlNode* html = t;
  if (!IsTag(t, gTags.html) || !IsStartOrEmpty(t)) {
    PushBackToken(lexer);
    html = MakeImpliedElement(lexer, "html");
    if (html == nullptr) return root;
  }
  AppendChild(root, html);
  ParseDeeper(lexer, html, ModeIgnoreSpace, ParseHtmlElement);
  return root;
}

// Places the head, then sorts what follows. Until a frameset is seen, the first content that
// belongs in a body hands control to ParseBodyElement for good. After one, such content goes into
// the frameset's noframes and the loop goes on.
void ParseHtmlElement(HtmlLexer* lexer, HtmlNode* html, std::uint32_t mode) {
  // These two are global and outlast a parse: ParseXMLDocument sets inputXml to 1, and
  // ParseBodyElement moves bodyEnd to 1 or 2. Clearing them keeps an earlier document from
  // affecting the content of this one.
  gCleanerOptions.inputXml = 0;
  gParseState.bodyEnd = 0;
  AppendHead(lexer, html);
  HtmlNode* frameset = nullptr;
  HtmlNode* noframes = nullptr;
  for (;;) {
    HtmlNode* t = GetToken(lexer, ModeIgnoreSpace);
    if (t == nullptr) {
      if (frameset == nullptr && !CleanerFailed())
        if (HtmlNode* body = MakeImpliedElement(lexer, "body"); body != nullptr) AppendChild(html, body);
      return;
    }
    if (IsTag(t, gTags.html)) {
      DropToken(lexer, html, t, t->type != NodeStartTag && frameset == nullptr ? kDiscardingUnexpected : 0);
      continue;
    }
    if (AdoptMiscNode(html, t)) continue;
    if (IsTag(t, gTags.body)) {
      if (t->type != NodeStartTag) {
        DropToken(lexer, html, t, kDiscardingUnexpected);
        continue;
      }
      if (frameset == nullptr) return ParseHtmlBody(lexer, html, t, mode);
      // The body tag goes back so that ParseNoFramesElement reads it and makes it the child of
      // noframes.
      PushBackToken(lexer);
      ParseIntoNoFrames(lexer, frameset, noframes, mode, kInsertingTag);
      continue;
    }
    if (IsTag(t, gTags.frameset)) {
      if (t->type != NodeStartTag) {
        DropToken(lexer, html, t, kDiscardingUnexpected);
        continue;
      }
      if (frameset != nullptr) ReportError(lexer, html, t, kDuplicateFrameset);
      AppendChild(html, t);
      ParseDeeper(lexer, t, mode, ParseFramesetElement);
      // A second frameset is reported yet still placed and parsed, but the first stays the one
      // whose noframes collects later content.
      if (frameset == nullptr) frameset = t;
      // The frameset's own parser may have read or inferred a noframes; picking it up keeps a
      // second one from being made.
      if (HtmlNode* kept = LastNoFramesChild(frameset); kept != nullptr) noframes = kept;
      continue;
    }
    if (IsTag(t, gTags.noframes)) {
      if (t->type != NodeStartTag) {
        DropToken(lexer, html, t, kDiscardingUnexpected);
        continue;
      }
      if (frameset == nullptr) {
        DropToken(lexer, html, t, kDiscardingUnexpected);
        return ParseHtmlBody(lexer, html, MakeImpliedElement(lexer, "body"), mode);
      }
      if (noframes == nullptr) {
        noframes = t;
        AppendChild(frameset, t);
      } else {
        // A further noframes is merged: its tag is freed and its content is added to the existing
        // one.
        FreeNode(t);
      }
      ParseDeeper(lexer, noframes, mode, ParseNoFramesElement);
      continue;
    }
    if (IsStartOrEmpty(t) && HasModel(t, ModelHead)) {
      MoveIntoHead(lexer, html, t);
      continue;
    }
    PushBackToken(lexer);
    if (frameset == nullptr) return ParseHtmlBody(lexer, html, MakeImpliedElement(lexer, "body"), mode);
    if (noframes != nullptr) ReportWarning(lexer, html, t, kNoFramesContent);
    ParseIntoNoFrames(lexer, frameset, noframes, mode, 0);
  }
}

// Ends at the head's end tag, at text or at a known tag without ModelHead; the last two are pushed
// back for ParseHtmlElement. An unknown tag is dropped and the head goes on.
void ParseHeadElement(HtmlLexer* lexer, HtmlNode* head, std::uint32_t) {
  std::uint32_t titles = 0;
  std::uint32_t bases = 0;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsTag(t, gTags.head) && IsEndTag(t)) {
      FreeNode(t);
      head->closed = 1;
      break;
    }
    if (t->type == NodeText) {
      PushBackToken(lexer);
      break;
    }
    if (AdoptMiscNode(head, t)) continue;
    if (t->type == NodeDocType) {
      PlaceDocTypeNode(lexer, head, t);
      continue;
    }
    if (t->tag == nullptr) {
      DropToken(lexer, head, t, kDiscardingUnexpected);
      continue;
    }
    if (!HasModel(t, ModelHead)) {
      PushBackToken(lexer);
      break;
    }
    if (!IsStartOrEmpty(t)) {
      DropToken(lexer, head, t, kDiscardingUnexpected);
      continue;
    }
    // The count is raised inside the condition, so a second title makes titles 2 and is reported.
    // It is still added to the head.
    if (IsTag(t, gTags.title) && ++titles > 1) ReportWarning(lexer, head, t, kTooMany);
    if (IsTag(t, gTags.base) && ++bases > 1) ReportWarning(lexer, head, t, kTooMany);
    AppendAndParse(lexer, head, t, ModeIgnoreSpace);
  }
  if (titles == 0 && !CleanerFailed()) {
    ReportWarning(lexer, head, nullptr, kMissingTitle);
    if (HtmlNode* title = MakeImpliedElement(lexer, "title"); title != nullptr) AppendChild(head, title);
  }
}

// Collects text up to the title's end tag. Another known tag ends the title early and is handed
// back, while an unknown one is dropped.
void ParseTitleElement(HtmlLexer* lexer, HtmlNode* title, std::uint32_t) {
  for (HtmlNode* t = GetToken(lexer, ModeMixed); t != nullptr; t = GetToken(lexer, ModeMixed)) {
    if (IsOwnTag(title, t) && IsEndTag(t)) {
      FreeNode(t);
      title->closed = 1;
      StripEdgeSpaces(lexer, title, false);
      return;
    }
    if (t->type == NodeText) {
      // Stripping applies while the title is empty and may use the text up; a text whose start has
      // reached its end is then freed rather than added.
      if (title->content == nullptr) StripLeadingSpace(lexer, title, t);
      if (t->end > t->start) AppendChild(title, t);
      else FreeNode(t);
      continue;
    }
    if (AdoptMiscNode(title, t)) continue;
    if (t->tag != nullptr) {
      ReportWarning(lexer, title, t, kMissingEndTagBefore);
      PushBackToken(lexer);
      TrimBefore(lexer, title, t);
      return;
    }
    DropToken(lexer, title, t, kDiscardingUnexpected);
  }
  ReportWarning(lexer, title, nullptr, kMissingEndTagFor);
}

void ParseScriptContent(HtmlLexer* lexer, HtmlNode* element, std::uint32_t) {
  if (HtmlNode* text = ReadRawContent(lexer, element); text != nullptr) AppendChild(element, text);
}

// An element without attributes counts as JavaScript. Otherwise a language or type value must
// contain the word, in whatever case: text/JavaScript is accepted, text/css is not.
bool IsJavaScriptElement(const HtmlNode* element) {
  if (element->attributes == nullptr) return true;
  for (const HtmlAttrValue* a = element->attributes; a != nullptr; a = a->next) {
    if (a->name == nullptr || a->value == nullptr) continue;
    if ((CleanerStrCaseCmp(a->name, "language") == 0 || CleanerStrCaseCmp(a->name, "type") == 0) &&
        CleanerStrCaseContains(a->value, "javascript") != 0)
      return true;
  }
  return false;
}

// Two locals steer the loop. mode is ModeIgnoreSpace at block boundaries and ModeMixed after text
// or ordinary inline content, so white space counts between words but not between blocks. check is
// true while the next text or inline element must first re-open the inline elements still pending;
// a block raises it again.
void ParseBodyElement(HtmlLexer* lexer, HtmlNode* body, std::uint32_t) {
  std::uint32_t mode = ModeIgnoreSpace;
  bool check = true;
  for (HtmlNode* t = GetToken(lexer, mode); t != nullptr; t = GetToken(lexer, mode)) {
    if (IsTag(t, gTags.body) && IsEndTag(t)) {
      body->closed = 1;
      StripEdgeSpaces(lexer, body, false);
      FreeNode(t);
      // Reading goes on after the end tag, and what follows still lands in this body, except
      // inside noframes. bodyEnd goes from 1 to 2 at the first such content, which limits
      // kContentAfterBody to one report per body end tag.
      gParseState.bodyEnd = 1;
      mode = ModeIgnoreSpace;
      if (HasNoFramesParent(body)) return;
      continue;
    }
    if (IsTag(t, gTags.noframes)) {
      if (t->type == NodeStartTag) {
        // Tested before AppendChild, because at the limit ParseDeeper would leave the new element
        // empty and its content to this loop.
        if (AtDepthLimit(lexer)) {
          DropToken(lexer, body, t, kDiscardingUnexpected);
          continue;
        }
        AppendChild(body, t);
        ParseDeeper(lexer, t, mode, ParseBlockElement);
        continue;
      }
      if (IsEndTag(t) && HasNoFramesParent(body)) {
        StripEdgeSpaces(lexer, body, false);
        PushBackToken(lexer);
        return;
      }
    }
    if (IsFrameTag(t) && HasNoFramesParent(body)) {
      StripEdgeSpaces(lexer, body, false);
      PushBackToken(lexer);
      return;
    }
    if (IsTag(t, gTags.html)) {
      DropToken(lexer, body, t, IsStartOrEmpty(t) ? kDiscardingUnexpected : 0);
      continue;
    }
    const bool white = IsWhiteNode(lexer, t);
    if (AdoptMiscNode(body, t)) continue;
    if (gParseState.bodyEnd == 1 && !white) {
      gParseState.bodyEnd = 2;
      ReportWarning(lexer, body, t, kContentAfterBody);
    }
    if (t->type == NodeText) {
      if (white && mode == ModeIgnoreSpace) {
        FreeNode(t);
        continue;
      }
      if (gCleanerOptions.encloseText != 0 && !white) {
        InferAround(lexer, body, "p", mode, 0);
        mode = ModeMixed;
        continue;
      }
      lexer->versions &= ~(kVersionHtml20 | kVersionHtml40Strict);
      if (check) {
        check = false;
        // Above 0, elements were re-opened and must come before the text, so t is not placed in
        // this round. check is already false, which keeps the same text from re-opening them
        // twice.
        if (ReopenInlineElements(lexer, t) > 0) continue;
      }
      AppendChild(body, t);
      mode = ModeMixed;
      continue;
    }
    if (t->type == NodeDocType) {
      PlaceDocTypeNode(lexer, body, t);
      continue;
    }
    if (t->tag == nullptr || IsTag(t, gTags.param)) {
      DropToken(lexer, body, t, kDiscardingUnexpected);
      continue;
    }
    // Off unless a branch below infers a list or table. While it is 1, a block start ends the list
    // parsers and ParseBlockElement outside cells, so after a stray li with text, a following p
    // comes back to this body instead of joining the item.
    lexer->blockExclusion = 0;
    if (!HasModel(t, ModelBlock | ModelInline)) {
      if (!HasModel(t, ModelHead)) ReportWarning(lexer, body, t, kTagNotAllowedIn);
      if (HasModel(t, ModelHtml)) {
        if (IsTag(t, gTags.body) && body->implicit != 0 && body->attributes == nullptr) {
          // The body tag read late gives its attributes to the implied body. Clearing the pointer
          // in t hands over ownership; FreeNode would otherwise free a list the body uses.
          body->attributes = t->attributes;
          t->attributes = nullptr;
        }
        FreeNode(t);
        continue;
      }
      if (HasModel(t, ModelHead)) {
        MoveIntoHead(lexer, body, t);
        continue;
      }
      if (HasModel(t, ModelList)) {
        lexer->blockExclusion = 1;
        InferAround(lexer, body, "ul", mode, kInsertingTag, AddClassNoIndent);
        continue;
      }
      if (HasModel(t, ModelDefList)) {
        lexer->blockExclusion = 1;
        InferAround(lexer, body, "dl", mode, kInsertingTag);
        continue;
      }
      if (DropStrayTablePart(lexer, body, t)) continue;
      if (HasModel(t, ModelTable | ModelRowGroup | ModelRow)) {
        lexer->blockExclusion = 1;
        InferAround(lexer, body, "table", mode, kInsertingTag);
        continue;
      }
      if (HasModel(t, ModelField)) {
        FreeNode(t);
        continue;
      }
      PushBackToken(lexer);
      return;
    }
    if (IsEndTag(t)) {
      if (IsTag(t, gTags.br)) {
        MakeStartTag(t);
      } else if (IsTag(t, gTags.p)) {
        // A stray paragraph end tag stands for two line breaks. The tag becomes the first br; the
        // implied second one replaces t and is placed further down, so a, the end tag and b give
        // a, br, br, b.
        RetagNode(lexer, t, gTags.br);
        AppendChild(body, t);
        t = MakeImpliedElement(lexer, "br");
        if (t == nullptr) return;
      } else if (HasModel(t, ModelInline)) {
        PopInlineElement(lexer, t);
      }
    }
    if (IsStartOrEmpty(t)) {
      if (HasModel(t, ModelInline)) {
        if (HasModel(t, ModelMixed)) {
          mode = ModeIgnoreSpace;
          check = true;
        } else {
          lexer->versions &= IsTag(t, gTags.img) ? ~kVersionHtml40Strict : ~(kVersionHtml20 | kVersionHtml40Strict);
          // Implied tags are passed over, so that elements the parser made itself do not set off
          // another round of re-opening.
          if (check && t->implicit == 0) {
            check = false;
            if (ReopenInlineElements(lexer, t) > 0) continue;
          }
          mode = ModeMixed;
        }
      } else {
        check = true;
        mode = ModeIgnoreSpace;
      }
      if (t->implicit != 0) ReportWarning(lexer, body, t, kInsertingTag);
      AppendAndParse(lexer, body, t, mode);
      continue;
    }
    DropToken(lexer, body, t, kDiscardingUnexpected);
  }
}

// Besides frames and framesets it accepts head elements, which move to the head, and a body, which
// gets an inferred noframes around it.
void ParseFramesetElement(HtmlLexer* lexer, HtmlNode* frameset, std::uint32_t) {
  lexer->accessProblems |= kAccessFrames;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(frameset, t) && IsEndTag(t)) {
      FreeNode(t);
      frameset->closed = 1;
      StripEdgeSpaces(lexer, frameset, false);
      return;
    }
    if (AdoptMiscNode(frameset, t)) continue;
    if (IsStartOrEmpty(t) && HasModel(t, ModelHead)) {
      MoveIntoHead(lexer, frameset, t);
      continue;
    }
    if (IsTag(t, gTags.body)) {
      InferAround(lexer, frameset, "noframes", ModeMixed, kInsertingTag);
      continue;
    }
    if (t->type == NodeStartTag && HasModel(t, ModelFrames)) {
      lexer->blockExclusion = 0;
      AppendAndParse(lexer, frameset, t, ModeMixed);
      continue;
    }
    if (t->type == NodeStartEndTag && HasModel(t, ModelFrames)) {
      AppendChild(frameset, t);
      continue;
    }
    DropToken(lexer, frameset, t, kDiscardingUnexpected);
  }
  ReportWarning(lexer, frameset, nullptr, kMissingEndTagFor);
}

// Content belongs in a body, read or inferred. A frame tag ends the noframes and goes back, as
// frames belong to the frameset outside.
void ParseNoFramesElement(HtmlLexer* lexer, HtmlNode* noframes, std::uint32_t) {
  lexer->accessProblems |= kAccessNoFrames;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(noframes, t) && IsEndTag(t)) {
      FreeNode(t);
      noframes->closed = 1;
      StripEdgeSpaces(lexer, noframes, false);
      return;
    }
    if (IsFrameTag(t)) {
      ReportWarning(lexer, noframes, t, kMissingEndTagBefore);
      StripEdgeSpaces(lexer, noframes, false);
      PushBackToken(lexer);
      return;
    }
    if (IsTag(t, gTags.html)) {
      DropToken(lexer, noframes, t, IsStartOrEmpty(t) ? kDiscardingUnexpected : 0);
      continue;
    }
    if (AdoptMiscNode(noframes, t)) continue;
    if (IsTag(t, gTags.body) && t->type == NodeStartTag) {
      AppendAndParse(lexer, noframes, t, ModeIgnoreSpace);
      continue;
    }
    if (t->type == NodeText || t->tag != nullptr) {
      InferAround(lexer, noframes, "body", ModeIgnoreSpace, gCleanerOptions.outputXml != 0 ? kInsertingTag : 0);
      continue;
    }
    DropToken(lexer, noframes, t, kDiscardingUnexpected);
  }
  ReportWarning(lexer, noframes, nullptr, kMissingEndTagFor);
}

HtmlNode* ParseXMLDocument(HtmlLexer* lexer) {
  HtmlNode* root = NewRoot(lexer);
  if (root == nullptr) return nullptr;
  // The flag is global and is set before the first token is read; it stays 1 until
  // ParseHtmlElement clears it.
  gCleanerOptions.inputXml = 1;
  HtmlNode* doctype = nullptr;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsEndTag(t)) {
      DropToken(lexer, nullptr, t, kUnexpectedEndTag);
      continue;
    }
    if (AdoptMiscNode(root, t)) continue;
    if (t->type == NodeDocType) {
      if (doctype == nullptr) {
        doctype = t;
        AppendChild(root, t);
      } else {
        DropToken(lexer, nullptr, t, kDiscardingUnexpected);
      }
      continue;
    }
    if (t->type == NodeStartTag) {
      AppendChild(root, t);
      ParseDeeper(lexer, t, ModeIgnoreSpace, ParseXMLElement);
      continue;
    }
    FreeNode(t);
  }
  if (doctype != nullptr) {
    const std::string_view text = NodeSpan(lexer, doctype);
    // Finds a keyword spelled in another case. In the text "html public" the search for PUBLIC
    // gives position 5, and the six characters there differ from the keyword, so it is reported;
    // an exact PUBLIC passes.
    for (std::string_view keyword : {"SYSTEM", "PUBLIC"}) {
      const std::size_t at = AsciiFindNoCase(text, keyword);
      if (at != std::string_view::npos && text.substr(at, keyword.size()) != keyword)
        ReportWarning(lexer, nullptr, doctype, kDtdNotUpperCase);
    }
  }
  if (gCleanerOptions.addXmlDecl != 0) AddXmlDeclaration(lexer, root);
  return root;
}

// Calls itself through ParseDeeper for nested start tags; text and empty tags are added as they
// are. End tags are matched with case, so item does not close Item: such a tag is reported and
// freed, and the element stays open.
void ParseXMLElement(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode) {
  if (element->element != nullptr && AsciiEqualNoCase(element->element, "xsl:text")) return;
  // mode is handed on to nested elements, so preserved space reaches the whole subtree.
  if (IsXmlSpacePreserved(element)) mode = ModePreformatted;
  for (HtmlNode* t = GetToken(lexer, mode); t != nullptr; t = GetToken(lexer, mode)) {
    if (IsEndTag(t)) {
      if (t->element != nullptr && element->element != nullptr && std::strcmp(t->element, element->element) == 0) {
        FreeNode(t);
        element->closed = 1;
        break;
      }
      ReportError(lexer, element, t, kUnexpectedEndTagError);
      FreeNode(t);
      continue;
    }
    AppendChild(element, t);
    if (t->type == NodeStartTag) ParseDeeper(lexer, t, mode, ParseXMLElement);
  }
  if (mode == ModePreformatted) return;
  // Moves the text's start past one space, leaving the buffer unchanged. A text from 4 to 5
  // becomes 5 to 5 and is removed; one from 4 to 7 then starts at 5.
  if (HtmlNode* first = element->content; first != nullptr && first->type == NodeText && first->end > first->start &&
                                          lexer->buffer[first->start] == ' ') {
    if (++first->start == first->end) DiscardElement(first);
  }
  // Looked up at this point, since the first trim may have removed the element's single child.
  if (HtmlNode* last = element->last; last != nullptr && last->type == NodeText && last->end > last->start &&
                                      lexer->buffer[last->end - 1] == ' ') {
    if (--last->end == last->start) DiscardElement(last);
  }
}

// An xml:space attribute settles the question: preserve gives true and another value false, even
// for pre. Without one, the four names decide, compared without case, and then whether the tag's
// parser is ParsePreformatted.
bool IsXmlSpacePreserved(const HtmlNode* element) {
  for (const HtmlAttrValue* a = element->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && std::strcmp(a->name, "xml:space") == 0)
      return a->value != nullptr && std::strcmp(a->value, "preserve") == 0;
  if (element->element == nullptr) return false;
  for (const char* name : {"pre", "script", "style", "xsl:text"})
    if (AsciiEqualNoCase(element->element, name)) return true;
  return FindTagParser(element) == ParsePreformatted;
}

}  // namespace vorta
