// The table parsers: tables, column groups, row groups and rows. Content
// that stands where only table structure may stand is moved in front of
// the table.
#include "htmlparse/lexer/inline_stack.h"
#include "htmlparse/parsers/parse_support.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/lexer/doctype.h"

namespace vorta {

namespace {

bool IsCellTag(const HtmlNode* t) { return IsTag(t, gTags.td) || IsTag(t, gTags.th); }

// Moves a token out in front of the table and parses it there.
void Exile(HtmlLexer* lexer, HtmlNode* element, HtmlNode* token, bool elementIsTable) {
  // At the depth bound a start tag with a parser is dropped while still unlinked, since moving it
  // out would parse it one level deeper.
  if (AtDepthLimit(lexer) && token->type != NodeText && token->tag != nullptr && token->tag->parser != nullptr &&
      token->type == NodeStartTag)
    return DropToken(lexer, element, token, kDiscardingUnexpected);
  // A table is itself the element to insert before. The other search starts at the parent, so for
  // a nested table it would pass over that table and find the outer one.
  if (elementIsTable) InsertBeforeSibling(element, token);
  else InsertBeforeEnclosingTable(element, token);
  ReportWarning(lexer, element, token, kTagNotAllowedIn);
  // No parent means the insertion found no place, so nothing in the tree owns the token and it is
  // freed here.
  if (token->parent == nullptr) return FreeNode(token);
  // The flag covers just the parse of the moved element; text has no content to parse.
  lexer->movingOutOfTable = 1;
  if (token->type != NodeText) ParseElementContent(lexer, token, ModeIgnoreSpace);
  lexer->movingOutOfTable = 0;
}

// Callers run this before their ancestor test, so a form end tag inside a table is dropped and
// recorded in badForm even when the form encloses the table, and the table stays open.
bool DropFormEnd(HtmlLexer* lexer, HtmlNode* element, HtmlNode* t) {
  if (!IsEndTag(t) || !IsTag(t, gTags.form)) return false;
  lexer->badForm = 1;
  DropToken(lexer, element, t, kDiscardingUnexpected);
  return true;
}

}  // namespace

void InsertBeforeEnclosingTable(HtmlNode* element, HtmlNode* node) {
  // The walk goes upwards and stops at the nearest table, so content of an inner table lands
  // before that one, still inside the outer cell.
  for (HtmlNode* p = element->parent; p != nullptr; p = p->parent)
    if (IsTag(p, gTags.table)) return InsertBeforeSibling(p, node);
  // Without a table the node stays in front of the element, not lost.
  if (element->parent != nullptr) InsertBeforeSibling(element, node);
}

// Used when a row ends at its own end tag or at the next row's start tag: such a row is kept with
// one inferred cell, while on its other exits an empty row goes to DropEmptyElement.
void FillEmptyRow(HtmlLexer* lexer, HtmlNode* row) {
  if (row->content != nullptr) return;
  HtmlNode* cell = MakeImpliedElement(lexer, "td");
  if (cell == nullptr) return;
  ReportWarning(lexer, row, cell, kMissingStartTag);
  AppendChild(row, cell);
}

void ParseTableElement(HtmlLexer* lexer, HtmlNode* table, std::uint32_t) {
  CancelPendingReopen(lexer);
  // Both values belong to the surrounding context and are put back by `end`, so a table nested in
  // a cell leaves the outer table's state as it was.
  const std::uint32_t savedBase = lexer->inlineBase;
  const std::uint32_t savedLink = lexer->tableLink;
  // A link open around the table goes on in its cells and after it.
  lexer->tableLink = OpenLinkAbove(lexer, savedBase);
  // Inline elements opened before the table now lie below the base, and the row parser pops down
  // to it after each cell. With 3 open at entry the base is 3; a cell that raises the count to 5
  // is cut back to 3. The link lookup above needs the old base, so it runs first.
  lexer->inlineBase = lexer->inlineCount;
  // Each return from the loop goes through here. The table may be gone after DropEmptyElement, so
  // nothing may use it afterwards.
  auto end = [&](bool warnMissing) {
    if (warnMissing) ReportWarning(lexer, table, nullptr, kMissingEndTagFor);
    lexer->inlineBase = savedBase;
    lexer->tableLink = savedLink;
    DropEmptyElement(lexer, table);
  };
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(table, t) && IsEndTag(t)) {
      FreeNode(t);
      table->closed = 1;
      return end(false);
    }
    if (AdoptMiscNode(table, t)) continue;
    if (IsElementToken(t) && t->tag == nullptr) {
      DropToken(lexer, table, t, kDiscardingUnexpected);
      continue;
    }
    const bool startLike = IsStartOrEmpty(t);
    // Text and block or inline starts are moved in front of the table; cells and nested tables are
    // left for the row inference below. In a table holding "x" and then a td, the text goes before
    // the table and the td gets a tr.
    if (t->type == NodeText || (startLike && !IsCellTag(t) && !IsTag(t, gTags.table))) {
      if (t->type == NodeText || HasModel(t, ModelBlock | ModelInline)) {
        Exile(lexer, table, t, true);
        continue;
      }
      if (HasModel(t, ModelHead)) {
        MoveIntoHead(lexer, table, t);
        continue;
      }
    }
    if (t->type == NodeStartTag && (IsCellTag(t) || IsTag(t, gTags.table))) {
      InferAround(lexer, table, "tr", ModeIgnoreSpace, kMissingStartTag);
      continue;
    }
    if (IsEndTag(t)) {
      if (DropFormEnd(lexer, table, t)) continue;
      // Tested before the ancestors, so that a stray row end tag in an inner table cannot close
      // the outer table's row.
      if (HasModel(t, ModelTable | ModelRow)) {
        DropToken(lexer, table, t, kDiscardingUnexpected);
        continue;
      }
      if (IsAncestorEndTag(table, t)) {
        ReportWarning(lexer, table, t, kMissingEndTagBefore);
        PushBackToken(lexer);
        return end(false);
      }
    }
    // A token outside the table model ends the table and stays pushed back for the caller to read.
    if (!HasModel(t, ModelTable)) {
      ReportWarning(lexer, table, t, kTagNotAllowedIn);
      PushBackToken(lexer);
      return end(false);
    }
    if (startLike) {
      AppendAndParse(lexer, table, t, ModeIgnoreSpace);
      continue;
    }
    DropToken(lexer, table, t, kDiscardingUnexpected);
  }
  end(true);
}

void ParseColumnGroup(HtmlLexer* lexer, HtmlNode* colgroup, std::uint32_t) {
  if (HasModel(colgroup, ModelEmpty)) return;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(colgroup, t) && IsEndTag(t)) {
      FreeNode(t);
      colgroup->closed = 1;
      return;
    }
    if (IsEndTag(t)) {
      if (DropFormEnd(lexer, colgroup, t)) continue;
      if (IsAncestorEndTag(colgroup, t)) return PushBackToken(lexer);
    }
    // Text ends the group and is left to the parent's parser; an empty column group is kept, as no
    // exit here drops it.
    if (t->type == NodeText) return PushBackToken(lexer);
    if (AdoptMiscNode(colgroup, t)) continue;
    if (t->tag == nullptr) {
      DropToken(lexer, colgroup, t, kDiscardingUnexpected);
      continue;
    }
    if (!IsTag(t, gTags.col)) return PushBackToken(lexer);
    // A col has no content to close, so its end tag is dropped and the group goes on.
    if (IsEndTag(t)) {
      DropToken(lexer, colgroup, t, kDiscardingUnexpected);
      continue;
    }
    AppendAndParse(lexer, colgroup, t, ModeIgnoreSpace);
  }
}

void ParseRowGroupElement(HtmlLexer* lexer, HtmlNode* group, std::uint32_t) {
  if (HasModel(group, ModelEmpty)) return;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(group, t)) {
      if (IsEndTag(t)) {
        group->closed = 1;
        FreeNode(t);
        return DropEmptyElement(lexer, group);
      }
      // A second start of the same group is a sibling, not a child: it is pushed back for the
      // parent to open.
      if (t->type == NodeStartTag) return PushBackToken(lexer);
    }
    if (IsTag(t, gTags.table) && IsEndTag(t)) {
      PushBackToken(lexer);
      return DropEmptyElement(lexer, group);
    }
    if (AdoptMiscNode(group, t)) continue;
    if (IsElementToken(t) && t->tag == nullptr) {
      DropToken(lexer, group, t, kDiscardingUnexpected);
      continue;
    }
    const bool startLike = IsStartOrEmpty(t);
    if (t->type == NodeText || (startLike && !IsCellTag(t))) {
      if (t->type == NodeText || HasModel(t, ModelBlock | ModelInline)) {
        Exile(lexer, group, t, false);
        continue;
      }
      if (HasModel(t, ModelHead)) {
        MoveIntoHead(lexer, group, t);
        continue;
      }
    }
    if (t->type == NodeStartTag && IsCellTag(t)) {
      InferAround(lexer, group, "tr", ModeIgnoreSpace, kMissingStartTag);
      continue;
    }
    if (IsEndTag(t)) {
      if (DropFormEnd(lexer, group, t)) continue;
      // Must stay ahead of the ancestor test: with a table inside a cell, the outer row and cell
      // are ancestors, and a stray end tag would otherwise end this group.
      if (IsTag(t, gTags.tr) || IsCellTag(t)) {
        DropToken(lexer, group, t, kDiscardingUnexpected);
        continue;
      }
      if (IsAncestorEndTag(group, t)) {
        PushBackToken(lexer);
        return DropEmptyElement(lexer, group);
      }
    }
    // A start tag of another row group ends this one, while a stray end tag is freed without a
    // warning.
    if (HasModel(t, ModelRowGroup)) {
      if (IsEndTag(t)) {
        FreeNode(t);
        continue;
      }
      PushBackToken(lexer);
      return DropEmptyElement(lexer, group);
    }
    if (IsEndTag(t)) {
      DropToken(lexer, group, t, kDiscardingUnexpected);
      continue;
    }
    // Whatever is left is given to an inferred row; if that row refuses it, InferAround drops it,
    // so this loop still advances.
    if (!IsTag(t, gTags.tr)) {
      InferAround(lexer, group, "tr", ModeIgnoreSpace, kMissingStartTag);
      continue;
    }
    AppendAndParse(lexer, group, t, ModeIgnoreSpace);
  }
  DropEmptyElement(lexer, group);
}

void ParseRowElement(HtmlLexer* lexer, HtmlNode* row, std::uint32_t) {
  if (HasModel(row, ModelEmpty)) return;
  for (HtmlNode* t = GetToken(lexer, ModeIgnoreSpace); t != nullptr; t = GetToken(lexer, ModeIgnoreSpace)) {
    if (IsOwnTag(row, t)) {
      if (IsEndTag(t)) {
        FreeNode(t);
        row->closed = 1;
        return FillEmptyRow(lexer, row);
      }
      if (t->type == NodeStartTag) {
        PushBackToken(lexer);
        return FillEmptyRow(lexer, row);
      }
    }
    if (IsEndTag(t)) {
      if (DropFormEnd(lexer, row, t)) continue;
      if (IsCellTag(t)) {
        DropToken(lexer, row, t, kDiscardingUnexpected);
        continue;
      }
      if (IsAncestorEndTag(row, t)) {
        PushBackToken(lexer);
        return DropEmptyElement(lexer, row);
      }
    }
    if (AdoptMiscNode(row, t)) continue;
    if (IsElementToken(t) && t->tag == nullptr) {
      DropToken(lexer, row, t, kDiscardingUnexpected);
      continue;
    }
    if (IsTag(t, gTags.table) && t->type == NodeStartTag) {
      DropToken(lexer, row, t, kDiscardingUnexpected);
      continue;
    }
    // Start and end tags alike end the row here, so this must precede the general end tag drop
    // below.
    if (HasModel(t, ModelRowGroup)) {
      PushBackToken(lexer);
      return DropEmptyElement(lexer, row);
    }
    if (IsEndTag(t)) {
      DropToken(lexer, row, t, kDiscardingUnexpected);
      continue;
    }
    // A form is kept in the row by an inferred cell; this comes before the test below, which could
    // move it out of the table.
    if (IsTag(t, gTags.form) && t->type == NodeStartTag) {
      InferAround(lexer, row, "td", ModeIgnoreSpace, kMissingStartTag);
      continue;
    }
    if (t->type == NodeText || (IsStartOrEmpty(t) && !IsCellTag(t) && HasModel(t, ModelBlock | ModelInline))) {
      Exile(lexer, row, t, false);
      continue;
    }
    if (HasModel(t, ModelHead)) {
      MoveIntoHead(lexer, row, t);
      continue;
    }
    if (!IsCellTag(t) || !IsStartOrEmpty(t)) {
      DropToken(lexer, row, t, kTagNotAllowedIn);
      continue;
    }
    // The cell is parsed with the exclusion at 0, and the row's own value returns afterwards.
    const std::uint32_t exclusion = lexer->blockExclusion;
    lexer->blockExclusion = 0;
    // tableLink is an inline stack index plus one, with 0 for no link: 3 copies entry 2. Each cell
    // gets its own copy, so the link goes on inside it, and the loop after the parse pops that
    // copy with anything else the cell left open.
    if (lexer->tableLink != 0) PushInlineCopy(lexer, lexer->tableLink - 1);
    AppendAndParse(lexer, row, t, ModeIgnoreSpace);
    lexer->blockExclusion = exclusion;
    while (lexer->inlineCount > lexer->inlineBase) PopInlineElement(lexer, nullptr);
  }
  DropEmptyElement(lexer, row);
}

}  // namespace vorta
