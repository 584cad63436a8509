// Lists: ul and ol open a list level and start its first paragraph under
// a definition with the list's type, spacing and indentation; each li
// after the first starts a paragraph of its own, reusing a definition of
// the chain that already fits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/paragraph_option_reads.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/step_records.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/list_options.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t kListFlags = pab_flag::ListBits;
constexpr std::uint16_t kSigListBreak = 108;  // taken like a cell record by the outermost list's search
constexpr float kLevelIndent = 0.25f;

std::size_t LevelIndex(std::uint16_t level) {
  return level < ImportHtmlContext::kListLevels ? level : ImportHtmlContext::kListLevels - 1;
}
RecordNode*& ListPabEntry(ImportHtmlContext* context) {
  return context->listPabAtLevel[LevelIndex(context->listLevel)];
}

bool InTable(const ImportHtmlContext* context) { return context->tableLevel > 0; }

void Append(std::string& text, const char* format, auto... values) {
  char piece[256];
  std::snprintf(piece, sizeof piece, format, values...);
  text += piece;
}

// Entry 0: the plain definition in force before the outermost list. Table
// cells passed on the way back make the search go on to the earliest one.
void FindDefinitionBeforeLists(ImportHtmlContext* context) {
  context->listPabAtLevel[0] = nullptr;
  bool passedCell = false;
  for (RecordNode* r = InsertionRecord(context); r != nullptr; r = r->previous) {
    if (IsTableCellSignature(r->signature) || r->signature == kSigListBreak) passedCell = true;
    if (!IsPabDefinition(r) || (PabOf(r).Flags & kListFlags) != 0) continue;
    context->listPabAtLevel[0] = r;
    if (!passedCell) return;
  }
}

// One spacing value: "1.5em" counts a quarter inch, "0.5em" 0.15, other
// lengths as they are.
float SpacingInches(ImportHtmlContext* context, const StyleValue& value) {
  if (!value.has()) return 0;
  if (value.is("1.5em")) return 0.25f;
  if (value.is("0.5em")) return 0.15f;
  return static_cast<float>(CssLengthToInches(context, value.text(), 0));
}

void AppendListSpacing(ConvertFrame& f, std::string& text) {
  HtmlNode* list = f.node;
  HtmlNode* parent = list->parent;
  const bool parentCounts = parent != nullptr && list->next == nullptr &&
                            (IsTag(parent, gTags.div) || IsTag(parent, gTags.p));
  struct Spacing {
    const char* property;
    const char* name;
  };
  static constexpr Spacing kSpacings[] = {
      {"margin-bottom", "Below"}, {"margin-top", "Above"}, {"line-height", "InterLine"}};
  for (const Spacing& s : kSpacings) {
    StyleValue own(f.context, list, s.property, nullptr, 0);
    StyleValue outer;
    if (parentCounts) outer = StyleValue(f.context, parent, s.property, nullptr, 0);
    if (std::strcmp(s.property, "line-height") == 0) {
      if (own.is("normal")) own = StyleValue();
      if (outer.is("normal")) outer = StyleValue();
    }
    if (!own.has() && !outer.has()) continue;
    const float sum = SpacingInches(f.context, own) + SpacingInches(f.context, outer);
    if (sum >= 0.25f) Append(text, " %s=DOUBLE", s.name);
    else if (sum >= 0.1f) Append(text, " %s='1.5'", s.name);
  }
}

// The list's left margins; the margin-kind bits the read of its option
// text starts from are cleared.
ListMargins LeftMarginsOf(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  HtmlNode* list = f.node;
  PabDefinition& parsed = f.op->paragraphSettings.Definitions[0];
  const StyleValue margin(context, list, "margin-left", nullptr, 0);
  if (margin.percent()) {
    const StyleValue padding(context, list, "padding-left", nullptr, 0);
    const float pad = padding.percent() ? std::strtof(padding.text(), nullptr) : 0.25f;
    const float total = std::strtof(margin.text(), nullptr) + pad;
    parsed.Flags2 &= static_cast<std::uint16_t>(~(pab_flag2::LmOffset | pab_flag2::LmfOffset));
    return ListMargins{ListMargins::Form::Percent, total, total};
  }
  ListMargins margins;
  if (margin.has()) {
    float total = static_cast<float>(InheritedStyleInches(context, list, "margin-left", 2, 1) +
                                     InheritedStyleInches(context, list, "padding-left", 2, 1));
    const float limit = kLevelIndent * static_cast<float>(CountAncestorsNamed(list, "ol", "ul") + 1);
    if (total > limit) {
      total -= 0.13f;
      if (total < limit) total = limit;
    }
    const float outer = total + 1;
    const float inner = InTable(context) ? total : outer;
    margins = ListMargins{ListMargins::Form::Inches, outer, inner};
  } else {
    const float levels = static_cast<float>(CountAncestorsNamed(list, "ul", "ol"));
    const float outer = kLevelIndent * levels + 1.25f;
    const float inner = InTable(context) ? kLevelIndent * levels + 0.25f : outer;
    margins = ListMargins{ListMargins::Form::InchesSixDecimals, outer, inner};
  }
  parsed.Flags2 &= static_cast<std::uint16_t>(~(pab_flag2::LmPercent | pab_flag2::LmfPercent));
  return margins;
}

// A list first in a fresh table cell takes over the cell's skeleton
// paragraph (definition, reference, empty run) instead of adding one.
bool ReuseCellParagraph(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  OperationState* op = f.op;
  RecordNode* run = context->insertPoint;
  if (!InTable(context) || !IsEmptyTextRun(run)) return false;
  RecordNode* reference = run->previous;
  if (reference == nullptr || reference->signature != SigPabReference || reference->length < 4) return false;
  RecordNode* definition = reference->previous;
  if (!IsPabDefinition(definition) || definition->length < kPabMemorySize) return false;
  TakeNextPabId(op, context);
  PabDefinition pab = PabOf(definition);
  PabApplySettings(&pab, &op->paragraphSettings, true, false);
  StorePab(context, definition, pab);
  context->listContinues = 1;
  ListPabEntry(context) = definition;
  SetCurrentPab(op, pab);
  std::memcpy(op->writer.currentPabReference, reference->data, 4);
  context->insertPoint = reference;
  SetCurrentPabId(op, pab.Id);
  return true;
}

void StartListParagraph(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  OperationState* op = f.op;
  PabDefinition pab = CurrentPab(op);
  pab.Id = TakeNextPabId(op, context);
  ApplyParsedOptions(op, &pab, true);
  WriteParagraphRecord(f);
  context->listContinues = 1;
  if (InTable(context)) DropCellOffsetInch(&pab);
  WritePab(f, pab);
  SetCurrentPab(op, pab);
  SetCurrentPabId(op, pab.Id);
  ListPabEntry(context) = context->lastAppended;
  WritePabReferenceRecord(f);
  context->textSizeCount = 0;
  MarkItemModified(op);
}

// The definition an item's paragraph takes: the one in force when it
// fits, the list level's, one of the level's earlier items, or a new one.
// True when the paragraph record is already written.
bool ChooseItemDefinition(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  OperationState* op = f.op;
  RecordNode* at = InsertionRecord(context);
  if (IsPabDefinition(at) && PabIdOf(at) == CurrentPabId(op)) {
    SetCurrentPab(op, PabOf(at));
    if (at->next != nullptr && at->next->signature == SigPabReference) {
      WriteParagraphRecord(f);
      return true;
    }
  }
  PabDefinition current = CurrentPab(op);
  if (MatchesParsedOptions(op, current)) {
    SetCurrentPabId(op, current.Id);
    return false;
  }
  RecordNode* entry = ListPabEntry(context);
  if (IsPabDefinition(entry)) {
    const PabDefinition level = PabOf(entry);
    if (level.Id != current.Id && MatchesParsedOptions(op, level)) {
      SetCurrentPab(op, level);
      SetCurrentPabId(op, level.Id);
      return false;
    }
    // The walk back ends at the level's own definition.
    for (RecordNode* r = at; r != nullptr && r != entry; r = r->previous) {
      if (!IsPabDefinition(r)) continue;
      const PabDefinition candidate = PabOf(r);
      if (candidate.LeftMargin == level.LeftMargin && candidate.LeftMarginOffset == level.LeftMarginOffset &&
          candidate.FirstLeftMarginOffset == level.FirstLeftMarginOffset && MatchesParsedOptions(op, candidate)) {
        SetCurrentPab(op, candidate);
        SetCurrentPabId(op, candidate.Id);
        return false;
      }
    }
  }
  current.Id = TakeNextPabId(op, context);
  ApplyParsedOptions(op, &current, true);
  SetCurrentPab(op, current);
  SetCurrentPabId(op, current.Id);
  WritePab(f, current);
  return false;
}

// The list's first element, when it is an item.
HtmlNode* FirstItemOf(const HtmlNode* list) {
  HtmlNode* n = list->content;
  while (n != nullptr && n->type != NodeStartTag && n->type != NodeStartEndTag) n = n->next;
  return n != nullptr && IsTag(n, gTags.li) ? n : nullptr;
}

}  // namespace

StepEnd ConvertListStart(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  OperationState* op = frame.op;
  HtmlNode* list = frame.node;
  frame.list.opened = false;
  // The renderer writes the tab labels of a tabbed table as such a list.
  if (IsTag(list, gTags.ul)) {
    const char* cls = GetNodeAttributeValue(list, "class");
    if (cls != nullptr && cls[0] != '\0' && AsciiEqualNoCase(cls, "RTTabUL")) return StepEnd::kSkipChildren;
  }
  if (context->listLevel == 0) FindDefinitionBeforeLists(context);
  if (context->listLevel < ImportHtmlContext::kListLevels - 1) ++context->listLevel;
  frame.list.opened = true;
  ResetParagraphOptionWords(op, InTable(context) ? kTableBlockFlags : 0);

  std::string text;
  if (const char* word = ListStartWord(context, list, context->listLevel)) text = word;
  AppendListSpacing(frame, text);
  const ListMargins margins = LeftMarginsOf(frame);
  // The margins go to the settings as values, after the rest of the text.
  ReadParagraphOptions(context, op->session, text.c_str(), &op->paragraphSettings);
  ApplyListMargins(margins, text.c_str(), &op->paragraphSettings);
  // The first item continues the list's paragraph: an order of its own is
  // that paragraph's.
  HtmlNode* first = FirstItemOf(list);
  DecideDirection(frame, first != nullptr && HasOwnDirection(context, first) ? first : list);
  ApplyDirection(context->rightToLeft != 0, &op->paragraphSettings);
  context->lastStatus = 0;

  if (!ReuseCellParagraph(frame)) StartListParagraph(frame);
  return StepEnd::kTail;
}

StepEnd ConvertListItemStart(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  OperationState* op = frame.op;
  if (context->listContinues != 0) {
    context->listContinues = 0;
    return StepEnd::kTail;
  }
  const char* word = ListItemWord(context, frame.node, context->listLevel);
  SetStepStatus(context,
                ReadParagraphOptions(context, op->session, word != nullptr ? word : "", &op->paragraphSettings));
  DecideDirection(frame);
  ApplyDirection(context->rightToLeft != 0, &op->paragraphSettings);

  if (!ChooseItemDefinition(frame)) {
    RecordNode* at = InsertionRecord(context);
    if (IsPabDefinition(at) && PabIdOf(at) == CurrentPabId(op) && at->next != nullptr &&
        at->next->signature == SigPabReference) {
      RecordNode* reference = at->next;
      context->insertPoint =
          IsTextRunSignature(reference->next != nullptr ? reference->next->signature : 0) ? reference->next : reference;
      return StepEnd::kTail;
    }
  }
  const RecordNode* at = InsertionRecord(context);
  if (at == nullptr || at->signature != SigParagraph) WriteParagraphRecord(frame);
  WritePabReferenceRecord(frame);
  WriteEmptyTextRun(frame);
  context->listContinues = 0;
  return StepEnd::kTail;
}

}  // namespace vorta
