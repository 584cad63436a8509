// End steps: what the start of a link, an abbreviation, a definition list
// or a list opened is closed after the element's children.
#include <algorithm>
#include <cstdio>
#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/paragraph_option_reads.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/step_records.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/list_options.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/builders/popup_text.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kEndCloseMode = 1;
// Text after a nested list that is no new item keeps neither the list's
// keep and hide flags nor its list type (numbered lists included, or the
// text would be numbered as an item).
constexpr std::uint16_t kNotCarriedOn = 0x07FE | pab_flag::NumberedFamily;
constexpr std::uint16_t kListFlags2 = pab_flag2::ListBits;
constexpr char kOutermostEnd[] =
    "-LIST_TYPE LeftMargin='1.000000'  FirstLineLeftMargin='1.000000' LeftMarginOffset='1.000000' "
    "FirstLeftMarginOffset='1.000000'";

bool IsListElement(const HtmlNode* n) { return IsTag(n, gTags.ul) || IsTag(n, gTags.ol); }
bool OpensOwnParagraph(const HtmlNode* n) { return HasModel(n, ModelParaBreak); }
bool IsDivOrTable(const HtmlNode* n) { return IsTag(n, gTags.div) || IsTag(n, gTags.table); }

// Lists that end together with `list`: from the list up while each node
// is a list or item and the last of its siblings. `count` of them are
// lists; the node where the climb stopped (null past the root).
HtmlNode* ClosedLists(HtmlNode* list, int* count) {
  *count = 0;
  HtmlNode* w = list;
  while (w != nullptr) {
    const bool item = IsTag(w, gTags.li) || IsListElement(w);
    if (!item || w->next != nullptr) return w;
    if (IsListElement(w)) ++*count;
    w = w->parent;
  }
  return nullptr;
}

// The option text of the paragraph that follows: leaving the lists, or
// going on in the list that encloses the ended one.
// The list that goes on is the one `closed` levels out, with the type and
// margins of its own level: those of the ended level would take its items
// out of their list.
std::string FollowingOptions(ConvertFrame& f, int closed) {
  HtmlNode* list = f.node;
  if (CountAncestorsNamed(list, "ol", "ul") == 0) return kOutermostEnd;
  HtmlNode* outer = list;
  for (int i = 0; i < std::max(closed, 1) && outer != nullptr; ++i) outer = FindAncestorNamed(outer, "ol", "ul");
  if (outer == nullptr) return std::string();
  const int n = CountAncestorsNamed(outer, "ol", "ul");
  const std::uint16_t level = static_cast<std::uint16_t>(n + 1);
  std::string text;
  if (const char* word = EnclosingListWord(f.context, outer, list, level)) text = word;
  char piece[64];
  std::snprintf(piece, sizeof piece, " LeftMarginOffset='%f'", double{static_cast<float>(n) * 0.25f + 1.25f});
  text += piece;
  return text;
}

void LeaveOutermostList(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  OperationState* op = f.op;
  const PabDefinition before = PabOf(context->listPabAtLevel[0]);
  SetCurrentPab(op, before);
  SetCurrentPabId(op, before.Id);
  const HtmlNode* next = f.node->next;
  if (next != nullptr && !OpensOwnParagraph(next)) WriteParagraphUnderCurrentPab(f);
  context->listContinues = 0;
}

void ContinueAfterList(ConvertFrame& f, HtmlNode* w, int closed) {
  ImportHtmlContext* context = f.context;
  OperationState* op = f.op;
  const bool inTable = context->tableLevel > 0;
  ResetParagraphOptionWords(op, inTable ? kTableBlockFlags : 0);
  const std::string text = FollowingOptions(f, closed);
  ReadParagraphOptions(context, op->session, text.c_str(), &op->paragraphSettings);
  PabDefinition pab = CurrentPab(op);
  pab.Id = TakeNextPabId(op, context);
  ApplyParsedOptions(op, &pab, true);
  HtmlNode* next = w->next;
  const bool follows = next != nullptr && !IsDivOrTable(next);
  if (follows) WriteParagraphRecord(f);
  if (inTable) DropCellOffsetInch(&pab);
  SetCurrentPab(op, pab);
  if (!follows) return;
  HighestPabId(op, context);
  const bool item = IsTag(next, gTags.li);
  if (!item) {
    pab.Flags &= static_cast<std::uint16_t>(~kNotCarriedOn);
    pab.Flags2 &= static_cast<std::uint16_t>(~kListFlags2);
    SetCurrentPab(op, pab);
  }
  WritePab(f, pab);
  SetCurrentPabId(op, pab.Id);
  WritePabReferenceRecord(f);
  WriteEmptyTextRun(f);
  context->listContinues = item ? 1 : 0;
}

}  // namespace

void ConvertLinkEnd(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  if (context->hotspotOpen != 0) {
    SetStepStatus(context, AppendHotspotEnd(frame.op, SigHotspotEnd3, kEndCloseMode));
    WriteEmptyTextRun(frame);
    context->hotspotOpen = 0;
  }
  context->fontColourText[0] = '\0';
  context->suppressAnchorText = 0;
}

// Only an abbreviation with a title opened a pop-up; closing one it did
// not open would end a hotspot of the enclosing content.
void ConvertHotspotEnd(ConvertFrame& frame) {
  if (GetNodeAttributeValue(frame.node, "title") == nullptr) return;
  AppendHotspotEnd(frame.op, kPopupHotspotEnd, kEndCloseMode);
}

void ConvertDefinitionListEnd(ConvertFrame& frame) { AppendImportLineBreak(frame); }

void ConvertHeadEnd(ConvertFrame& frame) { frame.context->inHead = 0; }

void ConvertListEnd(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  // A tabbed table's label list opened no level.
  if (!frame.list.opened) return;
  frame.list.opened = false;
  if (context->listContinues == 0) {
    int closed = 0;
    HtmlNode* w = ClosedLists(frame.node, &closed);
    if (context->listLevel <= 1 && IsPabDefinition(context->listPabAtLevel[0])) {
      LeaveOutermostList(frame);
    } else if (w != nullptr) {
      const bool body = IsTag(w, gTags.body);
      const HtmlNode* next = w->next;
      const bool stays = !body && (next == nullptr || (!IsListElement(next) && OpensOwnParagraph(next)));
      if (!stays) ContinueAfterList(frame, w, closed);
    }
  }
  if (context->listLevel > 0) --context->listLevel;
}

}  // namespace vorta
