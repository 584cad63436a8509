// Headings: a paragraph of their own in a bold, larger font. The start
// keeps the font and paragraph in force, chooses the heading's size and
// opens its paragraph; the end gives the font back and opens a follow-on
// paragraph unless the next element opens its own.

#include <array>
#include <cstdio>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/option_readers.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/paragraph_option_reads.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/step_records.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint8_t kUsableSizeMax = 64;

struct DefaultHeading {
  const char* spec;
  std::uint16_t size;
};
constexpr std::array<DefaultHeading, 6> kDefaultHeadings = {{
    {"+Bold 20pt", 20}, {"+Bold 16pt", 16}, {"+Bold 12pt", 12},
    {"+Bold 10pt", 10}, {"+Bold 9pt", 9},   {"+Bold 7pt", 7},
}};

bool Usable(const FontId& font) { return font.pointSize >= 1 && font.pointSize <= kUsableSizeMax; }

bool IsCellRecord(const RecordNode* r) { return IsTableCellSignature(r->signature); }
bool IsTextWithText(const RecordNode* r) { return IsTextRunSignature(r->signature) && r->length != kTextRunHeader; }

// A heading first in a table cell: the record that tells how the cell
// began (its cell record, its skeleton definition, or text already in it).
RecordNode* CellStartRecord(ImportHtmlContext* context, const HtmlNode* node) {
  if (context->tableLevel == 0 || !IsFirstChildOfCell(node) || context->insertPoint == nullptr) return nullptr;
  for (RecordNode* r = context->insertPoint; r != nullptr; r = r->previous)
    if (IsCellRecord(r) || IsPabDefinition(r) || IsTextWithText(r)) return r;
  return nullptr;
}

// The cell's skeleton paragraph gives way to the heading's: its
// definition, and the reference to it and the empty run right after it,
// which would otherwise name a definition no longer in the chain.
void RemoveCellSkeleton(ImportHtmlContext* context, RecordNode* definition) {
  RecordNode* reference = definition->next;
  if (reference != nullptr && reference->signature == SigPabReference && reference->length >= 4 &&
      GetU16(reference->data, 2) == PabIdOf(definition)) {
    if (IsEmptyTextRun(reference->next)) RemoveChainRecord(context, reference->next);
    RemoveChainRecord(context, reference);
  }
  RemoveChainRecord(context, definition);
}

RecordNode* CellOrDefinitionBefore(RecordNode* from) {
  for (RecordNode* r = from; r != nullptr; r = r->previous)
    if (IsCellRecord(r) || IsPabDefinition(r)) return r;
  return nullptr;
}

// The heading's definition: the cell's own one changed in place, or a copy
// of the one in force under a new id with the paragraph's records.
void OpenHeadingParagraph(ConvertFrame& f, RecordNode* cellPab) {
  OperationState* op = f.op;
  ImportHtmlContext* context = f.context;
  ResetParagraphOptionWords(op, 0);
  PabDefinition target;
  if (cellPab != nullptr) {
    target = PabOf(cellPab);
  } else {
    target = CurrentPab(op);
    target.Id = TakeNextPabId(op, context);
    SetCurrentPabId(op, target.Id);
  }
  ApplyParagraphSpacing(ParagraphSpacingFromHTML(context, f.node), &op->paragraphSettings);
  SetStepStatus(context, 0);
  ApplyParsedOptions(op, &target, true);
  if (cellPab != nullptr) {
    StorePab(context, cellPab, target);
    return;
  }
  WriteParagraphRecord(f);
  WritePab(f, target);
  WritePabReferenceRecord(f);
  WriteElementBorder(f);
}

// The heading's own font state ends with the heading: a kept font goes
// back, and text after it takes neither the heading's size nor its fixed
// font.
void EndHeadingFont(ConvertFrame& f) {
  OperationState* op = f.op;
  ImportHtmlContext* context = f.context;
  if (context->headingFontSaved != 0) {
    SetCurrentTextFont(op, context, context->savedFont);
    context->headingFontSaved = 0;
    context->savedColorRgb = 0;
  } else {
    ApplyFontSpecText(op, context, f.heading.revert);
  }
  // Text after the heading goes on under the definition in force before
  // it, with style sheets too: the heading's own spacing stays with it.
  SetCurrentPabId(op, context->headingPabId);
  context->headingPtSize = 0;
  context->fixedFontMode = 0;
  context->fixedRgb = 0;
}

}  // namespace

StepEnd ConvertHeadingStart(ConvertFrame& frame) {
  OperationState* op = frame.op;
  ImportHtmlContext* context = frame.context;
  HtmlNode* node = frame.node;
  if (!IsHeadingName(node)) return StepEnd::kTail;
  const int level = node->element[1] - '1';
  DecideDirection(frame);

  const FontId current = CurrentTextFont(op, context);
  std::snprintf(frame.heading.revert, sizeof frame.heading.revert, "%upt %s", unsigned{current.pointSize},
                (current.attributes & kAttrBold) != 0 ? "" : "-BOLD");
  context->headingPtSize = 0;
  context->headingFontSaved = NoStyleSheets(context) ? 1 : 0;
  context->savedFont = current;
  if (!IsHeadingName(node->prev)) context->headingPabId = CurrentPabId(op);

  // A usable H%dFmt= font gives the size; the default table otherwise.
  const FontId& given = context->headingFonts[level];
  const char* spec = "";
  if (Usable(given)) {
    context->headingPtSize = given.pointSize;
  } else {
    spec = kDefaultHeadings[static_cast<std::size_t>(level)].spec;
    context->headingPtSize = kDefaultHeadings[static_cast<std::size_t>(level)].size;
  }

  RecordNode* found = CellStartRecord(context, node);
  if (IsPabDefinition(found)) {
    RemoveCellSkeleton(context, found);
    found = nullptr;
  }
  if (found != nullptr && IsTextRunSignature(found->signature)) {
    ApplyFontSpecText(op, context, spec);
    if (Usable(given)) {
      FontId font = CurrentTextFont(op, context);
      font.pointSize = given.pointSize;
      font.attributes = given.attributes;
      SetCurrentTextFont(op, context, font);
    }
    context->headingPtSize = CurrentTextFont(op, context).pointSize;
    found = CellOrDefinitionBefore(found);
  }
  // Without style sheets the heading's text takes the kept font at the
  // heading's size, in bold.
  context->fixedFontMode = context->headingFontSaved;
  if (context->fixedFontMode != 0) {
    context->fixedFont = current;
    context->fixedFont.pointSize = static_cast<std::uint8_t>(context->headingPtSize);
    context->fixedFont.attributes |= kAttrBold;
    context->fixedRgb = 0;
  }

  if (OpensListItem(node) || ContinuesListItem(node)) {
    // The item's paragraph is the heading's: its text keeps the mark.
    if (!OpensListItem(node)) AppendImportLineBreak(frame);
    ApplyFontSpecText(op, context, spec);
  } else if (found != nullptr && !IsPabDefinition(found)) {
    // Text already begun in the cell: the heading starts a paragraph under
    // the definition in force.
    WriteParagraphRecord(frame);
    WritePabReferenceRecord(frame);
    ApplyFontSpecText(op, context, spec);
    if (node->content == nullptr) WriteEmptyTextRun(frame);
    context->textSizeCount = 0;
  } else {
    OpenHeadingParagraph(frame, found);
  }
  // An empty-element heading gets no end step: it ends here.
  if (node->type != NodeStartTag) ConvertHeadingEnd(frame);
  return StepEnd::kTail;
}

void ConvertHeadingEnd(ConvertFrame& frame) {
  EndHeadingFont(frame);
  const HtmlNode* next = frame.node->next;
  // The definition the run of headings took over is in force again once
  // the run ends; kept past it, a table anywhere later in the page would
  // take it for its paragraph and leave the list or cell it stands in.
  if (!IsHeadingName(next)) frame.context->headingPabId = 0;
  if (EndsWithinListItem(frame)) return;
  if (next == nullptr || IsHeadingName(next)) return;
  for (const TagDef* own : {gTags.div, gTags.p, gTags.blockquote, gTags.table, gTags.center})
    if (IsTag(next, own)) return;
  WriteParagraphUnderCurrentPab(frame);
}

}  // namespace vorta
